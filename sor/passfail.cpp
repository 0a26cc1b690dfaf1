/*
 * Judges the display events and the span totals against the limits stored in the record.
 * checkPassFail first sets the flags to passed, and the checks after it only ever clear them, so
 * one failure also clears EventPass or AllPass for good. It needs the span indexes and cumulative
 * losses, so sections must be inserted first. Events strictly inside the span are judged by type,
 * the two edge events only when they are markers.
 */
#include "sor/eventanalysis.h"
#include "sor/eventbounds.h"

#include <cmath>

namespace {

using eventbounds::magnitude;

constexpr quint8 markerAType = 16;
constexpr quint8 markerBType = 17;

// Limits in 0.001 dB, compared by magnitude.
struct Limits {
    qint64 lossA;
    qint64 lossB;
    qint64 reflectance;
    qint64 totalLoss;
    qint64 orl;
};

// Rounded by magnitude: a limit of -40 dB is 40000, not the 39999 that rounding -40000.0 up gives.
qint64 limitOf(float dB) { return eventbounds::roundedI32(std::fabs(double(dB)) * 1000.0); }

Limits limitsOf(const TraceResult& t) {
    return {limitOf(t.LossLimitA), limitOf(t.LossLimitB), limitOf(t.ReflectanceLimit),
            limitOf(t.TotalLossLimit), limitOf(t.OrlLimit)};
}

void failLoss(TraceResult& t, DisplayEvent& d) {
    d.LossPass = 0;
    d.EventPass = 0;
    t.AllPass = 0;
}

void failReflectance(TraceResult& t, DisplayEvent& d) {
    d.ReflPass = 0;
    d.EventPass = 0;
    t.AllPass = 0;
}

void checkInnerEvent(TraceResult& t, DisplayEvent& d, const Limits& limits) {
    // The magnitude makes a gain count like a loss: -600 fails a limit of 500.
    const qint64 loss = magnitude(d.Loss);
    switch (d.Type) {
    case 4:
        if (loss > limits.lossA)
            failLoss(t, d);
        // A smaller magnitude is a stronger reflection, hence the reversed comparison: with a
        // limit of 40000, -35000 fails and -45000 passes.
        if (magnitude(d.Reflectance) < limits.reflectance)
            failReflectance(t, d);
        break;
    case 2:
    case 3:
        if (loss > limits.lossB)
            failLoss(t, d);
        break;
    // Other types, sections among them, keep the passed flags set at the start.
    default:
        break;
    }
}

// A marker event measured at the span's edge: reflective ones against limit A and the
// reflectance limit, non-reflective ones against limit B. Inserted markers measured nothing.
void checkSpanEnd(TraceResult& t, DisplayEvent& d, const Limits& limits) {
    if (d.Inserted)
        return;
    const qint64 loss = magnitude(d.Loss);
    if (d.Reflectance != 0) {
        if (loss > limits.lossA)
            failLoss(t, d);
        if (magnitude(d.Reflectance) < limits.reflectance)
            failReflectance(t, d);
    } else if (loss > limits.lossB) {
        failLoss(t, d);
    }
}

} // namespace

void checkPassFail(TraceResult* trace) {
    if (trace == nullptr)
        return;
    TraceResult& t = *trace;
    const int count = eventbounds::displayEventCount(t);
    t.TotalLossPass = 1;
    t.OrlPass = 1;
    t.AllPass = 1;
    for (int i = 0; i < count; ++i) {
        DisplayEvent& d = t.DisplayEvents[i];
        d.LossPass = 1;
        d.ReflPass = 1;
        d.EventPass = 1;
    }
    // Without thresholds everything stays passed, and flags left from an earlier run are already
    // overwritten.
    if (!t.ThresholdsSet)
        return;

    const Limits limits = limitsOf(t);
    // Higher return loss is better, so falling below the limit fails. An Orl of 0, which spanOrl
    // gives when it cannot compute one, fails any limit that rounds above zero. This check needs
    // no events, so it comes before the test for an empty table.
    if (magnitude(eventbounds::truncatedI32(t.Orl * 1000.0)) < limits.orl) {
        t.OrlPass = 0;
        t.AllPass = 0;
    }
    if (count == 0)
        return;

    const int first = eventbounds::firstSpanEvent(t);
    const int last = eventbounds::lastSpanEvent(t);
    // The last span row carries the loss summed over the whole span.
    if (magnitude(t.DisplayEvents[last].CumLoss) > limits.totalLoss) {
        t.TotalLossPass = 0;
        t.AllPass = 0;
    }
    for (int i = first + 1; i < last; ++i)
        checkInnerEvent(t, t.DisplayEvents[i], limits);
    if (t.DisplayEvents[first].Type == markerAType)
        checkSpanEnd(t, t.DisplayEvents[first], limits);
    if (t.DisplayEvents[last].Type == markerBType)
        checkSpanEnd(t, t.DisplayEvents[last], limits);
}
