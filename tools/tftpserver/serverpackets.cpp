/*
 * Converts between raw TFTP datagrams and the server's packet structs. parseRequest reads what
 * reaches the listening port, parse reads what arrives during a transfer, and the builders make
 * the replies. Malformed input comes back with valid left false, possibly with other fields
 * filled, so callers test that flag first.
 */
#include "tools/tftpserver/serverpackets.h"

namespace ServerPackets {
namespace {

quint16 word(const QByteArray& packet, int at) {
    return quint16((quint8(packet.at(at)) << 8) | quint8(packet.at(at + 1)));
}

void appendWord(QByteArray& out, quint16 value) {
    out.append(char(value >> 8));
    out.append(char(value & 0xff));
}

// Reads a NUL-terminated text starting at `at`; false when no NUL is left in the packet.
bool readText(const QByteArray& packet, int& at, QString& text) {
    const int end = packet.indexOf('\0', at);
    if (end < 0)
        return false;
    text = QString::fromLatin1(packet.mid(at, end - at));
    // Steps past the NUL, so the next call reads the following text.
    at = end + 1;
    return true;
}

} // namespace

Request parseRequest(const QByteArray& packet) {
    Request request;
    if (packet.size() < 4)
        return request;
    const quint16 opcode = word(packet, 0);
    if (opcode != Rrq && opcode != Wrq)
        return request;
    int at = 2;
    // The name must be read first, since it moves `at` to the mode. Bytes after the mode's NUL are
    // ignored.
    if (!readText(packet, at, request.name) || !readText(packet, at, request.mode))
        return request;
    request.write = opcode == Wrq;
    request.valid = !request.name.isEmpty();
    return request;
}

Parsed parse(const QByteArray& packet) {
    Parsed parsed;
    if (packet.size() < 4)
        return parsed;
    parsed.opcode = word(packet, 0);
    parsed.number = word(packet, 2);
    switch (parsed.opcode) {
    case Data:
        parsed.payload = packet.mid(4);
        parsed.valid = parsed.payload.size() <= BlockSize;
        break;
    case Ack:
        // An ACK is exactly opcode and number; a longer one is rejected.
        parsed.valid = packet.size() == 4;
        break;
    case Error: {
        const int end = packet.indexOf('\0', 4);
        // A message without its NUL runs to the end of the packet and is still accepted.
        parsed.payload = packet.mid(4, end < 0 ? -1 : end - 4);
        parsed.valid = true;
        break;
    }
    default:
        // Requests end up here too: an RRQ or WRQ sent to a running transfer is invalid.
        break;
    }
    return parsed;
}

QByteArray data(quint16 block, const QByteArray& bytes) {
    QByteArray out;
    out.reserve(4 + bytes.size());
    appendWord(out, Data);
    appendWord(out, block);
    out.append(bytes);
    return out;
}

QByteArray ack(quint16 block) {
    QByteArray out;
    appendWord(out, Ack);
    appendWord(out, block);
    return out;
}

QByteArray error(quint16 code, const QString& message) {
    QByteArray out;
    appendWord(out, Error);
    appendWord(out, code);
    out.append(message.toLatin1());
    out.append('\0');
    return out;
}

} // namespace ServerPackets
