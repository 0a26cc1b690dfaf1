// Fault rules as the program's side meets them: a late, missing, wrong, cut, glued or repeated
// answer, a dropped connection, timed frames during a measurement and TFTP errors.

#include "rawframes.h"
#include "sim/simmodule.h"
#include "simclient.h"
#include "tftpfetch.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// Family and time scale are set before the JSON is read into the scenario. Family 0 answers BORV
// words, family 1 TAMREK frames. Refused JSON and a failed start only print warnings, so the
// pointer is never null and the checks of the test have to catch the failure.
std::unique_ptr<sim::SimModule> startModule(int family, const QByteArray& json,
                                            double timeScale = 1.0) {
    sim::Scenario scenario;
    scenario.family = family;
    scenario.timeScale = timeScale;
    QString error;
    if (!sim::Scenario::fromJson(json, scenario, &error))
        qWarning() << "scenario:" << error;
    auto module = std::make_unique<sim::SimModule>(scenario);
    if (!module->start(&error))
        qWarning() << "simulator did not start:" << error;
    return module;
}

// The condition never holds, so the whole time is spent listening. That is what makes it fit to
// show that nothing more arrives.
QByteArray everything(SimClient& client, int ms) {
    return client.collectUntil([](const QByteArray&) { return false; }, ms);
}

using Enough = std::function<bool(const QByteArray&)>;

// A size of 0 holds for an empty buffer at once, which leaves a row that expects silence to the
// window alone.
Enough atLeast(int size) {
    return [size](const QByteArray& got) { return got.size() >= size; };
}

// Goes by frames and not by bytes, for answers whose size the test does not know.
Enough holdsFrames(int count) {
    return [count](const QByteArray& got) { return raw::split(got).size() >= count; };
}

// Everything that arrives within `windowMs` of the call. Where `enough` does not hold by then,
// the wait goes on until it does (boundedly): on a loaded machine an answer may come late,
// and that is not the fault a window looks for.
QByteArray within(SimClient& client, int windowMs, const Enough& enough) {
    constexpr int lateMs = 10000;
    QElapsedTimer clock;
    clock.start();
    QByteArray got = client.collectUntil(enough, windowMs + lateMs);
    // With a window of 400 ms, an answer complete after 50 ms leaves 350 ms to listen for surplus
    // bytes; one complete after 900 ms gives -500 and is returned at once.
    const qint64 left = windowMs - clock.elapsed();
    if (left > 0)
        got += everything(client, int(left));
    return got;
}

// Reads the length at the head of a GETFILE answer, highest byte first; the answer must hold at
// least four bytes.
quint32 be32(const QByteArray& bytes) {
    return (quint32(quint8(bytes[0])) << 24) | (quint32(quint8(bytes[1])) << 16) |
           (quint32(quint8(bytes[2])) << 8) | quint32(quint8(bytes[3]));
}

} // namespace

// Each test starts its own module with its own fault rules, so a rule that counts its matches
// begins anew in each data row.
class FaultSimTest : public QObject {
    Q_OBJECT

private slots:
    void borvAnswerFaults_data();
    void borvAnswerFaults();
    void getfileFaultsBreakTheLength_data();
    void getfileFaultsBreakTheLength();
    void pacedAnswerComesWholeAtItsRate_data();
    void pacedAnswerComesWholeAtItsRate();
    void floodRepeatsTheAnswerPastItsEnd();
    void droppedConnectionIsSeen_data();
    void droppedConnectionIsSeen();
    void tamrekFrameFaults_data();
    void tamrekFrameFaults();
    void gluedStatusAndResultSplitInTwo();
    void timedFramesDuringMeasurement_data();
    void timedFramesDuringMeasurement();
    void tftpErrorsReachTheClient_data();
    void tftpErrorsReachTheClient();
    void tftpRuleOnItsNthRequestOnly();
    void unknownScenarioKeysAreRefused();
};

// Each row: one BORV request under one fault, everything received in `windowMs`.
void FaultSimTest::borvAnswerFaults_data() {
    QTest::addColumn<QByteArray>("faults");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("windowMs");
    QTest::addColumn<QByteArray>("received");
    // Earliest time for the first bytes, 0 for no such check. The delay row asks for 650 ms
    // although its rule says 700, which leaves 50 ms of slack.
    QTest::addColumn<int>("notBeforeMs");
    // The window must pass in full with nothing received, so this row takes its whole 900 ms.
    QTest::newRow("silence: the link times out")
        << QByteArray(R"([{"word":"WLS","action":"silence"}])") << QByteArray("WLS?") << 900
        << QByteArray() << 0;
    QTest::newRow("ANS41 instead of ANS0")
        << QByteArray(R"([{"word":"WLS","action":"errorCode","code":41}])")
        << QByteArray("WLS 1.310") << 400 << QByteArray("ANS41\r\n") << 0;
    QTest::newRow("scripted STP refusal ANS101")
        << QByteArray(R"([{"word":"STP","action":"errorCode","code":101}])")
        << QByteArray("STP 0,1000,0,20000,1") << 400 << QByteArray("ANS101\r\n") << 0;
    // For this word the code becomes the value in a regular answer, ERR 143, where the rows above
    // get an ANS line.
    QTest::newRow("scripted ERR 143")
        << QByteArray(R"([{"word":"ERR","action":"errorCode","code":143}])") << QByteArray("ERR?")
        << 400 << QByteArray("ERR 143\r\n") << 0;
    QTest::newRow("MINF with five fields")
        << QByteArray(R"([{"word":"MINF","action":"replace","bytes":"MINF a,b,c,d,e\r\n"}])")
        << QByteArray("MINF?") << 400 << QByteArray("MINF a,b,c,d,e\r\n") << 0;
    QTest::newRow("extra bytes behind the answer")
        << QByteArray(R"([{"word":"WLS","action":"extra","bytes":"ANS0\r\n"}])")
        << QByteArray("WLS?") << 400 << QByteArray("WLS 1.550\r\nANS0\r\n") << 0;
    QTest::newRow("repeat: a second answer after the first")
        << QByteArray(R"([{"word":"WLS","action":"repeat"}])") << QByteArray("WLS?") << 900
        << QByteArray("WLS 1.550\r\nWLS 1.550\r\n") << 0;
    QTest::newRow("delay: a late answer")
        << QByteArray(R"([{"word":"WLS","action":"delay","delayMs":700}])") << QByteArray("WLS?")
        << 1500 << QByteArray("WLS 1.550\r\n") << 650;
    // The reader still gets the complete answer; the pause inside it is checked on the module's
    // list of writes.
    QTest::newRow("cut, the rest after a pause")
        << QByteArray(R"([{"word":"WLS","action":"cut","cutAfter":4,"restAfterMs":300}])")
        << QByteArray("WLS?") << 900 << QByteArray("WLS 1.550\r\n") << 0;
    // The expected bytes are those of the first request, which the rule leaves alone;
    // borvAnswerFaults then sends the request again to meet the fault.
    QTest::newRow("only the second match")
        << QByteArray(R"([{"word":"WLS","nth":2,"action":"errorCode","code":41}])")
        << QByteArray("WLS?") << 400 << QByteArray("WLS 1.550\r\n") << 0;
}

void FaultSimTest::borvAnswerFaults() {
    QFETCH(QByteArray, faults);
    QFETCH(QByteArray, request);
    QFETCH(int, windowMs);
    QFETCH(QByteArray, received);
    QFETCH(int, notBeforeMs);
    auto module = startModule(0, "{\"faults\":" + faults + "}");
    SimClient client;
    QVERIFY(client.connectTo(module->tcpPort()));
    client.takeChunks();
    // Taken before the request leaves, so the time measured from here cannot come out shorter than
    // the module's delay. The chunk list was emptied just before, which makes its first entry the
    // start of this answer.
    const qint64 sent = client.now();
    client.send(request + "\r\n");
    // The window goes on after the expected size is reached, so surplus bytes would fail the
    // comparison too.
    QCOMPARE(within(client, windowMs, atLeast(received.size())), received);
    const QList<SimClient::Chunk> chunks = client.takeChunks();
    // first() needs at least one chunk; the comparison above has shown that the delayed bytes did
    // arrive.
    if (notBeforeMs > 0)
        QVERIFY(chunks.first().ms - sent >= notBeforeMs);
    if (QTest::currentDataTag() == QByteArray("cut, the rest after a pause")) {
        // Two writes, the rest its pause after the request on the module's own clock: a reader
        // that runs late would see the two pieces closer together or as one.
        const QList<sim::WriteEntry> writes = module->writes();
        // A cut after 4 splits the answer into the word with its space and the value with its CR
        // LF.
        QCOMPARE(writes.size(), 2);
        QCOMPARE(writes[0].bytes, QByteArray("WLS "));
        QVERIFY(writes[1].ms - module->requests().last().ms >= 300);
    }
    // The rule has counted one match so far, so this request is the one that it turns into ANS41.
    if (QTest::currentDataTag() == QByteArray("only the second match")) {
        client.send(request + "\r\n");
        const QByteArray refused = "ANS41\r\n";
        QCOMPARE(within(client, 400, atLeast(refused.size())), refused);
    }
}

void FaultSimTest::getfileFaultsBreakTheLength_data() {
    QTest::addColumn<QByteArray>("fault");
    // 0 marks the cut row, where the size of the answer is checked. Any other value is how far the
    // announced length exceeds the bytes that follow it.
    QTest::addColumn<int>("lengthMinusSize");
    QTest::newRow("cut after 100 bytes")
        << QByteArray(R"({"word":"GETFILE","action":"cut","cutAfter":100})") << 0;
    QTest::newRow("length one more than the file")
        << QByteArray(R"({"word":"GETFILE","action":"lengthMismatch"})") << 1;
}

void FaultSimTest::getfileFaultsBreakTheLength() {
    QFETCH(QByteArray, fault);
    QFETCH(int, lengthMinusSize);
    auto module = startModule(0, "{\"faults\":[" + fault + "]}");
    SimClient client;
    QVERIFY(client.connectTo(module->tcpPort()));
    const QByteArray answer = client.exchange("GETFILE?\r\n", 300);
    QVERIFY(answer.size() >= 4);
    // The announced length leaves out its own four bytes, hence the 4 taken off below. For a file
    // of 5000 bytes the mismatch row announces 5001.
    const qint64 announced = be32(answer);
    if (lengthMinusSize == 0)
        QCOMPARE(answer.size(), 100);
    else
        QCOMPARE(announced - (answer.size() - 4), qint64(lengthMinusSize));
}

void FaultSimTest::pacedAnswerComesWholeAtItsRate_data() {
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<QByteArray>("before"); // a request that makes the word's answer long
    QTest::newRow("GETFILE") << QByteArray("GETFILE") << QByteArray();
    QTest::newRow("DAT of a running measurement") << QByteArray("DAT") << QByteArray("LD 1\r\n");
}

// Runs twice: a module without faults shows how long the answer is, then a second one sends it at
// a rate worked out from that size.
void FaultSimTest::pacedAnswerComesWholeAtItsRate() {
    QFETCH(QByteArray, word);
    QFETCH(QByteArray, before);
    const QByteArray request = word + "?\r\n";
    int size = 0;
    {
        // The braces end this module and its client before the paced one starts; only the size is
        // carried over.
        auto plain = startModule(0, "{}");
        SimClient client;
        QVERIFY(client.connectTo(plain->tcpPort()));
        if (!before.isEmpty())
            QCOMPARE(client.exchange(before), QByteArray("ANS0\r\n"));
        size = client.exchange(request, 300).size();
    }
    // The rate and the number of writes below follow from the size, so a short answer would make
    // those checks meaningless.
    QVERIFY2(size > 1000, qPrintable(QString::number(size)));
    // The whole answer in about 800 ms.
    const int rate = size * 5 / 4;
    // The rate is 5/4 of the size per second: 10000 bytes go at 12500 a second and so take 800 ms.
    auto module =
        startModule(0, R"({"faults":[{"word":")" + word + R"(","action":"pace","bytesPerSecond":)" +
                           QByteArray::number(rate) + "}]}");
    SimClient client;
    QVERIFY(client.connectTo(module->tcpPort()));
    if (!before.isEmpty())
        QCOMPARE(client.exchange(before), QByteArray("ANS0\r\n"));
    client.send(request);
    const QByteArray answer =
        client.collectUntil([size](const QByteArray& got) { return got.size() >= size; }, 5000);
    QCOMPARE(answer.size(), size);
    // Only GETFILE starts with a four-byte length; a DAT answer has a count of samples there.
    if (word == "GETFILE")
        QCOMPARE(be32(answer), quint32(size - 4));
    // Many writes, the last one no earlier than the rate allows, on the module's own clock.
    const QList<sim::WriteEntry> writes = module->writes();
    // In steps of a hundredth of a second, 10000 bytes at 12500 a second make 80 writes of 125,
    // well above the 50 asked for.
    QVERIFY2(writes.size() >= 50, qPrintable(QString::number(writes.size())));
    // The last write may carry one step, so the others must have gone out at the rate before it.
    // For 10000 bytes at 12500 a second the step is 125, and 9875 * 1000 / 12500 gives 790 ms.
    const qint64 step = qint64(rate) / 100;
    const qint64 earliestLastMs = (size - step) * 1000 / rate;
    QVERIFY(writes.last().ms - module->requests().last().ms >= earliestLastMs);
}

// A module that never falls quiet: its answer again and again, far past the first copy's end.
void FaultSimTest::floodRepeatsTheAnswerPastItsEnd() {
    auto module =
        startModule(0, R"({"faults":[{"word":"WLS","action":"flood","bytesPerSecond":4000}]})");
    SimClient client;
    QVERIFY(client.connectTo(module->tcpPort()));
    client.send("WLS?\r\n");
    const QByteArray answer =
        client.collectUntil([](const QByteArray& got) { return got.size() >= 2000; }, 5000);
    QVERIFY2(answer.size() >= 2000, qPrintable(QString::number(answer.size())));
    const QByteArray once = "WLS 1.550\r\n";
    QVERIFY2(answer.startsWith(once + once), answer.left(40).constData());
    // One copy has 11 bytes, so 2000 bytes are 181 copies and 9 bytes more. Building 182 copies
    // and asking whether they start with the answer allows it to end in the middle of one.
    const QByteArray copies = once.repeated(answer.size() / once.size() + 1);
    QVERIFY(copies.startsWith(answer));
    // 4000 bytes a second in steps of a hundredth are 40 a write, so the 2000 bytes collected
    // above take 50 writes.
    QVERIFY(module->writes().size() >= 50);
}

void FaultSimTest::droppedConnectionIsSeen_data() {
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<bool>("answered");
    QTest::newRow("drop: closed instead of the answer") << QByteArray("drop") << false;
    QTest::newRow("close: closed right after the answer") << QByteArray("close") << true;
}

void FaultSimTest::droppedConnectionIsSeen() {
    QFETCH(QByteArray, action);
    QFETCH(bool, answered);
    auto module =
        startModule(0, R"({"faults":[{"word":"WLS","action":")" + action + R"("}]})");
    SimClient client;
    QVERIFY(client.connectTo(module->tcpPort()));
    client.send("WLS?\r\n");
    // Both actions end in a close, so only the bytes that came before it tell them apart.
    QVERIFY(client.waitForClose(3000));
    QByteArray received;
    for (const SimClient::Chunk& chunk : client.takeChunks())
        received += chunk.bytes;
    QCOMPARE(received.startsWith("WLS "), answered);
}

void FaultSimTest::tamrekFrameFaults_data() {
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QString>("expect");
    // Here the id is that of the request, and the rule strikes the answer to it.
    QTest::newRow("wrong length field")
        << QByteArray(R"({"id":"0x10000003","action":"wrongLength"})") << raw::frame(0x10000003)
        << "length";
    QTest::newRow("start refused with scripted state code 16")
        << QByteArray(R"({"id":"0x10000000","action":"errorCode","code":16})")
        << raw::startShort(1, 1550, 1000) << "code16";
    // Here the id is that of a frame the module sends, so the start itself goes through and the
    // rule strikes a trace that follows.
    QTest::newRow("trace over capacity")
        << QByteArray(R"({"id":"0x90000001","action":"overCapacity"})")
        << raw::startShort(2, 1550, 0) << "capacity";
}

void FaultSimTest::tamrekFrameFaults() {
    QFETCH(QByteArray, fault);
    QFETCH(QByteArray, request);
    QFETCH(QString, expect);
    auto module = startModule(1, "{\"faults\":[" + fault + "]}", 0.5);
    SimClient client;
    QVERIFY(client.connectTo(module->tcpPort()));
    client.send(request);
    if (expect == "length") {
        // Waits for a number of bytes, because the length field at offset 16 is what this fault
        // spoils and cannot show where the frame ends.
        const QByteArray answer = within(client, 400, atLeast(56));
        QCOMPARE(answer.size(), 56);
        QVERIFY(raw::u32At(answer, 16) != 56u);
    } else if (expect == "code16") {
        const QByteArray answer = within(client, 400, holdsFrames(1));
        QCOMPARE(raw::idOf(answer), 0xa0000000u);
        // The acknowledgement carries its state code at offset 52: 0 for an accepted start, here
        // the 16 from the rule.
        QCOMPARE(raw::u32At(answer, 52), 16u);
    } else {
        // Waits for the trace's id and not for a number of frames, since the acknowledgement of
        // the start comes first.
        const QByteArray all = client.collectUntil(
            [](const QByteArray& b) {
                for (const QByteArray& f : raw::split(b)) {
                    if (raw::idOf(f) == 0x90000001)
                        return true;
                }
                return false;
            },
            5000);
        QByteArray trace;
        for (const QByteArray& f : raw::split(all)) {
            if (raw::idOf(f) == 0x90000001)
                trace = f;
        }
        QCOMPARE(raw::u32At(trace, 52), 32001u);
    }
}

// The program splits glued frames: both pieces must be whole frames that read on their own.
void FaultSimTest::gluedStatusAndResultSplitInTwo() {
    auto module =
        startModule(1, R"({"measureMs":600,"faults":[{"id":"0x10000005","action":"glue"}]})");
    SimClient client;
    QVERIFY(client.connectTo(module->tcpPort()));
    // Twelve values of four bytes, put together here and not by raw::startShort, for a measurement
    // without refresh. Traces in between would spoil the count of exactly two frames below.
    const QByteArray noRefresh = raw::le32(1) + raw::le32(0) + raw::le32(0) + raw::le32(0) +
                                 raw::le32(1000) + raw::le32(1550) + raw::le32(0) + raw::le32(0) +
                                 raw::le32(600) + raw::f32(1.4683f) + raw::f32(5) + raw::f32(0.2f);
    client.send(raw::frame(0x10000000, noRefresh));
    // The status asked at once, long before the measurement ends.
    QCOMPARE(raw::idOf(client.collectUntil(holdsFrames(1), 10000)), 0xa0000000u);
    // Drops the acknowledgement just read, so that the chunks gathered later hold only what
    // follows the status request.
    client.takeChunks();
    client.send(raw::frame(0x10000005));
    // The return value is not needed, as the bytes stay in the chunk list. The window runs its
    // full two seconds, so a third frame would be noticed.
    within(client, 2000, holdsFrames(2));
    QByteArray glued;
    for (const SimClient::Chunk& chunk : client.takeChunks())
        glued += chunk.bytes;
    const QList<QByteArray> pieces = raw::split(glued);
    QCOMPARE(pieces.size(), 2);
    // The order counts as well: the status that was asked for comes first, the result is glued
    // behind it.
    QCOMPARE(raw::idOf(pieces[0]), 0x90000005u);
    QCOMPARE(raw::idOf(pieces[1]), 0x90000000u);
    // The same 16000 that the program's parser reports as the sample count of a result.
    QCOMPARE(raw::u32At(pieces[1], 104), 16000u);
}

void FaultSimTest::timedFramesDuringMeasurement_data() {
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<quint32>("frameId");
    QTest::addColumn<bool>("closes");
    QTest::newRow("work report 0x90000002")
        << QByteArray(R"({"atMs":100,"action":"send","sendId":"0x90000002"})") << 0x90000002u
        << false;
    QTest::newRow("late result 0x20000000")
        << QByteArray(R"({"atMs":100,"action":"send","sendId":"0x20000000"})") << 0x20000000u
        << false;
    QTest::newRow("0x11000001") << QByteArray(
                                       R"({"atMs":100,"action":"send","sendId":"0x11000001"})")
                                << 0x11000001u << false;
    QTest::newRow("unknown id") << QByteArray(
                                       R"({"atMs":100,"action":"send","sendId":"0x12345678"})")
                                << 0x12345678u << false;
    // The id of 0 is never looked at, since a row that closes returns before any frame is
    // searched.
    QTest::newRow("drop") << QByteArray(R"({"atMs":100,"action":"drop"})") << 0u << true;
    // A rule with a time and no id needs no request: the module sends the state frame by itself,
    // with the code given here.
    QTest::newRow("hardware error 0xa0000000")
        << QByteArray(R"({"atMs":100,"action":"errorCode","code":31})") << 0xa0000000u << false;
}

void FaultSimTest::timedFramesDuringMeasurement() {
    QFETCH(QByteArray, fault);
    QFETCH(quint32, frameId);
    QFETCH(bool, closes);
    auto module = startModule(1, "{\"faults\":[" + fault + "]}", 0.5);
    SimClient client;
    QVERIFY(client.connectTo(module->tcpPort()));
    // The long measurement is still running when the rule's 100 ms are up.
    client.send(raw::startShort(1, 1550, 20000));
    if (closes) {
        QVERIFY(client.waitForClose(3000));
        return;
    }
    // The start's own acknowledgement (code 0) is not the frame looked for.
    const auto isIt = [frameId](const QByteArray& f) {
        return raw::idOf(f) == frameId && !(frameId == 0xa0000000 && raw::u32At(f, 52) == 0);
    };
    // Looks through all frames received so far, as the acknowledgement and traces may come before
    // the wanted one.
    const QByteArray all = client.collectUntil(
        [&isIt](const QByteArray& b) {
            const QList<QByteArray> frames = raw::split(b);
            return std::any_of(frames.begin(), frames.end(), isIt);
        },
        3000);
    QByteArray found;
    for (const QByteArray& f : raw::split(all)) {
        if (isIt(f))
            found = f;
    }
    QVERIFY(!found.isEmpty());
    // This frame is read like the regular result, with 16000 at offset 104.
    if (frameId == 0x20000000)
        QCOMPARE(raw::u32At(found, 104), 16000u);
    if (frameId == 0x90000002)
        QCOMPARE(raw::u32At(found, 52), 1u);
    if (frameId == 0xa0000000) {
        QCOMPARE(raw::u32At(found, 52), 31u);
        // The measurement is over and owes nothing: the status says idle, no trace follows.
        client.takeChunks();
        client.send(raw::frame(0x10000005));
        QByteArray status;
        // Listens up to the status answer, so the loop below sees whatever the module sent between
        // the error and that answer.
        const QByteArray after = client.collectUntil(
            [](const QByteArray& b) {
                for (const QByteArray& f : raw::split(b)) {
                    if (raw::idOf(f) == 0x90000005)
                        return true;
                }
                return false;
            },
            3000);
        for (const QByteArray& f : raw::split(after)) {
            // Neither a trace nor a result may follow once the error has ended the measurement.
            QVERIFY(raw::idOf(f) != 0x90000001 && raw::idOf(f) != 0x90000000);
            if (raw::idOf(f) == 0x90000005)
                status = f;
        }
        QVERIFY(!status.isEmpty());
        QCOMPARE(raw::u32At(status, 52), 0u);
    }
}

void FaultSimTest::tftpErrorsReachTheClient_data() {
    QTest::addColumn<QByteArray>("json");
    // Needs no fault rule: a module that has not measured has no result file to hand out.
    QTest::newRow("ERROR 1 before any measurement") << QByteArray("{}");
    QTest::newRow("scripted TFTP error")
        << QByteArray(R"({"faults":[{"word":"otdr_result.sor","action":"errorCode","code":2}]})");
}

void FaultSimTest::tftpErrorsReachTheClient() {
    QFETCH(QByteArray, json);
    auto module = startModule(1, json);
    QTemporaryDir dir;
    // tftpGet only says whether the client reported success, so the failure is checked here but
    // not the number of the error.
    QVERIFY(!tftpGet(module->tftpPort(), "otdr_result.sor", dir.filePath("x.sor")));
}

// One refused transfer, as a module that is briefly busy gives; the next one goes through.
void FaultSimTest::tftpRuleOnItsNthRequestOnly() {
    // The rule's word is the remote file name, which is why the local file can be called something
    // else.
    auto module = startModule(
        1, R"({"faults":[{"word":"OTDR_Encode.bin","action":"errorCode","code":2,"nth":1}]})");
    QTemporaryDir dir;
    const QString firmware = dir.filePath("firmware.bin");
    QFile file(firmware);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // In TFTP's standard blocks of 512 bytes this makes 512 + 512 + 476, so the transfer takes
    // several blocks and ends with a short one.
    file.write(QByteArray(1500, 'f'));
    // Closing writes the buffered bytes out; the client is a separate process and reads the file
    // from disk.
    file.close();
    // Two identical calls: the first uses up the rule, so only the module's count of requests can
    // explain the different outcomes.
    QVERIFY(!tftpPut(module->tftpPort(), "OTDR_Encode.bin", firmware));
    QVERIFY(tftpPut(module->tftpPort(), "OTDR_Encode.bin", firmware));
}

// Checks three places where a misspelt scenario must be refused and not ignored: a key at the top
// level, the name of an action and a key inside a rule. An ignored rule would let a fault test run
// without its fault.
void FaultSimTest::unknownScenarioKeysAreRefused() {
    sim::Scenario scenario;
    QString error;
    QVERIFY(!sim::Scenario::fromJson(R"({"family":1,"colour":"red"})", scenario, &error));
    // The message names the offending key; the simulator's refusal test looks for the same word on
    // stderr.
    QVERIFY(error.contains("colour"));
    QVERIFY(!sim::Scenario::fromJson(R"({"faults":[{"word":"WLS","action":"explode"}]})", scenario,
                                     &error));
    QVERIFY(!sim::Scenario::fromJson(R"({"faults":[{"word":"WLS","when":1,"action":"drop"}]})",
                                     scenario, &error));
}

QTEST_GUILESS_MAIN(FaultSimTest)
#include "tst_faults.moc"
