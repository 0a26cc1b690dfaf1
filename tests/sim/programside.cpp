/*
 * Plays one command exchange at a time over a TCP or serial link. `send` passes the command
 * through the protocol object, which supplies the packed frame and its timing, and writes it to
 * the chosen link. What the links emit lands in the `answers` queue through `take`; `nextAnswer`
 * runs an event loop until something is there, and `parse` cuts and reads it. `ask` joins these
 * steps. A link must be opened first, and an answer nobody took stays queued and is returned to
 * the next caller.
 */
#include "programside.h"

#include "tests/support/connectlink.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace {

// Link kind 3: both links open, so the protocol object takes frames and serial texts alike.
constexpr int bothLinks = 3;
// What a slow machine may add to a command's own time-out and idle gap before an answer that
// the link owes is given up.
constexpr int slackMs = 5000;

} // namespace

// The module kind counts from 0: family 1 gives 0 and family 2 gives 1. Family 0 leaves it
// untouched.
ProgramSide::ProgramSide(int family) : protocolObject(std::make_unique<protocol>()) {
    clock.start();
    protocolObject->setFamily(family);
    protocolObject->setLinkKind(bothLinks);
    if (family == 1 || family == 2)
        protocolObject->tamrek().setModuleKind(family - 1);
}

// The links are closed here, while `answers` and `clock` still exist, so a signal raised by the
// closing still finds them. Both are declared after the links and would otherwise be destroyed
// before them.
ProgramSide::~ProgramSide() {
    if (tcp)
        tcp->disconnectFromServer();
    if (uart)
        uart->closePort();
}

bool ProgramSide::connectTcp(quint16 port) {
    tcp = std::make_unique<tcpClient>();
    // Connected before the link is opened, so that nothing it emits from the first moment on is
    // missed.
    connect(tcp.get(), &tcpClient::ServerReady, this, &ProgramSide::take);
    // A close ends the exchange it cut, which the scheduler reports as a time-out; the link
    // itself drops the answer wait with the connection.
    connect(tcp.get(), &tcpClient::peerClosed, this, [this] { take("time out"); });
    return connectLink(*tcp, "127.0.0.1", port);
}

bool ProgramSide::openSerial(const QString& path) {
    uart = std::make_unique<uartPort>();
    connect(uart.get(), &uartPort::UartReady, this, &ProgramSide::take);
    // The connection dialog's list: the ports found, then "NULL".
    uart->portNames = QStringList{path, "NULL"};
    uart->setBaudRate(115200);
    // Set even when the port then fails to open: from here on BORV commands go to the serial link,
    // not TCP. Index 0 below is the place of `path` in the list.
    borvOverSerial = true;
    return uart->openPort(0);
}

bool ProgramSide::tcpConnected() const {
    const auto* inner = tcp ? tcp->findChild<QTcpSocket*>() : nullptr;
    return inner && inner->state() == QAbstractSocket::ConnectedState;
}

// Runs the event loop in 10 ms turns, because the socket's state changes only while its events are
// handled. The result is the state at the end, so a close just at the deadline still counts.
bool ProgramSide::waitForClose(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (tcpConnected() && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return !tcpConnected();
}

// The order matters: the time-out, idle gap and no-answer flag are read from the protocol object
// after `takeNext`, so that they belong to this command, and the link gets them before the bytes
// go out.
bool ProgramSide::send(const Command& command) {
    if (protocolObject->activeFamily() == Family::Borv)
        protocolObject->enqueueBorv(command);
    else if (!protocolObject->enqueueTamrek(command))
        return false;
    const QByteArray frame = protocolObject->takeNext();
    if (frame.isEmpty())
        return false;
    // For TAMREK, `interval` is the command type and picks the link: 1 from `frameCommand` means
    // TCP, 0 from `serialCommand` means serial. For BORV it is a real idle gap, so the link
    // follows `borvOverSerial` instead.
    const bool overSerial =
        protocolObject->activeFamily() == Family::Borv ? borvOverSerial : command.interval != 1;
    const QByteArray packed = protocolObject->packFrame(frame);
    if (overSerial) {
        if (!uart)
            return false;
        uart->setAnswerPace(AnswerDeadline::forCommand(linkTimeout(), protocolObject->idleGap()));
        uart->setNoAck(protocolObject->isNoAnswer());
        uart->send(packed);
    } else {
        if (!tcp)
            return false;
        tcp->setAnswerPace(AnswerDeadline::forCommand(linkTimeout(), protocolObject->idleGap()));
        tcp->setNoAck(protocolObject->isNoAnswer());
        tcp->send(packed);
    }
    return true;
}

// The floor only lengthens a wait: with a floor of 3000, a time-out of 600 becomes 3000 and one of
// 20000 stays.
int ProgramSide::linkTimeout() const {
    return std::max(protocolObject->answerTimeout(), answerTimeoutFloor);
}

void ProgramSide::take(const QByteArray& bytes) { answers.append({clock.elapsed(), bytes}); }

// An answer already queued is returned without waiting. Otherwise the loop ends on link data, a
// close or the deadline. `take` was connected to the same signals earlier and so runs first, which
// means the answer is in the queue when the loop quits.
ProgramSide::Answer ProgramSide::nextAnswer(int waitMs) {
    if (answers.isEmpty()) {
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        const auto arrived = [&loop] { loop.quit(); };
        QMetaObject::Connection viaTcp;
        QMetaObject::Connection viaClose;
        QMetaObject::Connection viaUart;
        if (tcp) {
            viaTcp = connect(tcp.get(), &tcpClient::ServerReady, &loop, arrived);
            viaClose = connect(tcp.get(), &tcpClient::peerClosed, &loop, arrived);
        }
        if (uart)
            viaUart = connect(uart.get(), &uartPort::UartReady, &loop, arrived);
        deadline.start(waitMs);
        loop.exec();
        // The handle of a link that is not open was never set, and disconnecting it does nothing.
        disconnect(viaTcp);
        disconnect(viaClose);
        disconnect(viaUart);
    }
    // After a time-out the empty answer carries the moment of giving up as its time.
    return answers.isEmpty() ? Answer{clock.elapsed(), QByteArray()} : answers.takeFirst();
}

QList<ProgramSide::Piece> ProgramSide::parse(const QByteArray& answer) {
    QList<Piece> pieces;
    for (const QByteArray& piece : protocolObject->splitAnswer(answer))
        pieces.append({piece, protocolObject->parseAnswer(piece)});
    return pieces;
}

// An empty list means that the command was not sent, nothing came in time, or the answer gave no
// pieces. A "time out" text is not empty, so it goes through the parser like any answer.
QList<ProgramSide::Piece> ProgramSide::ask(const Command& command) {
    if (!send(command))
        return {};
    const Answer answer = nextAnswer(answerWaitMs());
    return answer.bytes.isEmpty() ? QList<Piece>() : parse(answer.bytes);
}

// Valid only after `send`, since it reads the timing of the command last taken. A time-out of 600
// and a gap of 1000 with no floor give 6600 ms.
int ProgramSide::answerWaitMs() const {
    return linkTimeout() + protocolObject->idleGap() + slackMs;
}

ProtocolBase::ParseResult ProgramSide::askOne(const Command& command) {
    const QList<Piece> pieces = ask(command);
    return pieces.size() == 1 ? pieces.first().result : ProtocolBase::Unkonwn;
}

bool ProgramSide::askAllOk(const Command& command) {
    const QList<Piece> pieces = ask(command);
    // Without this check an exchange with no answer would pass the loop below and count as a
    // success.
    if (pieces.isEmpty())
        return false;
    for (const Piece& piece : pieces) {
        if (piece.result != ProtocolBase::ResultOK)
            return false;
    }
    return true;
}

Command makeCommand(quint32 code, const QByteArray& frame, quint32 query, quint32 mode,
                    quint32 timeout, quint32 interval) {
    Command command;
    command.code = code;
    command.timeout = timeout;
    command.interval = interval;
    command.query = query;
    command.mode = mode;
    command.frame = frame;
    return command;
}

// The last argument, 1, is the command type that makes `send` choose TCP, not a gap of 1 ms.
Command frameCommand(quint32 id, const QByteArray& frame, quint32 mode, quint32 timeout) {
    return makeCommand(id, frame, 0, mode, timeout, 1);
}

Command serialCommand(quint32 key, const QByteArray& text, quint32 query, quint32 mode) {
    return makeCommand(key, text, query, mode, 0, 0);
}
