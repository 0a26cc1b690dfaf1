/*
 * Carries out one transfer by connecting a TftpSession to a UDP socket, two timers and the local
 * file. run() prepares these and enters the event loop; each event is handed to the session, and
 * apply() carries out the Step that comes back. The loop ends once the session is finished, and
 * finish() then prints the result and gives the exit code.
 */
#include "tools/tftpclient/clientrunner.h"

#include <QFile>
#include <QHostInfo>
#include <QNetworkDatagram>

#include <cstdio>

ClientRunner::ClientRunner(const ClientArguments& arguments)
    : arguments(arguments), destination(arguments.localPath) {
    // Single shot, so each wait is armed on purpose, by onRetry() or by progress in apply().
    retry.setSingleShot(true);
    retry.setInterval(arguments.retryMs);
    deadline.setSingleShot(true);
    deadline.setInterval(arguments.deadlineMs);
    QObject::connect(&socket, &QUdpSocket::readyRead, &loop, [this] { onReadyRead(); });
    QObject::connect(&retry, &QTimer::timeout, &loop, [this] { onRetry(); });
    QObject::connect(&deadline, &QTimer::timeout, &loop, [this] { onDeadline(); });
}

int ClientRunner::run() {
    if (!resolveHost())
        return finish(Usage, "cannot resolve " + arguments.host + " to an IPv4 address");
    QByteArray data;
    if (arguments.put) {
        QFile source(arguments.localPath);
        if (!source.open(QIODevice::ReadOnly))
            return finish(LocalFile, "cannot open " + arguments.localPath);
        data = source.readAll();
        // readAll() returns what it got even after an error, so a partial file would otherwise be
        // sent as a whole one.
        if (source.error() != QFileDevice::NoError)
            return finish(LocalFile, "cannot read " + arguments.localPath);
    } else if (!destination.open(QIODevice::WriteOnly)) {
        return finish(LocalFile, "cannot write " + arguments.localPath);
    }
    // Port 0 lets the system pick a free port.
    if (!socket.bind(QHostAddress(QHostAddress::AnyIPv4), 0))
        return finish(LocalFile, "cannot open a UDP socket");

    session = std::make_unique<TftpSession>(arguments.put ? TftpSession::Direction::Put
                                                          : TftpSession::Direction::Get,
                                            arguments.remoteName, arguments.port, data);
    session->setSizeLimit(arguments.maxBytes);
    // Started once and not renewed by progress, so it bounds the whole transfer.
    deadline.start();
    apply(session->start(), server);
    retry.start();
    // quit() has no effect before exec(), so entering the loop with a finished session would hang.
    if (!session->finished())
        loop.exec();

    const TftpSession::Outcome outcome = session->outcome();
    if (outcome == TftpSession::Outcome::Done)
        return finish(Success, QString());
    if (!arguments.put)
        destination.cancelWriting();
    return finish(exitCodeOf(outcome), session->reason());
}

bool ClientRunner::resolveHost() {
    // A literal address needs no lookup. An IPv6 literal is refused, as the socket is bound to
    // IPv4.
    if (server.setAddress(arguments.host))
        return server.protocol() == QAbstractSocket::IPv4Protocol;
    const QHostInfo info = QHostInfo::fromName(arguments.host);
    for (const QHostAddress& address : info.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol) {
            server = address;
            return true;
        }
    }
    return false;
}

void ClientRunner::onReadyRead() {
    // One readyRead can stand for several datagrams, so the queue is emptied, but a finished
    // session gets no more.
    while (socket.hasPendingDatagrams() && !session->finished()) {
        const QNetworkDatagram datagram = socket.receiveDatagram();
        const bool fromServerHost =
            datagram.senderAddress().isEqual(server, QHostAddress::ConvertV4MappedToIPv4);
        apply(session->onDatagram(datagram.data(), quint16(datagram.senderPort()), fromServerHost),
              datagram.senderAddress());
    }
}

void ClientRunner::onRetry() {
    apply(session->onTimeout(), server);
    // With the default interval of 1000 ms, a silent server gets five resends and the session
    // gives up after 6 seconds.
    if (!session->finished())
        retry.start();
}

void ClientRunner::onDeadline() {
    apply(session->failLocal(QString("no end of transfer within %1 ms").arg(arguments.deadlineMs),
                             TftpSession::Outcome::TimedOut),
          server);
}

void ClientRunner::apply(const TftpSession::Step& step, const QHostAddress& sender) {
    // A short write counts as failure. The step's own packets are then dropped, so the server gets
    // no ACK for a block that was not stored.
    if (!step.write.isEmpty() && destination.write(step.write) != step.write.size()) {
        apply(session->failLocal("cannot write " + arguments.localPath), server);
        return;
    }
    // The last ACK goes out only once the file is in place, so a failure can still be told.
    if (!arguments.put && session->outcome() == TftpSession::Outcome::Done &&
        !destination.commit()) {
        apply(session->failLocal("cannot keep " + arguments.localPath), server);
        return;
    }
    for (const TftpSession::Datagram& d : step.send)
        socket.writeDatagram(d.bytes, d.toServer ? server : sender, d.port);
    // Measures the wait from the last advance; other steps leave the timer running.
    if (step.progress)
        retry.start();
    if (session->finished())
        loop.quit();
}

int ClientRunner::finish(int code, const QString& reason) {
    const bool get = !arguments.put;
    if (code == Success) {
        std::fputs(get ? "Get successfully\n" : "Sent successfully\n", stdout);
    } else {
        // A server's words could contain our success text; the host must never see it here.
        QString safe = reason;
        // "Sent successfully" from a server becomes "Sent (...)".
        safe.replace("successfully", "(...)");
        const QString line = (get ? "Get failed: " : "Send failed: ") + safe;
        // The text is passed as an argument, so a percent sign in it is not read as a format.
        std::fprintf(stdout, "%s\n", line.toLatin1().constData());
        std::fprintf(stderr, "MyClient: %s (exit %d)\n", line.toLatin1().constData(), code);
    }
    std::fflush(stdout);
    return code;
}

int ClientRunner::exitCodeOf(TftpSession::Outcome outcome) {
    switch (outcome) {
    case TftpSession::Outcome::Done:
        return Success;
    case TftpSession::Outcome::LocalError:
        return LocalFile;
    case TftpSession::Outcome::ServerError:
        return ServerError;
    case TftpSession::Outcome::ProtocolError:
        return ProtocolError;
    case TftpSession::Outcome::TimedOut:
    // Running has no exit code of its own and shares the one for a time-out.
    case TftpSession::Outcome::Running:
        break;
    }
    return TimedOut;
}
