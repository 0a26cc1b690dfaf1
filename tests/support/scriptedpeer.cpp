/*
 * Turns arriving bytes into logged requests and timed answers. received() collects bytes, cuts off
 * each complete request with the splitter, logs it, emits the signal and then answers it. The
 * answer becomes timers that call the transport's writeBytes() or closeConnection().
 */
#include "scriptedpeer.h"

#include <QTimer>

ScriptedPeer::ScriptedPeer(QObject* parent) : QObject(parent), split(eachArrival()) {
    timer.start();
}

ScriptedPeer::Splitter ScriptedPeer::eachArrival() {
    return [](const QByteArray& pending) { return pending.size(); };
}

ScriptedPeer::Splitter ScriptedPeer::crlfLines() {
    // With "A\r\nB" pending this gives 3, so "B" stays until its own line end arrives.
    return [](const QByteArray& pending) {
        const int end = pending.indexOf("\r\n");
        return end < 0 ? 0 : end + 2;
    };
}

ScriptedPeer::Splitter ScriptedPeer::byLength(std::function<int(const QByteArray&)> frameLength) {
    return [frameLength](const QByteArray& pending) {
        const int length = frameLength(pending);
        return length > 0 && length <= pending.size() ? length : 0;
    };
}

void ScriptedPeer::received(const QByteArray& bytes) {
    pending.append(bytes);
    while (!pending.isEmpty()) {
        const int length = split(pending);
        if (length <= 0 || length > pending.size())
            break;
        const QByteArray request = pending.left(length);
        pending.remove(0, length);
        log.append({request, timer.elapsed()});
        // The signal precedes the choice of answer, so a directly connected slot can still queue
        // the reply to this request.
        emit requestReceived(request);
        answer(request);
    }
}

void ScriptedPeer::restart() {
    pending.clear();
    ++generation;
}

void ScriptedPeer::answer(const QByteArray& request) {
    PeerReply reply;
    if (!replies.isEmpty())
        reply = replies.takeFirst();
    else if (respond)
        reply = respond(request);
    // restart() raises the count, so timers set for an earlier connection find a different number
    // and do nothing.
    const int scheduledFor = generation;
    for (const PeerBurst& burst : reply) {
        QTimer::singleShot(burst.delayMs, Qt::PreciseTimer, this, [this, burst, scheduledFor] {
            if (scheduledFor != generation)
                return;
            if (burst.close)
                closeConnection();
            else
                writeBytes(burst.bytes);
        });
    }
}
