/*
 * Collects a TCP module's replies while the test waits. The `readyRead` handler adds each arrival
 * both to `received` and to the timed `chunks`, and it runs only while `pump` or another event
 * loop is active. `send`, `exchange` and `collectUntil` empty `received`, whereas `chunks` lasts
 * across exchanges until `takeChunks`.
 */
#include "simclient.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>

SimClient::SimClient() {
    clock.start();
    QObject::connect(&tcp, &QTcpSocket::readyRead, [this] {
        const QByteArray bytes = tcp.readAll();
        received += bytes;
        chunks.append({clock.elapsed(), bytes});
    });
}

bool SimClient::connectTo(quint16 port, int timeoutMs) {
    tcp.connectToHost(QHostAddress::LocalHost, port);
    return tcp.waitForConnected(timeoutMs);
}

void SimClient::send(const QByteArray& bytes) {
    // Drops bytes collected earlier, so that a late reply is not taken for the answer to this
    // send.
    received.clear();
    tcp.write(bytes);
    tcp.flush();
}

void SimClient::pump(int ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
    tcp.waitForReadyRead(ms);
}

QByteArray SimClient::exchange(const QByteArray& bytes, int idleMs, int timeoutMs) {
    send(bytes);
    const QDeadlineTimer first(timeoutMs);
    while (received.isEmpty() && !first.hasExpired() &&
           tcp.state() == QAbstractSocket::ConnectedState)
        pump(5);
    // No real size equals -1, so the first pass stores the size and restarts the quiet time. If
    // nothing arrived, the loop is skipped and the answer is empty.
    int size = -1;
    QElapsedTimer quiet;
    quiet.start();
    while (!received.isEmpty()) {
        pump(5);
        if (received.size() != size) {
            size = received.size();
            quiet.restart();
            continue;
        }
        if (quiet.elapsed() < idleMs)
            continue;
        // Bytes that came while this thread was held are no gap: the quiet counts once they
        // are read.
        pump(0);
        if (received.size() == size)
            break;
    }
    const QByteArray answer = received;
    received.clear();
    return answer;
}

// Sends nothing and clears nothing beforehand, so bytes already collected count towards `done`. On
// a time-out it returns what has come so far.
QByteArray SimClient::collectUntil(const std::function<bool(const QByteArray&)>& done,
                                   int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done(received) && !deadline.hasExpired())
        pump(5);
    const QByteArray all = received;
    received.clear();
    return all;
}

QList<SimClient::Chunk> SimClient::takeChunks() {
    QList<Chunk> taken = chunks;
    chunks.clear();
    return taken;
}

bool SimClient::waitForClose(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // A client that never connected is already in this state and gives true at once.
    while (tcp.state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired())
        pump(5);
    return tcp.state() == QAbstractSocket::UnconnectedState;
}
