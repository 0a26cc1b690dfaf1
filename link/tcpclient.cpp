#include "tcpclient.h"

#include "answerframer.h"
#include "link/linklog.h"
#include "waitingbytes.h"

#include <utility>

tcpClient::tcpClient(QObject* parent)
    : QTcpSocket(parent), socket(new QTcpSocket(this)),
      framer(new AnswerFramer("Base tcp time out", "TCP receive:", this)) {
    connect(framer, &AnswerFramer::firstBytes, this, &tcpClient::ackRight);
    connect(framer, &AnswerFramer::answer, this, &tcpClient::ServerReady);
    connect(framer, &AnswerFramer::lateAnswerDropped, this, &tcpClient::answerTooSlow);
    framer->setWaitingReader([this] {
        ServerRead();
        // Bytes still in the system are read at the socket's next notification.
        return socketBytesWaiting(socket->socketDescriptor());
    });
    connect(framer, &AnswerFramer::answerNeverEnded, this, [this] {
        // A peer that never falls quiet holds the link as surely as a closed one.
        if (closedByUs)
            return;
        closedByUs = true;
        socket->abort();
        framer->reset();
        emit answerCut();
    });
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        if (closedByUs)
            return;
        closedByUs = true;
        qCDebug(lcLink) << "TCP peer closed the connection";
        // What the module sent before it closed is its last answer and comes first: a module
        // may answer and then close on purpose.
        ServerRead();
        framer->handOverBeforeClose();
        framer->reset();
        emit peerClosed();
    });
    connectTimer.setSingleShot(true);
    connectTimer.setInterval(connectDeadlineMs);
    connect(&connectTimer, &QTimer::timeout, this, [this] {
        lastConnectError = QAbstractSocket::SocketTimeoutError;
        finishConnect(false);
    });
    connectReport.setSingleShot(true);
    connectReport.setInterval(0);
    connect(&connectReport, &QTimer::timeout, this, [this] {
        // Taken first: the receiver may begin the next connect.
        const ConnectDone done = std::exchange(connectDone, ConnectDone());
        if (done)
            done(reportConnected);
    });
    connect(socket, &QTcpSocket::connected, this, [this] {
        if (connectTimer.isActive())
            finishConnect(true);
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (!connectTimer.isActive())
            return;
        lastConnectError = error;
        finishConnect(false);
    });
}

void tcpClient::beginConnect(const QString& host, quint16 port, ConnectDone done) {
    cancelConnect();
    connectDone = std::move(done);
    closedByUs = true;
    if (socket->state() != QAbstractSocket::UnconnectedState)
        socket->abort();
    framer->reset();
    lastConnectError = QAbstractSocket::UnknownSocketError;
    connectTimer.start();
    socket->connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

void tcpClient::cancelConnect() {
    connectDone = ConnectDone();
    if (!isConnecting())
        return;
    connectTimer.stop();
    connectReport.stop();
    closedByUs = true;
    socket->abort();
}

void tcpClient::finishConnect(bool connected) {
    connectTimer.stop();
    if (connected) {
        qCDebug(lcLink) << "TCP connected";
        closedByUs = false;
        connect(socket, &QTcpSocket::readyRead, this, &tcpClient::ServerRead,
                Qt::UniqueConnection);
    } else {
        qCDebug(lcLink) << "TCP connect failed:" << socket->errorString();
        socket->abort();
    }
    reportConnected = connected;
    connectReport.start();
}

void tcpClient::disconnectFromServer() {
    // A connect still running ends here as failed, told to whoever began it: its deadline would
    // tell it later, and a receiver waiting for it must not stay waiting.
    if (connectTimer.isActive())
        finishConnect(false);
    reportConnected = false;
    closedByUs = true;
    socket->disconnectFromHost();
    // The close waits as the link has always done, bounded at 5 s: the wait dialogs and the
    // protocol switch count on a link that is closed when this returns.
    const bool closed = socket->state() == QAbstractSocket::UnconnectedState ||
                        socket->waitForDisconnected(5000); // bounded, kept: see above
    // Also what came during the wait belongs to the closed connection.
    framer->reset();
    emit closedOnPurpose();
    if (closed)
        qCDebug(lcLink) << "与服务端断开连接";
}

void tcpClient::send(QByteArray bytes) {
    framer->armAnswerWait();
    if (socket->state() == QAbstractSocket::ConnectedState) {
        socket->write(bytes);
        // Bounded at 5 s and kept: the answer wait is armed, so the frame must be out before
        // the time-out can mean anything.
        socket->waitForBytesWritten(5000);
    }
    qCDebug(lcLink) << "TCP Send:" << FrameDump{bytes};
}

void tcpClient::setAnswerPace(const AnswerDeadline& pace) { framer->setAnswerPace(pace); }

void tcpClient::setNoAck(bool on) { framer->setNoAck(on); }

void tcpClient::keepAnswerWait() { framer->resumeAnswerWait(); }

void tcpClient::isTimeout() { framer->resolveAnswerWait(); }

void tcpClient::ServerRead() { framer->bytesArrived(socket->readAll()); }

void tcpClient::ServerReadFinish() { framer->flushAnswer(); }
