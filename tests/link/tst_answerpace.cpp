// Answers at the module's own pace: a slow or pausing legal answer is kept whole on its first
// send, a broken one ends in one time-out, and a dropped answer does not swallow the resend's.
#include "link/answerbound.h"
#include "link/answerframer.h"
#include "link/communicator.h"
#include "protocols/borv/commandwords.h"
#include "protocols/tamrek/commandids.h"
#include "protocols/tamrek/framesplitter.h"
#include "protocols/tamrek/serialwords.h"
#include "tests/protocols/tamrek/tkframe.h"
#include "tests/support/connectlink.h"
#include "tests/support/endlessanswer.h"
#include "tests/support/fakepeer.h"
#include "tests/support/ptypeer.h"
#include "tests/support/starvedgap.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <QtEndian>
#include <QtTest>

#include <memory>
#include <poll.h>

namespace {

constexpr quint32 query = 1;
// The idle gap the program gives binary answers.
constexpr quint32 binaryGap = 1000;

Command borvQuery(quint32 code, QByteArray frame, quint32 idleGap = 0, quint32 timeout = 0) {
    Command c;
    c.code = code;
    c.timeout = timeout;
    c.query = query;
    c.mode = 1;
    c.interval = idleGap;
    c.frame = std::move(frame);
    return c;
}

// A GETFILE answer: the file's length, big-endian, then the file.
QByteArray getfileAnswer(int fileSize) {
    QByteArray file(fileSize, Qt::Uninitialized);
    for (int i = 0; i < fileSize; ++i)
        file[i] = char(i * 7 + i / 251);
    QByteArray out(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(fileSize), out.data());
    return out + file;
}

// A DAT answer of the 32-bit form: the sample count, big-endian, then the samples.
QByteArray datAnswer(int samples) {
    QByteArray out(4 + 2 * samples, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(samples), out.data());
    for (int i = 0; i < samples; ++i)
        qToBigEndian<quint16>(quint16(i * 13), out.data() + 4 + 2 * i);
    return out;
}

// `answer` in `pieces` equal parts, the first at 5 ms, each next one `gapMs` later.
PeerReply inPieces(const QByteArray& answer, int pieces, int gapMs) {
    PeerReply reply;
    const int size = int((answer.size() + pieces - 1) / pieces);
    for (int i = 0; i < pieces; ++i)
        reply.append(PeerBurst::at(5 + i * gapMs, answer.mid(i * size, size)));
    return reply;
}

// `answer` at `bytesPerSecond`, in pieces of `pieceSize` bytes, the first at 5 ms; with
// `pauses` pauses of `pauseMs` spread evenly inside it.
PeerReply atRate(const QByteArray& answer, int bytesPerSecond, int pieceSize, int pauses = 0,
                 int pauseMs = 0) {
    PeerReply reply;
    const qint64 stretch = answer.size() / (pauses + 1) + 1;
    for (int at = 0; at < answer.size(); at += pieceSize)
        reply.append(
            PeerBurst::at(5 + int(qint64(at) * 1000 / bytesPerSecond + (at / stretch) * pauseMs),
                          answer.mid(at, pieceSize)));
    return reply;
}

Command tamrekSerialQuery(quint32 word, QByteArray frame) {
    Command c;
    c.code = word;
    c.query = query;
    c.mode = 1;
    c.frame = std::move(frame);
    return c;
}

const QByteArray moduleName("NavroOtdr-5200X");
// What the module answers a frame command with: an acknowledgement with state code 0.
const QByteArray acknowledgement = tkFrame(moduleName, TamrekIds::StateAck, {0});

Command tamrekFrameQuery(quint32 id, QByteArray frame) {
    Command c;
    c.code = id;
    c.query = query;
    c.mode = 1;
    c.interval = 1; // a frame over TCP
    c.frame = std::move(frame);
    return c;
}

// A frame of `length` bytes by its length field: its head and zeros, at most as many as the
// largest frame and one.
QByteArray frameOfLength(quint32 id, qint64 length) {
    QByteArray frame = tkFrame(moduleName, id, {}, {}, quint32(length));
    frame.resize(int(std::min<qint64>(length, FrameSplitter::largestFrame + 1)));
    return frame;
}

bool readableWithin(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) > 0 && (p.revents & POLLIN);
}

// A scheduler on the heap (it holds megabyte buffers) beside a BORV module on 127.0.0.1.
struct Rig {
    FakePeer peer;
    std::unique_ptr<Communicator> com = std::make_unique<Communicator>();
    QList<QPair<int, QByteArray>> results;

    Rig() {
        com->proto().setFamily(0);
        com->proto().setLinkKind(1);
        peer.setSplitter(ScriptedPeer::crlfLines());
        QObject::connect(com.get(), &Communicator::Com_Result, com.get(),
                         [this](protocol::ParseResult r, QByteArray payload) {
                             results.append({int(r), payload});
                         });
    }
    bool connectTcp() { return connectTo(peer); }
    bool connectTo(FakePeer& module) {
        return connectLink(com->tcp(), "127.0.0.1", module.port()) &&
               module.waitForConnection(3000);
    }
    AnswerFramer* framer() { return com->tcp().findChild<AnswerFramer*>(); }
    const BORV_Protocol::GETFILE_Typ& file() { return com->proto().borv().checkRecords.getfile; }
};

// An answer that never ended, told `toldMs` after its send: one "Timeout", not before
// `earliestMs` and within the stated bound (with room for a loaded machine), one send, the link
// closed as the program's cut.
void toldOnceAsTheCut(Rig& rig, const QSignalSpy& ends, qint64 toldMs, qint64 earliestMs,
                      qint64 statedMs) {
    qInfo("told %lld ms after the send (stated bound %lld ms)", static_cast<long long>(toldMs),
          static_cast<long long>(statedMs));
    QCOMPARE(rig.results.first().first, int(protocol::Timeout));
    QCOMPARE(rig.results.first().second, QByteArray("Timeout"));
    QVERIFY2(toldMs >= earliestMs, qPrintable(QString::number(toldMs)));
    QVERIFY2(toldMs < statedMs + 2000, qPrintable(QString::number(toldMs)));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.peer.isConnected(), 3000);
    QCOMPARE(rig.results.size(), 1);
    QCOMPARE(rig.peer.requests().size(), 1);
    QCOMPARE(ends.size(), 1);
    QCOMPARE(ends.first().first().value<LinkEnd>(), LinkEnd::AnswerNeverEnded);
}

} // namespace

Q_DECLARE_METATYPE(PeerReply)

class AnswerPaceTest : public QObject {
    Q_OBJECT
private slots:
    void floorFiguresAsStated_data();
    void floorFiguresAsStated();
    void frameHeadsDeclareOneLegalAnswer_data();
    void frameHeadsDeclareOneLegalAnswer();
    void frameStreamWithoutEndEndsWithinItsBound();
    void answerCutShortIsToldOnceNotSentAgain_data();
    void answerCutShortIsToldOnceNotSentAgain();
    void fileOfDeclaredSizeComesWholeOnFirstSend_data();
    void fileOfDeclaredSizeComesWholeOnFirstSend();
    void endlessFileAfterItsHeadEndsWithinItsBound();
    void legalAnswerComesWholeOnFirstSend_data();
    void legalAnswerComesWholeOnFirstSend();
    void slowTextAnswerComesWholeOnFirstSend_data();
    void slowTextAnswerComesWholeOnFirstSend();
    void brokenAnswerEndsInOneTimeOut_data();
    void brokenAnswerEndsInOneTimeOut();
    void answerOverTheLimitCostsOneSendNotTwo();
    void brokenAnswerCostsOneDeadline_data();
    void brokenAnswerCostsOneDeadline();
    void drainOfAClosedLinkLeavesTheNextLinkAlone();
};

void AnswerPaceTest::floorFiguresAsStated_data() {
    QTest::addColumn<int>("timeout");
    QTest::addColumn<int>("idleGap");
    QTest::addColumn<qint64>("bound");
    QTest::addColumn<qint64>("byteRate");
    QTest::addColumn<int>("declaredFile"); // -1: no head yet
    QTest::addColumn<int>("expected");

    const qint64 tcp = AnswerDeadline::tcpByteRate;
    const qint64 trace = 4 + 2 * 65536;
    const qint64 none = AnswerBound::none;
    // The table in docs/limits.md: each figure is the bytes at 960 B/s, four idle gaps and the
    // time-out, so each row fails when the floor loses any one of them.
    QTest::newRow("text on TCP") << 500 << 50 << AnswerBound::textLine << tcp << -1 << 4966;
    QTest::newRow("text at 115,200 baud")
        << 500 << 50 << AnswerBound::textLine << qint64(11520) << -1 << 4966;
    QTest::newRow("STATUS? on TCP") << 20000 << 50 << AnswerBound::textLine << tcp << -1 << 24466;
    QTest::newRow("TAMREK serial text at 9,600 baud")
        << 500 << 300 << AnswerBound::textLine << qint64(960) << -1 << 5966;
    QTest::newRow("DAT on TCP") << 20000 << 1000 << trace << tcp << -1 << 160537;
    QTest::newRow("GETFILE on TCP before its head") << 500 << 1000 << none << tcp << -1 << 11641;
    QTest::newRow("GETFILE on TCP, head declares 30,000 bytes")
        << 500 << 1000 << none << tcp << 30000 << 35754;
    QTest::newRow("GETFILE on TCP, head declares 1,000 bytes: today's rule stands")
        << 500 << 1000 << none << tcp << 1000 << 11641;
}

void AnswerPaceTest::floorFiguresAsStated() {
    QFETCH(int, timeout);
    QFETCH(int, idleGap);
    QFETCH(qint64, bound);
    QFETCH(qint64, byteRate);
    QFETCH(int, declaredFile);
    QFETCH(int, expected);
    AnswerFramer framer("time out", "receive:");
    framer.setAnswerPace(AnswerDeadline::forCommand(
        timeout, idleGap, bound, BORV_Protocol::answerSizer(CommandWords::GETFILE)));
    framer.setByteRate(byteRate);
    if (declaredFile >= 0)
        framer.bytesArrived(getfileAnswer(declaredFile).left(6));
    QCOMPARE(framer.answerDeadline(), expected);
    framer.reset();
}

void AnswerPaceTest::frameHeadsDeclareOneLegalAnswer_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("expected");

    // A frame command's answer on TCP: 500 ms time-out, 300 ms idle gap; before any head, the
    // size limit at 100,000 bytes/s and the time-out.
    const int beforeHead = 11641;
    const QByteArray status =
        tkFrame(moduleName, TamrekIds::CheckMeaStatus, {1, 1550, 5000, 10, 15, 3});
    const QByteArray trace =
        tkFrame(moduleName, TamrekIds::TraceData, {20000}, QVector<quint16>(20000, 7));
    QTest::newRow("one acknowledgement: the rule before the head") << acknowledgement << beforeHead;
    // 76 + 56 + 40,056 bytes at 960 B/s, four 300 ms gaps and the time-out.
    QTest::newRow("status, acknowledgement and a trace glued: their sum")
        << status + acknowledgement + trace << 43562;
    QTest::newRow("a length over the size limit declares nothing")
        << frameOfLength(TamrekIds::Result, 0x7fffffff).left(4096) << beforeHead;
    QTest::newRow("a length one over the largest frame declares nothing")
        << frameOfLength(TamrekIds::Result, FrameSplitter::largestFrame + 1).left(4096)
        << beforeHead;
    QTest::newRow("the largest frame")
        << frameOfLength(TamrekIds::Result, FrameSplitter::largestFrame).left(4096) << 80995;
    QByteArray repeated;
    for (int i = 0; i < 2000; ++i)
        repeated += acknowledgement;
    QTest::newRow("2,000 acknowledgements glued: one counts") << repeated << beforeHead;
    QByteArray distinct;
    for (quint32 id : {TamrekIds::Result, TamrekIds::ResultInHeader, TamrekIds::TraceData,
                       TamrekIds::WorkStatus, TamrekIds::WorkStatusMeasuring})
        distinct += frameOfLength(id, FrameSplitter::largestFrame);
    // Four largest frames, 304,496 bytes: the fifth declares nothing more.
    QTest::newRow("five distinct largest frames: four count") << distinct << 318883;
}

// What the heads of a TAMREK answer make of its deadline, read one byte at a time: glued frames
// split at every byte keep the deadline their sum allows, and nothing a stream repeats, nor a
// length no legal frame has, lengthens it.
void AnswerPaceTest::frameHeadsDeclareOneLegalAnswer() {
    QFETCH(QByteArray, answer);
    QFETCH(int, expected);
    // The pace as the scheduler takes it from the protocol for a frame command.
    const auto proto = std::make_unique<protocol>();
    proto->setFamily(1);
    QVERIFY(proto->enqueueTamrek(tamrekFrameQuery(TamrekIds::CheckMeaStatus, "poll")));
    QVERIFY(!proto->takeNext().isEmpty());
    AnswerFramer framer("time out", "receive:");
    framer.setAnswerPace(AnswerDeadline::forCommand(proto->answerTimeout(), proto->idleGap(),
                                                    proto->answerBound(), proto->answerSizer()));
    int deadline = 0;
    const int step = answer.size() > 100000 ? 4096 : 1;
    for (int at = 0; at < answer.size(); at += step) {
        framer.bytesArrived(answer.mid(at, step));
        // Bytes that came never shorten what the ones before them were allowed.
        QVERIFY2(framer.answerDeadline() >= deadline, qPrintable(QString::number(at)));
        deadline = framer.answerDeadline();
    }
    QCOMPARE(deadline, expected);
    QSignalSpy answers(&framer, &AnswerFramer::answer);
    framer.flushAnswer();
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers.first().first().toByteArray().size(), answer.size());
}

// A module that answers a frame command with acknowledgements at about 5 kB/s without end: the
// deadline before the head (the repeats declare nothing), the drain, then one "Timeout", one
// send, the link closed.
void AnswerPaceTest::frameStreamWithoutEndEndsWithinItsBound() {
    Rig rig;
    rig.com->proto().setFamily(1);
    rig.peer.setSplitter(ScriptedPeer::eachArrival());
    QVERIFY(rig.connectTcp());
    QSignalSpy ends(rig.com.get(), &Communicator::linkEnded);
    AnswerFramer* framer = rig.framer();
    QVERIFY(framer);
    EndlessAnswer stream(rig.peer, 10, 0);
    stream.setChunk(acknowledgement);
    QElapsedTimer sent;
    rig.peer.setResponder([&](const QByteArray&) {
        sent.start();
        stream.start();
        return PeerReply{};
    });
    const QByteArray poll = rig.com->proto().tamrek().buildCheckMeaStatus();
    QVERIFY(rig.com->proto().enqueueTamrek(tamrekFrameQuery(TamrekIds::CheckMeaStatus, poll)));
    QTRY_VERIFY_WITH_TIMEOUT(framer->bufferedBytes() > 10 * acknowledgement.size(), 5000);
    const int deadline = framer->answerDeadline();
    QCOMPARE(deadline, 11641);
    const qint64 statedMs = deadline + framer->drainBound();

    QTRY_VERIFY_WITH_TIMEOUT(!rig.results.isEmpty(), int(statedMs) + 10000);
    toldOnceAsTheCut(rig, ends, sent.elapsed(), 0, statedMs);
}

void AnswerPaceTest::answerCutShortIsToldOnceNotSentAgain_data() {
    QTest::addColumn<PeerReply>("reply");

    // The head declares 30,000 bytes; 5,000 of them come, then a pause past the 1,000 ms gap.
    const QByteArray answer = getfileAnswer(30000);
    QTest::newRow("the rest never comes") << PeerReply{PeerBurst::at(5, answer.left(5004))};
    // Each piece after a pause starts with a plausible head of its own: sent again, each would
    // last as long as its head declares.
    PeerReply pieces;
    for (int i = 0; i < 4; ++i)
        pieces.append(PeerBurst::at(5 + i * 1500, answer.left(5004)));
    QTest::newRow("pieces after pauses, each with its head") << pieces;
}

// A GETFILE answer that ends at a pause before the size its head declared: its cause, once,
// before the one failure; not sent again; told within the deadline of that size and one gap.
void AnswerPaceTest::answerCutShortIsToldOnceNotSentAgain() {
    QFETCH(PeerReply, reply);
    Rig rig;
    QVERIFY(rig.connectTcp());
    QSignalSpy cuts(rig.com.get(), &Communicator::answerCutShort);
    QList<int> order;
    connect(rig.com.get(), &Communicator::answerCutShort, rig.com.get(), [&] { order << 0; });
    connect(rig.com.get(), &Communicator::Com_Result, rig.com.get(), [&] { order << 1; });
    rig.peer.queueReply(reply);
    QElapsedTimer sent;
    sent.start();
    rig.com->proto().enqueueBorv(borvQuery(CommandWords::GETFILE, "GETFILE?", binaryGap));

    // The deadline for 30,004 bytes (35,754 ms) and the idle gap.
    const qint64 statedMs = 35754 + binaryGap;
    QTRY_VERIFY_WITH_TIMEOUT(!rig.results.isEmpty(), int(statedMs) + 5000);
    qInfo("told %lld ms after the send", static_cast<long long>(sent.elapsed()));
    QCOMPARE(rig.results.first().first, int(protocol::ParseError));
    QCOMPARE(rig.results.first().second, QByteArray("ParseError"));
    QCOMPARE(cuts.size(), 1);
    QCOMPARE(cuts.first().at(0).toLongLong(), 5004);
    QCOMPARE(cuts.first().at(1).toLongLong(), 30004);
    QCOMPARE(order.mid(0, 2), (QList<int>{0, 1}));
    // Past the pieces that follow: neither a resend nor a second report.
    QTest::qWait(reply.last().delayMs + 2 * int(binaryGap));
    QCOMPARE(rig.results.size(), 1);
    QCOMPARE(cuts.size(), 1);
    QCOMPARE(rig.peer.requests().size(), 1);
    QVERIFY(rig.peer.isConnected());
}

void AnswerPaceTest::fileOfDeclaredSizeComesWholeOnFirstSend_data() {
    QTest::addColumn<int>("bytesPerSecond");
    QTest::addColumn<int>("pieceSize");
    QTest::addColumn<int>("pauseMs");

    // Today's rule alone would cut either at 11.6 s; the file's head says how long it may take.
    QTest::newRow("30 kB file at 2 kB/s") << 2000 << 20 << 0;
    QTest::newRow("30 kB file at 960 B/s with four 900 ms pauses") << 960 << 48 << 900;
}

void AnswerPaceTest::fileOfDeclaredSizeComesWholeOnFirstSend() {
    QFETCH(int, bytesPerSecond);
    QFETCH(int, pieceSize);
    QFETCH(int, pauseMs);
    constexpr int fileSize = 30000;
    Rig rig;
    QVERIFY(rig.connectTcp());
    const QByteArray answer = getfileAnswer(fileSize);
    rig.peer.queueReply(atRate(answer, bytesPerSecond, pieceSize, pauseMs > 0 ? 4 : 0, pauseMs));
    qint64 answeredAt = -1;
    connect(rig.com.get(), &Communicator::Com_Result, rig.com.get(),
            [&] { answeredAt = rig.peer.clock().elapsed(); });
    rig.com->proto().enqueueBorv(borvQuery(CommandWords::GETFILE, "GETFILE?", binaryGap));

    QTRY_VERIFY_WITH_TIMEOUT(!rig.results.isEmpty(), 60000);
    QCOMPARE(rig.results.first().first, int(protocol::ResultOK));
    QCOMPARE(rig.file().length, quint32(fileSize));
    QVERIFY(QByteArray::fromRawData(rig.file().data, fileSize) == answer.mid(4));
    QCOMPARE(rig.results.size(), 1);
    QCOMPARE(rig.peer.requests().size(), 1);
    QVERIFY(rig.peer.isConnected());
    qInfo("answered %lld ms after the send", answeredAt - rig.peer.requests().first().atMs);
}

// A head that declares 30 kB, then bytes without end: the deadline that size allows, then the
// drain, then one "Timeout" with one send.
void AnswerPaceTest::endlessFileAfterItsHeadEndsWithinItsBound() {
    Rig rig;
    QVERIFY(rig.connectTcp());
    QSignalSpy ends(rig.com.get(), &Communicator::linkEnded);
    AnswerFramer* framer = rig.framer();
    QVERIFY(framer);
    QByteArray head(4, Qt::Uninitialized);
    qToBigEndian<quint32>(30000, head.data());
    EndlessAnswer stream(rig.peer, 10, 20);
    QElapsedTimer sent;
    rig.peer.setResponder([&](const QByteArray&) {
        sent.start();
        rig.peer.sendNow(head);
        stream.start();
        return PeerReply{};
    });
    rig.com->proto().enqueueBorv(borvQuery(CommandWords::GETFILE, "GETFILE?", binaryGap));
    QTRY_VERIFY_WITH_TIMEOUT(framer->bufferedBytes() > 4, 5000);
    const int deadline = framer->answerDeadline();
    QCOMPARE(deadline, 35754);
    const qint64 statedMs = deadline + framer->drainBound();

    QTRY_VERIFY_WITH_TIMEOUT(!rig.results.isEmpty(), int(statedMs) + 10000);
    // Not cut before the size its head declared allows.
    toldOnceAsTheCut(rig, ends, sent.elapsed(), deadline, statedMs);
}

void AnswerPaceTest::legalAnswerComesWholeOnFirstSend_data() {
    QTest::addColumn<quint32>("word");
    QTest::addColumn<int>("size"); // GETFILE: file bytes; DAT: samples
    QTest::addColumn<int>("pieces");
    QTest::addColumn<int>("gapMs");

    // 5,000 bytes every 10 ms.
    QTest::newRow("1 MiB at 0.5 MB/s") << quint32(CommandWords::GETFILE) << 1048576 << 210 << 10;
    QTest::newRow("20,000 bytes in two pieces 900 ms apart")
        << quint32(CommandWords::GETFILE) << 20000 << 2 << 900;
    QTest::newRow("1 MiB in 64 pieces with 100 ms pauses")
        << quint32(CommandWords::GETFILE) << 1048576 << 64 << 100;
    // The trace's deadline is its own now, far under the file's: 200 bytes every 10 ms.
    QTest::newRow("DAT, 65,536 samples at 20 kB/s")
        << quint32(CommandWords::DAT) << 65536 << 656 << 10;
    QTest::newRow("DAT, 20,000 bytes in three pieces 900 ms apart")
        << quint32(CommandWords::DAT) << 9998 << 3 << 900;
}

void AnswerPaceTest::legalAnswerComesWholeOnFirstSend() {
    QFETCH(quint32, word);
    QFETCH(int, size);
    QFETCH(int, pieces);
    QFETCH(int, gapMs);
    Rig rig;
    QVERIFY(rig.connectTcp());
    const bool file = word == CommandWords::GETFILE;
    const QByteArray answer = file ? getfileAnswer(size) : datAnswer(size);
    rig.peer.queueReply(inPieces(answer, pieces, gapMs));
    // As the module operations queue them: the trace with its 20 s time-out.
    rig.com->proto().enqueueBorv(file ? borvQuery(word, "GETFILE?", binaryGap)
                                      : borvQuery(word, "DAT?", binaryGap, 20000));

    QTRY_VERIFY_WITH_TIMEOUT(!rig.results.isEmpty(), 20000);
    QCOMPARE(rig.results.first().first, int(protocol::ResultOK));
    if (file) {
        QCOMPARE(rig.file().length, quint32(size));
        QVERIFY(QByteArray::fromRawData(rig.file().data, size) == answer.mid(4));
    } else {
        const auto& trace = rig.com->proto().borv().checkRecords.dat.trace32;
        QCOMPARE(trace.count, quint32(size));
        QCOMPARE(trace.samples[size - 1], quint16((size - 1) * 13));
    }
    QCOMPARE(rig.results.size(), 1);
    QCOMPARE(rig.peer.requests().size(), 1);
    QVERIFY(rig.peer.isConnected());
}

void AnswerPaceTest::slowTextAnswerComesWholeOnFirstSend_data() {
    QTest::addColumn<bool>("serial"); // TAMREK serial text over a pty, else BORV over TCP
    QTest::addColumn<int>("baud");
    QTest::addColumn<quint32>("word");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<PeerReply>("reply");
    // > 0: after the answer's first read the reading thread stays busy this long, and 30 ms
    // into it the peer writes what the reply left out; its deadline is squeezed under the spell.
    // -1: the same across the deadline's check, the rest written just before it (StarvedGap).
    QTest::addColumn<int>("busyMs");

    // Eight fields, 87 bytes.
    const QByteArray minf = "MINF Kestrane,OTDR-SIM,HW1.0,FPGA1.0,V1.2 20240101,2024-01-01,"
                            "2024-01-02,SN0000000012\r\n";
    const QByteArray stp = "STP 10,3,10000,2,15\r\n";
    const QByteArray wavelengths = "wavelength:1310 1550\r\n";
    const QByteArray wls = "WLS 1.550\r\n";
    const auto borv = [](const char* name, quint32 word, const char* request, QByteArray answer,
                         PeerReply reply, int busyMs = 0) {
        QTest::newRow(name) << false << 0 << word << QByteArray(request) << answer << reply
                            << busyMs;
    };
    borv("MINF? 87 bytes in 13 pieces 45 ms apart", CommandWords::MINF, "MINF?", minf,
         inPieces(minf, 13, 45));
    // A 1,200-baud serial bridge behind a TCP adapter.
    borv("MINF? at 120 B/s", CommandWords::MINF, "MINF?", minf, atRate(minf, 120, 1));
    borv("STP? 21 bytes at 30 B/s", CommandWords::STP, "STP?", stp, atRate(stp, 30, 1));
    borv("WLS, the rest read 600 ms late", CommandWords::WLS, "WLS?", wls,
         {PeerBurst::at(5, "WLS ")}, 600);
    borv("WLS, the rest read 1,500 ms late", CommandWords::WLS, "WLS?", wls,
         {PeerBurst::at(5, "WLS ")}, 1500);
    borv("WLS, the rest still unread when the deadline is checked", CommandWords::WLS, "WLS?", wls,
         {PeerBurst::at(5, "WLS ")}, -1);
    // The idle gap of TAMREK serial text is 300 ms.
    for (int baud : {115200, 9600})
        QTest::newRow(
            qPrintable(QString("TAMREK text at %1 baud in 5 pieces 280 ms apart").arg(baud)))
            << true << baud << quint32(SerialWords::Wavelength) << QByteArray("wavelength")
            << wavelengths << inPieces(wavelengths, 5, 280) << 0;
}

void AnswerPaceTest::slowTextAnswerComesWholeOnFirstSend() {
    QFETCH(bool, serial);
    QFETCH(int, baud);
    QFETCH(quint32, word);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    QFETCH(PeerReply, reply);
    QFETCH(int, busyMs);
    Rig rig;
    PtyPeer pty;
    ScriptedPeer* module = &rig.peer;
    QObject* link = &rig.com->tcp();
    int descriptor = -1;
    if (serial) {
        rig.com->proto().setFamily(1);
        rig.com->proto().setLinkKind(0);
        QVERIFY(pty.isOpen());
        rig.com->uart().portNames = QStringList{pty.slavePath(), "NULL"};
        rig.com->uart().setBaudRate(baud);
        QVERIFY(rig.com->uart().openPort(0));
        module = &pty;
        link = &rig.com->uart();
    } else {
        QVERIFY(rig.connectTcp());
        descriptor = int(rig.com->tcp().findChild<QTcpSocket*>()->socketDescriptor());
    }
    auto* framer = link->findChild<AnswerFramer*>();
    QVERIFY(framer);

    QByteArray written;
    for (const PeerBurst& burst : reply)
        written += burst.bytes;
    const QByteArray rest = answer.mid(written.size());
    bool busyDone = false;
    std::unique_ptr<StarvedGap> starved;
    if (busyMs != 0) {
        // Only the deadline's check after reading what waited can keep this answer.
        rig.com->setAnswerTimeoutCap(100);
        framer->setByteRate(100000000);
        framer->setFloorByteRate(100000000);
    }
    if (busyMs < 0) {
        // Busy for three squeezed deadlines (300 ms each); the deadline's timer starts before
        // the first bytes are told, so the starver's turn comes just before it.
        starved = std::make_unique<StarvedGap>(
            300, [&] { module->sendNow(rest); }, [descriptor] { return descriptor; });
        connect(framer, &AnswerFramer::firstBytes, starved.get(), &StarvedGap::firstBytes);
    } else if (busyMs > 0) {
        connect(framer, &AnswerFramer::firstBytes, framer, [&] {
            if (std::exchange(busyDone, true))
                return;
            QVERIFY(framer->answerDeadline() < busyMs);
            QThread::msleep(30);
            module->sendNow(rest);
            QVERIFY(readableWithin(descriptor, 2000));
            QThread::msleep(ulong(busyMs - 30));
        });
    }
    module->queueReply(reply);
    qint64 answeredAt = -1;
    connect(rig.com.get(), &Communicator::Com_Result, framer,
            [&] { answeredAt = module->clock().elapsed(); });
    if (serial)
        QVERIFY(rig.com->proto().enqueueTamrek(tamrekSerialQuery(word, request)));
    else
        rig.com->proto().enqueueBorv(borvQuery(word, request));

    QTRY_VERIFY_WITH_TIMEOUT(!rig.results.isEmpty(), 20000);
    QCOMPARE(rig.results.first().first, int(protocol::ResultOK));
    QCOMPARE(rig.results.first().second, answer);
    QTest::qWait(300); // room for a wrong further send to show
    QCOMPARE(rig.results.size(), 1);
    QCOMPARE(module->requests().size(), 1);
    QVERIFY(busyMs <= 0 || busyDone);
    QVERIFY(!starved || starved->restWasWaiting());
    qInfo("answered %lld ms after the send, %d send(s)",
          answeredAt - module->requests().first().atMs, int(module->requests().size()));
}

void AnswerPaceTest::brokenAnswerEndsInOneTimeOut_data() {
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<int>("chunkSize");
    QTest::addColumn<qint64>("byteRate");

    QTest::newRow("endless fast stream: cut at the size limit")
        << 1 << 65536 << AnswerDeadline::tcpByteRate;
    // 2 KB/s in 20-byte pieces, far under the idle gap: it would take 544 s to reach the size
    // limit. The deadline is shortened by a faster assumed rate: 1,114 ms plus the time-out.
    QTest::newRow("2 KB/s stream: cut at the deadline") << 10 << 20 << qint64(1000000);
}

void AnswerPaceTest::brokenAnswerEndsInOneTimeOut() {
    QFETCH(int, intervalMs);
    QFETCH(int, chunkSize);
    QFETCH(qint64, byteRate);
    Rig rig;
    QVERIFY(rig.connectTcp());
    AnswerFramer* framer = rig.framer();
    QVERIFY(framer);
    framer->setByteRate(byteRate);
    // The module starts an answer that never ends, through the drop and the drain after it.
    EndlessAnswer stream(rig.peer, intervalMs, chunkSize);
    stream.watch(*framer);
    rig.peer.setResponder([&stream](const QByteArray&) {
        stream.start();
        return PeerReply{};
    });
    rig.com->proto().enqueueBorv(borvQuery(CommandWords::GETFILE, "GETFILE?", binaryGap));
    rig.com->proto().enqueueBorv(borvQuery(CommandWords::WLS, "WLS?"));

    QTRY_VERIFY_WITH_TIMEOUT(!rig.results.isEmpty(), 30000);
    QCOMPARE(rig.results.first().first, int(protocol::Timeout));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.peer.isConnected(), 3000);
    // Nothing more: no resend into the stream, no report of the command queued behind.
    QTest::qWait(1500);
    QCOMPARE(rig.results.size(), 1);
    QCOMPARE(rig.peer.requests().size(), 1);
    QVERIFY(stream.largestBuffered() > 0);
    QVERIFY2(stream.largestBuffered() <= AnswerDeadline::maxAnswerSize,
             qPrintable(QString::number(stream.largestBuffered())));
}

void AnswerPaceTest::answerOverTheLimitCostsOneSendNotTwo() {
    Rig rig;
    QVERIFY(rig.connectTcp());
    rig.peer.queueReply(
        {PeerBurst::at(5, QByteArray(int(AnswerDeadline::maxAnswerSize) + 1, 'x'))});
    rig.peer.setResponder(
        [](const QByteArray&) { return PeerReply{PeerBurst::at(5, "WLS 1.550\r\n")}; });
    // A gap that a loaded machine does not open inside the megabyte, and a deadline it does not
    // reach, so it is cut by its size.
    rig.com->proto().enqueueBorv(borvQuery(CommandWords::WLS, "WLS?", 300, 5000));

    QTRY_VERIFY_WITH_TIMEOUT(!rig.results.isEmpty(), 10000);
    QTest::qWait(300); // room for a wrong further send to show
    QCOMPARE(rig.results.size(), 1);
    QCOMPARE(rig.results.first().first, int(protocol::ResultOK));
    QCOMPARE(rig.results.first().second, QByteArray("WLS 1.550\r\n"));
    QCOMPARE(rig.peer.requests().size(), 2);
    QVERIFY(rig.peer.isConnected());
}

void AnswerPaceTest::brokenAnswerCostsOneDeadline_data() {
    QTest::addColumn<quint32>("word");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<quint32>("idleGap");
    QTest::addColumn<quint32>("timeout");
    QTest::addColumn<int>("timeoutCap");
    QTest::addColumn<qint64>("bound");
    QTest::addColumn<qint64>("floorRate"); // 0: the program's own
    QTest::addColumn<int>("pauseMs");

    // A 2 KB/s stream, 20 bytes every 10 ms. Its pauses, longer than the idle gap, come 300 ms
    // after the deadline: inside the drain, which then ends as if the answer were over. The
    // deadline is the command's own: a line of text, or a 65,536-sample trace with its count.
    const qint64 trace = 4 + 2 * 65536;
    QTest::newRow("WLS? trickle without end: the drain runs out")
        << quint32(CommandWords::WLS) << QByteArray("WLS?") << 0u << 0u << 0
        << AnswerBound::textLine << qint64(0) << 0;
    QTest::newRow("WLS? trickle with 100 ms pauses: the drain finds quiet, not sent again")
        << quint32(CommandWords::WLS) << QByteArray("WLS?") << 0u << 0u << 0
        << AnswerBound::textLine << qint64(0) << 100;
    // The trace's 20 s time-out is capped and its floor taken at the TCP rate, so the test
    // waits 2 s rather than 2.5 min.
    QTest::newRow("DAT? trickle with 1.1 s pauses: not sent again")
        << quint32(CommandWords::DAT) << QByteArray("DAT?") << binaryGap << 20000u << 500 << trace
        << AnswerDeadline::tcpByteRate << 1100;
}

void AnswerPaceTest::brokenAnswerCostsOneDeadline() {
    QFETCH(quint32, word);
    QFETCH(QByteArray, frame);
    QFETCH(quint32, idleGap);
    QFETCH(quint32, timeout);
    QFETCH(int, timeoutCap);
    QFETCH(qint64, bound);
    QFETCH(qint64, floorRate);
    QFETCH(int, pauseMs);
    Rig rig;
    QVERIFY(rig.connectTcp());
    rig.com->setAnswerTimeoutCap(timeoutCap);
    QSignalSpy ends(rig.com.get(), &Communicator::linkEnded);
    AnswerFramer* framer = rig.framer();
    QVERIFY(framer);
    // What the send gives the link, set early to place the pauses after the deadline.
    const int ownTimeout = timeout > 500 && timeout < 60000 ? int(timeout) : 500;
    const int ownGap = idleGap > 50 && idleGap < 10000 ? int(idleGap) : 50;
    framer->setAnswerPace(AnswerDeadline::forCommand(
        timeoutCap > 0 ? qMin(ownTimeout, timeoutCap) : ownTimeout, ownGap, bound));
    if (floorRate > 0)
        framer->setFloorByteRate(floorRate);
    const int deadline = framer->answerDeadline();

    EndlessAnswer stream(rig.peer, 10, 20);
    if (pauseMs > 0)
        stream.pauseEvery(deadline + 300, pauseMs);
    QElapsedTimer sent;
    rig.peer.setResponder([&stream, &sent](const QByteArray&) {
        sent.start();
        stream.start();
        return PeerReply{};
    });
    rig.com->proto().enqueueBorv(borvQuery(word, frame, idleGap, timeout));

    // The bound in docs/limits.md, generously: a hang guard, not a measure of speed.
    const int limitMs = deadline + ownGap + framer->drainBound() + 5000;
    QTRY_VERIFY_WITH_TIMEOUT(!rig.results.isEmpty(), limitMs);
    qInfo("deadline %d ms; told %lld ms after the send", deadline, sent.elapsed());
    QCOMPARE(rig.results.first().first, int(protocol::Timeout));
    // The same words whether the drain found quiet (a pausing stream) or ran out (an endless
    // one): the window heads its box with them.
    QCOMPARE(rig.results.first().second, QByteArray("Timeout"));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.peer.isConnected(), 3000);
    // Past the next pause: no resend into the stream.
    QTest::qWait(pauseMs + 500);
    QCOMPARE(rig.results.size(), 1);
    QCOMPARE(rig.peer.requests().size(), 1);
    // The program closed the link on an answer that did not end in time.
    QCOMPARE(ends.size(), 1);
    QCOMPARE(ends.first().first().value<LinkEnd>(), LinkEnd::AnswerNeverEnded);
}

// Connect OFF while a dropped answer drains, then a quick connect to another module: the old
// drain must neither swallow the new module's first answer nor cut its link.
void AnswerPaceTest::drainOfAClosedLinkLeavesTheNextLinkAlone() {
    Rig rig;
    QVERIFY(rig.connectTcp());
    AnswerFramer* framer = rig.framer();
    QVERIFY(framer);
    EndlessAnswer stream(rig.peer, 10, 20);
    stream.watch(*framer);
    rig.peer.setResponder([&stream](const QByteArray&) {
        stream.start();
        return PeerReply{};
    });
    rig.com->proto().enqueueBorv(borvQuery(CommandWords::WLS, "WLS?"));
    // Dropped at its deadline: the buffer held bytes and is empty again while the stream runs.
    QTRY_VERIFY_WITH_TIMEOUT(stream.largestBuffered() > 0 && framer->bufferedBytes() == 0, 15000);

    // As the disconnection does.
    rig.com->tcp().disconnectFromServer();
    rig.com->uart().closePort();
    rig.com->usb().close();
    rig.com->abandonCommand();
    stream.stop();

    FakePeer next;
    next.setSplitter(ScriptedPeer::crlfLines());
    next.setResponder(
        [](const QByteArray&) { return PeerReply{PeerBurst::at(5, "WLS 1.550\r\n")}; });
    QSignalSpy ends(rig.com.get(), &Communicator::linkEnded);
    QVERIFY(rig.connectTo(next));
    rig.com->proto().enqueueBorv(borvQuery(CommandWords::WLS, "WLS?"));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.results.isEmpty(), 5000);
    QCOMPARE(rig.results.first().first, int(protocol::ResultOK));
    QCOMPARE(rig.results.first().second, QByteArray("WLS 1.550\r\n"));
    // Past the old drain's bound.
    QTest::qWait(framer->drainBound() + 500);
    QCOMPARE(rig.results.size(), 1);
    QCOMPARE(next.requests().size(), 1);
    QVERIFY(next.isConnected());
    QVERIFY(ends.isEmpty());
}

QTEST_GUILESS_MAIN(AnswerPaceTest)
#include "tst_answerpace.moc"
