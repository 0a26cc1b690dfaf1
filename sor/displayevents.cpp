/*
 * Folds the module events into display rows, the table that markers, sections and texts are later
 * added to. buildDisplayEvents clears the display slots, then walks the module list once: a head
 * of type 0, 1 or 5 directly followed by a type 6 or 7 becomes one row with sub-events, anything
 * else a row of its own. The helpers rely on that clearing, since they set only part of a slot.
 */
#include "sor/eventanalysis.h"
#include "sor/eventbounds.h"

namespace {

bool opensGroup(quint8 type) { return type == 0 || type == 1 || type == 5; }
bool joinsGroup(quint8 type) { return type == 6 || type == 7; }

quint8 subEventType(quint8 type, bool groupHead) {
    // A type 5 head turns into 4 here only as a sub-event; the row itself keeps type 5.
    if (type == 7 || (groupHead && type == 5))
        return 4;
    return type;
}

void setPassed(DisplayEvent& d) {
    d.LossPass = 1;
    d.ReflPass = 1;
    d.EventPass = 1;
    d.InSpan = 1;
}

// Event i and the type-6/7 events after it, at most SubEventCapacity of them, as one row.
int addGroup(const TraceResult& t, int i, int count, DisplayEvent& d) {
    const ModuleEvent& head = t.ModuleEvents[i];
    int subs = 0;
    // The head skips the joinsGroup test, so at least one sub-event is stored before Subs[subs -
    // 1] is read below.
    for (int j = i; j < count && subs < SubEventCapacity; ++j) {
        const ModuleEvent& m = t.ModuleEvents[j];
        if (j != i && !joinsGroup(m.Type))
            break;
        DisplaySubEvent& s = d.Subs[subs++];
        s.Type = subEventType(m.Type, j == i);
        s.Start = quint32(m.Position);
        s.End = m.EndPosition;
        s.Loss = m.Loss;
        s.Reflectance = m.Reflectance;
    }
    d.Type = head.Type;
    d.SubCount = qint16(subs);
    d.Start = d.Subs[0].Start;
    d.End = d.Subs[subs - 1].End;
    d.Loss = head.Loss;
    d.Attenuation = head.Attenuation;
    d.CumLoss = head.CumLoss;
    d.Reflectance = 0;
    setPassed(d);
    return subs;
}

void addSingle(const ModuleEvent& m, DisplayEvent& d) {
    d.Type = m.Type;
    d.Start = quint32(m.Position);
    d.End = m.EndPosition;
    d.Loss = m.Loss;
    d.Reflectance = m.Reflectance;
    d.Attenuation = m.Attenuation;
    d.CumLoss = m.CumLoss;
    setPassed(d);
}

} // namespace

void buildDisplayEvents(TraceResult* trace) {
    if (trace == nullptr)
        return;
    TraceResult& t = *trace;
    for (DisplayEvent& d : t.DisplayEvents)
        d = DisplayEvent{};

    const int count = eventbounds::moduleEventCount(t);
    int made = 0;
    for (int i = 0; i < count; ++made) {
        DisplayEvent& d = t.DisplayEvents[made];
        const bool group = opensGroup(t.ModuleEvents[i].Type) && i + 1 < count &&
                           joinsGroup(t.ModuleEvents[i + 1].Type);
        if (group) {
            // Advances by the events consumed: types 0, 6, 7, 3 give one row for the first three
            // and a single row for the last. Members beyond SubEventCapacity become single rows.
            i += addGroup(t, i, count, d);
        } else {
            addSingle(t.ModuleEvents[i], d);
            ++i;
        }
    }
    t.DisplayEventCount = quint8(made);
}
