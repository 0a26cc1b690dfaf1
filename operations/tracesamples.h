#ifndef KESTRANE_OPERATIONS_TRACESAMPLES_H
#define KESTRANE_OPERATIONS_TRACESAMPLES_H

#include <QtGlobal>

// One BORV live curve as the main window plots it: levels in thousandths of a dB, in the order
// received; only the first `count` samples mean anything.
struct TraceSamplesTyp {
    static constexpr quint32 capacity = 65536;
    quint32 count = 0;
    quint16 samples[capacity]{};
};

#endif
