#ifndef KESTRANE_SOR_SORCHECKSUM_H
#define KESTRANE_SOR_SORCHECKSUM_H

#include "sor/sorimage.h"

#include <QByteArray>
#include <cstdint>

// The CRC-16 of an image as it stands, chained over its blocks in file order up to the own
// block (Cksum itself is not fed). samples holds the data points as levels; storedTrace may
// be null, and is then left out. From paddedFrom on, samples holds the reader's padding of a
// data point count beyond the file.
uint16_t sorChecksum(const SorImage& image, const int32_t* samples, const uint32_t* storedTrace,
                     uint32_t paddedFrom = SorImage::maxDataPoints);

// The value-list slots as the stored checksums see them, little-endian: 50 slots of 26 u32
// (count, then 25 values), GhostCount as u32, then 50 ghosts of an i32 start and a 32-byte
// code (6 code bytes, then zeros). A list's feed may run from its slot into the ones after it.
QByteArray valueListImage(const SorImage::UserBlock& block);

#endif
