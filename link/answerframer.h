#ifndef KESTRANE_LINK_ANSWERFRAMER_H
#define KESTRANE_LINK_ANSWERFRAMER_H

#include "link/answerdeadline.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

// Cuts the bytes a link receives into answers: an answer ends when no byte has come for the
// idle gap; when no byte at all comes within the answer time-out, the answer is "time out".
// An answer that grows past the size limit (AnswerDeadline), or still brings bytes after its
// deadline, comes from a broken module: it is dropped and the link's bytes are thrown away until it
// falls quiet for an idle gap; only then does the exchange end as a time-out, so a resend's answer
// is read whole. An answer that came too slowly will again: its time-out is told as final
// (lateAnswerDropped), so the command costs one deadline. A link that never falls quiet is
// given up (answerNeverEnded).
class AnswerFramer : public QObject {
    Q_OBJECT
public:
    // The drain after a dropped answer waits at least this long for quiet before giving up.
    static constexpr int shortestDrainBound = 2000;

    // timeoutText is the debug line of a time-out; receiveText prefixes received answers.
    AnswerFramer(const char* timeoutText, const char* receiveText, QObject* parent = nullptr);

    // What bounds the answers of the next sends: the command's time-out, idle gap, answer bound
    // and sizer. The rates stay the link's own (setByteRate, setFloorByteRate).
    void setAnswerPace(const AnswerDeadline& commandPace);
    void setNoAck(bool on) { noAck = on; }
    bool isNoAck() const { return noAck; }
    // The slowest rate at which the link carries a legal answer, in bytes per second.
    void setByteRate(qint64 bytesPerSecond);
    // For tests: the rate of the floor below, AnswerDeadline::slowestByteRate by default.
    void setFloorByteRate(qint64 bytesPerSecond);
    // Counted from an answer's first byte (AnswerDeadline): the answer bound at the byte rate
    // plus the time-out, and for a known bound at least the floor: the bound at the slowest rate
    // plus AnswerDeadline::legalPauses idle gaps plus the time-out. Once the answer's head has
    // declared its size, at least the floor for that size. An answer whose bytes came before it,
    // read then or later by a busy thread, is delivered whole.
    int answerDeadline() const;
    // How long the drain after a dropped answer waits for an idle gap of quiet.
    int drainBound() const;
    int bufferedBytes() const { return buffer.size(); }

    // Asked when an idle gap, a time-out or a deadline has passed: takes what the link already
    // holds unread into the framer and returns how many bytes the system still holds for it (0
    // when none or it cannot tell), read at the link's next notification. Bytes that came while
    // this thread was busy are no gap and not late, so the answer goes on.
    void setWaitingReader(std::function<qint64()> reader) { takeWaiting = std::move(reader); }

    // Called before the bytes are written, so an answer read during the write is not missed.
    void armAnswerWait();
    void bytesArrived(const QByteArray& bytes);
    // After an answer that was none of the command's (a frame the module pushed): the wait the
    // last armAnswerWait() began runs on to its own end, so a silent module still times out
    // once and a chatty one cannot stretch it. Nothing when that wait is still armed.
    void resumeAnswerWait();
    // Decides the armed answer wait once: either bytes came in time or the time-out came first.
    void resolveAnswerWait();
    void flushAnswer();
    // The link is closing: what it collected is handed over first; a drain ends silently, the
    // close ends its exchange.
    void handOverBeforeClose();
    // The link closed or opened: nothing of an earlier connection (an answer wait, a partial
    // answer, a drain and its timers) acts on the next one.
    void reset();

signals:
    void firstBytes();
    void answer(QByteArray bytes);
    // Said just before the time-out that ends the drain of an answer dropped at its deadline:
    // sent again, the command would be answered as slowly.
    void lateAnswerDropped();
    // The drain after a dropped answer reached its bound: the link has to be closed.
    void answerNeverEnded();

private:
    void idleGapPassed();
    void deadlinePassed();
    void startAnswer();
    // The answer's head declared its size: its deadline follows that size.
    void followDeclaredSize();
    // Runs the waiting reader: whether anything was waiting; held is what the system still holds.
    bool readWaiting(qint64* held = nullptr);
    void abandonAnswer(bool late);
    void drainOverrun();

    const char* timeoutText;
    const char* receiveText;
    QTimer idleTimer;
    QTimer answerTimer;
    QTimer drainTimer;
    QTimer deadlineTimer;
    QElapsedTimer sinceArmed;
    QByteArray buffer;
    std::function<qint64()> takeWaiting;
    AnswerDeadline pace;
    // The deadline of the answer being collected, counted from its first byte.
    QElapsedTimer sinceFirstByte;
    qint64 deadlineMs = 0;
    bool noAck = false;
    // The answer's deadline has passed: bytes past the ones the system held then are late.
    bool pastDeadline = false;
    qint64 heldAtDeadline = 0;
    // Every byte the link handed over, drained ones too: tells a read that took something.
    qint64 receivedBytes = 0;
    bool waitArmed = false;
    bool draining = false;
    bool drainingLate = false;
};

#endif
