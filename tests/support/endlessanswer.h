#ifndef KESTRANE_TESTS_SUPPORT_ENDLESSANSWER_H
#define KESTRANE_TESTS_SUPPORT_ENDLESSANSWER_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class AnswerFramer;
class FakePeer;

// A broken module's answer that runs on: the peer writes `chunkSize` bytes every `intervalMs`
// once the last chunk has left it, until stopAtMs on its clock (-1: never). Full speed (1 ms)
// is as fast as the link takes the bytes, so little is in flight when the stream stops. Also
// watches the link's framer for the most bytes it held at once.
class EndlessAnswer : public QObject {
    Q_OBJECT
public:
    EndlessAnswer(FakePeer& peer, int intervalMs, int chunkSize, qint64 stopAtMs = -1);

    // What each write carries instead of `chunkSize` bytes of 'x' (a well-formed frame, say).
    void setChunk(const QByteArray& bytes) { chunk = bytes; }
    void start();
    void stop() { stream.stop(); }
    // At stopAtMs the peer also drops the connection, in the same turn of the event loop: no
    // idle gap can pass between the last byte and the close, however late the test looks.
    void closeAtStop() { closing = true; }
    // The stream falls silent for pauseMs every periodMs, counted from its start.
    void pauseEvery(int periodMs, int pauseMs);
    void watch(const AnswerFramer& framer);
    // On the peer's clock; -1 while it runs.
    qint64 stoppedAt() const { return stopped; }
    int largestBuffered() const { return largest; }

private:
    bool inPause() const;

    FakePeer& peer;
    QTimer stream;
    QElapsedTimer sinceStart;
    int pausePeriod = 0;
    int pauseLength = 0;
    QByteArray chunk;
    qint64 stopAt;
    qint64 stopped = -1;
    bool closing = false;
    int largest = 0;
};

#endif
