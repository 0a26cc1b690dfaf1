/*
 * Feeds each input to tamrekAnswerHarness; returning 0 lets libFuzzer keep it.
 */
#include "tamrekanswerharness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tamrekAnswerHarness(data, size);
    return 0;
}
