#ifndef KESTRANE_SOR_SORBLOCKWRITER_H
#define KESTRANE_SOR_SORBLOCKWRITER_H

#include "sor/bytebuilder.h"
#include "sor/sorimage.h"

#include <algorithm>

// Lays out the standard blocks of an image (everything but the own block) field by field,
// exactly as they go into the file; the checksum is fed the same bytes.
class SorBlockWriter {
public:
    // offset is K; samples may be null (read as level 0). From paddedFrom on, samples holds
    // the reader's padding (level K, stored as 0) of a count the file did not hold.
    SorBlockWriter(const SorImage& image, uint32_t offset, const int32_t* samples,
                   uint32_t paddedFrom = SorImage::maxDataPoints);

    void map(ByteBuilder& out) const;
    void genParams(ByteBuilder& out) const;
    void supParams(ByteBuilder& out) const;
    void fxdParams(ByteBuilder& out) const;
    void keyEvents(ByteBuilder& out) const;
    void lnkParams(ByteBuilder& out) const;
    void dataPts(ByteBuilder& out) const;
    void cksum(ByteBuilder& out) const;

private:
    const SorImage& image;
    uint32_t offset;
    const int32_t* samples;
    uint32_t paddedFrom;
};

// K minus a level, as the u16 the file holds: clamped, never wrapped. Inline and compared by
// value: it runs once per data point, and std::clamp's references kept it a call in
// instrumented builds.
inline uint16_t storedLevel(uint32_t offset, int32_t level) {
    const int64_t value = int64_t(offset) - int64_t(level);
    return static_cast<uint16_t>(value < 0 ? 0 : value > 65535 ? 65535 : value);
}

#endif
