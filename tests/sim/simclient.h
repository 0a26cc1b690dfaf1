#ifndef KESTRANE_TESTS_SIM_SIMCLIENT_H
#define KESTRANE_TESTS_SIM_SIMCLIENT_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QTcpSocket>

#include <functional>

// The program's side in the simulator tests: a raw TCP client on 127.0.0.1 that writes bytes
// built in the test and collects what comes back, with the time each chunk arrived.
class SimClient {
public:
    struct Chunk {
        qint64 ms;
        QByteArray bytes;
    };

    SimClient();
    bool connectTo(quint16 port, int timeoutMs = 3000);
    void send(const QByteArray& bytes);
    // Sends, then collects until `idleMs` pass without a byte after the first one, or
    // `timeoutMs` pass without any: one answer, as the program's links frame it.
    QByteArray exchange(const QByteArray& bytes, int idleMs = 150, int timeoutMs = 3000);
    // Collects until `done` holds for everything received so far or `timeoutMs` pass.
    QByteArray collectUntil(const std::function<bool(const QByteArray&)>& done, int timeoutMs);
    // Every chunk since the last take, with its arrival time on this client's clock.
    QList<Chunk> takeChunks();
    qint64 now() const { return clock.elapsed(); }
    bool waitForClose(int timeoutMs);
    QTcpSocket& socket() { return tcp; }

private:
    void pump(int ms);

    QTcpSocket tcp;
    QElapsedTimer clock;
    QByteArray received;
    QList<Chunk> chunks;
};

#endif
