/*
 * Turns the raw levels of a running measurement into x/y points. Both functions hold the count to
 * the array, size the two vectors once and fill them by index, with x in metres from the start of
 * the range.
 */
#include "mainwindow/livecurves.h"

#include "operations/tracesamples.h"

#include <algorithm>

CurveData borvLiveCurve(const TraceSamplesTyp& samples, quint32 rangeM) {
    CurveData curve;
    const quint32 count = std::min(samples.count, TraceSamplesTyp::capacity);
    if (count == 0)
        return curve;
    const float step = rangeM == 0 ? 1.0f : float(rangeM) / float(count);
    curve.x.resize(int(count));
    curve.y.resize(int(count));
    for (quint32 i = 0; i < count; ++i) {
        curve.x[int(i)] = double(float(i) * step);
        curve.y[int(i)] = i == 0 ? 0.0 : double(float(samples.samples[i]) / 1000.0f);
    }
    return curve;
}

CurveData tamrekLiveCurve(const quint16* samples, quint32 count, quint32 capacity, quint32 rangeM,
                          bool kind1) {
    CurveData curve;
    count = std::min(count, capacity);
    curve.x.resize(int(count));
    curve.y.resize(int(count));
    for (quint32 i = 0; i < count; ++i) {
        // A range of 20000 m over 4000 points gives 5 m a step, so point 3 lies at 15 m and the
        // last point at 19995 m.
        curve.x[int(i)] = double(float(rangeM) / float(count) * float(i));
        // With kind1 a sample of 45535 becomes 20 dB; otherwise 25000 becomes 25 - 5 = 20 dB.
        if (i == 0)
            curve.y[0] = 0.0;
        else if (kind1)
            curve.y[int(i)] = double((65535.0f - float(samples[i])) / 1000.0f);
        else
            curve.y[int(i)] = double(float(samples[i]) / 1000.0f - 5.0f);
    }
    return curve;
}
