#include "largesorfile.h"

#include "sor/sormapping.h"
#include "sor/sorwriter.h"
#include "tracerecordfactory.h"

#include <QFile>

#include <memory>

bool writeLargeSorFile(const QString& path, int events) {
    TraceStore store;
    TraceRecordShape shape;
    shape.points = TraceArrayLength;
    shape.extraSamples = 0;
    fillTraceRecord(store, shape);
    TraceResult& trace = *store.trace();
    trace.ModuleEventCount = quint8(qBound(0, events, int(ModuleEventCapacity)));
    trace.EndEventNo = trace.ModuleEventCount > 0 ? trace.ModuleEventCount - 1 : 0;

    const auto image = std::make_unique<SorImage>();
    traceToSor(*image, trace, trace.Samples, 213);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           writeSor(file, *image, trace.Samples, trace.StoredTrace, 213);
}
