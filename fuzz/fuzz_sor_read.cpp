#include "sorreadharness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sorReadHarness(data, size);
    return 0;
}
