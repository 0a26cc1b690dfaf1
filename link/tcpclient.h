#ifndef KESTRANE_LINK_TCPCLIENT_H
#define KESTRANE_LINK_TCPCLIENT_H

#include "link/answerdeadline.h"

#include <QByteArray>
#include <QString>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

class AnswerFramer;

// TCP link to the module; the work goes through an inner socket.
class tcpClient : public QTcpSocket {
    Q_OBJECT
public:
    explicit tcpClient(QObject* parent = nullptr);

    // How long a connect may take before it counts as failed.
    static constexpr int connectDeadlineMs = 6000;

    // Told the end of the one connect it was given to: connected, or not.
    using ConnectDone = std::function<void(bool connected)>;
    // Starts a connect and returns at once: `done` follows from the event loop, never from
    // inside this call, at the latest after the deadline. A link still open or connecting is
    // dropped first, without a report; the `done` of a dropped connect is never called, so
    // whoever begins a connect hears the end of its own and of no other.
    void beginConnect(const QString& host, quint16 port, ConnectDone done = {});
    // Ends a connect in progress, or drops one whose report has not gone out yet, without a
    // report.
    void cancelConnect();
    bool isConnecting() const { return connectTimer.isActive() || connectReport.isActive(); }
    // Why the last connect failed: SocketTimeoutError when its deadline passed first.
    QAbstractSocket::SocketError connectError() const { return lastConnectError; }
    // For tests: a shorter connect deadline.
    void setConnectDeadline(int ms) { connectTimer.setInterval(ms); }
    // Also ends a connect in progress, or one whose report has not gone out yet: its `done` is
    // told it failed.
    void disconnectFromServer();
    void send(QByteArray bytes);
    // What bounds the answers of the next sends, as on the other links; the rate stays the
    // link's own.
    void setAnswerPace(const AnswerDeadline& pace);
    void setNoAck(bool on);
    // After a frame that was no answer: the wait armed by the last send goes on to its end.
    void keepAnswerWait();

signals:
    void ackRight();
    void ServerReady(QByteArray answer);
    // The module closed the connection; said once per connection, never for our own close.
    void peerClosed();
    // The module's answer never fell quiet and the link closed the connection itself.
    void answerCut();
    // The answer was dropped at its deadline; the time-out that follows is the command's last.
    void answerTooSlow();
    // The program closed the connection: nothing sent over it will be answered.
    void closedOnPurpose();

public slots:
    void isTimeout();
    void ServerRead();
    void ServerReadFinish();

private:
    void finishConnect(bool connected);

    QTcpSocket* socket;
    QTimer connectTimer;
    // Hands the outcome to the event loop: the socket may settle inside connectToHost, and a
    // receiver that shows a box or connects again must not run inside the socket's own signal.
    QTimer connectReport;
    bool reportConnected = false;
    QAbstractSocket::SocketError lastConnectError = QAbstractSocket::UnknownSocketError;
    ConnectDone connectDone;
    AnswerFramer* framer;
    bool closedByUs = true;
};

#endif
