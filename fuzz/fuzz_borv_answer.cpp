/*
 * Feeds each input to borvAnswerHarness; returning 0 lets libFuzzer keep it.
 */
#include "borvanswerharness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    borvAnswerHarness(data, size);
    return 0;
}
