/*
 * Feeds a scripted peer from a TCP socket: bytes read go to received(), and bytes to send come in
 * through writeBytes(). A new connection replaces the current one and calls restart().
 */
#include "fakepeer.h"

#include <QSignalSpy>

FakePeer::FakePeer(QObject* parent) : ScriptedPeer(parent) {
    connect(&server, &QTcpServer::newConnection, this, &FakePeer::accept);
    server.listen(QHostAddress::LocalHost, 0);
}

FakePeer::~FakePeer() { stop(); }

bool FakePeer::isConnected() const {
    return client && client->state() == QAbstractSocket::ConnectedState;
}

qint64 FakePeer::bytesToWrite() const { return client ? client->bytesToWrite() : 0; }

bool FakePeer::waitForConnection(int timeoutMs) {
    if (isConnected())
        return true;
    QSignalSpy spy(&server, &QTcpServer::newConnection);
    return spy.wait(timeoutMs) && isConnected();
}

void FakePeer::stop() {
    server.close();
    closeConnection();
}

void FakePeer::accept() {
    while (QTcpSocket* next = server.nextPendingConnection()) {
        closeConnection();
        client = next;
        ++connections;
        restart();
        connect(next, &QTcpSocket::readyRead, this, [this, next] {
            if (next == client)
                received(next->readAll());
        });
        connect(next, &QTcpSocket::disconnected, next, &QObject::deleteLater);
    }
}

void FakePeer::writeBytes(const QByteArray& bytes) {
    if (!isConnected())
        return;
    client->write(bytes);
    client->flush();
}

void FakePeer::closeConnection() {
    if (!client)
        return;
    QTcpSocket* old = client;
    // Forgotten before the abort, which can emit signals at once, so no handler still takes the
    // old socket for the current one. It is deleted later because this call may be running inside
    // one of its own signals.
    client = nullptr;
    old->disconnect(this);
    old->abort();
    old->deleteLater();
}
