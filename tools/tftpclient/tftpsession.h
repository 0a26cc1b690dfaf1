#ifndef KESTRANE_TOOLS_TFTPCLIENT_TFTPSESSION_H
#define KESTRANE_TOOLS_TFTPCLIENT_TFTPSESSION_H

#include <QByteArray>
#include <QString>

#include <vector>

// One RFC 1350 transfer in octet mode as a state machine without a socket: the caller feeds
// datagrams and time-outs and sends what each step asks for.
class TftpSession {
public:
    enum class Direction { Get, Put };
    enum class Outcome { Running, Done, TimedOut, ServerError, ProtocolError, LocalError };

    struct Datagram {
        QByteArray bytes;
        quint16 port = 0;
        // False: back to the sender of the datagram just fed (a stranger), not to the server.
        bool toServer = true;
    };

    struct Step {
        std::vector<Datagram> send;
        // Get: bytes to append to the destination, before anything in `send` goes out.
        QByteArray write;
        // The server moved the transfer on; the caller restarts its retry wait.
        bool progress = false;
    };

    static constexpr int BlockSize = 512;
    static constexpr int DefaultMaxResends = 5;

    // `data` is the whole file to send for Put.
    TftpSession(Direction direction, const QString& remoteName, quint16 serverPort,
                const QByteArray& data = QByteArray(), int maxResends = DefaultMaxResends);

    Step start();
    // `fromServerHost` is false for datagrams from any other address.
    Step onDatagram(const QByteArray& datagram, quint16 fromPort, bool fromServerHost = true);
    Step onTimeout();
    // A failure on our side (the destination cannot be written or kept, the deadline passed):
    // tells the server and ends. Also valid right after the last block, before it is kept.
    Step failLocal(const QString& reason, Outcome outcome = Outcome::LocalError,
                   quint16 code = 0);
    // Get: a file growing past `bytes` ends the transfer as a local failure.
    void setSizeLimit(qint64 bytes) { sizeLimit = bytes; }

    Outcome outcome() const { return result; }
    bool finished() const { return result != Outcome::Running; }
    // Printable ASCII, never empty once the transfer failed.
    QString reason() const { return why; }
    quint16 serverErrorCode() const { return errorCode; }
    int resends() const { return resendTotal; }

private:
    Step onData(quint16 block, const QByteArray& payload);
    Step onAck(quint16 block);
    Step protocolError(const QString& reason, quint16 toPort);
    Step sendToServer(const QByteArray& packet);
    QByteArray nextDataPacket() const;
    void fail(Outcome outcome, const QString& reason);

    const Direction direction;
    const QString remoteName;
    const quint16 serverPort;
    const QByteArray data;
    const int maxResends;
    Outcome result = Outcome::Running;
    QString why;
    quint16 errorCode = 0;
    quint16 tid = 0;
    bool locked = false;
    // The server took the request (first DATA or ACK 0); until then a resent request goes to
    // its request port, whoever else answered meanwhile.
    bool answered = false;
    qint64 received = 0;
    qint64 sizeLimit = -1;
    // Unwrapped number of the last block acknowledged (Get) or sent (Put).
    qint64 block = 0;
    QByteArray lastPacket;
    int resendCount = 0;
    int resendTotal = 0;
};

#endif
