/*
 * Fills a store's trace record in place with a fixed, repeatable measurement whose event, ghost
 * and display tables are full. fillTraceRecord sets the plain fields itself and leaves arrays,
 * events, filter settings and display events to helpers. fillArrays must run before the span is
 * set, because the span is derived from the PointCount it stores. Settings that a shape switches
 * off are not cleared, so the record should start zeroed.
 */
#include "tracerecordfactory.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>

namespace {

// Types the KeyEvents codes carry back unchanged away from index 0.
constexpr quint8 carriedTypes[] = {1, 2, 3, 4, 5, 6, 7};
// The byte size equals the element count only because the elements are one byte wide.
constexpr int carriedCount = int(sizeof carriedTypes);

// Pads the stem with letters up to length, or cuts it there, and copies at most N - 1 bytes into
// the zeroed slot, so the text is terminated. The letter depends on the current length too:
// "cable" continues with f, n, v.
template <std::size_t N> void fill(char (&slot)[N], const char* stem, int length) {
    QByteArray text(stem);
    for (int i = 0; text.size() < length; ++i)
        text.append(char('a' + (i * 7 + text.size()) % 26));
    text.truncate(length);
    std::memset(slot, 0, N);
    std::memcpy(slot, text.constData(), std::min<std::size_t>(std::size_t(text.size()), N - 1));
}

void fillEvents(TraceResult& t) {
    t.ModuleEventCount = ModuleEventCapacity;
    t.EndEventNo = ModuleEventCapacity - 1;
    for (int i = 0; i < ModuleEventCapacity; ++i) {
        ModuleEvent& m = t.ModuleEvents[i];
        // Type 0 appears only at index 0, since its code reads back as type 4 anywhere else. The
        // others cycle: index 1 gets type 2 and index 7 gets type 1.
        m.Type = i == 0 ? 0 : carriedTypes[i % carriedCount];
        m.Position = 100 + 997 * i;
        m.EndPosition = quint32(m.Position + 5);
        m.Loss = -3000 + 137 * i;
        m.Reflectance = -40000 - 11 * i;
        m.Attenuation = 180 + i;
        m.CumLoss = 50 * i + 1;
        m.ValueCount = EventValueCapacity;
        // Signs alternate and no number repeats between events, so a list attached to the wrong
        // event shows: event index 2 starts 201, -202, 203.
        for (int v = 0; v < EventValueCapacity; ++v)
            m.Values[v] = (v % 2 ? -1 : 1) * (i * 100 + v + 1);
    }
    t.GhostCount = GhostCapacity;
    for (int i = 0; i < GhostCapacity; ++i) {
        t.GhostStart[i] = quint32(5000 + 13 * i);
        // Stepping by 3 through seven types reaches them all: ghosts 1, 2 and 3 get types 6, 2 and
        // 5.
        t.GhostType[i] = i == 0 ? 5 : carriedTypes[(i * 3 + 2) % carriedCount];
    }
}

void fillDisplayEvents(TraceResult& t) {
    t.DisplayEventCount = DisplayEventCapacity;
    for (int i = 0; i < DisplayEventCapacity; ++i) {
        DisplayEvent& d = t.DisplayEvents[i];
        // Offset by 3 so that the number cannot be mistaken for the table index.
        d.Number = quint8(i + 3);
        // Odd indexes get a star: "1", "2*", up to "100*". The size argument keeps a long label
        // inside its slot.
        std::snprintf(d.Label, sizeof d.Label, i % 2 ? "%d*" : "%d", i + 1);
        // After the first event the type runs from 1 to 19 and starts over: index 18 gets 19,
        // index 19 gets 1.
        d.Type = i == 0 ? 0 : quint8(1 + i % 19);
        d.Start = quint32(10 * i);
        d.End = quint32(10 * i + 5);
        d.Loss = -200 + i;
        // LossPass and ReflPass are opposites, and EventPass and InSpan follow other periods, so
        // swapped flags show.
        d.LossPass = quint8(i % 2);
        d.Reflectance = -50000 + i;
        d.ReflPass = quint8((i + 1) % 2);
        d.Attenuation = 190 + i;
        d.CumLoss = 100 * i;
        d.EventPass = quint8(i % 3 == 0);
        d.InSpan = quint8(i % 5 != 0);
        fill(d.Note, "note", 31);
        d.SubCount = SubEventCapacity;
        for (int s = 0; s < SubEventCapacity; ++s) {
            DisplaySubEvent& sub = d.Subs[s];
            sub.Type = i == 0 && s == 0 ? 0 : quint8(1 + (i + s) % 19);
            sub.Start = quint32(10 * i + s);
            sub.End = quint32(10 * i + s + 1);
            sub.Loss = -s - i;
            sub.Reflectance = -60000 + s;
        }
    }
    t.FirstSpanEvent = 3;
    t.LastSpanEvent = 97;
}

void fillFilter(TraceResult& t, const TraceRecordShape& shape) {
    t.FilterKind = shape.filterKind;
    // What another filter would use is not stored, so it stays at zero here.
    if (shape.filterKind == 1) {
        t.WaveletKind = 13;
        t.WaveletParam1 = 7;
        t.WaveletParam2 = 900;
    } else if (shape.filterKind == 2) {
        t.IirKind = shape.iirKind;
        t.LowpassParam = 77;
    } else if (shape.filterKind == 3) {
        t.KalmanParam1 = 0.125;
        t.KalmanParam2 = 3.5e-7;
    }
    t.ThresholdsSet = shape.thresholdsSet ? 1 : 0;
    if (shape.thresholdsSet) {
        t.LossLimitA = 0.35f;
        t.LossLimitB = 0.5f;
        t.ReflectanceLimit = -45.5f;
        t.TotalLossLimit = 12.25f;
        t.OrlLimit = 27.125f;
    }
}

// Both arrays are filled to full length whatever the shape; only the counts limit what belongs to
// the record.
void fillArrays(TraceResult& t, const TraceRecordShape& shape) {
    // A ramp with spikes both ways, inside the levels a file with K 55000 holds.
    for (quint32 i = 0; i < quint32(TraceArrayLength); ++i) {
        qint32 level = 1000 + qint32((i * 7) % 50000);
        // The first high spike is at index 999 and the first low one at 1498, so the default 100
        // points contain neither.
        if (i % 1000 == 999)
            level = 54500;
        if (i % 1499 == 1498)
            level = -5000;
        t.Samples[i] = level;
        // The unsigned product wraps modulo 2^32, and since the multiplier is odd no two indexes
        // share a value. Index 2 gives 1013904226.
        t.StoredTrace[i] = i * 2654435761u;
    }
    t.PointCount = std::min<quint32>(shape.points, TraceArrayLength);
    t.ExtraSamples = shape.extraSamples;
    // Adds to the already limited PointCount and limits again, so the count never exceeds the
    // array.
    t.StoredTraceCount = std::min<quint32>(t.PointCount + shape.extraSamples, TraceArrayLength);
}

} // namespace

// The index is rounded to float before the division and the result once more after it; changing
// either rounding can shift the last bit and break exact comparisons. Spacing 20000 with index
// 146820 gives about 0.04084. The group index must not be zero.
float resolutionOnGrid(uint32_t dataSpacing, uint32_t groupIndex) {
    const float index = float(groupIndex / 100000.0);
    return float(dataSpacing * 2.9979245 / 1000000.0 / double(index));
}

void fillTraceRecord(TraceStore& store, const TraceRecordShape& shape) {
    TraceResult& t = *store.trace();
    t.FeetUnits = shape.feet ? 1 : 0;
    t.AcqRange = shape.feet ? 5000 : 40000;
    t.Wavelength = 1310;
    t.PulseWidth = 1000;
    t.DisplayPulseWidth = 2000;
    t.AverageTime = 180;
    t.ElapsedTime = 95;
    t.DateTime = 1712345678;
    t.MapRevisionNo = 213;
    t.GroupIndex = float(shape.groupIndex / 100000.0);
    t.Backscatter = -81.5f;
    t.LossThreshold = 0.125f;
    t.ReflThreshold = -72.25f;
    t.EndThreshold = 5.5f;
    t.Resolution = resolutionOnGrid(shape.dataSpacing, shape.groupIndex);
    t.LanguageCh = 1;
    t.TotalLoss = 1234;
    t.Attenuation = 4321;
    t.FibreLength = 99.5f;
    t.ScaleFactor = shape.scaleFactor;
    fillArrays(t, shape);
    fillEvents(t);

    fill(t.CableId, "cable", 31);
    fill(t.FibreId, "fibre", 31);
    fill(t.OriginLocation, "origin", 31);
    fill(t.EndLocation, "end", 31);
    fill(t.Operator, "operator", 31);
    fill(t.UserText1, "usertext1", 31);
    fill(t.Comment, "comment", 31);
    fill(t.Supplier, "pelk", 4);
    fill(t.ModuleId, "module", 31);
    fill(t.ModuleSerial, "serial", 31);
    fill(t.SoftwareRevision, "V70.", 31);
    fill(t.OtherInfo, "other", 31);

    t.OverviewCount = OverviewCapacity;
    // For 100 points the span runs from 25 to 50.
    t.SpanStart = t.PointCount / 4;
    t.SpanEnd = t.PointCount / 2;
    t.AuxValue1 = 0xA5A5A5A5u;
    t.iSample = 4321;
    t.EventWindow = 37;
    t.AuxValue2 = 0x5A5A0001u;
    t.FrontPanelSample = 12;
    t.MarkerA = 1500;
    t.MarkerB = 9000;
    fillFilter(t, shape);
    t.UserValueB1 = -4321;
    t.UserValueB2 = 98765;
    t.UserValueC1 = 11;
    t.UserValueC2 = 22;
    t.UserValueC3 = 33;
    fill(t.UserText2, "usertext2", 31);
    fill(t.UserTag1, "tag1", 31);
    fill(t.UserTag2, "tag2", 31);
    fill(t.UserTag3, "tag3", 31);
    fill(t.UserTag4, "tag4", 31);
    t.Orl = 31.5f;
    fill(t.SampleType, "long", 4);
    fillDisplayEvents(t);
    t.TotalLossPass = 1;
    t.OrlPass = 0;
    t.AllPass = 1;
    t.SpanFlag = 7;
    fill(t.UserLongText1, "long text one ", 255);
    fill(t.UserLongText2, "long text two ", 255);
    t.DirectionAB = 0;
    t.EventSource = 0;
    t.RecordFlagSet = 1;
}
