/*
 * Holds the client side of a TFTP transfer, with every action returned to the caller as a Step.
 * onDatagram checks the sender, then hands the packet by opcode to onData or onAck, which advance
 * the shared block counter. Packets that may need repeating go through sendToServer, which keeps
 * them in lastPacket for onTimeout; ERROR packets bypass it. Once result leaves Running, further
 * datagrams and time-outs give an empty Step, but the Step that ended the session may still hold a
 * packet to send.
 */
#include "tools/tftpclient/tftpsession.h"

namespace {

enum Opcode : quint16 { Rrq = 1, Wrq = 2, Data = 3, Ack = 4, Error = 5 };

constexpr int HeaderSize = 4;
constexpr quint16 DiskFull = 3;
constexpr int MaxMessageLength = 200;

quint16 readWord(const QByteArray& bytes, int at) {
    // The quint8 casts stop a byte such as 0xF4 from being sign-extended where char is signed:
    // 0x01 0xF4 must read as 500.
    return quint16((quint8(bytes.at(at)) << 8) | quint8(bytes.at(at + 1)));
}

QByteArray packet(quint16 opcode, quint16 number) {
    QByteArray out(HeaderSize, '\0');
    out[0] = char(opcode >> 8);
    out[1] = char(opcode & 0xff);
    out[2] = char(number >> 8);
    out[3] = char(number & 0xff);
    return out;
}

QByteArray errorPacket(quint16 code, const QByteArray& message) {
    return packet(Error, code) + message + '\0';
}

// What a server says travels to our stdout; keep it printable ASCII and short.
QString printable(const QByteArray& bytes) {
    QString out;
    for (const char c : bytes.left(MaxMessageLength))
        out.append(c >= 0x20 && c < 0x7f ? QChar(c) : QChar('?'));
    return out;
}

} // namespace

TftpSession::TftpSession(Direction direction, const QString& remoteName, quint16 serverPort,
                         const QByteArray& data, int maxResends)
    : direction(direction), remoteName(remoteName), serverPort(serverPort), data(data),
      maxResends(maxResends) {}

TftpSession::Step TftpSession::start() {
    // A request has no number field, so only the two opcode bytes of the header are kept.
    QByteArray request = packet(direction == Direction::Get ? Rrq : Wrq, 0).left(2);
    request += remoteName.toUtf8() + '\0' + "octet" + '\0';
    return sendToServer(request);
}

TftpSession::Step TftpSession::onDatagram(const QByteArray& datagram, quint16 fromPort,
                                          bool fromServerHost) {
    if (finished())
        return {};
    if (!fromServerHost || (locked && fromPort != tid)) {
        // A stranger: tell it so and carry on with the real server.
        Step step;
        step.send.push_back({errorPacket(5, "Unknown transfer ID"), fromPort, false});
        return step;
    }
    // The first datagram from the server's host fixes the port for the rest of the transfer, even
    // if it turns out to be malformed.
    if (!locked) {
        locked = true;
        tid = fromPort;
    }
    if (datagram.size() < HeaderSize)
        return protocolError("short packet", tid);
    const quint16 opcode = readWord(datagram, 0);
    const quint16 number = readWord(datagram, 2);
    switch (opcode) {
    case Error: {
        const int end = datagram.indexOf('\0', HeaderSize);
        // Without a closing NUL, length -1 makes mid() take the rest of the packet as the message.
        const QByteArray message = datagram.mid(HeaderSize, end < 0 ? -1 : end - HeaderSize);
        errorCode = number;
        fail(Outcome::ServerError,
             QString("server error %1: %2").arg(number).arg(printable(message)));
        return {};
    }
    case Data:
        if (direction != Direction::Get)
            return protocolError("DATA during a put", tid);
        if (datagram.size() > HeaderSize + BlockSize)
            return protocolError("DATA longer than 512 bytes", tid);
        return onData(number, datagram.mid(HeaderSize));
    case Ack:
        if (direction != Direction::Put)
            return protocolError("ACK during a get", tid);
        return onAck(number);
    default:
        return protocolError(QString("unexpected opcode %1").arg(opcode), tid);
    }
}

TftpSession::Step TftpSession::onData(quint16 number, const QByteArray& payload) {
    // Block numbers wrap at 16 bits while block keeps counting: after 65535 the expected number is
    // 0 and block becomes 65536.
    const quint16 expected = quint16(block + 1);
    if (number == expected) {
        received += payload.size();
        // Checked before the payload reaches a Step, so the block that crosses the limit is never
        // written. A file of exactly sizeLimit bytes still passes.
        if (sizeLimit >= 0 && received > sizeLimit)
            return failLocal(QString("file larger than the limit of %1 bytes").arg(sizeLimit),
                             Outcome::LocalError, DiskFull);
        ++block;
        answered = true;
        resendCount = 0;
        Step step = sendToServer(packet(Ack, number));
        step.write = payload;
        step.progress = true;
        // A block under 512 bytes ends the file. A 1024-byte file therefore ends with an empty
        // block 3, whose ACK still goes out in this Step.
        if (payload.size() < BlockSize)
            result = Outcome::Done;
        return step;
    }
    if (block > 0 && number == quint16(block)) {
        // Our ACK was lost and the server sent the block again: acknowledge, write nothing.
        Step step;
        // lastPacket is still the ACK of this very block. progress stays false and resendCount is
        // kept, because a repeat does not move the transfer on.
        step.send.push_back({lastPacket, tid, true});
        return step;
    }
    // A block from the future means the server skipped one; older ones are late duplicates.
    if (quint16(number - expected) < 0x8000)
        return protocolError(
            QString("DATA block %1 ahead of the expected block %2").arg(number).arg(expected),
            tid);
    // With 5 expected, number 7 differs by 2 and is an error above; number 3 wraps to 65534 and is
    // dropped here.
    return {};
}

TftpSession::Step TftpSession::onAck(quint16 number) {
    // Only the ACK of what is in flight moves on; answering duplicates would double every
    // packet from then on.
    if (number != quint16(block))
        return {};
    answered = true;
    resendCount = 0;
    // True when the block just acknowledged was short. For 512 bytes, block 1 leaves 512 - 0,
    // which is not below 512, so an empty block 2 follows; its ACK gives 512 - 512 = 0 and ends
    // the put. Block 0 is the accepted request and never ends it.
    if (block > 0 && data.size() - (block - 1) * BlockSize < BlockSize) {
        result = Outcome::Done;
        Step step;
        step.progress = true;
        return step;
    }
    ++block;
    Step step = sendToServer(nextDataPacket());
    step.progress = true;
    return step;
}

QByteArray TftpSession::nextDataPacket() const {
    // onAck has already advanced block, so block 1 starts at offset 0. An offset at the end of the
    // data gives a header alone, the closing empty block.
    const qint64 offset = (block - 1) * BlockSize;
    QByteArray out = packet(Data, quint16(block));
    if (offset < data.size())
        out += data.mid(int(offset), BlockSize);
    return out;
}

TftpSession::Step TftpSession::onTimeout() {
    if (finished())
        return {};
    // resendCount restarts with each new block or ACK, so the limit applies to one silence. With 5
    // resends, the sixth time-out in a row gives up.
    if (resendCount >= maxResends) {
        fail(Outcome::TimedOut, "no answer from the server");
        return {};
    }
    ++resendCount;
    ++resendTotal;
    return sendToServer(lastPacket);
}

TftpSession::Step TftpSession::failLocal(const QString& reason, Outcome outcome, quint16 code) {
    // Done may still be turned into a failure, as when the destination cannot be kept after the
    // last block. An earlier failure keeps its own reason.
    if (result != Outcome::Running && result != Outcome::Done)
        return {};
    Step step;
    step.send.push_back(
        {errorPacket(code, printable(reason.toUtf8()).toLatin1()), locked ? tid : serverPort, true});
    fail(outcome, reason);
    return step;
}

TftpSession::Step TftpSession::protocolError(const QString& reason, quint16 toPort) {
    Step step;
    step.send.push_back({errorPacket(4, "Illegal TFTP operation"), toPort, true});
    fail(Outcome::ProtocolError, reason);
    return step;
}

TftpSession::Step TftpSession::sendToServer(const QByteArray& bytes) {
    lastPacket = bytes;
    Step step;
    step.send.push_back({bytes, answered ? tid : serverPort, true});
    return step;
}

void TftpSession::fail(Outcome outcome, const QString& reason) {
    result = outcome;
    why = printable(reason.toUtf8());
}
