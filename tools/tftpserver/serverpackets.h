#ifndef KESTRANE_TOOLS_TFTPSERVER_SERVERPACKETS_H
#define KESTRANE_TOOLS_TFTPSERVER_SERVERPACKETS_H

#include <QByteArray>
#include <QString>

// The server's own view of RFC 1350 packets.
namespace ServerPackets {

enum Opcode : quint16 { Rrq = 1, Wrq = 2, Data = 3, Ack = 4, Error = 5 };

constexpr int BlockSize = 512;

struct Request {
    bool valid = false;
    bool write = false;
    QString name;
    QString mode;
};

struct Parsed {
    bool valid = false;
    quint16 opcode = 0;
    quint16 number = 0; // block number or error code
    QByteArray payload; // DATA bytes or error message
};

Request parseRequest(const QByteArray& packet);
Parsed parse(const QByteArray& packet);

QByteArray data(quint16 block, const QByteArray& bytes);
QByteArray ack(quint16 block);
QByteArray error(quint16 code, const QString& message);

} // namespace ServerPackets

#endif
