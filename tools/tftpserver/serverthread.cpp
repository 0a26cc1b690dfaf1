/*
 * Runs a TftpServer on a thread of its own and reaches its files, faults and counters through a
 * shared state object. start() binds the server inside that thread, and stop() deletes it there
 * before ending the thread. The state outlives the server, so files and counters survive a stop
 * and a later start.
 */
#include "tools/tftpserver/serverthread.h"

#include "tools/tftpserver/tftpserver.h"
#include "tools/tftpserver/tftpserverstate.h"

#include <QMetaObject>

ServerThread::ServerThread(const TftpFaults& faults) : state(std::make_shared<TftpServerState>()) {
    state->setFaults(faults);
}

ServerThread::~ServerThread() { stop(); }

void ServerThread::setFaults(const TftpFaults& faults) { state->setFaults(faults); }

void ServerThread::setFile(const QString& name, const QByteArray& bytes) {
    state->setFile(name, bytes);
}

void ServerThread::setWriteFilter(std::function<bool(const QString& name)> filter) {
    state->setWriteFilter(std::move(filter));
}

bool ServerThread::hasFile(const QString& name) const { return state->hasFile(name); }

QByteArray ServerThread::file(const QString& name) const { return state->file(name); }

TftpServerCounters ServerThread::counters() const { return state->counters(); }

bool ServerThread::start() {
    if (server)
        return true;
    thread.start();
    server = new TftpServer(state);
    server->moveToThread(&thread);
    bool bound = false;
    quint16 port = 0;
    TftpServer* const s = server;
    // Blocks because the lambda writes to locals of this function, and runs over there because the
    // socket belongs to that thread.
    QMetaObject::invokeMethod(
        server,
        [s, &bound, &port] {
            bound = s->listen(QHostAddress::LocalHost, 0);
            port = s->port();
        },
        Qt::BlockingQueuedConnection);
    if (!bound) {
        stop();
        return false;
    }
    boundPort = port;
    return true;
}

void ServerThread::stop() {
    if (server) {
        TftpServer* const s = server;
        // The server's sockets must be destroyed on their own thread while its event loop still
        // runs, hence before quit(). Calling stop() from that thread would deadlock.
        QMetaObject::invokeMethod(
            server, [s] { delete s; }, Qt::BlockingQueuedConnection);
        server = nullptr;
    }
    thread.quit();
    thread.wait();
    boundPort = 0;
}
