// Answers at the module's own pace: a slow or pausing legal answer is kept whole on its first
// send, a broken one ends in one time-out, and a dropped answer does not swallow the resend's.
#include "link/answerframer.h"
#include "link/communicator.h"
#include "protocols/borv/commandwords.h"
#include "tests/support/connectlink.h"
#include "tests/support/endlessanswer.h"
#include "tests/support/fakepeer.h"

#include <QtEndian>
#include <QtTest>

#include <memory>

namespace {

constexpr quint32 query = 1;
// The idle gap the program gives binary answers.
constexpr quint32 binaryGap = 1000;

Command borvQuery(quint32 code, QByteArray frame, quint32 idleGap = 0) {
    Command c;
    c.code = code;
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

// `answer` in `pieces` equal parts, the first at 5 ms, each next one `gapMs` later.
PeerReply inPieces(const QByteArray& answer, int pieces, int gapMs) {
    PeerReply reply;
    const int size = int((answer.size() + pieces - 1) / pieces);
    for (int i = 0; i < pieces; ++i)
        reply.append(PeerBurst::at(5 + i * gapMs, answer.mid(i * size, size)));
    return reply;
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
    bool connectTcp() {
        return connectLink(com->tcp(), "127.0.0.1", peer.port()) && peer.waitForConnection(3000);
    }
    AnswerFramer* framer() { return com->tcp().findChild<AnswerFramer*>(); }
    const BORV_Protocol::GETFILE_Typ& file() { return com->proto().borv().checkRecords.getfile; }
};

} // namespace

class AnswerPaceTest : public QObject {
    Q_OBJECT
private slots:
    void legalAnswerComesWholeOnFirstSend_data();
    void legalAnswerComesWholeOnFirstSend();
    void brokenAnswerEndsInOneTimeOut_data();
    void brokenAnswerEndsInOneTimeOut();
    void answerOverTheLimitCostsOneSendNotTwo();
};

void AnswerPaceTest::legalAnswerComesWholeOnFirstSend_data() {
    QTest::addColumn<int>("fileSize");
    QTest::addColumn<int>("pieces");
    QTest::addColumn<int>("gapMs");

    // 5,000 bytes every 10 ms.
    QTest::newRow("1 MiB at 0.5 MB/s") << 1048576 << 210 << 10;
    QTest::newRow("20,000 bytes in two pieces 900 ms apart") << 20000 << 2 << 900;
    QTest::newRow("1 MiB in 64 pieces with 100 ms pauses") << 1048576 << 64 << 100;
}

void AnswerPaceTest::legalAnswerComesWholeOnFirstSend() {
    QFETCH(int, fileSize);
    QFETCH(int, pieces);
    QFETCH(int, gapMs);
    Rig rig;
    QVERIFY(rig.connectTcp());
    const QByteArray answer = getfileAnswer(fileSize);
    rig.peer.queueReply(inPieces(answer, pieces, gapMs));
    rig.com->proto().enqueueBorv(borvQuery(CommandWords::GETFILE, "GETFILE?", binaryGap));

    QTRY_VERIFY_WITH_TIMEOUT(!rig.results.isEmpty(), 20000);
    QCOMPARE(rig.results.first().first, int(protocol::ResultOK));
    QCOMPARE(rig.file().length, quint32(fileSize));
    QVERIFY(QByteArray::fromRawData(rig.file().data, fileSize) == answer.mid(4));
    QCOMPARE(rig.results.size(), 1);
    QCOMPARE(rig.peer.requests().size(), 1);
    QVERIFY(rig.peer.isConnected());
}

void AnswerPaceTest::brokenAnswerEndsInOneTimeOut_data() {
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<int>("chunkSize");
    QTest::addColumn<qint64>("byteRate");

    QTest::newRow("endless fast stream: cut at the size limit")
        << 1 << 65536 << AnswerFramer::tcpByteRate;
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
    QVERIFY2(stream.largestBuffered() <= AnswerFramer::maxAnswerSize,
             qPrintable(QString::number(stream.largestBuffered())));
}

void AnswerPaceTest::answerOverTheLimitCostsOneSendNotTwo() {
    Rig rig;
    QVERIFY(rig.connectTcp());
    rig.peer.queueReply({PeerBurst::at(5, QByteArray(AnswerFramer::maxAnswerSize + 1, 'x'))});
    rig.peer.setResponder(
        [](const QByteArray&) { return PeerReply{PeerBurst::at(5, "WLS 1.550\r\n")}; });
    // A gap that a loaded machine does not open inside the megabyte, so it is cut by its size.
    rig.com->proto().enqueueBorv(borvQuery(CommandWords::WLS, "WLS?", 300));

    QTRY_VERIFY_WITH_TIMEOUT(!rig.results.isEmpty(), 10000);
    QTest::qWait(300); // room for a wrong further send to show
    QCOMPARE(rig.results.size(), 1);
    QCOMPARE(rig.results.first().first, int(protocol::ResultOK));
    QCOMPARE(rig.results.first().second, QByteArray("WLS 1.550\r\n"));
    QCOMPARE(rig.peer.requests().size(), 2);
    QVERIFY(rig.peer.isConnected());
}

QTEST_GUILESS_MAIN(AnswerPaceTest)
#include "tst_answerpace.moc"
