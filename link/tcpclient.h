#ifndef KESTRANE_LINK_TCPCLIENT_H
#define KESTRANE_LINK_TCPCLIENT_H

#include <QByteArray>
#include <QString>
#include <QTcpSocket>

class AnswerFramer;

// TCP link to the module; the work goes through an inner socket.
class tcpClient : public QTcpSocket {
    Q_OBJECT
public:
    explicit tcpClient(QObject* parent = nullptr);

    bool connectToServer(QString host, quint16 port);
    void disconnectFromServer();
    void send(QByteArray bytes);
    void setTimeout(int ms);
    void setIdleGap(int ms);
    void setNoAck(bool on);
    // After a frame that was no answer: the wait armed by the last send goes on to its end.
    void keepAnswerWait();

signals:
    void ackRight();
    void ServerReady(QByteArray answer);
    // The module closed the connection, or its answer never ended and the link cut it; said once
    // per connection, never for our own close.
    void peerClosed();

public slots:
    void isTimeout();
    void ServerRead();
    void ServerReadFinish();

private:
    QTcpSocket* socket;
    AnswerFramer* framer;
    bool closedByUs = true;
};

#endif
