#include "tools/tftpserver/tftpserverstate.h"

#include <QMutexLocker>

void TftpServerState::setFaults(const TftpFaults& faults) {
    QMutexLocker lock(&mutex);
    faultSet = faults;
}

TftpFaults TftpServerState::faults() const {
    QMutexLocker lock(&mutex);
    return faultSet;
}

void TftpServerState::setRequestFaults(RequestFaults hook) {
    QMutexLocker lock(&mutex);
    requestFaults = std::move(hook);
}

TftpFaults TftpServerState::faultsFor(const QString& name) const {
    RequestFaults hook;
    {
        QMutexLocker lock(&mutex);
        if (!requestFaults)
            return faultSet;
        hook = requestFaults;
    }
    // Called without the lock, like the write filter.
    return hook(name);
}

void TftpServerState::setFile(const QString& name, const QByteArray& bytes) {
    QMutexLocker lock(&mutex);
    files.insert(name, bytes);
}

bool TftpServerState::hasFile(const QString& name) const {
    QMutexLocker lock(&mutex);
    return files.contains(name);
}

QByteArray TftpServerState::file(const QString& name) const {
    QMutexLocker lock(&mutex);
    return files.value(name);
}

void TftpServerState::setWriteFilter(WriteFilter filter) {
    QMutexLocker lock(&mutex);
    writeFilter = std::move(filter);
}

bool TftpServerState::acceptsWrite(const QString& name) const {
    WriteFilter filter;
    {
        QMutexLocker lock(&mutex);
        filter = writeFilter;
    }
    // Called without the lock: the filter may ask the state for anything.
    return !filter || filter(name);
}

TftpServerCounters TftpServerState::counters() const {
    QMutexLocker lock(&mutex);
    return counterSet;
}

void TftpServerState::count(const std::function<void(TftpServerCounters&)>& change) {
    QMutexLocker lock(&mutex);
    change(counterSet);
}
