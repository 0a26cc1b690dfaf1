/*
 * Puts a fibre section between neighbouring display events, then derives the span, the cumulative
 * losses and the fibre length. The span is looked up only after the sections are in, because its
 * indexes refer to the interleaved table. Marker events must already be in place, since they can
 * replace the default ends of the span. Later steps read FirstSpanEvent, LastSpanEvent and CumLoss
 * from the record.
 */
#include "sor/eventanalysis.h"
#include "sor/eventbounds.h"

namespace {

constexpr quint8 fibreEndType = 1;
constexpr quint8 markerAType = 16;
constexpr quint8 markerBType = 17;
constexpr quint8 sectionType = 18;

int firstOfType(const TraceResult& t, quint8 type, int notFound) {
    const int count = eventbounds::displayEventCount(t);
    for (int i = 0; i < count; ++i) {
        if (t.DisplayEvents[i].Type == type)
            return i;
    }
    return notFound;
}

// Signed, so events out of order give a negative length instead of a wrapped one.
qint64 samplesBetween(quint32 from, quint32 to) { return qint64(to) - qint64(from); }

// Needs an event on both sides of at, which holds right after the insertion moved the following
// event to at + 1.
void fillSection(TraceResult& t, int at) {
    const DisplayEvent& before = t.DisplayEvents[at - 1];
    const DisplayEvent& after = t.DisplayEvents[at + 1];
    DisplayEvent& s = t.DisplayEvents[at];
    s.Type = sectionType;
    s.Start = before.Start;
    s.End = after.Start;
    s.Attenuation = after.Attenuation;
    const double metres = double(samplesBetween(s.Start, s.End)) * double(t.Resolution);
    // Metres times 0.001 dB per km, over 1000, gives 0.001 dB: 2000 samples of 0.5 m at 350 give
    // 1000 * 350 / 1000 = 350, or 0.35 dB.
    s.Loss = eventbounds::roundedI32(metres * s.Attenuation / 1000.0);
    s.EventPass = 1;
    s.InSpan = 1;
}

int spanFirst(const TraceResult& t) { return t.MarkerA > 0 ? firstOfType(t, markerAType, 0) : 0; }

// Marker B wins over the first fibre end. If neither is found, or the result is row 0, the last
// row closes the span.
int spanLast(const TraceResult& t) {
    int last = firstOfType(t, fibreEndType, 0);
    if (t.MarkerB > 0)
        last = firstOfType(t, markerBType, last);
    const int count = eventbounds::displayEventCount(t);
    if (last == 0 && count > 1)
        last = count - 1;
    return last;
}

// The end event's own loss lies beyond the fibre, so it is not added to its cumulative loss.
void sumLosses(TraceResult& t, int first, int last) {
    for (DisplayEvent& d : t.DisplayEvents)
        d.CumLoss = 0;
    // Summed in 64 bits and saturated only when stored, so one clipped row does not distort the
    // rows after it. Section losses count too: 100, 350, 50 accumulate to 100, 450, 500.
    qint64 sum = 0;
    for (int i = first; i < last; ++i) {
        sum += t.DisplayEvents[i].Loss;
        t.DisplayEvents[i].CumLoss = eventbounds::saturatedI32(sum);
    }
    DisplayEvent& end = t.DisplayEvents[last];
    if (end.Type != fibreEndType)
        sum += end.Loss;
    end.CumLoss = eventbounds::saturatedI32(sum);
}

} // namespace

void insertSections(TraceResult* trace) {
    if (trace == nullptr)
        return;
    TraceResult& t = *trace;
    if (eventbounds::displayEventCount(t) < 2)
        return;

    // The count is read again on each pass because every insertion raises it. Three events get
    // sections at 1 and 3, making five rows, and at = 5 ends the loop. A full list ends it early,
    // leaving the remaining events without sections.
    for (int at = 1; at < eventbounds::displayEventCount(t); at += 2) {
        if (!eventbounds::insertDisplayEvent(t, at))
            break;
        fillSection(t, at);
    }

    const int first = spanFirst(t);
    const int last = spanLast(t);
    t.FirstSpanEvent = quint8(first);
    t.LastSpanEvent = quint8(last);
    sumLosses(t, first, last);
    const qint64 length = samplesBetween(t.DisplayEvents[first].Start, t.DisplayEvents[last].Start);
    t.FibreLength = float(double(length) * double(t.Resolution));
}
