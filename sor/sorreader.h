#ifndef KESTRANE_SOR_SORREADER_H
#define KESTRANE_SOR_SORREADER_H

#include "sor/sorimage.h"

#include <QByteArray>
#include <cstdint>
#include <cstdio>

// Reads a whole SOR file into the image: samples receives the data points as levels (262144
// entries; may be null), storedTrace the own block's stored trace (may be null). Mode 0 reads
// everything, 1 stops after FxdParams, 2 inside the own block after its overview values.
// Returns -1 when the stored checksum matches, 1 when it does not, 0 when a mode stopped early,
// and -2 when the bytes are not an SOR file; then image and arrays are left untouched. A file
// without the own block also matches with the CRCs of its bytes that sorConvention lists.
// The checksum line goes to checksumLine (null: nowhere).
int8_t readSor(const QByteArray& file, SorImage& image, int32_t* samples, uint32_t* storedTrace,
               uint8_t mode, FILE* checksumLine = stdout);

// What a file lacks of what it declares: the first block (in file order) that its end cuts,
// counted in bytes, or the data points DataPts lacks of its count. readSor reads what is
// missing as zeros; a caller that shows the trace refuses a file with a shortfall instead.
struct SorShortfall {
    enum class Unit { None, Bytes, Points };
    Unit unit = Unit::None;
    QByteArray block; // the Map's name of the block, unprintable bytes as '?'
    uint32_t held = 0;
    uint32_t declared = 0;

    explicit operator bool() const { return unit != Unit::None; }
};

// None also for bytes that do not begin with a Map block: readSor tells those apart.
SorShortfall findSorShortfall(const QByteArray& file);

#endif
