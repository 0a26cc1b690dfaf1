#ifndef KESTRANE_TESTS_SOR_TRACEEVENTS_H
#define KESTRANE_TESTS_SOR_TRACEEVENTS_H

#include "sor/traceresult.h"

#include <algorithm>
#include <cstring>

// Records for the event-table tests, built in code.
namespace traceevents {

// Appends one module event covering [position, end).
inline ModuleEvent& add(TraceResult& t, int type, qint32 position, quint32 end, qint32 loss = 0,
                        qint32 reflectance = 0, qint32 attenuation = 0) {
    ModuleEvent& e = t.ModuleEvents[t.ModuleEventCount++];
    e.Type = quint8(type);
    e.Position = position;
    e.EndPosition = end;
    e.Loss = loss;
    e.Reflectance = reflectance;
    e.Attenuation = attenuation;
    return e;
}

template <std::size_t N> bool terminated(const char (&text)[N]) {
    return std::memchr(text, '\0', N) != nullptr;
}

// The texts formatEventTexts writes end inside their slots, for every listed event and
// sub-event.
inline bool textsTerminated(const TraceResult& t) {
    const int count = std::min<int>(t.DisplayEventCount, DisplayEventCapacity);
    for (int i = 0; i < count; ++i) {
        const DisplayEvent& d = t.DisplayEvents[i];
        if (!terminated(d.DistanceText) || !terminated(d.LossText) || !terminated(d.ReflText) ||
            !terminated(d.AttenText) || !terminated(d.CumLossText))
            return false;
        const int subs = std::clamp<int>(d.SubCount, 0, SubEventCapacity);
        for (int k = 0; k < subs; ++k) {
            const DisplaySubEvent& s = d.Subs[k];
            if (!terminated(s.DistanceText) || !terminated(s.LossText) || !terminated(s.ReflText))
                return false;
        }
    }
    return true;
}

} // namespace traceevents

#endif
