#include "answerframer.h"

#include "link/linklog.h"

AnswerFramer::AnswerFramer(const char* timeoutText, const char* receiveText, QObject* parent)
    : QObject(parent), timeoutText(timeoutText), receiveText(receiveText) {
    idleTimer.setSingleShot(true);
    idleTimer.setTimerType(Qt::PreciseTimer);
    answerTimer.setSingleShot(true);
    answerTimer.setTimerType(Qt::PreciseTimer);
    connect(&idleTimer, &QTimer::timeout, this, &AnswerFramer::flushAnswer);
    connect(&answerTimer, &QTimer::timeout, this, [this] {
        if (waitArmed)
            resolveAnswerWait();
    });
}

void AnswerFramer::armAnswerWait() {
    if (noAck) {
        waitArmed = false;
        return;
    }
    waitArmed = true;
    answerTimer.start(answerTimeout);
}

void AnswerFramer::bytesArrived(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return;
    idleTimer.start(idleGap);
    buffer.append(bytes);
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

void AnswerFramer::flushAnswer() {
    idleTimer.stop();
    if (buffer.isEmpty())
        return;
    qCDebug(lcLink) << receiveText << FrameDump{buffer};
    const QByteArray out = buffer;
    buffer.clear();
    emit answer(out);
}
