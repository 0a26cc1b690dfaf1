/*
 * A one-second tick measures the time since heard() last restarted the clock and reports it from
 * noticeAfterS on; told records that a notice is out, so that heard() sends the closing 0 once.
 */
#include "mainwindow/silencewatch.h"

SilenceWatch::SilenceWatch(QObject* parent) : QObject(parent) {
    tick.setInterval(1000);
    connect(&tick, &QTimer::timeout, this, [this] {
        const int seconds = int(sinceHeard.elapsed() / 1000);
        if (seconds < noticeAfterS)
            return;
        told = true;
        emit silentFor(seconds);
    });
}

void SilenceWatch::watch(bool on) {
    if (!on) {
        tick.stop();
        told = false;
        return;
    }
    if (tick.isActive())
        return;
    sinceHeard.start();
    tick.start();
}

void SilenceWatch::heard() {
    sinceHeard.start();
    if (!told)
        return;
    told = false;
    emit silentFor(0);
}
