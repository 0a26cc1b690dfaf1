#ifndef KESTRANE_TOOLS_TFTPSERVER_TFTPSERVER_H
#define KESTRANE_TOOLS_TFTPSERVER_TFTPSERVER_H

#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>

#include <memory>

class TftpServerState;

// RFC 1350 server over the files held in its state: RRQ serves them, WRQ stores into them.
class TftpServer : public QObject {
    Q_OBJECT
public:
    explicit TftpServer(std::shared_ptr<TftpServerState> state, QObject* parent = nullptr);

    // Port 0 picks a free one.
    bool listen(const QHostAddress& address, quint16 port = 0);
    quint16 port() const;
    // Why listen failed.
    QAbstractSocket::SocketError error() const { return socket.error(); }
    QString errorString() const { return socket.errorString(); }

private:
    void onReadyRead();
    void replyError(const QHostAddress& peer, quint16 peerPort, quint16 code,
                    const QString& message);

    std::shared_ptr<TftpServerState> state;
    QHostAddress address;
    QUdpSocket socket;
};

#endif
