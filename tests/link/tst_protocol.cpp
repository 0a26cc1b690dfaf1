/*
 * Checks how a protocol object queues, takes, times and parses commands for BORV (family 0) and
 * TAMREK (families 1 and 2), and what it answers for an unknown family such as 3. A command goes
 * into its family's queue through an enqueue call and becomes current through takeNext; timeout,
 * idle gap, answer bound and heartbeat are then judged from that current command, so tests take a
 * command or write the current one before asking. parseAnswer can put another id in its place
 * until resumeCommand brings the waiting command back. Tests build their own protocol, while the
 * static lastAnswer is shared and so is cleared between them.
 */
#include "link/answerbound.h"
#include "link/protocol.h"
#include "protocols/borv/commandwords.h"
#include "protocols/tamrek/commandids.h"
#include "protocols/tamrek/serialwords.h"
#include "tests/protocols/tamrek/tkframe.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// For TAMREK, Command::interval tells the kind of command: 0 is serial text, 1 is a frame. For
// BORV the same field is the idle gap in milliseconds, so these two names have no meaning there.
constexpr quint32 serialCommand = 0;
constexpr quint32 frameCommand = 1;
constexpr quint32 setting = 0;
constexpr quint32 query = 1;

// Five of the six parameters are quint32, so swapped arguments still compile. Interval comes
// before mode, and timeout follows the frame because many tests leave it at 0, which is answered
// as the 500 ms fallback.
Command command(quint32 code, quint32 interval, quint32 mode, QByteArray frame, quint32 timeout = 0,
                quint32 flag = query) {
    Command c;
    c.code = code;
    c.timeout = timeout;
    c.interval = interval;
    c.query = flag;
    c.mode = mode;
    c.frame = std::move(frame);
    return c;
}

// The bytes are only a readable label, not a valid TAMREK frame, which is enough for queueing and
// taking. They must not be empty, because an empty result from takeNext means that nothing was
// queued. Answers fed to the parser are built with tkFrame instead.
Command tamrekFrame(quint32 id, quint32 mode = 1, quint32 timeout = 0) {
    return command(id, frameCommand, mode, "frame " + QByteArray::number(id, 16), timeout, setting);
}

// The protocol holds both families' megabyte buffers: always on the heap.
std::unique_ptr<protocol> makeProtocol(int family, int linkKind = 1) {
    // The default link kind 1 carries TAMREK frames but drops serial text. Tests that queue TAMREK
    // text need kind 0 or 3, or enqueueTamrek returns false.
    auto p = std::make_unique<protocol>();
    p->setFamily(family);
    p->setLinkKind(linkKind);
    return p;
}

// Records waiting in one family's queue, whatever family is active.
int queuedFor(protocol& p, int family) {
    // queuedCount reports on the active family only, so the family is switched for the count and
    // put back; otherwise the caller's next takeNext would read the wrong queue. Family 2 needs no
    // count of its own, since its heartbeat lands in the queue counted for family 1.
    const int active = p.family();
    p.setFamily(family);
    const int count = p.queuedCount();
    p.setFamily(active);
    return count;
}

const QByteArray moduleName("NavroOtdr-5200X");

} // namespace

// Qt Test finds the tests through these private slots and pairs a test with its table by the _data
// suffix, so both must be renamed together. initTestCase runs once before the tests, init before
// each test function and each of its data rows.
class ProtocolTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void enqueueTamrekKeepsOnlyWhatTheLinksCarry_data();
    void enqueueTamrekKeepsOnlyWhatTheLinksCarry();
    void heartbeatQueuedOnlyWhereItCanGo_data();
    void heartbeatQueuedOnlyWhereItCanGo();
    void takeNextIsFifoAndEmptyQueueKeepsCurrent();
    void queuedRecordsOutliveFamilySwitch();
    void takeNextLeavesPreviousForPollsAndAcks_data();
    void takeNextLeavesPreviousForPollsAndAcks();
    void answerTimeoutOutsideRangeIs500_data();
    void answerTimeoutOutsideRangeIs500();
    void idleGapOutsideRangeIs50AndTamrekAlways300_data();
    void idleGapOutsideRangeIs50AndTamrekAlways300();
    void answerBoundFitsWhatTheCommandGets_data();
    void answerBoundFitsWhatTheCommandGets();
    void onlyTcpTrafficRestartsHeartbeat_data();
    void onlyTcpTrafficRestartsHeartbeat();
    void resultPayloadNamesModuleErrorOnce();
    void splitAnswerCutsOnlyTamrekFrames_data();
    void splitAnswerCutsOnlyTamrekFrames();
    void unknownFamilyAnswersNeutrally();
    void clearQueuesEmptiesBothSilentlyAndKeepsCurrents();
    void framesReadByTheirOwnId_data();
    void framesReadByTheirOwnId();
};

// ignoreMessage fails a test whose announced message never arrives, so with the category off the
// rows that expect a dropped command would fail even though the drop itself worked.
void ProtocolTest::initTestCase() {
    // The checks below look for debug lines, which are off by default.
    QLoggingCategory::setFilterRules("kestrane.link.debug=true");
}

// lastAnswer is static and outlives the protocol of one test. Left alone, the text parsed in one
// row could show up in the resultPayload of a later one.
void ProtocolTest::init() { ProtocolBase::lastAnswer.clear(); }

// Kind 0 carries text only, 1 frames only, 2 neither and 3 both. The table covers all eight pairs,
// so a change to one link kind can't slip through on another.
void ProtocolTest::enqueueTamrekKeepsOnlyWhatTheLinksCarry_data() {
    QTest::addColumn<int>("linkKind");
    QTest::addColumn<quint32>("interval");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("uart takes text") << 0 << serialCommand << true;
    QTest::newRow("uart drops frame") << 0 << frameCommand << false;
    QTest::newRow("tcp drops text") << 1 << serialCommand << false;
    QTest::newRow("tcp takes frame") << 1 << frameCommand << true;
    QTest::newRow("usb drops text") << 2 << serialCommand << false;
    QTest::newRow("usb drops frame") << 2 << frameCommand << false;
    QTest::newRow("both take text") << 3 << serialCommand << true;
    QTest::newRow("both take frame") << 3 << frameCommand << true;
}

void ProtocolTest::enqueueTamrekKeepsOnlyWhatTheLinksCarry() {
    QFETCH(int, linkKind);
    QFETCH(quint32, interval);
    QFETCH(bool, accepted);

    auto p = makeProtocol(1, linkKind);
    // The spy must exist before the enqueue call, as it records only signals sent after it was
    // made.
    QSignalSpy enqueued(p.get(), &protocol::Enqueue);
    // The message has to be announced before the call that logs it. For a frame on kind 2 the
    // pattern ends in "2$", so the link kind must be the last thing on the line.
    if (!accepted) {
        // The drop stays, but it leaves a trace naming the command and the link kind.
        QTest::ignoreMessage(
            QtDebugMsg,
            QRegularExpression(QString("TAMREK command dropped.*10000000.*%1$").arg(linkKind)));
    }
    // Return value, queue length and signal must agree: a dropped command gives false, 0 and no
    // signal, so nothing is told to fetch a command that isn't there.
    QCOMPARE(p->enqueueTamrek(command(TamrekIds::StartMeasure, interval, 1, "start")), accepted);
    QCOMPARE(p->queuedCount(), accepted ? 1 : 0);
    QCOMPARE(enqueued.count(), accepted ? 1 : 0);
}

void ProtocolTest::heartbeatQueuedOnlyWhereItCanGo_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("linkKind");
    QTest::addColumn<bool>("queued");

    // A BORV heartbeat is queued on every link kind, while the TAMREK rows below follow the rule
    // for frames: kinds 1 and 3 take it, 0 and 2 drop it.
    for (int kind = 0; kind <= 3; ++kind)
        QTest::addRow("borv on kind %d", kind) << 0 << kind << true;
    QTest::newRow("tamrek on uart") << 1 << 0 << false;
    QTest::newRow("tamrek on tcp") << 1 << 1 << true;
    QTest::newRow("tamrek on usb") << 1 << 2 << false;
    QTest::newRow("tamrek on both") << 1 << 3 << true;
    QTest::newRow("tamrekc on tcp") << 2 << 1 << true;
    QTest::newRow("family 3") << 3 << 1 << false;
}

void ProtocolTest::heartbeatQueuedOnlyWhereItCanGo() {
    QFETCH(int, family);
    QFETCH(int, linkKind);
    QFETCH(bool, queued);

    auto p = makeProtocol(family, linkKind);
    // Family 3 is left out because it queues nothing and logs no TAMREK drop; announcing a message
    // for it would fail the row.
    if (!queued && family != 3)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("TAMREK command dropped"));
    p->enqueueHeartbeat();
    // Adding both queues also catches a heartbeat that went to the wrong family, or one queued for
    // family 3, which has no queue of its own to count.
    QCOMPARE(queuedFor(*p, 0) + queuedFor(*p, 1), queued ? 1 : 0);
    if (!queued)
        return;
    // What went out must be recognised as the heartbeat when it is taken.
    QVERIFY(!p->takeNext().isEmpty());
    QVERIFY(p->isHeartbeat());
}

void ProtocolTest::takeNextIsFifoAndEmptyQueueKeepsCurrent() {
    auto p = makeProtocol(0);
    p->enqueueBorv(command(CommandWords::WLS, 0, 1, "WLS 1.310", 0, setting));
    p->enqueueBorv(command(CommandWords::IOR, 0, 1, "IOR?", 0, query));

    QCOMPARE(p->takeNext(), QByteArray("WLS 1.310"));
    QCOMPARE(p->takeNext(), QByteArray("IOR?"));
    // The third take finds the queue empty and returns no bytes, but the current command stays
    // IOR. A late answer can therefore still be matched to the last command sent.
    QCOMPARE(p->takeNext(), QByteArray());
    QCOMPARE(p->borv().current.frame, QByteArray("IOR?"));
    QCOMPARE(p->borv().current.code, quint32(CommandWords::IOR));
    QCOMPARE(p->borv().current.query, query);
}

void ProtocolTest::queuedRecordsOutliveFamilySwitch() {
    auto p = makeProtocol(0);
    p->enqueueBorv(command(CommandWords::WLS, 0, 1, "WLS?"));
    p->setFamily(1);
    // The BORV command is still waiting here; takeNext looks only at the active family's queue and
    // must not hand one family's bytes to the other.
    QCOMPARE(p->takeNext(), QByteArray());
    p->setFamily(0);
    QCOMPARE(p->takeNext(), QByteArray("WLS?"));
}

void ProtocolTest::takeNextLeavesPreviousForPollsAndAcks_data() {
    QTest::addColumn<quint32>("code");
    QTest::addColumn<quint32>("interval");
    QTest::addColumn<quint32>("mode");
    QTest::addColumn<bool>("replaces");

    // The mode alone doesn't decide: the status poll is kept out in mode 1, while the APD
    // temperature is kept out in mode 0 but counts in mode 1. The heartbeat is kept out in both
    // modes tried, 3 and 1.
    QTest::newRow("status poll") << TamrekIds::CheckMeaStatus << frameCommand << 1u << false;
    QTest::newRow("mode-2 acknowledgement") << TamrekIds::AckFrame << frameCommand << 2u << false;
    QTest::newRow("apd temperature, mode 0")
        << quint32(SerialWords::Apdtemp) << serialCommand << 0u << false;
    QTest::newRow("cpu temperature, mode 0")
        << quint32(SerialWords::Cputemp) << serialCommand << 0u << false;
    QTest::newRow("apd temperature, mode 1")
        << quint32(SerialWords::Apdtemp) << serialCommand << 1u << true;
    // A heartbeat in a quiet spell of a measurement must leave the start as the exchange.
    QTest::newRow("heartbeat") << TamrekIds::Heartbeat << frameCommand << 3u << false;
    QTest::newRow("heartbeat, mode 1") << TamrekIds::Heartbeat << frameCommand << 1u << false;
}

void ProtocolTest::takeNextLeavesPreviousForPollsAndAcks() {
    QFETCH(quint32, code);
    QFETCH(quint32, interval);
    QFETCH(quint32, mode);
    QFETCH(bool, replaces);

    // Link kind 3 is needed because the rows mix serial text and frames; on kind 1 the two
    // temperature words would be dropped before they could be taken.
    auto p = makeProtocol(1, 3);
    QVERIFY(p->enqueueTamrek(tamrekFrame(TamrekIds::StartMeasure)));
    QVERIFY(p->enqueueTamrek(command(code, interval, mode, "next")));
    p->takeNext();
    p->takeNext();
    QCOMPARE(p->tamrek().current.code, code);
    // previous is the last command that counts as an exchange, and that may be the current one.
    // Taking StartMeasure sets it; taking the APD temperature in mode 1 then moves it on, so
    // current and previous hold the same code, while a heartbeat leaves StartMeasure there.
    QCOMPARE(p->tamrek().previous.code, replaces ? code : TamrekIds::StartMeasure);
}

void ProtocolTest::answerTimeoutOutsideRangeIs500_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<quint32>("timeout");
    QTest::addColumn<int>("expected");

    // Values from 500 to 59999 are used as given and anything else becomes 500, not the nearest
    // limit: 60000 gives 500, not 59999. The largest quint32 would turn into -1 as an int, so it
    // has to be caught as well.
    const struct {
        quint32 timeout;
        int expected;
    } rows[] = {{0, 500}, {500, 500}, {501, 501}, {59999, 59999}, {60000, 500}, {0xFFFFFFFF, 500}};
    for (int family : {0, 1})
        for (const auto& row : rows)
            QTest::addRow("family %d, %u ms", family, row.timeout)
                << family << row.timeout << row.expected;
}

void ProtocolTest::answerTimeoutOutsideRangeIs500() {
    QFETCH(int, family);
    QFETCH(quint32, timeout);
    QFETCH(int, expected);

    auto p = makeProtocol(family);
    if (family == 0)
        p->enqueueBorv(command(CommandWords::WLS, 0, 1, "WLS?", timeout));
    else
        QVERIFY(p->enqueueTamrek(tamrekFrame(TamrekIds::StartMeasure, 1, timeout)));
    // answerTimeout reads the current command, so the queued one must be taken first; before that
    // its timeout has no effect.
    QVERIFY(!p->takeNext().isEmpty());
    QCOMPARE(p->answerTimeout(), expected);
}

void ProtocolTest::idleGapOutsideRangeIs50AndTamrekAlways300_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<quint32>("interval");
    QTest::addColumn<int>("expected");

    // For BORV, 50 to 9999 are used as given and 10000 falls back to 50. For TAMREK the field
    // holds the kind of command, so a 1 there must not be read as one millisecond; the gap is 300
    // whatever it holds.
    QTest::newRow("borv 0") << 0 << 0u << 50;
    QTest::newRow("borv 50") << 0 << 50u << 50;
    QTest::newRow("borv 51") << 0 << 51u << 51;
    QTest::newRow("borv 9999") << 0 << 9999u << 9999;
    QTest::newRow("borv 10000") << 0 << 10000u << 50;
    QTest::newRow("tamrek text") << 1 << 0u << 300;
    QTest::newRow("tamrek frame") << 1 << 1u << 300;
    QTest::newRow("tamrek 51") << 1 << 51u << 300;
    QTest::newRow("tamrekc 9999") << 2 << 9999u << 300;
}

void ProtocolTest::idleGapOutsideRangeIs50AndTamrekAlways300() {
    QFETCH(int, family);
    QFETCH(quint32, interval);
    QFETCH(int, expected);

    auto p = makeProtocol(family);
    // Writing the current command directly skips the queue and its link check, so values such as
    // 51 can be tried for TAMREK. The reference points into p and is valid only while p lives.
    // Family 2 shares the TAMREK state.
    Command& current = family == 0 ? p->borv().current : p->tamrek().current;
    current.interval = interval;
    QCOMPARE(p->idleGap(), expected);
}

void ProtocolTest::answerBoundFitsWhatTheCommandGets_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<quint32>("code");
    QTest::addColumn<quint32>("interval");
    QTest::addColumn<qint64>("bound");

    // Too small a bound drops legal answers at their deadline; none leaves a text answer
    // waiting as long as a file.
    QTest::newRow("BORV wavelength query: a line")
        << 0 << quint32(CommandWords::WLS) << 0u << AnswerBound::textLine;
    QTest::newRow("BORV status: a line")
        << 0 << quint32(CommandWords::STATUS) << 0u << AnswerBound::textLine;
    // Four bytes of count plus two bytes for each of 65,536 samples make 131,076 bytes. A smaller
    // bound would cut off the longest trace.
    QTest::newRow("BORV trace: count and 65,536 samples")
        << 0 << quint32(CommandWords::DAT) << 1000u << qint64(4 + 2 * 65536);
    QTest::newRow("BORV file: the size limit")
        << 0 << quint32(CommandWords::GETFILE) << 1000u << AnswerBound::none;
    QTest::newRow("BORV raw data, never read: no bound")
        << 0 << quint32(CommandWords::RDMV) << 0u << AnswerBound::none;
    // A code beyond the known words must get no bound instead of being used to look one up.
    QTest::newRow("BORV index past the words: no bound") << 0 << 40u << 0u << AnswerBound::none;
    QTest::newRow("TAMREK serial text: a line")
        << 1 << quint32(SerialWords::Version) << serialCommand << AnswerBound::textLine;
    QTest::newRow("TAMREK frame, pushed traces beside it: no bound")
        << 1 << TamrekIds::Heartbeat << frameCommand << AnswerBound::none;
    QTest::newRow("family 3") << 3 << quint32(CommandWords::WLS) << 0u << AnswerBound::none;
}

void ProtocolTest::answerBoundFitsWhatTheCommandGets() {
    QFETCH(int, family);
    QFETCH(quint32, code);
    QFETCH(quint32, interval);
    QFETCH(qint64, bound);
    auto p = makeProtocol(family);
    Command& current = family == 0 ? p->borv().current : p->tamrek().current;
    current.code = code;
    current.interval = interval;
    QCOMPARE(p->answerBound(), bound);
}

void ProtocolTest::onlyTcpTrafficRestartsHeartbeat_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<quint32>("interval");
    QTest::addColumn<bool>("restarts");

    // BORV restarts the heartbeat even with interval 0, the value that means serial text for
    // TAMREK, so the field may be consulted only when a TAMREK family is active.
    QTest::newRow("borv") << 0 << 0u << true;
    QTest::newRow("tamrek frame") << 1 << frameCommand << true;
    QTest::newRow("tamrek serial text") << 1 << serialCommand << false;
    QTest::newRow("family 3") << 3 << frameCommand << false;
}

void ProtocolTest::onlyTcpTrafficRestartsHeartbeat() {
    QFETCH(int, family);
    QFETCH(quint32, interval);
    QFETCH(bool, restarts);

    auto p = makeProtocol(family);
    // Both families get the same interval, so the result depends on which family is active and not
    // on a value left over in the other.
    p->borv().current.interval = interval;
    p->tamrek().current.interval = interval;
    QCOMPARE(p->restartsHeartbeat(), restarts);
}

void ProtocolTest::resultPayloadNamesModuleErrorOnce() {
    auto p = makeProtocol(0);
    p->enqueueBorv(command(CommandWords::WLS, 0, 1, "WLS 1.550", 0, setting));
    p->takeNext();
    QCOMPARE(p->parseAnswer("ANS41\r\n"), protocol::DeviceError);
    // The first call adds the error text for ANS41 and uses it up; the second returns the bare
    // answer. A caller that needs the text twice must keep the first result.
    QCOMPARE(p->resultPayload(), QByteArray("ANS41\r\nERROR:CODE_EXECUT_OUTOFRANGE"));
    QCOMPARE(p->resultPayload(), QByteArray("ANS41\r\n"));
}

void ProtocolTest::splitAnswerCutsOnlyTamrekFrames_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QList<QByteArray>>("pieces");

    // The two frames differ in id and length, six words against one, so the cut has to follow each
    // frame's own size. Joined again, the pieces give back the input byte for byte.
    const QByteArray status = tkFrame(moduleName, TamrekIds::WorkStatus, {1, 1550, 0, 0, 0, 0});
    const QByteArray state = tkFrame(moduleName, TamrekIds::StateAck, {19});
    const QByteArray glued = status + state;

    QTest::newRow("tamrek glued frames") << 1 << glued << QList<QByteArray>{status, state};
    QTest::newRow("tamrekc glued frames") << 2 << glued << QList<QByteArray>{status, state};
    QTest::newRow("tamrek one frame") << 1 << status << QList<QByteArray>{status};
    // An answer that isn't a frame comes back whole as a single piece, so callers can loop over
    // the result without treating text as a special case.
    QTest::newRow("tamrek time out")
        << 1 << QByteArray("time out") << QList<QByteArray>{"time out"};
    QTest::newRow("tamrek text") << 1 << QByteArray("version 1.2\r\n")
                                 << QList<QByteArray>{"version 1.2\r\n"};
    QTest::newRow("borv keeps frames whole") << 0 << glued << QList<QByteArray>{glued};
    QTest::newRow("family 3 keeps frames whole") << 3 << glued << QList<QByteArray>{glued};
}

void ProtocolTest::splitAnswerCutsOnlyTamrekFrames() {
    QFETCH(int, family);
    QFETCH(QByteArray, answer);
    QFETCH(QList<QByteArray>, pieces);

    auto p = makeProtocol(family);
    QCOMPARE(p->splitAnswer(answer), pieces);
}

void ProtocolTest::unknownFamilyAnswersNeutrally() {
    // Kind 3 lets the TAMREK frame below be queued, and it also differs from the 1 that linkFor
    // must give for an unknown family.
    auto p = makeProtocol(0, 3);
    // Leave both families in states that answer anything but the neutral values.
    p->enqueueBorv(command(CommandWords::WLS, 200, 3, "WLS 1.550", 1000, setting));
    p->takeNext();
    QCOMPARE(p->parseAnswer("ANS41\r\n"), protocol::DeviceError);
    p->borv().current.mode = 2;
    p->tamrek().current = tamrekFrame(TamrekIds::Heartbeat, 2, 1000);
    p->tamrek().stateCode = 0;
    // One command is left waiting in each queue, so a take or an enqueue that reached either
    // family by mistake would change the counts of 1 checked at the end.
    p->enqueueBorv(command(CommandWords::IOR, 0, 1, "IOR?"));
    QVERIFY(p->enqueueTamrek(tamrekFrame(TamrekIds::StartMeasure)));

    p->setFamily(3);
    // Made after the set-up, so the enqueues above aren't counted and any signal comes from a call
    // made under family 3.
    QSignalSpy enqueued(p.get(), &protocol::Enqueue);
    QCOMPARE(p->lastErrorCode(), 0);
    QCOMPARE(p->errorText(), QString());
    QCOMPARE(p->parseAnswer("ANS41\r\n"), protocol::Unkonwn);
    QCOMPARE(p->checkUserCommand("WLS?"), 0);
    QCOMPARE(p->packFrame("WLS?"), QByteArray());
    QCOMPARE(p->takeNext(), QByteArray());
    QCOMPARE(p->linkFor(), 1);
    // The BORV command left current has timeout 1000 and interval 200, both within range, so an
    // answer of 1000 or 200 here would show that the call fell through to BORV.
    QCOMPARE(p->answerTimeout(), 500);
    QCOMPARE(p->idleGap(), 50);
    QVERIFY(!p->isNoAnswer());
    QVERIFY(!p->isHeartbeat());
    QVERIFY(!p->restartsHeartbeat());
    QVERIFY(!p->lastAckOk());
    // The payload is the shared answer, without a family's error text.
    QCOMPARE(p->resultPayload(), QByteArray("ANS41\r\n"));
    QCOMPARE(p->displayText("WLS?"), QByteArray());
    QCOMPARE(p->queuedCount(), 0);
    p->enqueueHeartbeat();
    p->enqueueUserCommand();
    QCOMPARE(enqueued.count(), 0);

    // Nothing above reached a family: their queues and current commands are as they were.
    QCOMPARE(queuedFor(*p, 0), 1);
    QCOMPARE(queuedFor(*p, 1), 1);
    QCOMPARE(p->borv().current.frame, QByteArray("WLS 1.550"));
    QCOMPARE(p->borv().lastErrorCode(), 41);
}

void ProtocolTest::clearQueuesEmptiesBothSilentlyAndKeepsCurrents() {
    auto p = makeProtocol(0, 3);
    p->enqueueBorv(command(CommandWords::WLS, 0, 1, "WLS?"));
    p->takeNext();
    p->setFamily(1);
    QVERIFY(p->enqueueTamrek(tamrekFrame(TamrekIds::StartMeasure)));
    p->takeNext();
    // TAMREK is the active family here, yet enqueueBorv still fills the BORV queue: the enqueue
    // calls name their family, and only taking and counting follow the active one.
    p->enqueueBorv(command(CommandWords::IOR, 0, 1, "IOR?"));
    p->enqueueBorv(command(CommandWords::LD, 0, 1, "LD?"));
    QVERIFY(p->enqueueTamrek(tamrekFrame(TamrekIds::CancelMeasure)));

    QSignalSpy enqueued(p.get(), &protocol::Enqueue);
    p->clearQueues();
    QCOMPARE(queuedFor(*p, 0), 0);
    QCOMPARE(queuedFor(*p, 1), 0);
    // Clearing must not send Enqueue, which would announce a command when there is none to take.
    // The current commands stay, so an exchange already under way can still finish.
    QCOMPARE(enqueued.count(), 0);
    QCOMPARE(p->borv().current.frame, QByteArray("WLS?"));
    QCOMPARE(p->tamrek().current.code, TamrekIds::StartMeasure);
}

// The macro expands to main with a QCoreApplication, so the tests run without a display. It needs
// the complete class above it, but member functions may still be defined below.
QTEST_GUILESS_MAIN(ProtocolTest)
void ProtocolTest::framesReadByTheirOwnId_data() {
    // The first two columns describe the waiting command and arrives is the id of the incoming
    // frame. readAs and previous are the codes held right after parsing, before resumeCommand;
    // answers tells whether the frame settles the waiting command.
    QTest::addColumn<quint32>("inFlight");
    QTest::addColumn<quint32>("mode");
    QTest::addColumn<quint32>("arrives");
    QTest::addColumn<int>("result");
    QTest::addColumn<quint32>("readAs");
    QTest::addColumn<quint32>("previous");
    QTest::addColumn<bool>("answers");

    const quint32 start = TamrekIds::StartMeasure;
    const quint32 reset = TamrekIds::SetResetPeriod;
    // A status pushed while the connection's query waits is read as a status, not as the
    // query's state code, and leaves the running exchange alone.
    QTest::newRow("pushed status while a query waits")
        << reset << 1u << TamrekIds::WorkStatusMeasuring << int(protocol::ResultOK)
        << TamrekIds::WorkStatusMeasuring << reset << false;
    QTest::newRow("the query's own answer") << reset << 1u << reset << int(protocol::ResultOK)
                                            << reset << reset << true;
    // An unknown id gives CheckError and leaves the current code at the waiting query. Since
    // answers is false as well, the caller must go on waiting and not take the error as the
    // query's result.
    QTest::newRow("unknown id while a query waits: dropped, not its answer")
        << reset << 1u << 0x12345678u << int(protocol::CheckError) << reset << reset << false;
    QTest::newRow("heartbeat answer changes no exchange")
        << TamrekIds::Heartbeat << 3u << TamrekIds::Heartbeat << int(protocol::ResultOK)
        << TamrekIds::Heartbeat << start << true;
    // A remembered id would become the last command while it is reported.
    QTest::newRow("status report while the heartbeat waits: the heartbeat waits on")
        << TamrekIds::Heartbeat << 3u << TamrekIds::WorkStatus << int(protocol::ResultOK)
        << TamrekIds::WorkStatus << TamrekIds::WorkStatus << false;
    // The waiting command is serial text, but what arrives is a frame. It must be read as a frame
    // by its id, and the text kind must be back afterwards for the real answer.
    QTest::newRow("frame while a serial text waits: read by its id")
        << quint32(SerialWords::Apdtemp) << 1u << TamrekIds::WorkStatusMeasuring
        << int(protocol::ResultOK) << TamrekIds::WorkStatusMeasuring << quint32(SerialWords::Apdtemp)
        << false;
}

void ProtocolTest::framesReadByTheirOwnId() {
    QFETCH(quint32, inFlight);
    QFETCH(quint32, mode);
    QFETCH(quint32, arrives);
    QFETCH(int, result);
    QFETCH(quint32, readAs);
    QFETCH(quint32, previous);
    QFETCH(bool, answers);

    auto p = makeProtocol(1, 3);
    QVERIFY(p->enqueueTamrek(tamrekFrame(TamrekIds::StartMeasure)));
    // Serial words are small indexes below count and frame ids lie above them, so the code alone
    // tells which kind of command to queue.
    const bool serial = inFlight < SerialWords::count;
    QVERIFY(p->enqueueTamrek(serial ? command(inFlight, serialCommand, mode, "apdtemp")
                                    : tamrekFrame(inFlight, mode)));
    p->takeNext();
    p->takeNext();
    // These must be copies: parseAnswer can overwrite current and previous, and a reference would
    // then compare the new value with itself.
    const Command waiting = p->tamrek().current;
    const quint32 lastCommand = p->tamrek().previous.code;
    p->tamrek().stateCode = 0;
    const bool status =
        arrives == TamrekIds::WorkStatusMeasuring || arrives == TamrekIds::WorkStatus;
    // Status frames carry six words, the other frames here a single 0. The third word, 5000, has
    // to turn up at workStatus[2], which shows that the payload was read as a status and not as a
    // state code.
    const QVector<quint32> words =
        status ? QVector<quint32>{1, 1550, 5000, 100, 30000, 1000} : QVector<quint32>{0};
    QCOMPARE(int(p->parseAnswer(tkFrame(moduleName, arrives, words))), result);
    QCOMPARE(p->tamrek().current.code, readAs);
    QCOMPARE(p->tamrek().previous.code, previous);
    if (status)
        QCOMPARE(p->tamrek().workStatus[2], 5000u);
    QCOMPARE(p->answersCommand(), answers);
    // A frame that settles the command leaves nothing to resume, so these rows end here.
    if (answers)
        return;

    // Once reported, the command waits for its answer as before; a serial text is read so.
    p->resumeCommand();
    QVERIFY(p->answersCommand());
    // Code, mode and interval must all come back. With only the code restored, a waiting serial
    // text would keep the frame's interval and its answer would be read as a frame.
    QCOMPARE(p->tamrek().current.code, waiting.code);
    QCOMPARE(p->tamrek().current.mode, waiting.mode);
    QCOMPARE(p->tamrek().current.interval, waiting.interval);
    // In the WorkStatus row, previous goes from StartMeasure to WorkStatus while the report is
    // handled and must be StartMeasure again after resumeCommand, or the running measurement would
    // lose its place as the last exchange.
    QCOMPARE(p->tamrek().previous.code, lastCommand);
    QVERIFY(p->isHeartbeat() == (inFlight == TamrekIds::Heartbeat));
}

#include "tst_protocol.moc"
