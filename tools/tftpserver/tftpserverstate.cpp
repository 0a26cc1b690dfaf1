/*
 * Guards the files, faults, hooks and counters with one mutex, held only for the length of each
 * access. Hooks are copied under the lock and called after its release, so they may call back into
 * this object. Getters return copies that later changes do not touch.
 */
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
    // The lock must be free again before the next step, since faults() takes it too and the mutex
    // is not recursive.
    const RequestFaults hook = copied(requestFaults);
    // Called without the lock, like the write filter.
    return hook ? hook(name) : faults();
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
    // An unknown name gives an empty array, just like an empty file; hasFile() tells them apart.
    return files.value(name);
}

void TftpServerState::setWriteFilter(WriteFilter filter) {
    QMutexLocker lock(&mutex);
    writeFilter = std::move(filter);
}

bool TftpServerState::acceptsWrite(const QString& name) const {
    const WriteFilter filter = copied(writeFilter);
    // Called without the lock: the filter may ask the state for anything.
    return !filter || filter(name);
}

void TftpServerState::setStoredHook(StoredHook hook) {
    QMutexLocker lock(&mutex);
    storedHook = std::move(hook);
}

void TftpServerState::storeUpload(const QString& name, const QByteArray& bytes) {
    // Stored first, so the hook can already read the new file.
    setFile(name, bytes);
    const StoredHook hook = copied(storedHook);
    if (hook)
        hook(name);
}

TftpServerCounters TftpServerState::counters() const {
    QMutexLocker lock(&mutex);
    return counterSet;
}

void TftpServerState::count(const std::function<void(TftpServerCounters&)>& change) {
    QMutexLocker lock(&mutex);
    // Runs with the mutex held, so `change` must not call any locking method of this object; it
    // would deadlock.
    change(counterSet);
}
