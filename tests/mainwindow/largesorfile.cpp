/*
 * Fills a synthetic trace record and runs it through the program's SOR writer into a memory
 * buffer; writeLargeSorFile then puts those bytes on disk.
 */
#include "largesorfile.h"

#include "sor/sormapping.h"
#include "sor/sorwriter.h"
#include "tracerecordfactory.h"

#include <QBuffer>
#include <QFile>

#include <memory>

QByteArray writtenSorFile(quint32 points, int events) {
    TraceStore store;
    TraceRecordShape shape;
    shape.points = qMin(points, quint32(TraceArrayLength));
    shape.extraSamples = 0;
    fillTraceRecord(store, shape);
    TraceResult& trace = *store.trace();
    // Bounded before the cast, since 300 would otherwise wrap to 44 in a quint8.
    trace.ModuleEventCount = quint8(qBound(0, events, int(ModuleEventCapacity)));
    // Index of the last event: 3 events give 2, and none gives 0 instead of -1.
    trace.EndEventNo = trace.ModuleEventCount > 0 ? trace.ModuleEventCount - 1 : 0;

    const auto image = std::make_unique<SorImage>();
    traceToSor(*image, trace, trace.Samples, 213);
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    return writeSor(file, *image, trace.Samples, trace.StoredTrace, 213) ? file.data()
                                                                          : QByteArray();
}

bool writeLargeSorFile(const QString& path, int events) {
    const QByteArray bytes = writtenSorFile(TraceArrayLength, events);
    QFile file(path);
    // A short write counts as a failure too.
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
