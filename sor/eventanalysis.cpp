#include "sor/eventanalysis.h"
#include "sor/eventbounds.h"

#include <cstdio>

namespace {

constexpr quint8 firstEventType = 0;
constexpr quint8 sectionType = 18;

// Span events are numbered across the interleaved sections: 1, 2, 3 on every second row.
void labelEvents(TraceResult& t) {
    const int count = eventbounds::displayEventCount(t);
    const int first = eventbounds::firstSpanEvent(t);
    const int last = eventbounds::lastSpanEvent(t);
    for (int i = 0; i < count; ++i) {
        DisplayEvent& d = t.DisplayEvents[i];
        d.Number = quint8(i - first);
        d.Label[0] = '\0';
        d.InSpan = i >= first && i <= last ? 1 : 0;
        if (!d.InSpan || d.Type == sectionType)
            continue;
        std::snprintf(d.Label, sizeof d.Label, d.Inserted ? "%d*" : "%d", d.Number / 2 + 1);
    }
}

void computeOrl(TraceResult& t) {
    const DisplayEvent& first = t.DisplayEvents[eventbounds::firstSpanEvent(t)];
    const DisplayEvent& last = t.DisplayEvents[eventbounds::lastSpanEvent(t)];
    const quint32 from = first.Type == firstEventType ? first.End : first.Start;
    t.Orl = spanOrl(&t, qint32(from), last.End);
}

} // namespace

// The stored trace is left alone: it was just read from the file and the next save writes it.
void analyseTrace(TraceResult* trace, quint32 mode) {
    if (trace == nullptr)
        return;
    TraceResult& t = *trace;
    buildDisplayEvents(&t);
    insertMarkerEvents(&t);
    insertSections(&t);
    if (mode == 0)
        computeOrl(t);
    checkPassFail(&t);
    labelEvents(t);
    formatEventTexts(&t);
}
