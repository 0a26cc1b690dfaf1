#ifndef KESTRANE_TOOLS_TFTPSERVER_TFTPSERVERTRANSFER_H
#define KESTRANE_TOOLS_TFTPSERVER_TFTPSERVERTRANSFER_H

#include "tools/tftpserver/tftpfaults.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>

#include <memory>

class TftpServerState;

// One read or write transfer on its own port (the server's TID for this client).
class TftpServerTransfer : public QObject {
    Q_OBJECT
public:
    // `faults` are the request's own (TftpServerState::faultsFor).
    TftpServerTransfer(std::shared_ptr<TftpServerState> state, const TftpFaults& faults,
                       const QHostAddress& peer, quint16 peerPort, bool write,
                       const QString& name, QObject* parent = nullptr);

    // Binds a fresh port on `local` and sends the first DATA or ACK.
    bool begin(const QHostAddress& local);

signals:
    void finished();

private:
    void onReadyRead();
    void onForeignReadyRead();
    void onResendTimeout();
    void handle(const QByteArray& packet);
    void handleAck(quint16 block);
    void handleData(quint16 block, const QByteArray& bytes);
    void sendBlock();
    void sendAck();
    void sendAfterDelay(const QByteArray& packet);
    void send(const QByteArray& packet);
    void sendForeign(const QByteArray& packet);
    void finish();

    std::shared_ptr<TftpServerState> state;
    const TftpFaults faults;
    const QHostAddress peer;
    const quint16 peerPort;
    const bool write;
    const QString name;
    QUdpSocket socket;
    QUdpSocket foreign;
    QTimer resendTimer;
    QTimer dallyTimer;
    QByteArray bytes;
    // Unwrapped block number: the DATA in flight (read) or the last one stored (write).
    qint64 block = 0;
    QByteArray lastPacket;
    int resendCount = 0;
    int sentCount = 0;
    bool foreignSent = false;
    bool silent = false;
    bool complete = false;
};

#endif
