#ifndef KESTRANE_SOR_SORWRITER_H
#define KESTRANE_SOR_SORWRITER_H

#include "sor/sorimage.h"

#include <cstdint>

class QIODevice;

// Writes the image as an SOR file of the given Map revision, handed to the device in blocks
// as it is laid out. Before writing it fills the Map, the Cksum block and the checksum,
// cuts counts to their slots, and takes K = 55000 (the value of the "UserName" block it
// writes), holding the overview levels as the file will give them back. samples holds the
// data points as levels; storedTrace may be null (written as zeros). False when the device
// does not take every byte.
bool writeSor(QIODevice& device, SorImage& image, const int32_t* samples,
              const uint32_t* storedTrace, uint16_t revision);

// Bytes of the own block as written for the revision.
uint32_t userBlockSize(const SorImage::UserBlock& block, uint16_t revision);

#endif
