#include "link/communicator.h"
#include "protocols/borv/commandwords.h"
#include "protocols/tamrek/commandids.h"
#include "protocols/tamrek/serialwords.h"
#include "tests/protocols/tamrek/tkframe.h"
#include "tests/support/connectlink.h"
#include "tests/support/endlessanswer.h"
#include "tests/support/fakepeer.h"
#include "tests/support/fakeusbtmcdevice.h"
#include "tests/support/ptypeer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

#include <memory>

namespace {

constexpr quint32 setting = 0;
constexpr quint32 query = 1;
constexpr quint32 frameCommand = 1;
constexpr quint32 serialCommand = 0;
constexpr int heartbeatMs = 200;

const QByteArray moduleName("NavroOtdr-5200X");

Command borvCommand(QByteArray frame, quint32 flag = setting, quint32 mode = 1) {
    Command c;
    c.code = CommandWords::WLS;
    c.query = flag;
    c.mode = mode;
    c.frame = std::move(frame);
    return c;
}

Command tamrekCommand(quint32 code, quint32 interval, QByteArray frame) {
    Command c;
    c.code = code;
    c.interval = interval;
    c.mode = 1;
    c.frame = std::move(frame);
    return c;
}

template <typename T> QList<T> repeated(int count, const T& value) {
    QList<T> out;
    for (int i = 0; i < count; ++i)
        out.append(value);
    return out;
}

quint32 frameId(const QByteArray& frame) {
    return frame.size() >= 48 ? qFromLittleEndian<quint32>(frame.constData() + 44) : 0;
}

// Everything a test watches, in the order it happened, on one clock.
struct Event {
    enum Kind { Send, Result, Idle, Arrival, End };
    Kind kind;
    int result;
    QByteArray bytes;
    qint64 atMs;
};

class EventLog {
public:
    EventLog() { clock.start(); }

    void watch(Communicator& com) {
        QObject::connect(&com, &Communicator::Com_Send, &com,
                         [this](QByteArray text) { add(Event::Send, -1, text); });
        QObject::connect(&com, &Communicator::Com_Result, &com,
                         [this](protocol::ParseResult r, QByteArray payload) {
                             add(Event::Result, int(r), payload);
                         });
        QObject::connect(&com, &Communicator::Com_IDLE, &com, [this] { add(Event::Idle, -1, {}); });
        QObject::connect(&com, &Communicator::linkEnded, &com,
                         [this](LinkEnd cause) { add(Event::End, int(cause), {}); });
    }
    void watch(ScriptedPeer& peer) {
        QObject::connect(&peer, &ScriptedPeer::requestReceived, &peer,
                         [this](QByteArray request) { add(Event::Arrival, -1, request); });
    }

    qint64 now() const { return clock.elapsed(); }
    QList<Event> of(Event::Kind kind) const {
        QList<Event> out;
        for (const Event& e : events)
            if (e.kind == kind)
                out.append(e);
        return out;
    }
    int count(Event::Kind kind) const { return of(kind).size(); }
    QList<QByteArray> bytesOf(Event::Kind kind) const {
        QList<QByteArray> out;
        for (const Event& e : of(kind))
            out.append(e.bytes);
        return out;
    }
    QList<int> resultCodes() const {
        QList<int> out;
        for (const Event& e : of(Event::Result))
            out.append(e.result);
        return out;
    }
    // Position in the whole log of the n-th event of a kind, -1 when there is none.
    int indexOf(Event::Kind kind, int n) const {
        for (int i = 0; i < events.size(); ++i)
            if (events.at(i).kind == kind && n-- == 0)
                return i;
        return -1;
    }
    int countBetween(Event::Kind kind, int from, int to) const {
        int n = 0;
        for (int i = from + 1; i < to && i < events.size(); ++i)
            n += events.at(i).kind == kind ? 1 : 0;
        return n;
    }
    const QList<Event>& all() const { return events; }

private:
    void add(Event::Kind kind, int result, QByteArray bytes) {
        events.append({kind, result, std::move(bytes), clock.elapsed()});
    }

    QElapsedTimer clock;
    QList<Event> events;
};

// A scheduler on the heap (it holds megabyte buffers) beside a fake module on 127.0.0.1.
struct Rig {
    EventLog log;
    FakePeer peer;
    std::unique_ptr<Communicator> com = std::make_unique<Communicator>();

    Rig(int family, int linkKind) {
        com->proto().setFamily(family);
        com->proto().setLinkKind(linkKind);
        com->setHeartbeatInterval(heartbeatMs);
        log.watch(*com);
        log.watch(peer);
    }
    bool connectTcp() {
        return connectLink(com->tcp(), "127.0.0.1", peer.port()) && peer.waitForConnection(3000);
    }
    // A BORV module that acknowledges settings and answers the wavelength query.
    void answerLikeModule(int delayMs = 5) {
        peer.setSplitter(ScriptedPeer::crlfLines());
        peer.setResponder([delayMs](const QByteArray& request) {
            const QByteArray answer = request == "WLS?\r\n" ? "WLS 1.550\r\n" : "ANS0\r\n";
            return PeerReply{PeerBurst::at(delayMs, answer)};
        });
    }
};

} // namespace

class CommunicatorTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void resultSignatureWorksWithStrings();
    void burstStartsAfterPacingThenOneInFlight();
    void silenceDropsLinkAndQueuedCommands();
    void peerCloseReportedOnceAtOnce_data();
    void peerCloseReportedOnceAtOnce();
    void answerBeforeCloseComesFirstThenNothing_data();
    void answerBeforeCloseComesFirstThenNothing();
    void abandonedCommandIsNotSentOverNextConnection();
    void outcomeOfOneCommand_data();
    void outcomeOfOneCommand();
    void validAnswerOnResendResetsTries();
    void noAnswerCommandIsSilentAndPaced();
    void heartbeatGoesOutUnshownWhenQuiet();
    void trafficPostponesHeartbeat();
    void silentHeartbeatDropsLink();
    void emptyFrameDoesNotStallQueue();
    void strayGarbageIsIgnoredAndCostsNoTry();
    void usbResultFollowsItsSend();
    void tamrekFramesGoOverTcpAndTextOverSerial();
    void gluedFramesReportedEachThenOneNextCommand();
    void gluedBrokenFramesResendPerAnswer();
    void repeatedAcknowledgementIsNoSecondResult_data();
    void repeatedAcknowledgementIsNoSecondResult();
    void pushedFrameLeavesCommandWaiting_data();
    void pushedFrameLeavesCommandWaiting();
    void frameBesideSerialQueryLeavesItWaiting();
    void linkEndToldOnceWithItsCause_data();
    void linkEndToldOnceWithItsCause();
    void frameOnNewConnectionAfterReportedEndIsDelivered();
};

void CommunicatorTest::initTestCase() {
    // The checks below look for debug lines, which are off by default.
    QLoggingCategory::setFilterRules("kestrane.link.debug=true");
}

void CommunicatorTest::init() { ProtocolBase::lastAnswer.clear(); }

// Receivers connect by signature string; the result type must be known by its spelled name.
class ResultReceiver : public QObject {
    Q_OBJECT
public:
    QList<int> results;
public slots:
    void take(protocol::ParseResult result, QByteArray) { results.append(int(result)); }
};

void CommunicatorTest::resultSignatureWorksWithStrings() {
    auto com = std::make_unique<Communicator>();
    QSignalSpy spy(com.get(), SIGNAL(Com_Result(protocol::ParseResult, QByteArray)));
    QVERIFY(spy.isValid());
    ResultReceiver receiver;
    QVERIFY(QObject::connect(com.get(), SIGNAL(Com_Result(protocol::ParseResult, QByteArray)),
                             &receiver, SLOT(take(protocol::ParseResult, QByteArray))));

    // A stray answer that parses is reported like any other.
    com->unpackData("ANS41\r\n");
    QCOMPARE(spy.count(), 1);
    QCOMPARE(qvariant_cast<protocol::ParseResult>(spy.at(0).at(0)), protocol::DeviceError);
    QCOMPARE(spy.at(0).at(1).toByteArray(), QByteArray("ANS41\r\nERROR:CODE_EXECUT_OUTOFRANGE"));
    QCOMPARE(receiver.results, QList<int>{protocol::DeviceError});
}

void CommunicatorTest::burstStartsAfterPacingThenOneInFlight() {
    Rig rig(0, 1);
    QVERIFY(rig.connectTcp());
    rig.answerLikeModule();
    QList<QByteArray> frames;
    for (int i = 1; i <= 10; ++i) {
        frames.append("WLS " + QByteArray::number(i));
        rig.com->proto().enqueueBorv(borvCommand(frames.last()));
    }
    const qint64 lastEnqueued = rig.log.now();

    QTRY_COMPARE_WITH_TIMEOUT(rig.log.count(Event::Result), 10, 15000);
    QCOMPARE(rig.log.bytesOf(Event::Send), frames);
    QList<QByteArray> onWire;
    for (const QByteArray& frame : frames)
        onWire.append(frame + "\r\n");
    QCOMPARE(rig.log.bytesOf(Event::Arrival), onWire);
    QCOMPARE(rig.log.resultCodes(), repeated(10, int(protocol::ResultOK)));
    QCOMPARE(rig.log.of(Event::Result).first().bytes, QByteArray("ANS0\r\n"));
    // Com_Send follows its write at once: the first waited out the pacing timer.
    QVERIFY2(rig.log.of(Event::Send).first().atMs >= lastEnqueued + 25,
             qPrintable(QString::number(rig.log.of(Event::Send).first().atMs - lastEnqueued)));
    // Each further command leaves only after the previous one's outcome.
    for (int k = 0; k + 1 < 10; ++k) {
        QVERIFY(rig.log.indexOf(Event::Result, k) < rig.log.indexOf(Event::Send, k + 1));
        QVERIFY(rig.log.indexOf(Event::Result, k) < rig.log.indexOf(Event::Arrival, k + 1));
    }
}

// The links closed on purpose while a command waited: its time-out must not resend it over the
// next connection, which may lead to a module of another family.
void CommunicatorTest::abandonedCommandIsNotSentOverNextConnection() {
    Rig rig(0, 1);
    QVERIFY(rig.connectTcp());
    rig.peer.setSplitter(ScriptedPeer::crlfLines());
    rig.com->proto().enqueueBorv(borvCommand("WLS 1.310"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.log.count(Event::Arrival), 1, 3000);

    rig.com->tcp().disconnectFromServer();
    rig.com->abandonCommand();
    QVERIFY(rig.connectTcp());
    QTest::qWait(1500);
    QCOMPARE(rig.log.count(Event::Arrival), 1);
    QCOMPARE(rig.log.count(Event::Result), 0);

    // The scheduler is free again: the next command goes out and is answered.
    rig.answerLikeModule();
    rig.com->proto().enqueueBorv(borvCommand("WLS 1.550"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.log.resultCodes(), QList<int>{protocol::ResultOK}, 3000);
    QCOMPARE(rig.log.bytesOf(Event::Arrival).last(), QByteArray("WLS 1.550\r\n"));
}

void CommunicatorTest::silenceDropsLinkAndQueuedCommands() {
    Rig rig(0, 1);
    QVERIFY(rig.connectTcp());
    rig.peer.setSplitter(ScriptedPeer::crlfLines());
    rig.com->setHeartbeat(true);
    int queuedAtResult = -1;
    connect(rig.com.get(), &Communicator::Com_Result, rig.com.get(),
            [&] { queuedAtResult = rig.com->proto().queuedCount(); });
    rig.com->proto().enqueueBorv(borvCommand("WLS 1.310"));
    rig.com->proto().enqueueBorv(borvCommand("STP 1"));

    QTRY_COMPARE_WITH_TIMEOUT(rig.log.count(Event::Result), 1, 10000);
    const Event result = rig.log.of(Event::Result).first();
    QCOMPARE(result.result, int(protocol::Timeout));
    QCOMPARE(result.bytes, QByteArray("Timeout"));
    const QList<Event> arrivals = rig.log.of(Event::Arrival);
    QCOMPARE(rig.log.bytesOf(Event::Arrival), repeated(3, QByteArray("WLS 1.310\r\n")));
    // Each resend waited out the 500 ms answer time-out.
    for (int i = 1; i < arrivals.size(); ++i)
        QVERIFY(arrivals.at(i).atMs - arrivals.at(i - 1).atMs >= 450);
    // The command behind it and the heartbeats queued meanwhile went with the link.
    QCOMPARE(queuedAtResult, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.peer.isConnected(), 3000);

    // Reconnected, nothing left over reaches the module, and no heartbeat follows.
    QVERIFY(rig.connectTcp());
    QTest::qWait(3 * heartbeatMs);
    QCOMPARE(rig.log.count(Event::Arrival), 3);
    QCOMPARE(rig.log.count(Event::Send), 1);
    QCOMPARE(rig.log.count(Event::Result), 1);
}

void CommunicatorTest::peerCloseReportedOnceAtOnce_data() {
    QTest::addColumn<QString>("closedBy");
    QTest::addColumn<int>("reports");
    QTest::newRow("module closes: one time-out at once") << "module" << 1;
    QTest::newRow("module closes during a wait that expects it: nothing") << "expected" << 0;
    QTest::newRow("program closes: nothing") << "program" << 0;
}

void CommunicatorTest::peerCloseReportedOnceAtOnce() {
    QFETCH(QString, closedBy);
    QFETCH(int, reports);
    Rig rig(0, 1);
    QVERIFY(rig.connectTcp());
    rig.peer.setSplitter(ScriptedPeer::crlfLines());
    if (reports > 0) {
        // A command in flight that the module never answers, and one behind it.
        rig.com->proto().enqueueBorv(borvCommand("WLS 1.310"));
        rig.com->proto().enqueueBorv(borvCommand("STP 1"));
        QTRY_COMPARE_WITH_TIMEOUT(rig.log.count(Event::Arrival), 1, 3000);
    }
    rig.com->expectClose(closedBy == "expected");
    QElapsedTimer clock;
    clock.start();
    if (closedBy == "program")
        rig.com->tcp().disconnectFromServer();
    else
        rig.peer.stop();
    if (reports > 0) {
        QTRY_COMPARE_WITH_TIMEOUT(rig.log.count(Event::Result), 1, 3000);
        // Well before the three answer time-outs of a silent module.
        QVERIFY(clock.elapsed() < 1000);
        QCOMPARE(rig.log.of(Event::Result).first().result, int(protocol::Timeout));
        QVERIFY(rig.log.of(Event::Result).first().bytes.startsWith("Timeout"));
        QCOMPARE(rig.com->proto().queuedCount(), 0);
    }
    // The command's own time-out, when it comes, adds nothing: it is not resent either.
    QTest::qWait(1500);
    QCOMPARE(rig.log.count(Event::Result), reports);
    QCOMPARE(rig.log.count(Event::Arrival), reports);
}

void CommunicatorTest::answerBeforeCloseComesFirstThenNothing_data() {
    QTest::addColumn<int>("closeAfterMs");
    // The close on the heels of the answer, within the idle gap that would end it.
    QTest::newRow("close with the answer") << 0;
    QTest::newRow("close within the idle gap") << 10;
}

// A module may answer and then close on purpose: the answer counts and comes first, the close
// is reported once after it, and nothing of the ended exchange follows.
void CommunicatorTest::answerBeforeCloseComesFirstThenNothing() {
    QFETCH(int, closeAfterMs);
    Rig rig(0, 1);
    QVERIFY(rig.connectTcp());
    rig.peer.setSplitter(ScriptedPeer::crlfLines());
    rig.peer.queueReply({PeerBurst::at(5, "ANS0\r\n"), PeerBurst::closeAt(5 + closeAfterMs)});
    rig.com->proto().enqueueBorv(borvCommand("WLS 1.310"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.log.count(Event::Result), 2, 3000);
    QCOMPARE(rig.log.resultCodes(), (QList<int>{protocol::ResultOK, protocol::Timeout}));
    QVERIFY(rig.log.of(Event::Result).last().bytes.startsWith("Timeout"));
    // Past the idle gap and the answer time-out of the ended exchange.
    QTest::qWait(1500);
    QCOMPARE(rig.log.count(Event::Result), 2);
    QCOMPARE(rig.log.count(Event::Arrival), 1);

    // Opened again, the link reports as before.
    rig.answerLikeModule();
    QVERIFY(rig.connectTcp());
    rig.com->proto().enqueueBorv(borvCommand("WLS?", query));
    QTRY_COMPARE_WITH_TIMEOUT(rig.log.count(Event::Result), 3, 3000);
    QCOMPARE(rig.log.resultCodes().last(), int(protocol::ResultOK));
}

void CommunicatorTest::outcomeOfOneCommand_data() {
    QTest::addColumn<quint32>("flag");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("writes");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("payload");

    QTest::newRow("valid answer") << query << QByteArray("WLS 1.550\r\n") << 1
                                  << int(protocol::ResultOK) << QByteArray("WLS 1.550\r\n");
    QTest::newRow("module error is never resent")
        << setting << QByteArray("ANS41\r\n") << 1 << int(protocol::DeviceError)
        << QByteArray("ANS41\r\nERROR:CODE_EXECUT_OUTOFRANGE");
    QTest::newRow("check error named after three tries")
        << setting << QByteArray("ABC\r\n") << 3 << int(protocol::CheckError)
        << QByteArray("CheckError");
    QTest::newRow("parse error named after three tries")
        << query << QByteArray("xtime out") << 3 << int(protocol::ParseError)
        << QByteArray("ParseError");
    QTest::newRow("unknown named after three tries")
        << setting << QByteArray("ANS0") << 3 << int(protocol::Unkonwn) << QByteArray("Unkonwn");
}

void CommunicatorTest::outcomeOfOneCommand() {
    QFETCH(quint32, flag);
    QFETCH(QByteArray, answer);
    QFETCH(int, writes);
    QFETCH(int, result);
    QFETCH(QByteArray, payload);

    Rig rig(0, 1);
    QVERIFY(rig.connectTcp());
    rig.peer.setSplitter(ScriptedPeer::crlfLines());
    rig.peer.setResponder(
        [answer](const QByteArray&) { return PeerReply{PeerBurst::at(5, answer)}; });
    const QByteArray frame = flag == query ? "WLS?" : "WLS 1.550";
    rig.com->proto().enqueueBorv(borvCommand(frame, flag));

    QTRY_COMPARE_WITH_TIMEOUT(rig.log.count(Event::Result), 1, 5000);
    QTest::qWait(150); // room for a wrong resend to show
    QCOMPARE(rig.log.bytesOf(Event::Arrival), repeated(writes, frame + "\r\n"));
    QCOMPARE(rig.log.count(Event::Send), 1);
    QCOMPARE(rig.log.count(Event::Result), 1);
    QCOMPARE(rig.log.of(Event::Result).first().result, result);
    QCOMPARE(rig.log.of(Event::Result).first().bytes, payload);
    // Only a time-out drops the link.
    QVERIFY(rig.peer.isConnected());
}

void CommunicatorTest::validAnswerOnResendResetsTries() {
    Rig rig(0, 1);
    QVERIFY(rig.connectTcp());
    rig.peer.setSplitter(ScriptedPeer::crlfLines());
    rig.peer.queueReply({PeerBurst::at(5, "xtime out")});
    rig.peer.queueReply({PeerBurst::at(5, "WLS 1.550\r\n")});
    rig.peer.setResponder([](const QByteArray&) { return PeerReply{PeerBurst::at(5, "ABC\r\n")}; });
    rig.com->proto().enqueueBorv(borvCommand("WLS?", query));
    rig.com->proto().enqueueBorv(borvCommand("WLS 1.310"));

    QTRY_COMPARE_WITH_TIMEOUT(rig.log.count(Event::Result), 2, 5000);
    QCOMPARE(rig.log.resultCodes(), (QList<int>{protocol::ResultOK, protocol::CheckError}));
    QCOMPARE(rig.log.bytesOf(Event::Arrival),
             (QList<QByteArray>{"WLS?\r\n", "WLS?\r\n", "WLS 1.310\r\n", "WLS 1.310\r\n",
                                "WLS 1.310\r\n"}));
}

void CommunicatorTest::noAnswerCommandIsSilentAndPaced() {
    Rig rig(0, 1);
    QVERIFY(rig.connectTcp());
    rig.answerLikeModule();
    rig.peer.queueReply({}); // the module stays silent to the first
    rig.com->proto().enqueueBorv(borvCommand("STP 1", setting, 2));
    rig.com->proto().enqueueBorv(borvCommand("WLS?", query));

    QTRY_COMPARE_WITH_TIMEOUT(rig.log.count(Event::Result), 1, 5000);
    QTest::qWait(700); // past the first one's would-be answer time-out
    QCOMPARE(rig.log.bytesOf(Event::Arrival), (QList<QByteArray>{"STP 1\r\n", "WLS?\r\n"}));
    QCOMPARE(rig.log.bytesOf(Event::Send), QList<QByteArray>{"WLS?"});
    QCOMPARE(rig.log.resultCodes(), QList<int>{protocol::ResultOK});
    // The first went out when the scheduler first went idle; the second one pacing later.
    const qint64 gap = rig.log.of(Event::Send).first().atMs - rig.log.of(Event::Idle).first().atMs;
    QVERIFY2(gap >= 25 && gap < 2000, qPrintable(QString::number(gap)));
}

void CommunicatorTest::heartbeatGoesOutUnshownWhenQuiet() {
    Rig rig(0, 1);
    QVERIFY(rig.connectTcp());
    rig.answerLikeModule();
    QTest::ignoreMessage(QtDebugMsg, "Heartbeat OK");
    const qint64 started = rig.log.now();
    rig.com->setHeartbeat(true);

    QTRY_VERIFY_WITH_TIMEOUT(rig.log.count(Event::Result) >= 1, 5000);
    rig.com->setHeartbeat(false);
    const Event result = rig.log.of(Event::Result).first();
    QCOMPARE(result.result, int(protocol::ResultOK));
    QCOMPARE(result.bytes, QByteArray("Heartbeat"));
    QCOMPARE(rig.log.bytesOf(Event::Arrival).first(), QByteArray("WLS?\r\n"));
    QVERIFY(rig.log.of(Event::Arrival).first().atMs >= started + heartbeatMs - 20);
    QCOMPARE(rig.log.count(Event::Send), 0);
}

void CommunicatorTest::trafficPostponesHeartbeat() {
    Rig rig(0, 1);
    QVERIFY(rig.connectTcp());
    rig.answerLikeModule();
    rig.com->setHeartbeat(true);
    // Queued at once: a pause here that overran the interval would let the heartbeat go
    // first. The command leaves only after the pacing timer, so a heartbeat still timed from
    // setHeartbeat(true) would come less than an interval after its answer.
    rig.com->proto().enqueueBorv(borvCommand("WLS 1.310"));

    QTRY_COMPARE_WITH_TIMEOUT(rig.log.count(Event::Arrival), 2, 5000);
    rig.com->setHeartbeat(false);
    QCOMPARE(rig.log.bytesOf(Event::Arrival), (QList<QByteArray>{"WLS 1.310\r\n", "WLS?\r\n"}));
    // The answered command started a fresh interval.
    const qint64 answered = rig.log.of(Event::Result).first().atMs;
    const qint64 heartbeatAt = rig.log.of(Event::Arrival).at(1).atMs;
    QVERIFY2(heartbeatAt >= answered + heartbeatMs - 20,
             qPrintable(QString::number(heartbeatAt - answered)));
}

void CommunicatorTest::silentHeartbeatDropsLink() {
    Rig rig(0, 1);
    QVERIFY(rig.connectTcp());
    rig.peer.setSplitter(ScriptedPeer::crlfLines());
    QTest::ignoreMessage(QtDebugMsg, "Heartbroken!");
    rig.com->setHeartbeat(true);

    QTRY_COMPARE_WITH_TIMEOUT(rig.log.count(Event::Result), 1, 10000);
    const Event result = rig.log.of(Event::Result).first();
    QCOMPARE(result.result, int(protocol::Timeout));
    QCOMPARE(result.bytes, QByteArray("Heartbeat Timeout"));
    QCOMPARE(rig.log.bytesOf(Event::Arrival), repeated(3, QByteArray("WLS?\r\n")));
    QCOMPARE(rig.log.count(Event::Send), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.peer.isConnected(), 3000);
    // The heartbeat stopped with the link.
    QVERIFY(rig.connectTcp());
    QTest::qWait(3 * heartbeatMs);
    QCOMPARE(rig.log.count(Event::Arrival), 3);
}

void CommunicatorTest::emptyFrameDoesNotStallQueue() {
    Rig rig(0, 1);
    QVERIFY(rig.connectTcp());
    rig.answerLikeModule();
    rig.com->proto().enqueueBorv(borvCommand("WLS 1.310"));
    rig.com->proto().enqueueBorv(borvCommand(QByteArray()));
    rig.com->proto().enqueueBorv(borvCommand("WLS 1.550"));

    QTRY_COMPARE_WITH_TIMEOUT(rig.log.count(Event::Result), 2, 5000);
    QCOMPARE(rig.log.bytesOf(Event::Send), (QList<QByteArray>{"WLS 1.310", "WLS 1.550"}));
    // Traffic never switches on a heartbeat that was left off.
    QTest::qWait(2 * heartbeatMs);
    QCOMPARE(rig.log.count(Event::Arrival), 2);
}

void CommunicatorTest::strayGarbageIsIgnoredAndCostsNoTry() {
    Rig rig(0, 1);
    QVERIFY(rig.connectTcp());
    rig.peer.setSplitter(ScriptedPeer::crlfLines());
    rig.peer.sendNow("garbage\r\n");
    QTest::qWait(250); // past the idle gap that ends it
    QCOMPARE(rig.log.all().size(), 0);

    // The next command still gets all three tries.
    rig.peer.setResponder([](const QByteArray&) { return PeerReply{PeerBurst::at(5, "ABC\r\n")}; });
    rig.com->proto().enqueueBorv(borvCommand("WLS 1.310"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.log.count(Event::Result), 1, 5000);
    QCOMPARE(rig.log.count(Event::Arrival), 3);
    QCOMPARE(rig.log.resultCodes(), QList<int>{protocol::CheckError});
}

void CommunicatorTest::usbResultFollowsItsSend() {
    EventLog log;
    auto com = std::make_unique<Communicator>();
    log.watch(*com);
    com->proto().setLinkKind(2);
    com->setHeartbeatInterval(heartbeatMs);
    FakeUsbTmcDevice* const fake = FakeUsbTmcDevice::installInto(com->usb().io());
    com->usb().io().setPauseMs(0);
    fake->setResponder([fake](const QByteArray&) {
        // The command is the bulk-out just before this request.
        const QList<QByteArray>& writes = fake->writes();
        const bool wls = writes.size() >= 2 && writes.at(writes.size() - 2).contains("WLS?");
        return FakeUsbTmcDevice::Reply::payload(wls ? "WLS 1.550\r\n" : "ANS0\r\n");
    });
    QVERIFY(com->usb().open());
    com->setHeartbeat(true);
    com->proto().enqueueBorv(borvCommand("WLS 1.310"));
    com->proto().enqueueBorv(borvCommand("WLS?", query));

    QTRY_COMPARE_WITH_TIMEOUT(log.count(Event::Result), 3, 5000);
    com->setHeartbeat(false);
    QCOMPARE(log.bytesOf(Event::Send), (QList<QByteArray>{"WLS 1.310", "WLS?"}));
    QCOMPARE(log.bytesOf(Event::Result),
             (QList<QByteArray>{"ANS0\r\n", "WLS 1.550\r\n", "Heartbeat"}));
    for (int k = 0; k < 2; ++k)
        QVERIFY(log.indexOf(Event::Send, k) < log.indexOf(Event::Result, k));
    QVERIFY(log.indexOf(Event::Result, 0) < log.indexOf(Event::Send, 1));
}

void CommunicatorTest::tamrekFramesGoOverTcpAndTextOverSerial() {
    Rig rig(1, 3);
    PtyPeer serialPeer;
    QVERIFY(serialPeer.isOpen());
    rig.log.watch(serialPeer);
    QVERIFY(rig.connectTcp());
    rig.com->uart().portNames = QStringList{serialPeer.slavePath(), "NULL"};
    rig.com->uart().setBaudRate(115200);
    QVERIFY(rig.com->uart().openPort(0));

    const QByteArray statusAnswer =
        tkFrame(moduleName, TamrekIds::CheckMeaStatus, {1, 1550, 5000, 10, 15, 3});
    rig.peer.setResponder(
        [statusAnswer](const QByteArray&) { return PeerReply{PeerBurst::at(5, statusAnswer)}; });
    serialPeer.setResponder(
        [](const QByteArray&) { return PeerReply{PeerBurst::at(5, "ipreset ok\r\n")}; });

    TAMREK_Protocol& tamrek = rig.com->proto().tamrek();
    const QByteArray poll = tamrek.buildCheckMeaStatus();
    const QByteArray text = tamrek.buildIpreset(query, {});
    QVERIFY(rig.com->proto().enqueueTamrek(
        tamrekCommand(TamrekIds::CheckMeaStatus, frameCommand, poll)));
    QVERIFY(
        rig.com->proto().enqueueTamrek(tamrekCommand(SerialWords::Ipreset, serialCommand, text)));

    QTRY_COMPARE_WITH_TIMEOUT(rig.log.count(Event::Result), 2, 5000);
    QCOMPARE(rig.peer.requests().size(), 1);
    QCOMPARE(rig.peer.requests().first().bytes, poll);
    QCOMPARE(serialPeer.requests().size(), 1);
    QCOMPARE(serialPeer.requests().first().bytes, text);
    QCOMPARE(rig.log.resultCodes(), (QList<int>{protocol::ResultOK, protocol::ResultOK}));
    QVERIFY(rig.log.of(Event::Result).at(0).bytes.startsWith("WorkMode:1\nWaveLength:1550\n"));
    QCOMPARE(rig.log.of(Event::Result).at(1).bytes, QByteArray("ipreset ok\r\n"));
}

void CommunicatorTest::gluedFramesReportedEachThenOneNextCommand() {
    Rig rig(1, 1);
    QVERIFY(rig.connectTcp());
    const QByteArray status =
        tkFrame(moduleName, TamrekIds::CheckMeaStatus, {2, 1310, 10000, 20, 30, 7});
    const QByteArray stateCode = tkFrame(moduleName, TamrekIds::StateAck, {19});
    rig.peer.setResponder([&](const QByteArray& request) {
        switch (frameId(request)) {
        case TamrekIds::CheckMeaStatus:
            return PeerReply{PeerBurst::at(5, status + stateCode)};
        case TamrekIds::SetResetPeriod:
            return PeerReply{PeerBurst::at(5, tkFrame(moduleName, TamrekIds::SetResetPeriod, {0}))};
        default:
            return PeerReply{PeerBurst::at(5, tkFrame(moduleName, frameId(request), {0}))};
        }
    });

    TAMREK_Protocol& tamrek = rig.com->proto().tamrek();
    const QByteArray poll = tamrek.buildCheckMeaStatus();
    const QByteArray cancel = tamrek.buildCancelMeasure(0);
    const QByteArray period = tamrek.buildSetResetPeriod(10);
    QVERIFY(rig.com->proto().enqueueTamrek(
        tamrekCommand(TamrekIds::CheckMeaStatus, frameCommand, poll)));
    QVERIFY(rig.com->proto().enqueueTamrek(
        tamrekCommand(TamrekIds::CancelMeasure, frameCommand, cancel)));
    QVERIFY(rig.com->proto().enqueueTamrek(
        tamrekCommand(TamrekIds::SetResetPeriod, frameCommand, period)));

    QTRY_COMPARE_WITH_TIMEOUT(rig.log.count(Event::Result), 4, 8000);
    const QList<Event> results = rig.log.of(Event::Result);
    QCOMPARE(rig.log.resultCodes(), (QList<int>{protocol::ResultOK, protocol::DeviceError,
                                                protocol::ResultOK, protocol::ResultOK}));
    QVERIFY(results.at(0).bytes.startsWith("WorkMode:2\nWaveLength:1310\n"));
    const QByteArray name = tamrek.stateCodeNames.at(19).toLatin1();
    QCOMPARE(results.at(1).bytes, "Code:19 " + name);
    QCOMPARE(rig.peer.requests().size(), 3);
    QCOMPARE(rig.peer.requests().at(1).bytes, cancel);
    QCOMPARE(rig.peer.requests().at(2).bytes, period);

    // Both pieces were reported before the scheduler went idle, once, and took only the next
    // command; the one after it waited for that command's outcome.
    const int polled = rig.log.indexOf(Event::Result, 0);
    const int error = rig.log.indexOf(Event::Result, 1);
    const int cancelled = rig.log.indexOf(Event::Result, 2);
    QCOMPARE(rig.log.countBetween(Event::Idle, polled, error), 0);
    QCOMPARE(rig.log.countBetween(Event::Idle, error, cancelled), 1);
    QCOMPARE(rig.log.countBetween(Event::Send, error, cancelled), 1);
}

void CommunicatorTest::gluedBrokenFramesResendPerAnswer() {
    Rig rig(1, 1);
    QVERIFY(rig.connectTcp());
    // Each carries its id but not the state code.
    const QByteArray broken = tkFrame(moduleName, TamrekIds::StateAck, {}, {}, 48).left(48);
    rig.peer.setResponder(
        [broken](const QByteArray&) { return PeerReply{PeerBurst::at(5, broken + broken)}; });
    const QByteArray poll = rig.com->proto().tamrek().buildCheckMeaStatus();
    QVERIFY(rig.com->proto().enqueueTamrek(
        tamrekCommand(TamrekIds::CheckMeaStatus, frameCommand, poll)));

    QTRY_COMPARE_WITH_TIMEOUT(rig.log.count(Event::Result), 1, 8000);
    QTest::qWait(150);
    QCOMPARE(rig.peer.requests().size(), 3);
    QCOMPARE(rig.log.resultCodes(), QList<int>{protocol::ParseError});
    QCOMPARE(rig.log.of(Event::Result).first().bytes, QByteArray("ParseError"));
    QVERIFY(rig.peer.isConnected());
}

void CommunicatorTest::repeatedAcknowledgementIsNoSecondResult_data() {
    QTest::addColumn<int>("glued");        // copies of the acknowledgement in its answer
    QTest::addColumn<int>("againMs");      // > 0: one more copy this long after the answer
    QTest::addColumn<bool>("pollBetween"); // a status poll answered before the copy comes

    QTest::newRow("glued to itself three times") << 3 << 0 << false;
    QTest::newRow("again 400 ms later") << 1 << 400 << false;
    QTest::newRow("again after a poll was answered") << 1 << 0 << true;
}

// A module that repeats the acknowledgement of a command already answered: the command has one
// result, and what came between keeps its own.
void CommunicatorTest::repeatedAcknowledgementIsNoSecondResult() {
    QFETCH(int, glued);
    QFETCH(int, againMs);
    QFETCH(bool, pollBetween);
    Rig rig(1, 1);
    QVERIFY(rig.connectTcp());
    const QByteArray ack = tkFrame(moduleName, TamrekIds::StateAck, {0});
    const QByteArray status =
        tkFrame(moduleName, TamrekIds::CheckMeaStatus, {1, 1550, 5000, 10, 15, 3});
    rig.peer.setResponder([&](const QByteArray& request) {
        if (frameId(request) == TamrekIds::CheckMeaStatus)
            return PeerReply{PeerBurst::at(5, status)};
        PeerReply reply{PeerBurst::at(5, ack.repeated(glued))};
        if (againMs > 0)
            reply.append(PeerBurst::at(againMs, ack));
        return reply;
    });
    TAMREK_Protocol& tamrek = rig.com->proto().tamrek();
    QVERIFY(rig.com->proto().enqueueTamrek(
        tamrekCommand(TamrekIds::CancelMeasure, frameCommand, tamrek.buildCancelMeasure(0))));
    QTRY_COMPARE_WITH_TIMEOUT(rig.log.count(Event::Result), 1, 5000);
    int expected = 1;
    if (pollBetween) {
        QVERIFY(rig.com->proto().enqueueTamrek(
            tamrekCommand(TamrekIds::CheckMeaStatus, frameCommand, tamrek.buildCheckMeaStatus())));
        QTRY_COMPARE_WITH_TIMEOUT(rig.log.count(Event::Result), 2, 5000);
        rig.peer.sendNow(ack);
        expected = 2;
    }
    // Past the copy and an idle gap after it.
    QTest::qWait(againMs + 800);
    QCOMPARE(rig.log.count(Event::Result), expected);
    QCOMPARE(rig.log.resultCodes(), repeated(expected, int(protocol::ResultOK)));
    QCOMPARE(rig.peer.requests().size(), expected);
}

void CommunicatorTest::pushedFrameLeavesCommandWaiting_data() {
    QTest::addColumn<bool>("heartbeat");
    QTest::addColumn<bool>("answered");
    QTest::newRow("owed result while a query waits, then its answer") << false << true;
    QTest::newRow("owed result while a query waits, then silence: one time-out") << false << false;
    QTest::newRow("status while the heartbeat waits, then its answer") << true << true;
    QTest::newRow("status while the heartbeat waits, then silence: one time-out") << true << false;
}

// A frame the module pushes between a command and its answer (a result owed from an earlier
// connection, a status mid-measurement) is reported under its own id; the command keeps
// waiting, is not sent again for it, and its own answer or time-out is still its outcome.
void CommunicatorTest::pushedFrameLeavesCommandWaiting() {
    QFETCH(bool, heartbeat);
    QFETCH(bool, answered);
    Rig rig(1, 1);
    QVERIFY(rig.connectTcp());
    TAMREK_Protocol& tamrek = rig.com->proto().tamrek();

    // The first parameter word, read with a state code's layout, would be a module error.
    QVector<quint32> resultWords(13, 0);
    resultWords[0] = 65318706;
    resultWords.append(2);
    const QByteArray pushed =
        heartbeat ? tkFrame(moduleName, TamrekIds::WorkStatusMeasuring, {1, 1550, 5000, 10, 15, 3})
                  : tkFrame(moduleName, TamrekIds::Result, resultWords, {7, 8});
    const quint32 waiting = heartbeat ? TamrekIds::Heartbeat : TamrekIds::SetResetPeriod;
    const QByteArray answer =
        tkFrame(moduleName, waiting, heartbeat ? QVector<quint32>{} : QVector<quint32>{0});
    // The query's answer comes after the pushed frame's idle gap; the heartbeat's, with its
    // short time-out, within it. Either way inside the command's time-out.
    PeerReply first{PeerBurst::at(5, pushed)};
    if (answered)
        first.append(PeerBurst::at(heartbeat ? 150 : 600, answer));
    rig.peer.queueReply(first);
    const QByteArray status = tkFrame(moduleName, TamrekIds::CheckMeaStatus, {2, 1310, 0, 0, 0, 0});
    rig.peer.setResponder([status](const QByteArray& request) {
        return frameId(request) == TamrekIds::CheckMeaStatus ? PeerReply{PeerBurst::at(5, status)}
                                                             : PeerReply{};
    });

    // What the window reads beside each report.
    QList<quint32> currentAtReport;
    QList<quint32> previousAtReport;
    connect(rig.com.get(), &Communicator::Com_Result, rig.com.get(), [&] {
        currentAtReport.append(tamrek.current.code);
        previousAtReport.append(tamrek.previous.code);
    });

    const quint32 lastCommand = TamrekIds::StartMeasure;
    tamrek.previous.code = lastCommand;
    Command command = heartbeat
                          ? tamrek.heartbeat
                          : tamrekCommand(waiting, frameCommand, tamrek.buildSetResetPeriod(5));
    if (!heartbeat)
        command.timeout = 1200;
    QVERIFY(rig.com->proto().enqueueTamrek(command));
    const QByteArray poll = tamrek.buildCheckMeaStatus();
    QVERIFY(rig.com->proto().enqueueTamrek(
        tamrekCommand(TamrekIds::CheckMeaStatus, frameCommand, poll)));

    QTRY_COMPARE_WITH_TIMEOUT(rig.log.count(Event::Result), answered ? 3 : 2, 10000);
    QTest::qWait(150); // room for a wrong resend or report to show
    const QList<Event> results = rig.log.of(Event::Result);
    QCOMPARE(results.size(), answered ? 3 : 2);

    // The pushed frame: reported once, as what it is, routed by its own id.
    QCOMPARE(results.at(0).result, int(protocol::ResultOK));
    QVERIFY2(!results.at(0).bytes.startsWith("Code:"), results.at(0).bytes.constData());
    QCOMPARE(currentAtReport.at(0), heartbeat ? TamrekIds::WorkStatusMeasuring : TamrekIds::Result);
    QCOMPARE(previousAtReport.at(0), heartbeat ? lastCommand : waiting);
    if (heartbeat)
        QVERIFY(results.at(0).bytes.startsWith("WorkMode:1\nWaveLength:1550\nRange:5000\n"));
    else
        QCOMPARE(tamrek.result.sampleCount, 2u);

    const QList<ScriptedPeer::Request>& requests = rig.peer.requests();
    if (!answered) {
        // Sent three times in all, as for any silent module, and failed once.
        QCOMPARE(results.at(1).result, int(protocol::Timeout));
        QCOMPARE(results.at(1).bytes, QByteArray(heartbeat ? "Heartbeat Timeout" : "Timeout"));
        QCOMPARE(requests.size(), 3);
        for (const ScriptedPeer::Request& request : requests)
            QCOMPARE(frameId(request.bytes), waiting);
        QCOMPARE(rig.com->proto().queuedCount(), 0);
        QVERIFY(tamrek.previous.code != TamrekIds::Heartbeat);
        return;
    }
    // The command's own answer is its outcome, read under its own id; only then the next one
    // leaves.
    QCOMPARE(results.at(1).result, int(protocol::ResultOK));
    QCOMPARE(results.at(1).bytes, heartbeat ? QByteArray("Heartbeat")
                                            : "Code:0 " + tamrek.stateCodeNames.at(0).toLatin1());
    QCOMPARE(currentAtReport.at(1), waiting);
    QCOMPARE(previousAtReport.at(1), heartbeat ? lastCommand : waiting);
    QCOMPARE(requests.size(), 2);
    QCOMPARE(frameId(requests.at(0).bytes), waiting);
    QCOMPARE(requests.at(1).bytes, poll);
    QVERIFY(rig.log.indexOf(Event::Result, 1) < rig.log.indexOf(Event::Arrival, 1));
    QCOMPARE(results.at(2).result, int(protocol::ResultOK));
    QVERIFY(results.at(2).bytes.startsWith("WorkMode:2\nWaveLength:1310\n"));
    QCOMPARE(currentAtReport.at(2), TamrekIds::CheckMeaStatus);
    QVERIFY(tamrek.previous.code != TamrekIds::Heartbeat);
    QVERIFY(rig.peer.isConnected());
}

// With both links open, a frame pushed over TCP while a serial text waits is no text answer:
// read by its id, while the serial query still waits for its own line.
void CommunicatorTest::frameBesideSerialQueryLeavesItWaiting() {
    Rig rig(1, 3);
    PtyPeer serialPeer;
    QVERIFY(serialPeer.isOpen());
    QVERIFY(rig.connectTcp());
    rig.com->uart().portNames = QStringList{serialPeer.slavePath(), "NULL"};
    rig.com->uart().setBaudRate(115200);
    QVERIFY(rig.com->uart().openPort(0));
    serialPeer.setResponder(
        [](const QByteArray&) { return PeerReply{PeerBurst::at(600, "apdtemp:25\r\n")}; });
    const QByteArray status = tkFrame(moduleName, TamrekIds::CheckMeaStatus, {2, 1310, 0, 0, 0, 0});
    rig.peer.setResponder(
        [status](const QByteArray&) { return PeerReply{PeerBurst::at(5, status)}; });

    TAMREK_Protocol& tamrek = rig.com->proto().tamrek();
    Command temperature =
        tamrekCommand(SerialWords::Apdtemp, serialCommand, tamrek.buildApdtemp(setting, 0));
    temperature.timeout = 1200;
    QVERIFY(rig.com->proto().enqueueTamrek(temperature));
    const QByteArray poll = tamrek.buildCheckMeaStatus();
    QVERIFY(rig.com->proto().enqueueTamrek(
        tamrekCommand(TamrekIds::CheckMeaStatus, frameCommand, poll)));

    QTRY_COMPARE_WITH_TIMEOUT(serialPeer.requests().size(), 1, 3000);
    rig.peer.sendNow(
        tkFrame(moduleName, TamrekIds::WorkStatusMeasuring, {1, 1550, 5000, 10, 15, 3}));

    QTRY_COMPARE_WITH_TIMEOUT(rig.log.count(Event::Result), 3, 8000);
    QCOMPARE(rig.log.resultCodes(),
             (QList<int>{protocol::ResultOK, protocol::ResultOK, protocol::ResultOK}));
    const QList<Event> results = rig.log.of(Event::Result);
    QVERIFY(results.at(0).bytes.startsWith("WorkMode:1\nWaveLength:1550\nRange:5000\n"));
    QCOMPARE(results.at(1).bytes, QByteArray("apdtemp:25\r\n"));
    QCOMPARE(tamrek.apdTemperature, 25.0f);
    QCOMPARE(serialPeer.requests().size(), 1);
    // The poll left only after the serial query's own answer.
    QCOMPARE(rig.peer.requests().size(), 1);
    QCOMPARE(rig.peer.requests().first().bytes, poll);
    QVERIFY(rig.log.indexOf(Event::Result, 1) < rig.log.indexOf(Event::Send, 1));
}

void CommunicatorTest::linkEndToldOnceWithItsCause_data() {
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("cause"); // -1: no end told
    QTest::addColumn<bool>("reported");

    QTest::newRow("module closes TCP") << "peer" << int(LinkEnd::PeerClosed) << true;
    QTest::newRow("module closes while a close is expected: told, not reported")
        << "expected" << int(LinkEnd::PeerClosed) << false;
    QTest::newRow("no answer after the last try") << "silent" << int(LinkEnd::NoAnswer) << true;
    QTest::newRow("heartbeat unanswered") << "heartbeat" << int(LinkEnd::HeartbeatSilence) << true;
    QTest::newRow("answer never falls quiet: the program's own cut")
        << "endless" << int(LinkEnd::AnswerNeverEnded) << true;
    QTest::newRow("program closes with a command in flight: nothing") << "program" << -1 << false;
}

// Every road by which a link ends is told once, with its cause, before the result that reports
// it; and whatever the road, the next connection starts clean: its first command is answered
// on its first send.
void CommunicatorTest::linkEndToldOnceWithItsCause() {
    QFETCH(QString, road);
    QFETCH(int, cause);
    QFETCH(bool, reported);
    Rig rig(0, 1);
    QVERIFY(rig.connectTcp());
    rig.peer.setSplitter(ScriptedPeer::crlfLines());
    EndlessAnswer stream(rig.peer, 1, 65536);
    if (road == "endless") {
        rig.peer.setResponder([&stream](const QByteArray&) {
            stream.start();
            return PeerReply{};
        });
    }
    rig.com->expectClose(road == "expected");
    if (road == "heartbeat")
        rig.com->setHeartbeat(true);
    else
        rig.com->proto().enqueueBorv(borvCommand("WLS 1.310"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.log.count(Event::Arrival), 1, 3000);
    if (road == "peer" || road == "expected")
        rig.peer.drop();
    else if (road == "program")
        rig.com->tcp().disconnectFromServer();

    if (cause >= 0) {
        QTRY_COMPARE_WITH_TIMEOUT(rig.log.count(Event::End), 1, 10000);
        QCOMPARE(rig.log.of(Event::End).first().result, cause);
    }
    if (reported) {
        QTRY_COMPARE_WITH_TIMEOUT(rig.log.count(Event::Result), 1, 3000);
        QCOMPARE(rig.log.of(Event::Result).first().result, int(protocol::Timeout));
        QVERIFY(rig.log.indexOf(Event::End, 0) < rig.log.indexOf(Event::Result, 0));
    }
    stream.stop();
    rig.com->setHeartbeat(false);
    // Past the idle gap, the answer time-out and a resend of the ended exchange.
    QTest::qWait(1200);
    QCOMPARE(rig.log.count(Event::End), cause >= 0 ? 1 : 0);
    QCOMPARE(rig.log.count(Event::Result), reported ? 1 : 0);
    const int sends = rig.log.count(Event::Arrival);

    rig.com->expectClose(false);
    rig.answerLikeModule();
    QVERIFY(rig.connectTcp());
    rig.com->proto().enqueueBorv(borvCommand("WLS?", query));
    QTRY_COMPARE_WITH_TIMEOUT(rig.log.count(Event::Result), reported ? 2 : 1, 3000);
    QCOMPARE(rig.log.of(Event::Result).last().result, int(protocol::ResultOK));
    QCOMPARE(rig.log.count(Event::Arrival), sends + 1);
    QCOMPARE(rig.log.count(Event::End), cause >= 0 ? 1 : 0);
}

// A module may push a frame as soon as a client connects; the end reported on the connection
// before must not swallow it.
void CommunicatorTest::frameOnNewConnectionAfterReportedEndIsDelivered() {
    Rig rig(1, 1);
    QVERIFY(rig.connectTcp());
    TAMREK_Protocol& tamrek = rig.com->proto().tamrek();
    QVERIFY(rig.com->proto().enqueueTamrek(
        tamrekCommand(TamrekIds::CheckMeaStatus, frameCommand, tamrek.buildCheckMeaStatus())));
    QTRY_COMPARE_WITH_TIMEOUT(rig.peer.requests().size(), 1, 3000);
    rig.peer.drop();
    QTRY_COMPARE_WITH_TIMEOUT(rig.log.count(Event::Result), 1, 3000);
    QCOMPARE(rig.log.of(Event::Result).first().result, int(protocol::Timeout));

    QVERIFY(rig.connectTcp());
    rig.peer.sendNow(
        tkFrame(moduleName, TamrekIds::WorkStatusMeasuring, {1, 1550, 5000, 10, 15, 3}));
    QTRY_COMPARE_WITH_TIMEOUT(rig.log.count(Event::Result), 2, 3000);
    QCOMPARE(rig.log.of(Event::Result).last().result, int(protocol::ResultOK));
    QVERIFY(rig.log.of(Event::Result).last().bytes.startsWith("WorkMode:1\nWaveLength:1550\n"));
}

QTEST_GUILESS_MAIN(CommunicatorTest)
#include "tst_communicator.moc"
