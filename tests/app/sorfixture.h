#ifndef KESTRANE_TESTS_APP_SORFIXTURE_H
#define KESTRANE_TESTS_APP_SORFIXTURE_H

#include <QByteArray>

class TraceStore;

// An SOR file from the project's writer: `points` data points and `storedCount` stored-trace
// words with patterns from sampleAt/storedAt, filled into `source`'s arrays on the way.
QByteArray makeSorFile(TraceStore& source, quint32 points, quint32 extraSamples,
                       quint32 storedCount);

qint32 sampleAt(quint32 i);
quint32 storedAt(quint32 i);

#endif
