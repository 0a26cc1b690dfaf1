#ifndef KESTRANE_TESTS_SUPPORT_STARVEDGAP_H
#define KESTRANE_TESTS_SUPPORT_STARVEDGAP_H

#include <QObject>
#include <QTimer>

#include <functional>

// Starves a link's thread across an answer's idle gap, the same way every run: after the
// answer's first bytes the thread stays busy past the gap; then, in the turn of the event loop
// that runs the gap's timer but just before it, the peer writes the rest, which is waiting at
// the link's descriptor when the gap's timer is seen. A link that trusts the timer alone cuts
// the answer in two (or, starved across the answer's time-out, sends its command again).
class StarvedGap : public QObject {
    Q_OBJECT
public:
    // writeRest makes the peer write the rest; descriptor is the link's own socket or port.
    StarvedGap(int idleGapMs, std::function<void()> writeRest, std::function<int()> descriptor);

    // Connected to the link's first-bytes signal; acts on the first bytes only.
    void firstBytes();
    // The same across any timer of the link started just before (an answer's time-out, say).
    void starveNow();
    // True once the rest was waiting, unread, before the gap's timer ran.
    bool restWasWaiting() const { return restWaiting; }

private:
    QTimer turn;
    int idleGap;
    bool armed = true;
    bool restWaiting = false;
};

#endif
