/*
 * Allocates zero-filled arrays of TraceArrayLength elements and a cleared record, then lends the
 * record raw pointers into them, so the store must outlive their use.
 */
#include "sor/tracestore.h"

TraceStore::TraceStore()
    : samples(std::make_unique<qint32[]>(TraceArrayLength)),
      workTrace(std::make_unique<quint32[]>(TraceArrayLength)),
      storedTrace(std::make_unique<quint32[]>(TraceArrayLength)),
      spareTrace(std::make_unique<quint32[]>(TraceArrayLength)),
      result(std::make_unique<TraceResult>()) {
    result->Samples = samples.get();
    result->WorkTrace = workTrace.get();
    result->StoredTrace = storedTrace.get();
    result->SpareTrace = spareTrace.get();
}
