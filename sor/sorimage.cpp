/*
 * Resets an image's records to zero bytes and cuts counts that exceed their slots, both in place.
 */
#include "sor/sorimage.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

static_assert(std::is_trivially_copyable<SorImage::UserBlock>::value,
              "block records are cleared bytewise");

template <typename Block> static void zero(Block& block) { std::memset(&block, 0, sizeof block); }

// The cast loses nothing: it runs only when count exceeds limit, so limit fits the count's type. A
// uint16_t of 60 against 50 becomes 50.
template <typename Count> static void clampTo(Count& count, uint32_t limit) {
    if (count > limit)
        count = static_cast<Count>(limit);
}

void SorImage::clear() {
    zero(map);
    zero(genParams);
    zero(supParams);
    zero(fxdParams);
    zero(keyEvents);
    zero(lnkParams);
    zero(dataPts);
    zero(user);
    zero(cksum);
    computedChecksum = 0;
}

void SorImage::clampCounts() {
    clampTo(keyEvents.eventCount, MaxKeyEvents);
    clampTo(lnkParams.landmarkCount, MaxLandmarks);
    clampTo(dataPts.dataPointCount, maxDataPoints);
    clampTo(user.EventCount, MaxUserEvents);
    // All 50 lists are cut, not just the first EventCount, because valueListImage writes the count
    // of every slot.
    for (ValueList& list : user.lists)
        clampTo(list.count, MaxListValues);
    clampTo(user.GhostCount, MaxGhosts);
    clampTo(user.StoredTraceCount, maxDataPoints);
    clampTo(user.DisplayEventCount, MaxDisplayEvents);
    for (DisplayEvent& event : user.displayEvents)
        clampTo(event.subCount, MaxSubEvents);
}
