/*
 * Finds the fault rule due for a request and turns the answer's writes into timed outbox items
 * shaped by it. Both match functions count hits per rule in `seen`, so calling one is not free of
 * effect: it moves the rule nearer its nth hit. shape() works only from its arguments, and apart
 * from silence, drop and close a fault touches just the first write.
 */
#include "sim/faultbook.h"

#include <algorithm>

namespace sim {

namespace {

constexpr int paceStepMs = 10;
// A flood lasts this long, longer than any wait of the program for an answer to end, and holds
// at most this many bytes.
constexpr int floodMs = 60000;
constexpr qint64 floodMaxBytes = 8 * 1024 * 1024;

// One write per pace step, each due once the bytes before it have gone at that rate.
void appendPaced(QList<Outbox::Item>& items, const Outbox::Item& whole, int bytesPerSecond) {
    // At 10000 bytes per second a piece is 100 bytes, due every 10 ms. At 50 the division gives 0,
    // and without the minimum of 1 the loop would never advance.
    const int step = std::max(1, int(qint64(bytesPerSecond) * paceStepMs / 1000));
    for (int offset = 0; offset < whole.bytes.size(); offset += step) {
        Outbox::Item piece = whole;
        piece.bytes = whole.bytes.mid(offset, step);
        piece.atMs = whole.atMs + qint64(offset) * 1000 / bytesPerSecond;
        piece.continuation = offset > 0;
        items.append(piece);
    }
}

} // namespace

FaultBook::FaultBook(const QList<FaultRule>& rules) : rules(rules), seen(rules.size(), 0) {}

// The first due rule in list order wins, but the later matching ones are still counted. With two
// rules for one word, nth 1 and nth 2, the second therefore fires on the second request. The
// pointer leads into the book's own list.
const FaultRule* FaultBook::match(const QByteArray& word, quint32 id) {
    const FaultRule* chosen = nullptr;
    for (int i = 0; i < rules.size(); ++i) {
        const FaultRule& rule = rules[i];
        // A word with a dot is a file name and belongs to matchTftp().
        if (rule.timed() || rule.word.contains('.'))
            continue;
        const bool matches = (!rule.word.isEmpty() && rule.word.toLatin1() == word) ||
                             (rule.id != 0 && rule.id == id);
        if (!matches)
            continue;
        ++seen[i];
        if (!chosen && (rule.nth == 0 || rule.nth == seen[i]))
            chosen = &rule;
    }
    return chosen;
}

// Unlike match(), this returns every due rule, as copies.
QList<FaultRule> FaultBook::matchTftp(const QString& name) {
    QList<FaultRule> chosen;
    for (int i = 0; i < rules.size(); ++i) {
        const FaultRule& rule = rules[i];
        if (rule.timed() || !rule.word.contains('.') || rule.word != name)
            continue;
        ++seen[i];
        if (rule.nth == 0 || rule.nth == seen[i])
            chosen.append(rule);
    }
    return chosen;
}

QList<Outbox::Item> FaultBook::shape(const QList<QByteArray>& writes, qint64 atMs,
                                     const FaultRule* rule) {
    using Action = FaultRule::Action;
    QList<Outbox::Item> items;
    const Action action = rule ? rule->action : Action::ErrorCode; // ErrorCode: nothing to shape
    if (action == Action::Silence && rule)
        return items;
    if (action == Action::Drop && rule) {
        Outbox::Item drop;
        drop.atMs = atMs;
        drop.close = true;
        items.append(drop);
        return items;
    }
    for (int i = 0; i < writes.size(); ++i) {
        Outbox::Item item;
        item.bytes = writes[i];
        item.atMs = atMs;
        if (i > 0 || !rule) {
            items.append(item);
            continue;
        }
        switch (action) {
        case Action::Delay:
            item.atMs += rule->delayMs;
            break;
        case Action::Replace:
            item.bytes = rule->bytes;
            break;
        case Action::Extra:
            item.bytes += rule->bytes;
            break;
        case Action::Glue:
            item.glue = true;
            break;
        default:
            break;
        }
        if (action == Action::Pace && rule->bytesPerSecond > 0) {
            appendPaced(items, item, rule->bytesPerSecond);
            continue;
        }
        if (action == Action::Flood && rule->bytesPerSecond > 0 && !item.bytes.isEmpty()) {
            // One minute's worth of bytes at the given rate, capped at 8 MiB: 1000 bytes per
            // second make 60000. Whole copies are appended, so the result may run over by less
            // than one answer.
            const qint64 total =
                std::min(qint64(rule->bytesPerSecond) * floodMs / 1000, floodMaxBytes);
            const QByteArray once = item.bytes;
            while (item.bytes.size() < total)
                item.bytes += once;
            appendPaced(items, item, rule->bytesPerSecond);
            continue;
        }
        // With cutAfter 3, "ANS0" goes out as "ANS" and the rest follows restAfterMs after the
        // answer's own time, or not at all if that is negative. A cut at or past the end sends the
        // write whole.
        if (action == Action::Cut && rule->cutAfter < item.bytes.size()) {
            Outbox::Item rest = item;
            item.bytes = item.bytes.left(std::max(rule->cutAfter, 0));
            items.append(item);
            if (rule->restAfterMs >= 0) {
                rest.bytes = rest.bytes.mid(std::max(rule->cutAfter, 0));
                rest.atMs = atMs + rule->restAfterMs;
                rest.continuation = true;
                items.append(rest);
            }
            continue;
        }
        items.append(item);
        if (action == Action::Repeat) {
            Outbox::Item again = item;
            again.atMs = atMs + RepeatAfterMs;
            items.append(again);
        }
    }
    if (action == Action::Close && rule) {
        // No spacing before it: the close follows the answer's last write at once.
        Outbox::Item close;
        close.atMs = items.isEmpty() ? atMs : items.last().atMs;
        close.close = true;
        close.continuation = true;
        items.append(close);
    }
    return items;
}

} // namespace sim
