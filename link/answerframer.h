#ifndef KESTRANE_LINK_ANSWERFRAMER_H
#define KESTRANE_LINK_ANSWERFRAMER_H

#include <QByteArray>
#include <QObject>
#include <QTimer>

// Cuts the bytes a link receives into answers: an answer ends when no byte has come for the
// idle gap; when no byte at all comes within the answer time-out, the answer is "time out".
class AnswerFramer : public QObject {
    Q_OBJECT
public:
    // timeoutText is the debug line of a time-out; receiveText prefixes received answers.
    AnswerFramer(const char* timeoutText, const char* receiveText, QObject* parent = nullptr);

    void setTimeout(int ms) { answerTimeout = ms; }
    void setIdleGap(int ms) { idleGap = ms; }
    void setNoAck(bool on) { noAck = on; }
    bool isNoAck() const { return noAck; }

    // Called before the bytes are written, so an answer read during the write is not missed.
    void armAnswerWait();
    void bytesArrived(const QByteArray& bytes);
    // Decides the armed answer wait once: either bytes came in time or the time-out came first.
    void resolveAnswerWait();
    void flushAnswer();

signals:
    void firstBytes();
    void answer(QByteArray bytes);

private:
    const char* timeoutText;
    const char* receiveText;
    QTimer idleTimer;
    QTimer answerTimer;
    QByteArray buffer;
    bool noAck = false;
    bool waitArmed = false;
    int answerTimeout = 500;
    int idleGap = 50;
};

#endif
