/*
 * Converts a trace record's samples into plot points, computing each in float before it widens to
 * double.
 */
#include "mainwindow/curvedata.h"

#include "sor/traceresult.h"

#include <algorithm>

CurveData traceCurve(const TraceResult* trace) {
    CurveData curve;
    if (!trace || !trace->Samples)
        return curve;
    // Capped while still unsigned, so a huge point count cannot turn negative in the int.
    const int count = int(std::min<quint32>(trace->PointCount, TraceArrayLength));
    curve.x.reserve(count);
    curve.y.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Single precision, as the module's own display computes it.
        curve.x.append(float(i) * trace->Resolution);
        curve.y.append(float(trace->Samples[i]) / 1000.0f);
    }
    if (!curve.y.isEmpty())
        curve.y[0] = 0;
    return curve;
}
