#ifndef KESTRANE_TESTS_FAKEPEER_H
#define KESTRANE_TESTS_FAKEPEER_H

#include "scriptedpeer.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A scripted module on 127.0.0.1 at a free port; one connection at a time, counted.
class FakePeer : public ScriptedPeer {
    Q_OBJECT
public:
    explicit FakePeer(QObject* parent = nullptr);
    ~FakePeer() override;

    quint16 port() const { return server.serverPort(); }
    int connectionCount() const { return connections; }
    bool isConnected() const;
    // Bytes written to the connection that its socket still holds, not yet handed to the system.
    qint64 bytesToWrite() const;
    bool waitForConnection(int timeoutMs);
    // Stops listening and drops the connection: the port refuses from now on.
    void stop();
    // Drops the connection and keeps listening, as a module does when it restarts.
    void drop() { closeConnection(); }

protected:
    void writeBytes(const QByteArray& bytes) override;
    void closeConnection() override;

private:
    void accept();

    QTcpServer server;
    QPointer<QTcpSocket> client;
    int connections = 0;
};

#endif
