#ifndef KESTRANE_SOR_TRACESTORE_H
#define KESTRANE_SOR_TRACESTORE_H

#include "sor/traceresult.h"

#include <memory>

// Owns one trace record and its four sample arrays, all on the heap, with the record's array
// pointers set once. The record starts cleared.
class TraceStore {
public:
    TraceStore();

    TraceResult* trace() { return result.get(); }
    const TraceResult* trace() const { return result.get(); }

private:
    std::unique_ptr<qint32[]> samples;
    std::unique_ptr<quint32[]> workTrace;
    std::unique_ptr<quint32[]> storedTrace;
    std::unique_ptr<quint32[]> spareTrace;
    std::unique_ptr<TraceResult> result;
};

#endif
