#ifndef KESTRANE_LINK_COMMUNICATOR_H
#define KESTRANE_LINK_COMMUNICATOR_H

#include "link/linkend.h"
#include "link/protocol.h"
#include "link/tcpclient.h"
#include "link/uartport.h"
#include "link/usbtmcport.h"

#include <QByteArray>
#include <QObject>

class QTimer;

// The scheduler of the module link: one command in flight, up to three sends, the outcome
// reported once, and a heartbeat after a quiet spell. Holds the protocol object with its
// megabyte buffers, so it is only ever made on the heap.
class Communicator : public QObject {
    Q_OBJECT
public:
    Communicator();
    ~Communicator() override;

    protocol& proto() { return protocolObject; }
    uartPort& uart() { return uartLink; }
    tcpClient& tcp() { return tcpLink; }
    usbTmcPort& usb() { return usbLink; }

    // On starts a fresh heartbeat interval, off stops it.
    void setHeartbeat(bool on);
    bool heartbeatOn() const;
    // For tests: the quiet spell after which the heartbeat goes out, 20000 ms by default.
    void setHeartbeatInterval(int ms);
    // For tests: upper bounds on every command's answer time-out and idle gap, so a simulated
    // module need not be waited for as long as a real one; 0, the default, leaves them as is.
    void setAnswerTimeoutCap(int ms) { answerTimeoutCap = ms; }
    void setIdleGapCap(int ms) { idleGapCap = ms; }
    // For tests: a lower bound on every idle gap, so a simulated module's pause on a loaded
    // machine does not end an answer that a real module sends without one; 0 leaves them as is.
    void setIdleGapFloor(int ms) { idleGapFloor = ms; }
    void setLink(int n) { linkNumber = which::link(n); }
    void setLink(Link link) { linkNumber = link; }
    // The command in flight is not affected.
    void clearQueues() { protocolObject.clearQueues(); }
    // The links of the command in flight were closed on purpose (disconnection, protocol
    // switch): it is neither sent again on the next connection nor reported. The queues stay;
    // the next Enqueue() resumes sending.
    void abandonCommand();
    // While on, the module is expected to drop the link (a wait for its restart after an
    // upgrade or a new address, a disconnection): a close by the module or a failing port is
    // then told by linkEnded alone, not reported as a loss; the command in flight goes with the
    // link. Off by default; whoever switches it on switches it off.
    void expectClose(bool on) { closeExpected = on; }
    bool isCloseExpected() const { return closeExpected; }

signals:
    void Com_Result(protocol::ParseResult result, QByteArray payload);
    void Com_Send(QByteArray text);
    void Com_IDLE();
    // The link ended without the program asking: said once per end, before the Com_Result that
    // reports it, and also while a close is expected (when no Com_Result follows).
    void linkEnded(LinkEnd cause);
    // The answer to the command in flight ended, at a pause past its idle gap, after `received`
    // of the `declared` bytes its head declared. Said once, just before the Com_Result that
    // reports the command's failure; the command is not sent again.
    void answerCutShort(qint64 received, qint64 declared);

public slots:
    void unpackData(QByteArray answer);
    void ReadyToSend_Timer();
    void HeartBeat_Timer();
    void SendList();
    void StartToSendList();

private:
    // The module closed TCP, the serial port failed, or a dropped answer never fell quiet: the
    // same end as a command whose last send timed out, at once, reported once.
    void linkLost(LinkEnd cause);
    // The program closed the link of the command in flight: it will not be answered there.
    void linkClosedOnPurpose(Link link);
    // Reports one piece that answered the command; false when the piece did not.
    bool reportAnswer(protocol::ParseResult result);
    // Reports a frame the module sent of its own accord and puts the command in flight back.
    void reportPushed(protocol::ParseResult result);
    // The link of the command in flight waits on for its answer, to the time-out it had.
    void keepAnswerWait();
    // lastSend: the command is not sent again, whatever its tries.
    void failOrResend(protocol::ParseResult result, bool lastSend);
    // Keeps the answer that answered the command in flight, so a repeat of it is known.
    void rememberAnswer(const QByteArray& piece);
    void closeAll();
    void write(QByteArray packed);
    void restartHeartbeat();

    protocol protocolObject;
    uartPort uartLink;
    tcpClient tcpLink;
    usbTmcPort usbLink;
    QTimer* sendTimer;
    QTimer* heartbeatTimer;
    Link linkNumber = Link::None;
    int inFlight = 0;
    QByteArray lastFrame;
    int sendCount = 0;
    int answerTimeoutCap = 0;
    int idleGapCap = 0;
    int idleGapFloor = 0;
    bool closeExpected = false;
    // The answer was dropped at its deadline: the time-out that follows ends the command.
    bool answerTooSlow = false;
    // Reads the size the answer of the command in flight declares in its head, or none.
    AnswerSizer answerSizer = nullptr;
    // The answer of the last command that is not a poll; the same bytes again, once that command
    // is answered, are no second result of it.
    QByteArray ownerAnswer;
};

#endif
