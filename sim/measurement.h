#ifndef KESTRANE_SIM_MEASUREMENT_H
#define KESTRANE_SIM_MEASUREMENT_H

#include "sim/tracesynth.h"

#include <QtGlobal>

namespace sim {

// The thresholds a measurement was set with; they go into its SOR file.
struct Thresholds {
    float lossDb = 0.2f;
    float reflectanceDb = -65.0f;
    float endDb = 5.0f;
    float backscatterDb = -82.1f;
};

// One measurement on the module's clock (ms since the simulator started).
struct Measurement {
    bool running = false;
    qint64 startMs = 0;
    qint64 durationMs = 0; // 0: until stopped
    quint32 workMode = 0;  // 0 idle, 1 average, 2 real time
    TraceParams params;
    Thresholds thresholds;
    bool refresh = false; // TAMREK: live traces while measuring
    qint64 refreshMs = 1000;
    quint32 generation = 0; // live curves made so far

    qint64 elapsed(qint64 now) const { return running ? now - startMs : 0; }
    bool due(qint64 now) const { return running && durationMs > 0 && now >= startMs + durationMs; }
};

} // namespace sim

#endif
