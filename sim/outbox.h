#ifndef KESTRANE_SIM_OUTBOX_H
#define KESTRANE_SIM_OUTBOX_H

#include <QByteArray>
#include <QList>

#include <functional>

namespace sim {

// The writes one channel still owes, with their times. Answers go before frames the module
// sends by itself that were not ready yet when the request came, and after those that were: a
// frame the module has ready is not held back by requests that keep coming. With a spacing, no
// two writes come closer than it, except that an answer that would then start less than 100 ms
// before its command's time-out goes at once.
class Outbox {
public:
    struct Item {
        QByteArray bytes;
        qint64 atMs = 0;
        bool answer = true;
        bool glue = false;         // held and written together with the next write
        bool close = false;        // close the connection instead of (after) writing
        int rebootMs = 0;          // the module reboots after this write
        bool awaitsAck = false;    // a frame the program answers with an acknowledgement
        bool continuation = false; // the rest of the write before: no spacing in between
        qint64 readyMs = 0;        // a frame of the module's own: when it had it ready
    };
    // What poll() asks its owner to do.
    struct Action {
        QByteArray bytes;
        bool close = false;
        int rebootMs = 0;
        int framesAwaitingAck = 0;
    };

    explicit Outbox(int spacingMs) : spacingMs(spacingMs) {}

    // Answer items, in order, to a request received at `receivedMs` with that time-out. The
    // first item's atMs is its earliest time; later ones follow at the spacing.
    void answer(QList<Item> items, qint64 receivedMs, int timeoutMs);
    // A frame the module sends by itself, ready at `atMs`: after the answers already owed, at
    // the spacing.
    void push(const Item& item);
    bool idle() const { return items.isEmpty(); }
    // The writes due by `now`, each one write.
    QList<Action> poll(qint64 now);
    void clear();

private:
    qint64 spacedFrom(qint64 at) const;

    const int spacingMs;
    QList<Item> items;
    QByteArray glued;
    int gluedFrames = 0;
    qint64 lastWriteMs = -1000000;
};

} // namespace sim

#endif
