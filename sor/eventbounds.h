#ifndef KESTRANE_SOR_EVENTBOUNDS_H
#define KESTRANE_SOR_EVENTBOUNDS_H

#include "sor/traceresult.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Record contents may come straight from a file, so the analysis reads every count and index
// through these bounds, and every float-to-integer result saturates instead of overflowing.
namespace eventbounds {

inline int moduleEventCount(const TraceResult& t) {
    return std::min<int>(t.ModuleEventCount, ModuleEventCapacity);
}

inline int displayEventCount(const TraceResult& t) {
    return std::min<int>(t.DisplayEventCount, DisplayEventCapacity);
}

inline int subEventCount(const DisplayEvent& e) {
    return std::clamp<int>(e.SubCount, 0, SubEventCapacity);
}

inline int firstSpanEvent(const TraceResult& t) {
    return t.FirstSpanEvent < displayEventCount(t) ? t.FirstSpanEvent : 0;
}

// Slot 0 stands in for an empty list, so the result is always a valid slot.
inline int lastSpanEvent(const TraceResult& t) {
    const int count = displayEventCount(t);
    if (t.LastSpanEvent < count)
        return t.LastSpanEvent;
    return count > 0 ? count - 1 : 0;
}

inline qint32 saturatedI32(qint64 v) {
    return qint32(std::clamp<qint64>(v, std::numeric_limits<qint32>::min(),
                                     std::numeric_limits<qint32>::max()));
}

inline qint32 truncatedI32(double v) {
    if (std::isnan(v))
        return 0;
    const double low = std::numeric_limits<qint32>::min();
    const double high = std::numeric_limits<qint32>::max();
    return qint32(std::trunc(std::clamp(v, low, high)));
}

// Adds 0.5 and truncates toward zero, the rounding the SOR files are written with.
inline qint32 roundedI32(double v) { return truncatedI32(v + 0.5); }

inline qint64 magnitude(qint64 v) { return v < 0 ? -v : v; }

// Opens a cleared slot at index at, moving the events from there up by one. False, and nothing
// moved, when the list is full or at lies beyond its end.
inline bool insertDisplayEvent(TraceResult& t, int at) {
    const int count = displayEventCount(t);
    if (count >= DisplayEventCapacity || at < 0 || at > count)
        return false;
    for (int k = count; k > at; --k)
        t.DisplayEvents[k] = t.DisplayEvents[k - 1];
    t.DisplayEvents[at] = DisplayEvent{};
    t.DisplayEventCount = quint8(count + 1);
    return true;
}

} // namespace eventbounds

#endif
