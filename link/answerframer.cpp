#include "answerframer.h"

#include "link/linklog.h"

#include <algorithm>
#include <utility>

namespace {
// A long idle gap still leaves the drain this much beyond it before the link is given up.
constexpr int drainSpareMs = 1000;
} // namespace

AnswerFramer::AnswerFramer(const char* timeoutText, const char* receiveText, QObject* parent)
    : QObject(parent), timeoutText(timeoutText), receiveText(receiveText) {
    idleTimer.setSingleShot(true);
    idleTimer.setTimerType(Qt::PreciseTimer);
    answerTimer.setSingleShot(true);
    answerTimer.setTimerType(Qt::PreciseTimer);
    drainTimer.setSingleShot(true);
    deadlineTimer.setSingleShot(true);
    deadlineTimer.setTimerType(Qt::PreciseTimer);
    connect(&deadlineTimer, &QTimer::timeout, this, &AnswerFramer::deadlinePassed);
    connect(&drainTimer, &QTimer::timeout, this, &AnswerFramer::drainOverrun);
    connect(&idleTimer, &QTimer::timeout, this, &AnswerFramer::idleGapPassed);
    connect(&answerTimer, &QTimer::timeout, this, [this] {
        if (!waitArmed)
            return;
        // A starved thread may see the time-out before the read of an answer that came: sent
        // again, the command would be answered twice. Bytes the link held are read now (and
        // end the wait); bytes the system still holds are read at the link's next
        // notification, so the decision waits one idle gap for them.
        const bool waiting = readWaiting();
        if (!waitArmed)
            return;
        if (waiting)
            answerTimer.start(pace.idleGap);
        else
            resolveAnswerWait();
    });
}

void AnswerFramer::setByteRate(qint64 bytesPerSecond) {
    pace.byteRate = std::max<qint64>(bytesPerSecond, 1);
}

void AnswerFramer::setAnswerPace(const AnswerDeadline& commandPace) {
    const qint64 linkRate = pace.byteRate;
    const qint64 floorRate = pace.floorRate;
    pace = commandPace;
    pace.byteRate = linkRate;
    pace.floorRate = floorRate;
}

void AnswerFramer::setFloorByteRate(qint64 bytesPerSecond) {
    pace.floorRate = std::max<qint64>(bytesPerSecond, 1);
}

int AnswerFramer::answerDeadline() const {
    return AnswerDeadline::clampedMs(buffer.isEmpty() ? pace.beforeHead() : pace.after(buffer));
}

int AnswerFramer::drainBound() const {
    return std::max(shortestDrainBound, pace.idleGap + drainSpareMs);
}

void AnswerFramer::armAnswerWait() {
    if (noAck) {
        waitArmed = false;
        return;
    }
    waitArmed = true;
    sinceArmed.start();
    answerTimer.start(pace.answerTimeout);
}

void AnswerFramer::resumeAnswerWait() {
    if (noAck || waitArmed || !sinceArmed.isValid())
        return;
    waitArmed = true;
    answerTimer.start(int(std::max<qint64>(pace.answerTimeout - sinceArmed.elapsed(), 0)));
}

void AnswerFramer::bytesArrived(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return;
    receivedBytes += bytes.size();
    idleTimer.start(pace.idleGap);
    if (draining)
        return;
    // A legal answer may pause up to its idle gap and come at any rate above the assumed one;
    // only bytes past the size limit or come after the deadline mark a broken one.
    bool late = false;
    if (pastDeadline && !buffer.isEmpty()) {
        late = bytes.size() > heldAtDeadline;
        heldAtDeadline = late ? 0 : heldAtDeadline - bytes.size();
    }
    if (late || buffer.size() + qint64(bytes.size()) > AnswerDeadline::maxAnswerSize) {
        abandonAnswer(late);
        return;
    }
    if (buffer.isEmpty())
        startAnswer();
    buffer.append(bytes);
    followDeclaredSize();
    emit firstBytes();
    if (waitArmed) {
        // Bytes that beat the timer's own event still count as an answer in time.
        waitArmed = false;
        answerTimer.stop();
        qCDebug(lcLink) << "ack ok";
    }
}

void AnswerFramer::resolveAnswerWait() {
    if (!waitArmed)
        return;
    waitArmed = false;
    if (answerTimer.isActive()) {
        qCDebug(lcLink) << "ack ok";
        return;
    }
    qCDebug(lcLink) << timeoutText;
    buffer = "time out";
    const QByteArray out = buffer;
    buffer.clear();
    emit answer(out);
}

void AnswerFramer::startAnswer() {
    pastDeadline = false;
    heldAtDeadline = 0;
    sinceFirstByte.start();
    deadlineMs = pace.beforeHead();
    deadlineTimer.start(AnswerDeadline::clampedMs(deadlineMs));
}

void AnswerFramer::followDeclaredSize() {
    // Past the deadline nothing extends it: a head that comes late is late like its bytes.
    if (!pace.sizer || pastDeadline)
        return;
    const qint64 ms = pace.after(buffer);
    if (ms <= deadlineMs)
        return;
    deadlineMs = ms;
    deadlineTimer.start(AnswerDeadline::clampedMs(ms - sinceFirstByte.elapsed()));
}

bool AnswerFramer::readWaiting(qint64* held) {
    if (!takeWaiting)
        return false;
    const qint64 before = receivedBytes;
    const qint64 stillHeld = takeWaiting();
    if (held)
        *held = stillHeld;
    return receivedBytes != before || stillHeld > 0;
}

void AnswerFramer::deadlinePassed() {
    if (draining || buffer.isEmpty())
        return;
    // Lateness is judged by when bytes came, not by when a busy thread read them: what the link
    // holds now is read as in time, and so are the bytes the system holds, read later.
    qint64 held = 0;
    readWaiting(&held);
    if (draining || buffer.isEmpty())
        return;
    pastDeadline = true;
    heldAtDeadline = held;
}

void AnswerFramer::idleGapPassed() {
    // A starved thread may see the gap's timer before the read of bytes that came within it.
    if (readWaiting()) {
        idleTimer.start(pace.idleGap);
        return;
    }
    flushAnswer();
}

void AnswerFramer::abandonAnswer(bool late) {
    // Whatever the link still holds belongs to the broken answer: drained until it falls quiet.
    // The time-out waits for that quiet, so a resend is not answered into the drain.
    qCDebug(lcLink) << "answer dropped after" << buffer.size() << "bytes"
                    << (late ? "past its deadline" : "at the size limit") << ", draining";
    waitArmed = false;
    answerTimer.stop();
    deadlineTimer.stop();
    pastDeadline = false;
    heldAtDeadline = 0;
    buffer.clear();
    draining = true;
    drainingLate = late;
    idleTimer.start(pace.idleGap);
    drainTimer.start(drainBound());
}

void AnswerFramer::drainOverrun() {
    if (!draining)
        return;
    draining = false;
    drainingLate = false;
    idleTimer.stop();
    qCDebug(lcLink) << "no quiet after a dropped answer within" << drainBound() << "ms";
    emit answerNeverEnded();
}

void AnswerFramer::handOverBeforeClose() {
    if (draining) {
        reset();
        return;
    }
    flushAnswer();
}

void AnswerFramer::reset() {
    idleTimer.stop();
    answerTimer.stop();
    drainTimer.stop();
    deadlineTimer.stop();
    waitArmed = false;
    draining = false;
    drainingLate = false;
    pastDeadline = false;
    buffer.clear();
    // A frame pushed on the next connection resumes no wait of this one.
    sinceArmed.invalidate();
}

void AnswerFramer::flushAnswer() {
    idleTimer.stop();
    if (draining) {
        draining = false;
        drainTimer.stop();
        qCDebug(lcLink) << timeoutText;
        if (std::exchange(drainingLate, false))
            emit lateAnswerDropped();
        emit answer("time out");
        return;
    }
    if (buffer.isEmpty())
        return;
    deadlineTimer.stop();
    pastDeadline = false;
    qCDebug(lcLink) << receiveText << FrameDump{buffer};
    const QByteArray out = buffer;
    buffer.clear();
    emit answer(out);
}
