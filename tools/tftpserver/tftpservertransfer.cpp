/*
 * Carries one upload or download over its own socket. begin() sends the first ACK or DATA; from
 * then on handle() passes each packet from the peer to handleAck or handleData, which advance
 * block and send the next packet, while resendTimer repeats lastPacket if the peer stays quiet.
 * The faults bend this path in sendBlock, sendAck, sendAfterDelay and send. finish() stops the
 * timers, sets silent and emits finished() so that the owner can delete the object.
 */
#include "tools/tftpserver/tftpservertransfer.h"

#include "tools/tftpserver/serverpackets.h"
#include "tools/tftpserver/tftpserverstate.h"

#include <QNetworkDatagram>

using namespace ServerPackets;

TftpServerTransfer::TftpServerTransfer(std::shared_ptr<TftpServerState> state,
                                       const TftpFaults& faults, const QHostAddress& peer,
                                       quint16 peerPort, bool write, const QString& name,
                                       QObject* parent)
    : QObject(parent), state(std::move(state)), faults(faults), peer(peer),
      peerPort(peerPort), write(write), name(name), socket(this), foreign(this), resendTimer(this),
      dallyTimer(this) {
    resendTimer.setSingleShot(true);
    resendTimer.setInterval(faults.retryMs);
    dallyTimer.setSingleShot(true);
    connect(&socket, &QUdpSocket::readyRead, this, &TftpServerTransfer::onReadyRead);
    connect(&foreign, &QUdpSocket::readyRead, this, &TftpServerTransfer::onForeignReadyRead);
    connect(&resendTimer, &QTimer::timeout, this, &TftpServerTransfer::onResendTimeout);
    connect(&dallyTimer, &QTimer::timeout, this, &TftpServerTransfer::finish);
}

bool TftpServerTransfer::begin(const QHostAddress& local) {
    if (!socket.bind(local, 0))
        return false;
    // The second socket exists to have a different port, which is what makes its packet foreign to
    // the client.
    if (faults.foreignPacket && !foreign.bind(local, 0))
        return false;
    if (write) {
        sendAck();
    } else {
        // Taken once, so a setFile() during the download does not change what is being sent.
        bytes = state->file(name);
        block = 1;
        sendBlock();
    }
    return true;
}

void TftpServerTransfer::onReadyRead() {
    while (socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket.receiveDatagram();
        state->count([](TftpServerCounters& c) { ++c.packetsReceived; });
        if (datagram.senderAddress() != peer || datagram.senderPort() != peerPort) {
            // Written directly rather than through send(), which would replace lastPacket and
            // restart the resend timer of the real transfer.
            socket.writeDatagram(error(5, "Unknown transfer ID"), datagram.senderAddress(),
                                 quint16(datagram.senderPort()));
            continue;
        }
        // A silent transfer still drains and counts its datagrams but reacts to none.
        if (!silent)
            handle(datagram.data());
    }
}

void TftpServerTransfer::onForeignReadyRead() {
    while (foreign.hasPendingDatagrams()) {
        const Parsed parsed = parse(foreign.receiveDatagram().data());
        if (parsed.valid && parsed.opcode == Error && parsed.number == 5)
            state->count([](TftpServerCounters& c) { ++c.foreignErrors; });
    }
}

void TftpServerTransfer::handle(const QByteArray& packet) {
    const Parsed parsed = parse(packet);
    if (!parsed.valid) {
        send(error(4, "Illegal TFTP operation"));
        // Must follow send(), which starts the resend timer that finish() stops.
        finish();
        return;
    }
    if (parsed.opcode == Error) {
        state->count([](TftpServerCounters& c) { ++c.errorsReceived; });
        finish();
    } else if (parsed.opcode == Ack && !write) {
        handleAck(parsed.number);
    } else if (parsed.opcode == Data && write) {
        handleData(parsed.number, parsed.payload);
    } else {
        send(error(4, "Illegal TFTP operation"));
        finish();
    }
}

void TftpServerTransfer::handleAck(quint16 number) {
    // Only the ACK of the block in flight moves on; a duplicate one is ignored, never answered.
    if (number != quint16(block))
        return;
    resendTimer.stop();
    resendCount = 0;
    // True when the acknowledged block was short. For 512 bytes, block 1 gives 512 > 512, false,
    // so an empty block 2 follows and 1024 > 512 ends it. An empty file ends after block 1.
    if ((block - 1) * BlockSize + BlockSize > bytes.size()) {
        state->count([](TftpServerCounters& c) { ++c.transfersDone; });
        finish();
        return;
    }
    ++block;
    sendBlock();
}

void TftpServerTransfer::handleData(quint16 number, const QByteArray& payload) {
    // Tested before `complete`, so the final ACK can still be repeated while dallyTimer runs.
    if (number == quint16(block)) {
        // Our ACK was lost: acknowledge the same block again.
        state->count([](TftpServerCounters& c) { ++c.resends; });
        send(ack(quint16(block)));
        return;
    }
    // Drops late or early blocks without an answer. The cast wraps the number, so 0 follows 65535.
    if (number != quint16(block + 1) || complete)
        return;
    resendTimer.stop();
    resendCount = 0;
    bytes.append(payload);
    ++block;
    if (payload.size() < BlockSize) {
        // Set before sendAck() so that send() leaves the resend timer off; nothing more is
        // expected after the last ACK.
        complete = true;
        // Only a whole upload is stored; one that breaks off leaves an existing file of that name
        // as it was.
        state->storeUpload(name, bytes);
        state->count([](TftpServerCounters& c) { ++c.transfersDone; });
        // Stay a while so a lost final ACK can be sent again.
        dallyTimer.start(faults.retryMs * 2);
    }
    sendAck();
}

void TftpServerTransfer::sendBlock() {
    // With stopAfterBlocks 2, blocks 1 and 2 go out; block 3 is withheld and the transfer goes
    // silent.
    if (faults.stopAfterBlocks > 0 && block > faults.stopAfterBlocks) {
        silent = true;
        return;
    }
    const qint64 offset = (block - 1) * BlockSize;
    // An offset at the end gives an empty payload: block 3 of a 1024-byte file starts at 1024 and
    // closes the transfer.
    const QByteArray packet = data(
        quint16(block), offset < bytes.size() ? bytes.mid(int(offset), BlockSize) : QByteArray());
    sendAfterDelay(packet);
    if (faults.duplicateDataBlock == block)
        sendAfterDelay(packet);
}

void TftpServerTransfer::sendAck() {
    if (faults.stopAfterBlocks > 0 && block > faults.stopAfterBlocks) {
        silent = true;
        return;
    }
    sendAfterDelay(ack(quint16(block)));
}

void TftpServerTransfer::sendAfterDelay(const QByteArray& packet) {
    if (faults.delayPerBlockMs <= 0) {
        send(packet);
        return;
    }
    // Having `this` as context cancels the pending send if the transfer is deleted first. The
    // packet is captured by value because the caller's copy will be gone.
    QTimer::singleShot(faults.delayPerBlockMs, this, [this, packet] { send(packet); });
}

void TftpServerTransfer::send(const QByteArray& packet) {
    // Remembered even when the packet is dropped below, so the resend can make up for the loss.
    // With dropSentPacket 2 and no duplicates, a download loses DATA 2 until onResendTimeout
    // repeats it after retryMs.
    lastPacket = packet;
    ++sentCount;
    if (sentCount == faults.dropSentPacket) {
        state->count([](TftpServerCounters& c) { ++c.packetsDropped; });
    } else {
        socket.writeDatagram(packet, peer, peerPort);
        state->count([](TftpServerCounters& c) { ++c.packetsSent; });
    }
    if (!complete)
        resendTimer.start();
    // Follows the first packet: after DATA 1 the client gets a DATA 2 full of X from the other
    // port, which has just the number it expects next.
    if (faults.foreignPacket && !foreignSent) {
        foreignSent = true;
        // A packet that would corrupt the transfer if the client took it.
        sendForeign(write ? ack(quint16(block + 1))
                          : data(quint16(block + 1), QByteArray(BlockSize, 'X')));
    }
}

void TftpServerTransfer::sendForeign(const QByteArray& packet) {
    foreign.writeDatagram(packet, peer, peerPort);
}

void TftpServerTransfer::onResendTimeout() {
    if (silent || complete)
        return;
    if (resendCount >= faults.maxResends) {
        finish();
        return;
    }
    ++resendCount;
    state->count([](TftpServerCounters& c) { ++c.resends; });
    // Bypasses send() so that sentCount stays put and a resend is never the packet chosen to be
    // dropped.
    socket.writeDatagram(lastPacket, peer, peerPort);
    state->count([](TftpServerCounters& c) { ++c.packetsSent; });
    resendTimer.start();
}

void TftpServerTransfer::finish() {
    resendTimer.stop();
    dallyTimer.stop();
    // The object lives on until its deferred deletion, so datagrams still queued in onReadyRead
    // must no longer be handled.
    silent = true;
    emit finished();
}
