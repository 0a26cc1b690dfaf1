/*
 * Condenses a trace into a fixed number of low and high pairs, window by window, so that short
 * peaks survive.
 */
#include "sor/traceoverview.h"

#include <algorithm>
#include <iterator>

namespace {
constexpr uint32_t PairCount = OverviewCapacity / 2;
}

void buildTraceOverview(const int32_t* samples, uint32_t count,
                        int32_t (&overview)[OverviewCapacity]) {
    std::fill(std::begin(overview), std::end(overview), 0);
    if (samples == nullptr)
        return;
    // 1000 samples give a step of 6; the minimum of 1 keeps the loop moving for short traces.
    const uint32_t step = std::max<uint32_t>(uint32_t(count / double(PairCount)), 1);
    uint32_t pairs = 0;
    for (uint32_t start = 0; start < count && pairs < PairCount; start += step, ++pairs) {
        const uint32_t end = std::min(count, start + step);
        uint32_t low = start;
        uint32_t high = start;
        for (uint32_t i = start + 1; i < end; ++i) {
            if (samples[i] < samples[low])
                low = i;
            if (samples[i] > samples[high])
                high = i;
        }
        // The earlier extreme goes first; in a flat window both are the same sample.
        overview[2 * pairs] = samples[std::min(low, high)];
        overview[2 * pairs + 1] = samples[low < high ? high : low];
    }
    // Without the test on pairs, an empty trace would read before the array.
    for (uint32_t p = pairs; pairs > 0 && p < PairCount; ++p) {
        overview[2 * p] = overview[2 * (pairs - 1)];
        overview[2 * p + 1] = overview[2 * (pairs - 1) + 1];
    }
}
