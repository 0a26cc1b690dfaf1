/*
 * Accepts read and write requests on one listening socket. onReadyRead parses each datagram, looks
 * up its faults, and either refuses it through replyError or creates a TftpServerTransfer that
 * carries on from its own port. Transfers are children of the server, so several can run side by
 * side and destroying the server ends those that remain.
 */
#include "tools/tftpserver/tftpserver.h"

#include "tools/tftpserver/serverpackets.h"
#include "tools/tftpserver/tftpserverstate.h"
#include "tools/tftpserver/tftpservertransfer.h"

#include <QNetworkDatagram>

// The socket is made a child of this object so that moveToThread() takes it along.
TftpServer::TftpServer(std::shared_ptr<TftpServerState> state, QObject* parent)
    : QObject(parent), state(std::move(state)), socket(this) {
    connect(&socket, &QUdpSocket::readyRead, this, &TftpServer::onReadyRead);
}

bool TftpServer::listen(const QHostAddress& at, quint16 port) {
    // Kept so that transfers and error replies bind to the same address the client sent its
    // request to.
    address = at;
    return socket.bind(at, port);
}

quint16 TftpServer::port() const { return socket.localPort(); }

void TftpServer::onReadyRead() {
    while (socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket.receiveDatagram();
        state->count([](TftpServerCounters& c) {
            ++c.packetsReceived;
            ++c.requests;
        });
        const ServerPackets::Request request = ServerPackets::parseRequest(datagram.data());
        const TftpFaults faults = state->faultsFor(request.valid ? request.name : QString());
        // Tested before validity, so malformed requests go unanswered too.
        if (faults.silent)
            continue;
        const QHostAddress peer = datagram.senderAddress();
        const quint16 peerPort = quint16(datagram.senderPort());
        if (!request.valid) {
            replyError(peer, peerPort, 4, "Illegal TFTP operation");
            continue;
        }
        if (request.mode.compare("octet", Qt::CaseInsensitive) != 0) {
            replyError(peer, peerPort, 0, "Only octet mode");
            continue;
        }
        // Comes before the filter and the file lookup, so a name can be made to fail whether or
        // not it exists.
        const auto fault = faults.errorFor.constFind(request.name);
        if (fault != faults.errorFor.constEnd()) {
            replyError(peer, peerPort, fault->code, fault->message);
            continue;
        }
        if (request.write && !state->acceptsWrite(request.name)) {
            replyError(peer, peerPort, 2, "Access violation");
            continue;
        }
        if (!request.write && !state->hasFile(request.name)) {
            replyError(peer, peerPort, 1, "File not found");
            continue;
        }
        auto* transfer =
            new TftpServerTransfer(state, faults, peer, peerPort, request.write, request.name, this);
        // Deletion is deferred because finished() is emitted from inside the transfer's own
        // methods.
        connect(transfer, &TftpServerTransfer::finished, transfer, &QObject::deleteLater);
        // begin() returns false without emitting finished(), so the transfer has to be released
        // here.
        if (!transfer->begin(address))
            transfer->deleteLater();
    }
}

void TftpServer::replyError(const QHostAddress& peer, quint16 peerPort, quint16 code,
                            const QString& message) {
    // Errors come from a fresh port like any reply, so the client sees a server TID.
    QUdpSocket reply;
    if (!reply.bind(address, 0))
        return;
    // Sent once and never repeated: the socket is gone when this function returns, and a client
    // that misses the ERROR has to ask again.
    reply.writeDatagram(ServerPackets::error(code, message), peer, peerPort);
    state->count([](TftpServerCounters& c) { ++c.packetsSent; });
}
