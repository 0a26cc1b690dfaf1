#include "mainwindow/progresscountdown.h"

ProgressTick progressTick(quint32 elapsedMs, quint32 totalMs) {
    ProgressTick tick;
    // With no total the percentage is meaningless; the caller leaves the bar's value alone.
    tick.value = totalMs == 0 ? -1 : int(float(elapsedMs) * 100.0f / float(totalMs));
    tick.remainingS = elapsedMs >= totalMs ? 0 : (totalMs - elapsedMs) / 1000;
    tick.finished = tick.remainingS == 0;
    tick.restartPoll = tick.remainingS <= 2;
    return tick;
}
