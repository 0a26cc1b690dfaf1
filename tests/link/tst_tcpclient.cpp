#include "link/answerframer.h"
#include "link/tcpclient.h"
#include "tests/support/connectlink.h"
#include "tests/support/endlessanswer.h"
#include "tests/support/fakepeer.h"
#include "tests/support/heldport.h"
#include "tests/support/starvedgap.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

struct Arrival {
    QByteArray bytes;
    qint64 atMs;
};

// Records every answer the link emits with its time on the peer's clock.
class AnswerLog {
public:
    AnswerLog(tcpClient& link, const QElapsedTimer& clock) {
        QObject::connect(&link, &tcpClient::ServerReady, &link, [this, &clock](QByteArray bytes) {
            answers.append({bytes, clock.elapsed()});
        });
    }
    QList<QByteArray> bytes() const {
        QList<QByteArray> out;
        for (const Arrival& a : answers)
            out.append(a.bytes);
        return out;
    }
    QList<Arrival> answers;
};

// A connected link whose answers end after an idle gap of 600 ms, far longer than a trickle's
// pauses or a stall of this thread, with its framer and what it reports.
struct DrainBench {
    FakePeer peer;
    tcpClient link;
    AnswerLog log{link, peer.clock()};
    QSignalSpy closed{&link, &tcpClient::peerClosed};
    QSignalSpy cut{&link, &tcpClient::answerCut};
    AnswerFramer* framer = nullptr;

    bool connect() {
        if (!connectLink(link, "127.0.0.1", peer.port()) || !peer.waitForConnection(2000))
            return false;
        link.setAnswerPace(AnswerDeadline::forCommand(1000, 600));
        framer = link.findChild<AnswerFramer*>();
        return framer != nullptr;
    }
};

PeerReply burstsAt(const QList<int>& delays, const QList<QByteArray>& pieces) {
    PeerReply reply;
    for (int i = 0; i < delays.size(); ++i)
        reply.append(PeerBurst::at(delays.at(i), pieces.at(i)));
    return reply;
}

// After the awaited answers came: stays in the event loop until `untilMs` on `clock`, so that
// an answer that must not come (a second copy, a late time-out) has had its chance.
// Connects the link to the peer; the starver makes the peer write `rest` while the link's
// thread is busy across a timer of `ms`. Null when the link did not connect.
std::unique_ptr<StarvedGap> starvedLink(tcpClient& link, FakePeer& peer, int ms,
                                        const QByteArray& rest) {
    if (!connectLink(link, "127.0.0.1", peer.port()) || !peer.waitForConnection(2000))
        return nullptr;
    const auto* inner = link.findChild<QTcpSocket*>();
    if (!inner)
        return nullptr;
    return std::make_unique<StarvedGap>(
        ms, [&peer, rest] { peer.sendNow(rest); },
        [inner] { return int(inner->socketDescriptor()); });
}

void holdUntil(const QElapsedTimer& clock, qint64 untilMs) {
    const qint64 left = untilMs - clock.elapsed();
    if (left > 0)
        QTest::qWait(int(left));
}

} // namespace

class TcpClientTest : public QObject {
    Q_OBJECT
private slots:
    void connectsToListeningPort();
    void closedPortFailsWithoutWaitingOut();
    void reconnectDeliversEachAnswerOnce();
    void framing_data();
    void framing();
    void fastAnswerGivesNoFalseTimeout();
    void noAnswerFlagNeverTimesOutButDeliversStrayBytes();
    void sendWhileUnconnectedTimesOut();
    void droppedAnswerTimesOutOnceQuiet_data();
    void droppedAnswerTimesOutOnceQuiet();
    void closeDuringTheDrainEndsTheExchangeOnce();
    void restWaitingWhenTheGapEndsStaysInTheAnswer();
    void answerWaitingWhenTheTimeOutComesIsTaken();
};

void TcpClientTest::connectsToListeningPort() {
    FakePeer peer;
    tcpClient link;
    QVERIFY(connectLink(link, "127.0.0.1", peer.port()));
    QVERIFY(peer.waitForConnection(2000));
    QCOMPARE(peer.connectionCount(), 1);
}

void TcpClientTest::closedPortFailsWithoutWaitingOut() {
    // Bound, never listened on.
    const HeldPort refusing(SOCK_STREAM);
    const quint16 port = refusing.port();
    QVERIFY(port != 0);
    tcpClient link;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!connectLink(link, "127.0.0.1", port));
    // A refused connection must not sit out the whole 6 s connect wait.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
}

void TcpClientTest::reconnectDeliversEachAnswerOnce() {
    FakePeer peer;
    tcpClient link;
    AnswerLog log(link, peer.clock());
    QVERIFY(connectLink(link, "127.0.0.1", peer.port()));
    link.disconnectFromServer();
    QVERIFY(connectLink(link, "127.0.0.1", peer.port()));
    QTRY_COMPARE_WITH_TIMEOUT(peer.connectionCount(), 2, 2000);
    QTRY_VERIFY_WITH_TIMEOUT(peer.isConnected(), 2000);

    peer.queueReply({PeerBurst::at(10, "ANS 0")});
    // The peer answers from this thread: a stalled thread must not turn its answer into a
    // time-out, which is not what this test is about.
    link.setAnswerPace(AnswerDeadline::forCommand(5000, 50));
    const qint64 sentAt = peer.clock().elapsed();
    link.send("WLS?\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(log.bytes(), QList<QByteArray>{"ANS 0"}, 5000);
    holdUntil(peer.clock(), sentAt + 800);
    QCOMPARE(log.bytes(), QList<QByteArray>{"ANS 0"});
    QCOMPARE(peer.requests().size(), 1);
    QCOMPARE(peer.requests().first().bytes, QByteArray("WLS?\r\n"));
}

void TcpClientTest::framing_data() {
    QTest::addColumn<QList<int>>("delays");
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<int>("idleGap");
    QTest::addColumn<QList<QByteArray>>("expected");
    QTest::addColumn<int>("observeMs");

    // The peer answers from this thread, so a stall delays its bursts and the link's reads
    // alike, and the link reads bursts that fell due together as one. Each row keeps the gaps
    // it depends on far from the idle gap and time-out it compares them with.
    QTest::newRow("earlyBurstIsOneAnswerWithoutTimeout")
        << QList<int>{20} << QList<QByteArray>{"ABC"} << 1000 << 50 << QList<QByteArray>{"ABC"}
        << 1500;
    QTest::newRow("burstsApartBeyondIdleGapAreTwoAnswers")
        << QList<int>{100, 1300} << QList<QByteArray>{"first", "second"} << 1000 << 50
        << QList<QByteArray>{"first", "second"} << 1500;

    QList<int> fiveDelays;
    QList<QByteArray> fivePieces;
    for (int i = 0; i < 5; ++i) {
        fiveDelays << 20 + 30 * i;
        fivePieces << QByteArray::number(i + 1);
    }
    QTest::newRow("piecesWithinIdleGapJoinInOrder")
        << fiveDelays << fivePieces << 1000 << 1000 << QList<QByteArray>{"12345"} << 1500;

    QTest::newRow("silenceIsOneTimeout") << QList<int>{} << QList<QByteArray>{} << 500 << 50
                                         << QList<QByteArray>{"time out"} << 1500;

    QList<int> longDelays;
    QList<QByteArray> longPieces;
    QByteArray whole;
    for (int at = 300; at <= 1400; at += 30) {
        longDelays << at;
        longPieces << QByteArray(1, char('a' + (at / 30) % 26));
        whole += longPieces.last();
    }
    QTest::newRow("answerBeginningBeforeTimeoutRunsPastIt")
        << longDelays << longPieces << 1000 << 600 << QList<QByteArray>{whole} << 2500;
}

void TcpClientTest::framing() {
    QFETCH(QList<int>, delays);
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(int, timeout);
    QFETCH(int, idleGap);
    QFETCH(QList<QByteArray>, expected);
    QFETCH(int, observeMs);

    FakePeer peer;
    tcpClient link;
    AnswerLog log(link, peer.clock());
    QVERIFY(connectLink(link, "127.0.0.1", peer.port()));
    QVERIFY(peer.waitForConnection(2000));

    peer.queueReply(burstsAt(delays, pieces));
    link.setAnswerPace(AnswerDeadline::forCommand(timeout, idleGap));
    const qint64 sentAt = peer.clock().elapsed();
    link.send("REQ\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(log.bytes(), expected, observeMs + 5000);
    holdUntil(peer.clock(), sentAt + observeMs);

    QCOMPARE(log.bytes(), expected);
    if (expected == QList<QByteArray>{"time out"}) {
        // Not before the time-out; how late after it is up to when this thread got to run.
        const qint64 after = log.answers.first().atMs - sentAt;
        QVERIFY2(after >= timeout - 50, qPrintable(QString::number(after)));
    }
}

void TcpClientTest::fastAnswerGivesNoFalseTimeout() {
    FakePeer peer;
    tcpClient link;
    AnswerLog log(link, peer.clock());
    QVERIFY(connectLink(link, "127.0.0.1", peer.port()));
    QVERIFY(peer.waitForConnection(2000));

    // The answer is already on its way when send() writes; the write's own wait may read it.
    peer.sendNow("ANS 0");
    const qint64 sentAt = peer.clock().elapsed();
    link.send("WLS?\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(log.bytes(), QList<QByteArray>{"ANS 0"}, 5000);
    holdUntil(peer.clock(), sentAt + 1000);
    QCOMPARE(log.bytes(), QList<QByteArray>{"ANS 0"});
}

void TcpClientTest::noAnswerFlagNeverTimesOutButDeliversStrayBytes() {
    FakePeer peer;
    tcpClient link;
    AnswerLog log(link, peer.clock());
    QVERIFY(connectLink(link, "127.0.0.1", peer.port()));
    QVERIFY(peer.waitForConnection(2000));

    link.setNoAck(true);
    link.send("REBOOT\r\n");
    QTest::qWait(1000);
    QVERIFY(log.answers.isEmpty());

    peer.sendNow("stray");
    QTRY_COMPARE_WITH_TIMEOUT(log.bytes(), QList<QByteArray>{"stray"}, 1000);
}

void TcpClientTest::sendWhileUnconnectedTimesOut() {
    tcpClient link;
    QSignalSpy spy(&link, &tcpClient::ServerReady);
    link.send("WLS?\r\n");
    QVERIFY(spy.wait(2000));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().first().toByteArray(), QByteArray("time out"));
}

void TcpClientTest::droppedAnswerTimesOutOnceQuiet_data() {
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<int>("chunkSize");
    QTest::addColumn<qint64>("byteRate");
    QTest::addColumn<int>("streamMs");
    QTest::addColumn<bool>("linkKept");

    // The trickle's deadline is shortened by a faster assumed rate: 1,114 ms plus the time-out.
    QTest::newRow("streamAtFullSpeedStopsAtTheSizeLimit")
        << 1 << 65536 << AnswerDeadline::tcpByteRate << 800 << true;
    QTest::newRow("trickleJustUnderTheIdleGapStopsAtTheDeadline")
        << 30 << 1 << qint64(1000000) << 2800 << true;
    QTest::newRow("streamThatNeverFallsQuietLosesTheLink")
        << 1 << 65536 << AnswerDeadline::tcpByteRate << -1 << false;
}

void TcpClientTest::droppedAnswerTimesOutOnceQuiet() {
    QFETCH(int, intervalMs);
    QFETCH(int, chunkSize);
    QFETCH(qint64, byteRate);
    QFETCH(int, streamMs);
    QFETCH(bool, linkKept);

    DrainBench bench;
    QVERIFY(bench.connect());
    FakePeer& peer = bench.peer;
    tcpClient& link = bench.link;
    AnswerLog& log = bench.log;
    QSignalSpy& closed = bench.closed;
    AnswerFramer* const framer = bench.framer;
    framer->setByteRate(byteRate);

    // The first request starts an answer that runs on past its limit; the next one is answered
    // once the link has been quiet for longer than the idle gap.
    EndlessAnswer stream(peer, intervalMs, chunkSize, streamMs);
    stream.watch(*framer);
    peer.setResponder([&stream](const QByteArray& request) {
        if (request == "NEXT\r\n")
            return PeerReply{PeerBurst::at(5, "ANS 0")};
        stream.start();
        return PeerReply{};
    });

    link.send("REQ\r\n");
    const int limitMs = streamMs + framer->answerDeadline() + framer->drainBound() + 3000;
    QSignalSpy& cut = bench.cut;
    QTRY_VERIFY_WITH_TIMEOUT(!log.answers.isEmpty() || !cut.isEmpty(), limitMs);
    QVERIFY(stream.largestBuffered() > 0);
    QVERIFY2(stream.largestBuffered() <= AnswerDeadline::maxAnswerSize,
             qPrintable(QString::number(stream.largestBuffered())));
    if (!linkKept) {
        // Given up at the drain's bound: the link closes itself, told as its own cut and not as
        // the peer's close, and no time-out follows.
        QTRY_VERIFY_WITH_TIMEOUT(!peer.isConnected(), 2000);
        QTest::qWait(800);
        QCOMPARE(cut.size(), 1);
        QVERIFY(closed.isEmpty());
        QVERIFY(log.answers.isEmpty());
        return;
    }
    QCOMPARE(log.bytes(), QList<QByteArray>{"time out"});
    // Reported only once the broken answer had stopped: a resend is read whole.
    QVERIFY(stream.stoppedAt() >= 0);
    QVERIFY2(log.answers.first().atMs >= stream.stoppedAt(),
             qPrintable(QString("%1 < %2").arg(log.answers.first().atMs).arg(stream.stoppedAt())));
    link.send("NEXT\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(log.answers.size(), 2, 5000);
    QCOMPARE(log.bytes(), (QList<QByteArray>{"time out", "ANS 0"}));
    QVERIFY(closed.isEmpty());
    QVERIFY(cut.isEmpty());
}

void TcpClientTest::closeDuringTheDrainEndsTheExchangeOnce() {
    DrainBench bench;
    QVERIFY(bench.connect());
    EndlessAnswer stream(bench.peer, 1, 65536, 800);
    // Closed while the dropped answer drains: the close alone ends the exchange, with no
    // time-out of the drain after or before it. The close comes with the stream's end: a
    // test that closed once it noticed the end could be late by a whole idle gap.
    stream.closeAtStop();
    bench.peer.setResponder([&stream](const QByteArray&) {
        stream.start();
        return PeerReply{};
    });

    bench.link.send("REQ\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(stream.stoppedAt() >= 0, 5000);
    QVERIFY(!bench.peer.isConnected());
    QTRY_COMPARE_WITH_TIMEOUT(bench.closed.size(), 1, 3000);
    QTest::qWait(1000);
    QCOMPARE(bench.closed.size(), 1);
    QCOMPARE(bench.log.bytes(), QList<QByteArray>{});
}

void TcpClientTest::restWaitingWhenTheGapEndsStaysInTheAnswer() {
    FakePeer peer;
    tcpClient link;
    AnswerLog log(link, peer.clock());
    constexpr int idleGap = 50;
    link.setAnswerPace(AnswerDeadline::forCommand(5000, idleGap));
    const std::unique_ptr<StarvedGap> starved = starvedLink(link, peer, idleGap, " and the rest");
    QVERIFY(starved);
    connect(&link, &tcpClient::ackRight, starved.get(), &StarvedGap::firstBytes);

    peer.queueReply({PeerBurst::at(0, "first part")});
    link.send("REQ\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(!log.answers.isEmpty(), 5000);
    QVERIFY(starved->restWasWaiting());
    QCOMPARE(log.bytes().first(), QByteArray("first part and the rest"));
}

void TcpClientTest::answerWaitingWhenTheTimeOutComesIsTaken() {
    FakePeer peer;
    tcpClient link;
    AnswerLog log(link, peer.clock());
    constexpr int timeout = 100;
    link.setAnswerPace(AnswerDeadline::forCommand(timeout, 50));
    // The answer comes within the time-out, but the thread is busy until both are due.
    const std::unique_ptr<StarvedGap> starved = starvedLink(link, peer, timeout, "ANS 0");
    QVERIFY(starved);
    link.send("WLS?\r\n");
    starved->starveNow();
    QTRY_VERIFY_WITH_TIMEOUT(!log.answers.isEmpty(), 5000);
    QVERIFY(starved->restWasWaiting());
    QCOMPARE(log.bytes(), QList<QByteArray>{"ANS 0"});
}

QTEST_GUILESS_MAIN(TcpClientTest)
#include "tst_tcpclient.moc"
