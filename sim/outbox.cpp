#include "sim/outbox.h"

#include <algorithm>

namespace sim {

namespace {
// The program must still be waiting when the answer starts: keep this much of its time-out.
constexpr qint64 timeoutMarginMs = 100;
} // namespace

qint64 Outbox::spacedFrom(qint64 at) const {
    qint64 last = lastWriteMs;
    for (const Item& item : items)
        last = std::max(last, item.atMs);
    return std::max(at, last + spacingMs);
}

void Outbox::answer(QList<Item> answerItems, qint64 receivedMs, int timeoutMs) {
    bool first = true;
    qint64 previous = 0;
    // Answers go before any frame the module would send by itself that was not ready when the
    // request came; a paced answer has thousands of items, so the place is found once.
    int position = 0;
    while (position < items.size() && (items[position].answer || items[position].continuation ||
                                       items[position].readyMs <= receivedMs))
        ++position;
    for (Item& item : answerItems) {
        item.answer = true;
        qint64 at = item.atMs;
        if (spacingMs > 0) {
            const qint64 gap = item.continuation ? 0 : spacingMs;
            const qint64 spaced = first ? spacedFrom(at) : std::max(at, previous + gap);
            // Waiting for the spacing would leave the program too little of its time-out.
            if (!first || spaced <= receivedMs + timeoutMs - timeoutMarginMs)
                at = spaced;
        }
        item.atMs = at;
        previous = at;
        first = false;
        items.insert(position++, item);
    }
}

void Outbox::push(const Item& item) {
    Item pushed = item;
    pushed.answer = false;
    // The pieces of one frame are ready together: no answer goes between them.
    pushed.readyMs = item.continuation && !items.isEmpty() ? items.last().readyMs : item.atMs;
    pushed.atMs = spacedFrom(item.atMs);
    items.append(pushed);
}

QList<Outbox::Action> Outbox::poll(qint64 now) {
    QList<Action> actions;
    while (!items.isEmpty()) {
        Item& next = items.first();
        // A frame of the module's own waits for the spacing behind the last write.
        if (!next.answer && !next.continuation)
            next.atMs = std::max(next.atMs, lastWriteMs + spacingMs);
        if (next.atMs > now)
            break;
        const Item item = items.takeFirst();
        if (item.close) {
            actions.append({glued, true, 0, gluedFrames});
            glued.clear();
            gluedFrames = 0;
            items.clear();
            break;
        }
        glued += item.bytes;
        gluedFrames += item.awaitsAck ? 1 : 0;
        if (item.glue)
            continue;
        actions.append({glued, false, item.rebootMs, gluedFrames});
        glued.clear();
        gluedFrames = 0;
        lastWriteMs = now;
    }
    return actions;
}

void Outbox::clear() {
    items.clear();
    glued.clear();
    gluedFrames = 0;
}

} // namespace sim
