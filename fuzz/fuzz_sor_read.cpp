#include "sorreadharness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Kept out of the corpus: mutations of it would all cost as much.
    return sorReadHarness(data, size) == sorReadPastTheFile ? -1 : 0;
}
