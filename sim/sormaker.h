#ifndef KESTRANE_SIM_SORMAKER_H
#define KESTRANE_SIM_SORMAKER_H

#include "sim/tracesynth.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace sim {

// What the file says about the module and the measurement besides the curve.
struct SorInfo {
    quint32 dateTime = 0; // seconds since 1970
    quint32 averagingSeconds = 0;
    QString moduleId;
    QString moduleSerial;
    QString softwareRevision;
    float lossThresholdDb = 0.2f;
    float reflectanceThresholdDb = -65.0f;
    float endThresholdDb = 5.0f;
    float backscatterDb = -82.1f;
};

// Writes the SOR file of a finished measurement: its own block image filled from the
// synthetic trace and its events, samples in thousandths of a dB, revision 213.
class SorMaker {
public:
    static constexpr quint16 Revision = 213;

    static QByteArray make(const TraceSynth& synth, const TraceParams& params,
                           const std::vector<float>& levels, const SorInfo& info);
};

} // namespace sim

#endif
