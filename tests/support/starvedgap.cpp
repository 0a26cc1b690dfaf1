#include "starvedgap.h"

#include <QThread>

#include <cerrno>
#include <poll.h>

namespace {

bool waitReadable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    int ready = 0;
    do
        ready = ::poll(&p, 1, timeoutMs);
    while (ready < 0 && errno == EINTR);
    return ready > 0 && (p.revents & POLLIN);
}

} // namespace

StarvedGap::StarvedGap(int idleGapMs, std::function<void()> writeRest,
                       std::function<int()> descriptor)
    : idleGap(idleGapMs) {
    turn.setSingleShot(true);
    turn.setTimerType(Qt::PreciseTimer);
    connect(&turn, &QTimer::timeout, this, [this, writeRest, descriptor] {
        writeRest();
        restWaiting = waitReadable(descriptor(), 5000);
    });
}

void StarvedGap::firstBytes() {
    if (!armed)
        return;
    starveNow();
}

void StarvedGap::starveNow() {
    armed = false;
    // The link's timer has just been started (the gap's for these bytes, or the answer's
    // time-out); this one is due before it, and both have passed when the event loop next
    // looks at its timers, so both run in that turn.
    turn.start(0);
    QThread::msleep(static_cast<unsigned long>(3 * idleGap));
}
