#ifndef KESTRANE_SIM_SIMENGINE_H
#define KESTRANE_SIM_SIMENGINE_H

#include "sim/borvresponder.h"
#include "sim/faultbook.h"
#include "sim/modulestate.h"
#include "sim/outbox.h"
#include "sim/ptyendpoint.h"
#include "sim/requestlog.h"
#include "sim/scenario.h"
#include "sim/serialresponder.h"
#include "sim/tamrekframe.h"
#include "sim/tamrekresponder.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>

class QSocketNotifier;
class TftpServer;
class TftpServerState;

namespace sim {

// Everything that runs on the simulator's thread: the TCP server and its one client, the pty,
// the TFTP server, the clock and the outboxes that time each write.
class SimEngine : public QObject {
    Q_OBJECT
public:
    using Notify = std::function<void(const LogEntry&)>;

    SimEngine(const Scenario& scenario, RequestLog& log, Notify notify);
    ~SimEngine() override;

    bool open(QString* error);
    quint16 tcpPort() const { return listeningPort; }
    quint16 tftpPort() const;
    QString serialPath() const { return pty ? pty->path() : QString(); }
    // TAMREK: the module sends the frame `id` now, by itself (a status frame, say, whenever a
    // test wants it to come).
    void pushUnasked(quint32 id);
    // Closes the pty for good: the program's end of it reads a hang-up.
    void hangUpSerial();

private:
    qint64 now() const { return clock.elapsed(); }
    void onNewConnection();
    void onTcpReadable();
    void onSerialReadable();
    void onSerialBurstEnd();
    void onTick();

    void handleBorv(const QByteArray& line, Channel channel);
    void handleFrame(const QByteArray& frame);
    void handleSerial(const QByteArray& burst);
    void queue(Outbox& outbox, Channel channel, const Reply& reply, const FaultRule* rule,
               LogEntry entry);
    void flush(Outbox& outbox, Channel channel);
    void takePushes();
    // After a mute rule's answer or frame: the command links fall silent, TFTP goes on.
    void muteAfter(const FaultRule* rule);
    void fireTimedFaults();
    void pushNow(const QByteArray& frame, LogEntry entry);
    void syncTftp();
    void takeUpload(const QString& name);
    void reboot(int ms);
    void dropConnection();
    void log(const LogEntry& entry);
    void violation(const QString& text);

    const Scenario scenario;
    RequestLog& requests;
    const Notify notify;
    QElapsedTimer clock;
    ModuleState state;
    FaultBook faults;
    std::unique_ptr<BorvResponder> borv;
    std::unique_ptr<TamrekResponder> tamrek;
    std::unique_ptr<SerialResponder> serial;

    QTcpServer server;
    QPointer<QTcpSocket> client;
    quint16 listeningPort = 0;
    QByteArray tcpLine;
    qint64 tcpLineSinceMs = -1;
    tamrek::FrameSplitter splitter;
    Outbox tcpOut;
    bool silent = false;
    // A mute rule fired: the serial link answers nothing either, until a new connection.
    bool serialSilent = false;
    // Frames of the ids the program acknowledges, sent and not yet acknowledged.
    int framesAwaitingAck = 0;

    std::unique_ptr<PtyEndpoint> pty;
    QSocketNotifier* ptyNotifier = nullptr;
    QByteArray serialBuffer;
    QTimer burstTimer;
    Outbox serialOut;

    std::shared_ptr<TftpServerState> tftpState;
    std::unique_ptr<TftpServer> tftp;
    int sorSerialOnTftp = -1;
    bool rebootOwed = false;

    QTimer tick;
    QTimer relisten;
    QVector<qint64> timedFiredFor;
};

} // namespace sim

#endif
