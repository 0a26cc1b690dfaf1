/*
 * Routes queueing, timing and parsing to one of two protocol families, picked by the family
 * number. Commands wait in a queue per family until takeNext moves the oldest into that family's
 * current record. The timing, link and mode queries read that record, so their results describe
 * the command last taken and change with the next takeNext. Parsing is handed to the same family
 * object, and resultPayload then reads the answer buffer the families share. With a number that
 * names neither family, the methods fall back to neutral values such as an empty frame or the
 * default timeout.
 */
#include "link/protocol.h"

#include "link/answerbound.h"
#include "link/linklog.h"
#include "protocols/tamrek/commandids.h"
#include "protocols/tamrek/serialwords.h"

#include <iterator>
#include <utility>

namespace {

constexpr quint32 noAnswerMode = 2;
constexpr quint32 heartbeatMode = 3;
constexpr quint32 serialCommand = 0;
constexpr quint32 frameCommand = 1;

// A time outside the shortest and longest bounds, both inclusive, is replaced by the default
// instead of being clamped to the nearer bound.
constexpr int defaultTimeout = 500;
constexpr quint32 shortestTimeout = 501;
constexpr quint32 longestTimeout = 59999;
constexpr int defaultIdleGap = 50;
constexpr quint32 shortestIdleGap = 51;
constexpr quint32 longestIdleGap = 9999;
constexpr int tamrekIdleGap = 300;

// TAMREK frames travel over TCP, its text commands over the serial port.
bool fitsLinkKind(LinkKind kind, quint32 interval) {
    // An interval that is neither of the two command kinds fits no link, so such a record is
    // refused whatever is open.
    return (interval == frameCommand && which::hasTcp(kind)) ||
           (interval == serialCommand && which::hasSerial(kind));
}

// Answers to these are read beside the command they belong to, so they must not become it.
bool keepsPrevious(const Command& taken) {
    // The temperature codes count as polls only in mode 0; in another mode, unless that mode is
    // itself a poll mode, they become the previous command like any other.
    const bool temperature =
        taken.code == SerialWords::Apdtemp || taken.code == SerialWords::Cputemp;
    return taken.mode == noAnswerMode || taken.mode == heartbeatMode ||
           taken.code == TamrekIds::Heartbeat || taken.code == TamrekIds::CheckMeaStatus ||
           (temperature && taken.mode == 0);
}

} // namespace

protocol::protocol() = default;

protocol::~protocol() = default;

void protocol::setFamily(int number) {
    familyNumber = number;
    pending = number;
}

bool protocol::carriesFrames() const { return fitsLinkKind(openLinks(), frameCommand); }

// The record is in the queue before the signal goes out, so a directly connected receiver may call
// takeNext at once and find it.
void protocol::enqueueBorv(Command command) {
    borvQueue.enqueue(std::move(command));
    emit Enqueue();
}

bool protocol::enqueueTamrek(Command command) {
    // The check uses the link kind at the time of queueing; a later change of link kind does not
    // remove records already waiting.
    if (!fitsLinkKind(openLinks(), command.interval)) {
        // Callers rely on the drop; the line says what went missing.
        qCDebug(lcLink).nospace() << "TAMREK command dropped: code 0x" << Qt::hex << command.code
                           << Qt::dec << " does not fit link kind " << kind;
        return false;
    }
    tamrekQueue.enqueue(std::move(command));
    emit Enqueue();
    return true;
}

void protocol::enqueueHeartbeat() {
    if (isBorv())
        enqueueBorv(borvFamily.heartbeat);
    else if (isTamrek())
        enqueueTamrek(tamrekFamily.heartbeat);
}

void protocol::enqueueUserCommand() {
    if (isBorv())
        enqueueBorv(borvFamily.user);
    else if (isTamrek())
        enqueueTamrek(tamrekFamily.user);
}

// Empties both families' queues, not just the active one's, and leaves the current records alone,
// so a command already taken still answers the queries.
void protocol::clearQueues() {
    borvQueue.clear();
    tamrekQueue.clear();
}

int protocol::queuedCount() const {
    if (isBorv())
        return borvQueue.size();
    if (isTamrek())
        return tamrekQueue.size();
    return 0;
}

QByteArray protocol::takeNext() {
    // What a pushed frame's report left in the records is put back before a new command.
    resumeCommand();
    if (isBorv()) {
        if (borvQueue.isEmpty())
            return {};
        borvFamily.current = borvQueue.dequeue();
        return borvFamily.current.frame;
    }
    if (isTamrek()) {
        if (tamrekQueue.isEmpty())
            return {};
        tamrekFamily.current = tamrekQueue.dequeue();
        // The previous record changes only for commands that are not polls: after a frame command
        // and then a heartbeat, current is the heartbeat while previous is still the frame
        // command.
        if (!keepsPrevious(tamrekFamily.current))
            tamrekFamily.previous = tamrekFamily.current;
        return tamrekFamily.current.frame;
    }
    return {};
}

// For TAMREK this is the same test that guards the previous record, so a command reported as a
// poll here is one that left previous untouched. BORV is judged by mode alone.
bool protocol::currentIsPoll() const {
    if (isTamrek())
        return keepsPrevious(tamrekFamily.current);
    const Command* command = current();
    return command && (command->mode == heartbeatMode || command->mode == noAnswerMode);
}

int protocol::linkFor() const {
    if (isBorv())
        return which::number(Route::ByLinkKind);
    if (isTamrek())
        return which::number(tamrekFamily.current.interval == frameCommand ? Route::Tcp
                                                                           : Route::Serial);
    return which::number(Route::Tcp);
}

// The value is compared while still unsigned, so a huge one cannot turn negative before the range
// check. A timeout of 500 or 60000 gives 500, while 501 and 59999 are used as they are.
int protocol::answerTimeout() const {
    const Command* command = current();
    if (!command || command->timeout < shortestTimeout || command->timeout > longestTimeout)
        return defaultTimeout;
    return int(command->timeout);
}

// The interval field means different things per family: for BORV it is the quiet gap, for TAMREK
// it selects frame or serial. TAMREK therefore gets a fixed gap and its field must not be read as
// a time. For BORV, 51 stays 51, while 50 or 10000 gives 50.
int protocol::idleGap() const {
    if (isTamrek())
        return tamrekIdleGap;
    if (!isBorv())
        return defaultIdleGap;
    const quint32 gap = borvFamily.current.interval;
    return gap < shortestIdleGap || gap > longestIdleGap ? defaultIdleGap : int(gap);
}

qint64 protocol::answerBound() const {
    if (isBorv())
        return BORV_Protocol::largestAnswer(borvFamily.current.code);
    if (isTamrek())
        return TAMREK_Protocol::largestAnswer(tamrekFamily.current);
    return AnswerBound::none;
}

AnswerSizer protocol::answerSizer() const {
    if (isBorv())
        return BORV_Protocol::answerSizer(borvFamily.current.code);
    if (isTamrek())
        return TAMREK_Protocol::answerSizer(tamrekFamily.current);
    return nullptr;
}

bool protocol::isNoAnswer() const {
    const Command* command = current();
    return command && command->mode == noAnswerMode;
}

// BORV marks a heartbeat by mode, TAMREK by code. A TAMREK record in heartbeat mode with another
// code is thus a poll for currentIsPoll but no heartbeat here.
bool protocol::isHeartbeat() const {
    if (isBorv())
        return borvFamily.current.mode == heartbeatMode;
    if (isTamrek())
        return tamrekFamily.current.code == TamrekIds::Heartbeat;
    return false;
}

bool protocol::restartsHeartbeat() const {
    if (isBorv())
        return true;
    if (isTamrek())
        return tamrekFamily.current.interval == frameCommand;
    return false;
}

// TAMREK reports the state code its family object holds, with zero as success; BORV has no such
// check and reports true.
bool protocol::lastAckOk() const {
    if (isBorv())
        return true;
    if (isTamrek())
        return tamrekFamily.stateCode == 0;
    return false;
}

QByteArray protocol::resultPayload() {
    // errorText also resets the stored code, so a second call gives the answer alone.
    if (isBorv() && borvFamily.lastErrorCode() != 0)
        return lastAnswer + borvFamily.errorText().toLatin1();
    return lastAnswer;
}

QByteArray protocol::displayText(QByteArray frame) const {
    if (isBorv())
        return frame;
    if (isTamrek())
        return tamrekFamily.displayText(frame);
    return {};
}

QList<QByteArray> protocol::splitAnswer(const QByteArray& answer) const {
    if (isTamrek())
        return TAMREK_Protocol::splitFrames(answer);
    return {answer};
}

int protocol::lastErrorCode() {
    ProtocolBase* family = active();
    return family ? family->lastErrorCode() : 0;
}

QString protocol::errorText() {
    ProtocolBase* family = active();
    return family ? family->errorText() : QString();
}

// Without an active family nothing is parsed and the shared answer keeps its earlier content, so
// the result must be looked at before the payload is used.
protocol::ParseResult protocol::parseAnswer(QByteArray answer) {
    ProtocolBase* family = active();
    return family ? family->parseAnswer(answer) : Unkonwn;
}

int protocol::checkUserCommand(QByteArray line) {
    ProtocolBase* family = active();
    return family ? family->checkUserCommand(line) : 0;
}

QByteArray protocol::packFrame(QByteArray bytes) {
    ProtocolBase* family = active();
    return family ? family->packFrame(bytes) : QByteArray();
}

// Without a family the answer counts as belonging to the command, the same default the base class
// gives.
bool protocol::answersCommand() const {
    const ProtocolBase* family = active();
    return !family || family->answersCommand();
}

// takeNext calls this before it replaces the current record, so a family can restore its records
// first; with no family it does nothing.
void protocol::resumeCommand() {
    if (ProtocolBase* family = active())
        family->resumeCommand();
}

ProtocolBase* protocol::active() {
    // as_const picks the const overload; without it this function would call itself without end.
    // Casting the const away is allowed because the family objects are non-const members of an
    // object that is itself non-const here.
    return const_cast<ProtocolBase*>(std::as_const(*this).active());
}

const ProtocolBase* protocol::active() const {
    if (isBorv())
        return &borvFamily;
    if (isTamrek())
        return &tamrekFamily;
    return nullptr;
}

// Points into the family object, not into the queue: the pointer stays valid across takeNext, but
// the record behind it is overwritten. Callers must handle null, which means no family is active.
const Command* protocol::current() const {
    if (isBorv())
        return &borvFamily.current;
    if (isTamrek())
        return &tamrekFamily.current;
    return nullptr;
}
