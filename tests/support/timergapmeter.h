#ifndef KESTRANE_TESTS_TIMERGAPMETER_H
#define KESTRANE_TESTS_TIMERGAPMETER_H

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// A timer in the window's thread that notes the longest gap between two of its ticks: what a
// blocked event loop costs the window in repaints and input.
class TimerGapMeter : public QObject {
public:
    static constexpr int TickMs = 20;

    TimerGapMeter() {
        ticks.setInterval(TickMs);
        ticks.setTimerType(Qt::PreciseTimer);
        connect(&ticks, &QTimer::timeout, this, [this] {
            const qint64 now = clock.elapsed();
            longest = qMax(longest, now - last);
            last = now;
        });
        clock.start();
        ticks.start();
    }

    // The longest gap so far, counting the one still open.
    qint64 longestGapMs() const { return qMax(longest, clock.elapsed() - last); }
    // How much the longest gap exceeded the tick.
    qint64 longestMissMs() const { return longestGapMs() - TickMs; }

private:
    QTimer ticks;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
};

#endif
