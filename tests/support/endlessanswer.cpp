/*
 * A timer drives each write: the timeout handler first checks the stop time on the peer's clock,
 * then sends a chunk only when the peer is connected, has nothing left to write and is not in a
 * pause.
 */
#include "endlessanswer.h"

#include "fakepeer.h"
#include "link/answerframer.h"

#include <QtGlobal>

EndlessAnswer::EndlessAnswer(FakePeer& peer, int intervalMs, int chunkSize, qint64 stopAtMs)
    : peer(peer), chunk(chunkSize, 'x'), stopAt(stopAtMs) {
    stream.setInterval(intervalMs);
    connect(&stream, &QTimer::timeout, this, [this] {
        if (stopAt >= 0 && this->peer.clock().elapsed() >= stopAt) {
            stream.stop();
            stopped = this->peer.clock().elapsed();
            if (closing)
                this->peer.drop();
        } else if (this->peer.isConnected() && this->peer.bytesToWrite() == 0 && !inPause()) {
            this->peer.sendNow(chunk);
        }
    });
}

void EndlessAnswer::watch(const AnswerFramer& framer) {
    connect(&framer, &AnswerFramer::firstBytes, this,
            [this, &framer] { largest = qMax(largest, framer.bufferedBytes()); });
}

void EndlessAnswer::start() {
    sinceStart.start();
    stream.start();
}

void EndlessAnswer::pauseEvery(int periodMs, int pauseMs) {
    pausePeriod = periodMs;
    pauseLength = pauseMs;
}

bool EndlessAnswer::inPause() const {
    if (pausePeriod <= 0 || !sinceStart.isValid())
        return false;
    const qint64 at = sinceStart.elapsed();
    // With a period of 1000 and a pause of 200, it is silent from 1000 to 1199 and again from
    // 2000, never at the start.
    return at >= pausePeriod && at % pausePeriod < pauseLength;
}
