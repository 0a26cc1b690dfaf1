#ifndef KESTRANE_FUZZ_SORREADHARNESS_H
#define KESTRANE_FUZZ_SORREADHARNESS_H

#include <cstddef>
#include <cstdint>

// Reads the bytes as an SOR file in modes 0 and 2, each into a fresh image, and writes each
// image back; aborts when a written file's Map sizes do not add up to its length or its own
// block's size differs from userBlockSize. Returns the mode-0 result.
int sorReadHarness(const uint8_t* data, size_t size);

#endif
