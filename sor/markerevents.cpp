#include "sor/eventanalysis.h"
#include "sor/eventbounds.h"

namespace {

constexpr quint32 minimumWindow = 30;
constexpr quint8 markerAType = 16;
constexpr quint8 markerBType = 17;
constexpr quint8 fibreEndType = 1;
// Marker A may still be inserted into 49 events, marker B only below 50.
constexpr int markerALimit = 49;
constexpr int markerBLimit = 50;

enum class Search { Taken, Stopped, NotFound };

// Looks among events lo..hi for one that holds the marker or lies within the window of it;
// a taken event becomes the marker event and the marker moves to its start. A marker outside
// the whole trace's events ends the search.
Search takeNearEvent(TraceResult& t, quint32& marker, int lo, int hi, quint32 window, quint8 type) {
    const int count = eventbounds::displayEventCount(t);
    if (lo > hi || hi >= count)
        return Search::NotFound;
    const qint64 m = marker;
    const qint64 traceStart = t.DisplayEvents[0].Start;
    const qint64 traceEnd = t.DisplayEvents[count - 1].End;
    for (int i = lo; i <= hi; ++i) {
        DisplayEvent& d = t.DisplayEvents[i];
        bool take = m >= d.Start && m < d.End;
        if (!take) {
            if (m < traceStart || m >= traceEnd)
                return Search::Stopped;
            const qint64 gap = m < d.Start ? qint64(d.Start) - m : m - qint64(d.End);
            take = gap <= qint64(window);
        }
        if (take) {
            d.Type = type;
            marker = d.Start;
            return Search::Taken;
        }
    }
    return Search::NotFound;
}

// Puts a new marker event into the first gap among lo..hi that holds the marker.
void insertIntoGap(TraceResult& t, quint32 marker, int lo, int hi, quint8 type) {
    const int count = eventbounds::displayEventCount(t);
    for (int i = lo; i <= hi && i + 1 < count; ++i) {
        if (!(t.DisplayEvents[i].End < marker && marker < t.DisplayEvents[i + 1].Start))
            continue;
        if (!eventbounds::insertDisplayEvent(t, i + 1))
            return;
        DisplayEvent& d = t.DisplayEvents[i + 1];
        d.Type = type;
        d.Start = marker;
        d.End = marker;
        d.Attenuation = t.DisplayEvents[i + 2].Attenuation;
        d.LossPass = 1;
        d.ReflPass = 1;
        d.Inserted = 1;
        return;
    }
}

int firstOfType(const TraceResult& t, quint8 type) {
    const int count = eventbounds::displayEventCount(t);
    for (int i = 0; i < count; ++i) {
        if (t.DisplayEvents[i].Type == type)
            return i;
    }
    return -1;
}

void markFirstSubEvent(TraceResult& t, int index, quint8 type) {
    if (index < 0)
        return;
    DisplayEvent& d = t.DisplayEvents[index];
    if (eventbounds::subEventCount(d) > 1)
        d.Subs[0].Type = type;
}

void placeMarkerA(TraceResult& t, quint32 window) {
    const int count = eventbounds::displayEventCount(t);
    if (t.MarkerA == 0 || count > markerALimit)
        return;
    const int last = count - 1;
    if (takeNearEvent(t, t.MarkerA, 0, last, window, markerAType) == Search::NotFound)
        insertIntoGap(t, t.MarkerA, 0, last, markerAType);
}

// B counts only between the A event and the first fibre end.
void placeMarkerB(TraceResult& t, quint32 window, int a) {
    const int count = eventbounds::displayEventCount(t);
    const int e = firstOfType(t, fibreEndType);
    const quint32 b = t.MarkerB;
    if (b == 0 || b <= t.MarkerA || count >= markerBLimit || b <= t.DisplayEvents[a].End ||
        e <= 0 || b >= t.DisplayEvents[e].Start)
        return;
    if (takeNearEvent(t, t.MarkerB, a + 1, e - 1, window, markerBType) != Search::Taken)
        insertIntoGap(t, t.MarkerB, a + 1, e - 1, markerBType);
}

} // namespace

void insertMarkerEvents(TraceResult* trace) {
    if (trace == nullptr)
        return;
    TraceResult& t = *trace;
    const quint32 window = std::max(t.EventWindow, minimumWindow);

    placeMarkerA(t, window);
    int a = 0;
    if (t.MarkerA != 0) {
        const int found = firstOfType(t, markerAType);
        markFirstSubEvent(t, found, markerAType);
        a = std::max(found, 0);
    }
    placeMarkerB(t, window, a);
    markFirstSubEvent(t, firstOfType(t, markerBType), markerBType);
}
