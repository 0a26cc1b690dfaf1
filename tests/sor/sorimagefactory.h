#ifndef KESTRANE_TESTS_SOR_SORIMAGEFACTORY_H
#define KESTRANE_TESTS_SOR_SORIMAGEFACTORY_H

#include "sor/sorimage.h"

#include <cstdint>
#include <memory>
#include <vector>

// The arrays a caller hands the reader and writer, full size, on the heap.
struct SorArrays {
    std::vector<int32_t> samples = std::vector<int32_t>(SorImage::maxDataPoints);
    std::vector<uint32_t> storedTrace = std::vector<uint32_t>(SorImage::maxDataPoints);
};

// Images filled the way the mapping fills them before a write, with distinct values in every
// field so a field read from the wrong place shows.
struct SorImageShape {
    uint32_t points = 100;
    int events = 3;
    int ghosts = 2;
    int displayEvents = 2;
    uint32_t storedTrace = 0;
    const char* filter = "WAVELET";
};

std::unique_ptr<SorImage> makeSorImage(const SorImageShape& shape, SorArrays& arrays);

#endif
