#include "link/communicator.h"

#include "link/answerbound.h"
#include "link/linklog.h"

#include <QTimer>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

constexpr int sendPacingMs = 30;
constexpr int heartbeatDefaultMs = 20000;
// A command goes out this many times before its failure is reported.
constexpr int sendsPerCommand = 3;

int capped(int ms, int cap) { return cap > 0 && ms > cap ? cap : ms; }

} // namespace

Communicator::Communicator()
    : QObject(nullptr), sendTimer(new QTimer(this)), heartbeatTimer(new QTimer(this)) {
    qRegisterMetaType<LinkEnd>();
    sendTimer->setInterval(sendPacingMs);
    heartbeatTimer->setInterval(heartbeatDefaultMs);
    connect(sendTimer, SIGNAL(timeout()), this, SLOT(ReadyToSend_Timer()));
    connect(heartbeatTimer, SIGNAL(timeout()), this, SLOT(HeartBeat_Timer()));
    connect(this, SIGNAL(Com_IDLE()), this, SLOT(SendList()));
    connect(&uartLink, SIGNAL(UartReady(QByteArray)), this, SLOT(unpackData(QByteArray)));
    connect(&tcpLink, SIGNAL(ServerReady(QByteArray)), this, SLOT(unpackData(QByteArray)));
    connect(&usbLink, SIGNAL(UsbReady(QByteArray)), this, SLOT(unpackData(QByteArray)));
    connect(&protocolObject, SIGNAL(Enqueue()), this, SLOT(StartToSendList()));
    connect(&tcpLink, &tcpClient::peerClosed, this, [this] { linkLost(LinkEnd::PeerClosed); });
    connect(&uartLink, &uartPort::portLost, this, [this] { linkLost(LinkEnd::PortLost); });
    connect(&usbLink, &usbTmcPort::portLost, this, [this] { linkLost(LinkEnd::PortLost); });
    connect(&tcpLink, &tcpClient::answerCut, this, [this] { linkLost(LinkEnd::AnswerNeverEnded); });
    connect(&uartLink, &uartPort::answerCut, this, [this] { linkLost(LinkEnd::AnswerNeverEnded); });
    connect(&tcpLink, &tcpClient::answerTooSlow, this, [this] { answerTooSlow = true; });
    connect(&uartLink, &uartPort::answerTooSlow, this, [this] { answerTooSlow = true; });
    connect(&usbLink, &usbTmcPort::answerTooSlow, this, [this] { answerTooSlow = true; });
    connect(&uartLink, &uartPort::closedOnPurpose, this,
            [this] { linkClosedOnPurpose(Link::Serial); });
    connect(&tcpLink, &tcpClient::closedOnPurpose, this,
            [this] { linkClosedOnPurpose(Link::Tcp); });
    connect(&usbLink, &usbTmcPort::closedOnPurpose, this,
            [this] { linkClosedOnPurpose(Link::UsbTmc); });
}

Communicator::~Communicator() = default;

void Communicator::setHeartbeat(bool on) {
    if (on)
        heartbeatTimer->start();
    else
        heartbeatTimer->stop();
}

bool Communicator::heartbeatOn() const { return heartbeatTimer->isActive(); }

void Communicator::setHeartbeatInterval(int ms) { heartbeatTimer->setInterval(ms); }

void Communicator::StartToSendList() { sendTimer->start(); }

void Communicator::ReadyToSend_Timer() {
    sendTimer->stop();
    if (!inFlight)
        emit Com_IDLE();
}

void Communicator::HeartBeat_Timer() { protocolObject.enqueueHeartbeat(); }

void Communicator::SendList() {
    QByteArray frame = protocolObject.takeNext();
    // A record with nothing to send is dropped; the ones behind it must not wait for the next
    // Enqueue(), which may never come while the heartbeat is off.
    while (frame.isEmpty() && protocolObject.queuedCount() > 0)
        frame = protocolObject.takeNext();
    if (frame.isEmpty())
        return;
    // A poll is read beside the command it polls for, whose answer stays the one a repeat is
    // known by; any other command has an answer of its own.
    if (!protocolObject.currentIsPoll())
        ownerAnswer.clear();

    linkNumber = which::linkFor(protocolObject.route(), protocolObject.openLinks());
    const int timeout = capped(protocolObject.answerTimeout(), answerTimeoutCap);
    const int idleGap = std::max(capped(protocolObject.idleGap(), idleGapCap), idleGapFloor);
    const AnswerDeadline pace = AnswerDeadline::forCommand(
        timeout, idleGap, protocolObject.answerBound(), protocolObject.answerSizer());
    // Frames the module pushes over TCP may come beside a serial text command: only the
    // command's own link is held to its answer's bound.
    const AnswerDeadline unbounded = AnswerDeadline::forCommand(timeout, idleGap);
    uartLink.setAnswerPace(linkNumber == Link::Serial ? pace : unbounded);
    tcpLink.setAnswerPace(linkNumber == Link::Tcp ? pace : unbounded);
    usbLink.setAnswerPace(pace);
    answerSizer = pace.sizer;

    answerTooSlow = false;
    const bool noAnswer = protocolObject.isNoAnswer();
    uartLink.setNoAck(noAnswer);
    tcpLink.setNoAck(noAnswer);
    usbLink.setNoAck(noAnswer);
    const QByteArray packed = protocolObject.packFrame(frame);
    if (noAnswer) {
        write(packed);
        sendTimer->start();
        return;
    }

    inFlight = 1;
    write(packed);
    if (protocolObject.isHeartbeat())
        return;
    if (protocolObject.restartsHeartbeat())
        restartHeartbeat();
    emit Com_Send(protocolObject.displayText(frame));
}

void Communicator::unpackData(QByteArray answer) {
    // A link that closes drops its partial answer and its answer wait, so nothing of an ended
    // exchange reaches here. Frames glued within one idle gap are each read and reported alone.
    const qint64 declared = inFlight && answerSizer ? answerSizer(answer) : 0;
    const QList<QByteArray> pieces = protocolObject.splitAnswer(answer);
    bool answered = false;
    bool claimed = false;
    protocol::ParseResult last = protocol::Unkonwn;
    for (const QByteArray& piece : pieces) {
        const protocol::ParseResult result = protocolObject.parseAnswer(piece);
        if (!protocolObject.answersCommand()) {
            reportPushed(result);
            continue;
        }
        // The command this answer already answered is done: the same bytes again, glued on or
        // streamed after it, are no second result of it.
        if ((answered || !inFlight) && !ownerAnswer.isEmpty() && piece == ownerAnswer) {
            qCDebug(lcLink) << "Answer repeated after its command was answered, dropped";
            continue;
        }
        claimed = true;
        last = result;
        if (reportAnswer(result)) {
            if (inFlight && !answered)
                rememberAnswer(piece);
            answered = true;
        } else {
            qCDebug(lcLink) << "Answer not taken, result" << int(result);
        }
    }

    if (answered) {
        sendCount = 0;
        inFlight = 0;
        emit Com_IDLE();
        return;
    }
    // A stray answer that fails belongs to nothing we wait for: sending again would repeat a
    // finished command unasked.
    if (!inFlight)
        return;
    if (!claimed) {
        // Only the module's own frames came: the command still waits for its answer.
        keepAnswerWait();
        return;
    }
    // An answer that ended before the size its head declared ended at a pause longer than its
    // idle gap: sent again, the command may be answered as brokenly, each time as long as its
    // head declares, and the rest of this one may still come into the next answer.
    if (declared > answer.size() && !protocolObject.isHeartbeat()) {
        qCDebug(lcLink) << "Answer ended after" << answer.size() << "of" << declared
                        << "bytes, not sent again";
        emit answerCutShort(answer.size(), declared);
        failOrResend(last, true);
        return;
    }
    failOrResend(last, false);
}

void Communicator::rememberAnswer(const QByteArray& piece) {
    if (protocolObject.currentIsPoll())
        return;
    // Only short answers are kept: an acknowledgement is a few dozen bytes, and a file or a
    // trace is never repeated as one. A command answered by anything else leaves none, so a
    // stray acknowledgement after it is read as before.
    ownerAnswer = piece.size() <= AnswerBound::textLine ? piece : QByteArray();
}

void Communicator::reportPushed(protocol::ParseResult result) {
    // Reported under its own id, so the window routes it; the command in flight, its tries
    // and its answer wait stay as they are.
    if (result == protocol::ResultOK || result == protocol::DeviceError)
        emit Com_Result(result, protocolObject.resultPayload());
    else
        qCDebug(lcLink) << "Pushed frame not taken, result" << int(result);
    protocolObject.resumeCommand();
}

bool Communicator::reportAnswer(protocol::ParseResult result) {
    if (result == protocol::ResultOK) {
        if (protocolObject.isHeartbeat()) {
            emit Com_Result(protocol::ResultOK, QByteArray("Heartbeat"));
            qCDebug(lcLink) << "Heartbeat OK";
        } else {
            if (protocolObject.restartsHeartbeat())
                restartHeartbeat();
            emit Com_Result(protocol::ResultOK, protocolObject.resultPayload());
        }
        return true;
    }
    if (result == protocol::DeviceError) {
        // A module error is an answer: never sent again.
        emit Com_Result(protocol::DeviceError, protocolObject.resultPayload());
        return true;
    }
    return false;
}

void Communicator::failOrResend(protocol::ParseResult result, bool lastSend) {
    // An answer that came too slowly once will again: one deadline is all it costs.
    const bool tooSlow = std::exchange(answerTooSlow, false) && result == protocol::Timeout;
    if (tooSlow || lastSend)
        sendCount = sendsPerCommand - 1;
    ++sendCount;
    if (sendCount < sendsPerCommand) {
        write(lastFrame);
        return;
    }
    sendCount = 0;
    inFlight = 0;

    const bool heartbeat = protocolObject.isHeartbeat();
    if (result == protocol::Timeout || heartbeat) {
        closeAll();
        heartbeatTimer->stop();
        // Whatever is still queued was meant for the lost connection; after a reconnect it
        // would reach the module out of its context.
        protocolObject.clearQueues();
        emit linkEnded(heartbeat ? LinkEnd::HeartbeatSilence
                       : tooSlow ? LinkEnd::AnswerNeverEnded
                                 : LinkEnd::NoAnswer);
    }
    const QStringList& names = protocolObject.resultNames;
    if (heartbeat) {
        emit Com_Result(protocol::Timeout, "Heartbeat " + names.at(protocol::Timeout).toLatin1());
        qCDebug(lcLink) << "Heartbroken!";
    } else {
        const int index = int(result);
        const QByteArray name =
            index >= 0 && index < names.size() ? names.at(index).toLatin1() : QByteArray();
        emit Com_Result(result, name);
    }
    emit Com_IDLE();
}

void Communicator::linkLost(LinkEnd cause) {
    // Decided by what was expected when the link ended: a receiver of linkEnded may end the
    // wait that expected it, and the end must not then be reported a second time.
    const bool expected = closeExpected;
    emit linkEnded(cause);
    if (expected) {
        // The closed link dropped the answer wait: its command would stay in flight forever.
        qCDebug(lcLink) << "Link closed while a close was expected";
        abandonCommand();
        return;
    }
    // The command in flight cannot be answered any more; the closed link dropped its time-out.
    sendCount = 0;
    inFlight = 0;
    lastFrame.clear();
    // Closing the other links first keeps a second link's failure from being reported again.
    closeAll();
    heartbeatTimer->stop();
    protocolObject.clearQueues();
    // The same word as a command whose last send timed out: the cause travels in linkEnded.
    emit Com_Result(protocol::Timeout, protocolObject.resultNames.at(protocol::Timeout).toLatin1());
}

void Communicator::abandonCommand() {
    ownerAnswer.clear();
    inFlight = 0;
    sendCount = 0;
    lastFrame.clear();
}

void Communicator::linkClosedOnPurpose(Link link) {
    // Nothing of a closed connection's answers stands for the next one's.
    ownerAnswer.clear();
    if (inFlight && link == linkNumber) {
        qCDebug(lcLink) << "Command in flight abandoned: its link was closed";
        abandonCommand();
    }
}

void Communicator::closeAll() {
    ownerAnswer.clear();
    uartLink.closePort();
    tcpLink.disconnectFromServer();
    usbLink.close();
}

void Communicator::write(QByteArray packed) {
    lastFrame.clear();
    switch (linkNumber) {
    case Link::Serial:
        lastFrame = packed;
        uartLink.send(packed);
        break;
    case Link::Tcp:
        lastFrame = packed;
        tcpLink.send(packed);
        break;
    case Link::UsbTmc:
        lastFrame = packed;
        usbLink.send(packed);
        break;
    default:
        break;
    }
}

void Communicator::keepAnswerWait() {
    switch (linkNumber) {
    case Link::Serial:
        uartLink.keepAnswerWait();
        break;
    case Link::Tcp:
        tcpLink.keepAnswerWait();
        break;
    default:
        // A USB exchange delivers its one answer or time-out from send; BORV, its only family,
        // pushes nothing.
        break;
    }
}

void Communicator::restartHeartbeat() {
    // Traffic postpones a running heartbeat; it never starts one that was switched off.
    if (heartbeatTimer->isActive())
        heartbeatTimer->start();
}
