/*
 * Guards one set of traffic records with a single mutex, so one thread can record while others
 * read. Getters copy under the lock, and a list once returned does not change with later writes.
 * Only append wakes a waiter, so waitFor reacts to log entries, not to counters, uploads or
 * violations.
 */
#include "sim/requestlog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutexLocker>

namespace sim {

void RequestLog::append(const LogEntry& entry) {
    QMutexLocker lock(&mutex);
    log.append(entry);
    changed.wakeAll();
}

QList<LogEntry> RequestLog::entries() const {
    QMutexLocker lock(&mutex);
    return log;
}

// The position in checked survives the rounds, so an entry is tested once however long the wait
// lasts. The predicate runs with the mutex held and must not call this object, as the mutex is not
// recursive.
bool RequestLog::waitFor(const std::function<bool(const LogEntry&)>& predicate, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    int checked = 0;
    while (true) {
        {
            QMutexLocker lock(&mutex);
            for (; checked < log.size(); ++checked) {
                if (predicate(log[checked]))
                    return true;
            }
            // Tested after the scan, so a timeout of 0 still looks at the entries already there.
            if (deadline.hasExpired())
                return false;
            changed.wait(&mutex, 5);
        }
        // The caller's sockets keep working while it waits.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

void RequestLog::addViolation(const QString& text) {
    QMutexLocker lock(&mutex);
    broken.append(text);
}

QStringList RequestLog::violations() const {
    QMutexLocker lock(&mutex);
    return broken;
}

void RequestLog::setLastSor(const QByteArray& bytes) {
    QMutexLocker lock(&mutex);
    sor = bytes;
}

QByteArray RequestLog::lastSor() const {
    QMutexLocker lock(&mutex);
    return sor;
}

void RequestLog::addUpload(const QByteArray& bytes) {
    QMutexLocker lock(&mutex);
    uploaded.append(bytes);
}

QList<QByteArray> RequestLog::uploads() const {
    QMutexLocker lock(&mutex);
    return uploaded;
}

void RequestLog::countAck() {
    QMutexLocker lock(&mutex);
    ++acks;
}

int RequestLog::ackCount() const {
    QMutexLocker lock(&mutex);
    return acks;
}

void RequestLog::setAwaitingAck(int frames) {
    QMutexLocker lock(&mutex);
    awaiting = frames;
}

int RequestLog::awaitingAck() const {
    QMutexLocker lock(&mutex);
    return awaiting;
}

void RequestLog::addWrite(const WriteEntry& write) {
    QMutexLocker lock(&mutex);
    written.append(write);
}

QList<WriteEntry> RequestLog::writes() const {
    QMutexLocker lock(&mutex);
    return written;
}

} // namespace sim
