/*
 * Works out the optical return loss of a span from its linear samples: their sum relative to the
 * first one, scaled by time per sample and pulse width, turned into dB and corrected by the
 * backscatter level. It returns 0 whenever an input rules this out.
 */
#include "sor/eventanalysis.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double lightSpeed = 2.9979245e8;
constexpr quint16 firstRevisionWithOrl = 208;
constexpr float minimumGroupIndex = 0.1f;

bool isFloatTrace(const TraceResult& t) {
    // Bounded by the field, which a file may leave without a terminator.
    return std::strncmp(t.SampleType, "float", sizeof t.SampleType) == 0;
}

float wordAsFloat(quint32 word) {
    float value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

} // namespace

float spanOrl(const TraceResult* trace, qint32 first, quint32 last) {
    if (trace == nullptr)
        return 0;
    const TraceResult& t = *trace;
    // Compared in 64 bits so a negative first stays below last; the negated test also rejects a
    // NaN index.
    if (qint64(last) <= qint64(first) || t.MapRevisionNo < firstRevisionWithOrl ||
        !(t.GroupIndex >= minimumGroupIndex))
        return 0;

    // Positions count from behind the extra samples: with 100 of them, 50 to 200 means words 150
    // to 300, both included.
    const qint64 from = qint64(t.ExtraSamples) + first;
    const qint64 to = qint64(t.ExtraSamples) + last;
    if (from < 0 || to >= TraceArrayLength || to >= qint64(t.StoredTraceCount))
        return 0;

    const bool floats = isFloatTrace(t);
    const quint32* words = floats ? t.WorkTrace : t.StoredTrace;
    if (words == nullptr)
        return 0;
    auto sample = [&](qint64 i) { return floats ? double(wordAsFloat(words[i])) : words[i]; };

    const double p0 = sample(from);
    double sum = 0;
    for (qint64 i = from; i <= to; ++i)
        sum += sample(i);
    if (p0 == 0 || sum == 0 || std::isnan(p0) || std::isnan(sum))
        return 0;

    // Seconds light needs for one sample: 1 m at index 1.5 is about 5 ns.
    const double dt = t.Resolution / (lightSpeed / t.GroupIndex);
    const double pulseTerm = 9.196 - t.PulseWidth * 1e-9 * 1e-5 * 7.569;
    const double x = sum * dt / p0 * pulseTerm;
    if (!(x > 0))
        return 0;
    // With x = 0.001 and a backscatter of -80 this is 30 - 2.1 = 27.9.
    return float(-10.0 * std::log10(x) - (82.1 - std::fabs(t.Backscatter)));
}
