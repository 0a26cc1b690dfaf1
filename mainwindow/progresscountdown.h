#ifndef KESTRANE_MAINWINDOW_PROGRESSCOUNTDOWN_H
#define KESTRANE_MAINWINDOW_PROGRESSCOUNTDOWN_H

#include <QtGlobal>

// One tick of the measurement countdown: what the bar shows and whether the status poll is
// brought forward. Pure, so the countdown's arithmetic can be checked without a window.
struct ProgressTick {
    int value = 0;          // percent, before the elapsed time advances
    quint32 remainingS = 0; // whole seconds left, never below 0
    bool finished = false;  // "Finished" and the countdown stops
    bool restartPoll = false;
};

ProgressTick progressTick(quint32 elapsedMs, quint32 totalMs);

#endif
