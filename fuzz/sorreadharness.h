#ifndef KESTRANE_FUZZ_SORREADHARNESS_H
#define KESTRANE_FUZZ_SORREADHARNESS_H

#include <cstddef>
#include <cstdint>

// Returned for a file whose data point count runs past its end; its image is not written back.
inline constexpr int sorReadPastTheFile = 2;

// Reads the bytes as an SOR file in modes 2 and 0 into one record reused between inputs and
// writes the mode-0 image back; aborts when the written file's Map sizes do not add up to its
// length or its own block's size differs from userBlockSize. Returns the mode-0 result or
// sorReadPastTheFile.
int sorReadHarness(const uint8_t* data, size_t size);

#endif
