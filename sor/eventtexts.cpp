/*
 * Turns the numbers of each display row and its sub-events into fixed-size texts. formatEventTexts
 * takes the start of the first span event as the zero point for distances, and formatEvent fills
 * the slots of one row. Values that are out of range, not finite or meaningless for the row's type
 * show as "--.--". It reads losses, span and types as they stand, so it has to run after the steps
 * that set them.
 */
#include "sor/eventanalysis.h"
#include "sor/eventbounds.h"

#include <QByteArray>

#include <cmath>
#include <cstring>

namespace {

constexpr quint8 fibreEndType = 1;
constexpr quint8 noReflectionType = 5;
constexpr quint8 merged7Type = 7;
constexpr quint8 sectionType = 18;
constexpr char noValue[] = "--.--";

// Copies text with its terminator when it fits the slot; anything longer shows as no value.
template <std::size_t N> void putText(char (&slot)[N], const QByteArray& text) {
    // Guarantees that the fallback itself fits, as its five characters and terminator need six
    // bytes.
    static_assert(N >= sizeof noValue, "slot too small for the no-value text");
    const QByteArray& shown = std::size_t(text.size()) < N ? text : QByteArray(noValue);
    // The extra byte is the terminator that QByteArray keeps after its data.
    std::memcpy(slot, shown.constData(), std::size_t(shown.size()) + 1);
}

// QByteArray::number formats in the C locale, whatever locale the process runs in.
QByteArray number(double value, int decimals) {
    if (!std::isfinite(value))
        return noValue;
    return QByteArray::number(value, 'f', decimals);
}

// 2500 samples of 0.5 m give 1250 m, shown as "1.25000".
QByteArray kilometres(qint64 samples, float resolution) {
    return number(double(samples) * double(resolution) / 1000.0, 5);
}

QByteArray sectionLength(qint64 samples, float resolution) {
    const QByteArray km = kilometres(samples, resolution);
    // The no-value text stays without brackets, so it looks the same in every column.
    return km == noValue ? km : "(" + km + ")";
}

QByteArray lossText(qint32 loss, quint8 type) {
    const double dB = loss / 1000.0;
    // The limits are inclusive: a loss of 350 shows as "0.350", while -501 is below -0.5 dB and
    // shows no value.
    if (dB >= -0.5 && dB <= 32.76 && type != fibreEndType && type != merged7Type)
        return number(dB, 3);
    return noValue;
}

QByteArray reflectanceText(qint32 reflectance, quint8 type) {
    const double dB = reflectance / 1000.0;
    // Zero is excluded, so a row built from a group, whose own reflectance is 0, shows no value
    // while its sub-events can show theirs.
    if (dB >= -78.0 && dB < 0 && type != noReflectionType && type != merged7Type)
        return number(dB, 3);
    return noValue;
}

QByteArray cumLossText(qint32 cumLoss) {
    const double dB = cumLoss / 1000.0;
    return dB >= 0 && dB <= 65.53 ? number(dB, 3) : noValue;
}

qint64 samplesBetween(quint32 from, quint32 to) { return qint64(to) - qint64(from); }

void formatEvent(const TraceResult& t, DisplayEvent& d, quint32 spanStart) {
    for (char* text : {d.DistanceText, d.LossText, d.ReflText, d.AttenText, d.CumLossText})
        text[0] = '\0';
    // A section shows its own length in brackets; other rows show their distance from the span
    // start, which is negative for events before it.
    if (d.Type == sectionType)
        putText(d.DistanceText, sectionLength(samplesBetween(d.Start, d.End), t.Resolution));
    else
        putText(d.DistanceText, kilometres(samplesBetween(spanStart, d.Start), t.Resolution));
    putText(d.LossText, lossText(d.Loss, d.Type));
    putText(d.ReflText, reflectanceText(d.Reflectance, d.Type));
    // With a non-zero EventSource only the sections show an attenuation.
    const bool attenuationShown = d.Type == sectionType || t.EventSource == 0;
    putText(d.AttenText, attenuationShown ? number(d.Attenuation / 1000.0, 3) : noValue);
    putText(d.CumLossText, cumLossText(d.CumLoss));

    const int subs = eventbounds::subEventCount(d);
    for (int k = 0; k < subs; ++k) {
        DisplaySubEvent& s = d.Subs[k];
        putText(s.DistanceText, kilometres(samplesBetween(spanStart, s.Start), t.Resolution));
        // The row's type decides here, not the sub-event's: in a fibre end row no sub-event shows
        // a loss.
        putText(s.LossText, lossText(s.Loss, d.Type));
        putText(s.ReflText, reflectanceText(s.Reflectance, d.Type));
    }
}

} // namespace

void formatEventTexts(TraceResult* trace) {
    if (trace == nullptr)
        return;
    TraceResult& t = *trace;
    const int count = eventbounds::displayEventCount(t);
    // Still a valid slot when the table is empty, because firstSpanEvent then gives 0.
    const quint32 spanStart = t.DisplayEvents[eventbounds::firstSpanEvent(t)].Start;
    for (int i = 0; i < count; ++i)
        formatEvent(t, t.DisplayEvents[i], spanStart);
}
