#ifndef KESTRANE_TESTS_SCRIPTEDPEER_H
#define KESTRANE_TESTS_SCRIPTEDPEER_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>

#include <functional>

// One step of a peer's answer: after delayMs from the request, write bytes or close the connection.
struct PeerBurst {
    int delayMs = 0;
    QByteArray bytes;
    bool close = false;

    static PeerBurst at(int delayMs, QByteArray bytes) {
        return {delayMs, std::move(bytes), false};
    }
    static PeerBurst closeAt(int delayMs) { return {delayMs, {}, true}; }
};
using PeerReply = QList<PeerBurst>;

// The transport-independent half of a test peer: cuts what arrives into requests, logs them with
// their arrival time and answers each from a script.
class ScriptedPeer : public QObject {
    Q_OBJECT
public:
    // Length of the first complete request at the front of the pending bytes, 0 while incomplete.
    using Splitter = std::function<int(const QByteArray& pending)>;
    using Responder = std::function<PeerReply(const QByteArray& request)>;

    struct Request {
        QByteArray bytes;
        qint64 atMs;
    };

    explicit ScriptedPeer(QObject* parent = nullptr);

    static Splitter eachArrival();
    static Splitter crlfLines();
    // frameLength gives the whole length of the frame at the front, or 0 when it cannot tell yet.
    static Splitter byLength(std::function<int(const QByteArray&)> frameLength);

    void setSplitter(Splitter splitter) { split = std::move(splitter); }
    // Replies queued here answer the next requests in order; after them the responder answers.
    void queueReply(PeerReply reply) { replies.append(std::move(reply)); }
    void setResponder(Responder responder) { respond = std::move(responder); }
    // Writes unsolicited bytes at once, without returning to the event loop.
    void sendNow(const QByteArray& bytes) { writeBytes(bytes); }

    const QList<Request>& requests() const { return log; }
    const QElapsedTimer& clock() const { return timer; }

signals:
    void requestReceived(QByteArray request);

protected:
    virtual void writeBytes(const QByteArray& bytes) = 0;
    virtual void closeConnection() = 0;

    void received(const QByteArray& bytes);
    // A new connection: partial requests and pending bursts of the old one are dropped.
    void restart();

private:
    void answer(const QByteArray& request);

    QElapsedTimer timer;
    Splitter split;
    Responder respond;
    QList<PeerReply> replies;
    QList<Request> log;
    QByteArray pending;
    int generation = 0;
};

#endif
