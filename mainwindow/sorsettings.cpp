/*
 * Turns an opened trace into a settings record: some fields are copied or converted from the
 * trace, the rest get fixed values, a few of them depending on whether family is 0.
 */
#include "mainwindow/sorsettings.h"

#include "sor/traceresult.h"

#include <cmath>
#include <limits>

namespace {

// Truncation toward zero into the record's unsigned field; values it cannot hold (a damaged
// file) give 0 rather than an undefined conversion.
quint32 truncated(float value) {
    // As a float the limit rounds up to 4294967296, hence >=: that value itself no longer fits.
    if (!std::isfinite(value) || value <= -1.0f ||
        value >= float(std::numeric_limits<quint32>::max()))
        return 0;
    return value < 0.0f ? 0 : quint32(value);
}

} // namespace

param::MeasureSettingTyp settingsFromTrace(const TraceResult& trace, int family) {
    param::MeasureSettingTyp settings;
    const bool borv = family == 0;
    settings.disRangeMode = borv ? 0 : 1;
    // Point count times spacing gives the range: 8000 points at 0.25 make 2000.
    settings.disRange = truncated(float(trace.PointCount) * trace.Resolution);
    settings.pulseWidthMode = borv ? 0 : 1;
    settings.pulseWidth = trace.PulseWidth;
    settings.measureTime = trace.AverageTime * 1000;
    if (borv) {
        settings.aveMode = 1;
        settings.aveTime = quint16(trace.AverageTime);
    }
    settings.wave = trace.Wavelength;
    settings.measureMode = 1;
    settings.ior = trace.GroupIndex;
    settings.reflectThreshold = trace.ReflThreshold;
    settings.ghost = 3;
    settings.lossThreshold = trace.LossThreshold;
    settings.backscatter = trace.Backscatter;
    settings.endThreshold = truncated(trace.EndThreshold);
    settings.samplingMode = 3;
    return settings;
}
