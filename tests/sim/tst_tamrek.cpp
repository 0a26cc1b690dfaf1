// The TAMREK module over TCP: the answer to every frame the program sends, a whole
// measurement of families 1 and 2 with its spacing, layouts, acknowledgements and TFTP
// fetch, and what follows each kind of stop.

#include "rawframes.h"
#include "sim/simmodule.h"
#include "simclient.h"
#include "sor/sorimage.h"
#include "sor/sorreader.h"
#include "tftpfetch.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Also the frame for refusals: the rows below expect codes 1, 4, 5 and 33 under this id, while set
// IP and the parameters report their refusals under the id of the request.
constexpr quint32 Ack = 0xa0000000;
constexpr quint32 Result = 0x90000000;
constexpr quint32 Trace = 0x90000001;
constexpr quint32 WorkStatus = 0x90000005;
// Writes closer than this would run together in the program's answer framing.
constexpr qint64 minimumGapMs = 300;

// A failed start only logs a warning and the module is returned all the same, so callers get no
// null pointer; their own check of the connection is what stops the test.
std::unique_ptr<sim::SimModule> startModule(const sim::Scenario& scenario) {
    auto module = std::make_unique<sim::SimModule>(scenario);
    QString error;
    if (!module->start(&error))
        qWarning() << "simulator did not start:" << error;
    return module;
}

// Four values of 4 bytes and 16 zero bytes. The tests vary the first three; the fourth stays at
// -82.1.
QByteArray parameters(float reflectance, quint32 accuracy, quint32 ghost) {
    return raw::f32(reflectance) + raw::le32(accuracy) + raw::le32(ghost) + raw::f32(-82.1f) +
           QByteArray(16, '\0');
}

QByteArray ipTexts(const QByteArray& ip, const QByteArray& mask, const QByteArray& gateway) {
    auto field = [](const QByteArray& text) { return text + QByteArray(16 - text.size(), '\0'); };
    return field(ip) + field(mask) + field(gateway);
}

// What every module frame must be: its length field the size, 56 + n, reserved and trailer 0.
QString frameShapeFault(const QByteArray& frame, const QByteArray& name) {
    // The payload length n sits at 48, the payload starts at 52 and the 4-byte trailer follows it.
    // A work status of 80 bytes has n = 24 and its trailer at 76.
    const quint32 n = raw::u32At(frame, 48);
    // Must come before the trailer check: once the size is known to be 56 + n, the four bytes at
    // 52 + n lie inside the frame.
    if (raw::u32At(frame, 16) != quint32(frame.size()) || quint32(frame.size()) != 56 + n)
        return "length";
    if (frame.mid(20, 24) != QByteArray(24, '\0'))
        return "reserved";
    if (raw::u32At(frame, 52 + int(n)) != 0)
        return "trailer";
    // All 16 bytes are compared, so stray bytes behind the name count as a fault too.
    // "NavroOtdr-5200X" leaves one zero, "PD-OTDR-MODULE" two.
    if (frame.left(16) != name + QByteArray(16 - name.size(), '\0'))
        return "name";
    // Empty means no fault. Callers compare with QString(), so a failing test prints which rule
    // was broken.
    return QString();
}

// Serves both as the condition for collectUntil and as the check on what it returned, because
// collecting can also end by running out of time.
bool hasFrame(const QByteArray& bytes, quint32 id) {
    for (const QByteArray& f : raw::split(bytes)) {
        if (raw::idOf(f) == id)
            return true;
    }
    return false;
}

// Undoes the sample encoding of each kind so that one range of levels can be checked for both. A
// level of 30 is stored as 35000 in kind 0 (35 - 5) and as 35535 in kind 1 (65535 - 30000).
// samplesAt is a byte offset and index counts samples of two bytes.
double levelOf(const QByteArray& frame, int samplesAt, int index, int kind) {
    const quint16 s = raw::u16At(frame, samplesAt + 2 * index);
    return kind == 0 ? s / 1000.0 - 5.0 : (65535 - s) / 1000.0;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot whose name it extends, so the two must be renamed together. Each test starts its own
// module, and no module state passes from one row to the next.
class TamrekSimTest : public QObject {
    Q_OBJECT

private slots:
    void frameAnswers_data();
    void frameAnswers();
    void measurement_data();
    void measurement();
    void stopKinds_data();
    void stopKinds();
    void acknowledgementNeedsAnUnacknowledgedFrame_data();
    void acknowledgementNeedsAnUnacknowledgedFrame();
    void resultNotHeldBackBySteadyRequests();
};

void TamrekSimTest::frameAnswers_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<quint32>("answerId");
    QTest::addColumn<int>("code"); // -1: the answer carries none
    QTest::addColumn<int>("answerSize");
    QTest::addColumn<bool>("violates");
    QTest::addColumn<QList<quint32>>("wavelengths");
    // Values are streamed in the order the columns were added, and QFETCH finds them by column
    // name and type, so a new column needs a matching place here and a fetch in the test.
    auto row = [](const char* name, int family, const QByteArray& request, quint32 id, int code,
                  int size, bool violates = false,
                  const QList<quint32>& wavelengths = sim::Scenario().wavelengths) {
        QTest::newRow(name) << family << request << id << code << size << violates << wavelengths;
    };
    // Answer sizes follow 56 + n: 56 is an answer without payload, 60 carries one code word, and
    // 80 carries the 24 bytes of a work status.
    row("heartbeat", 1, raw::frame(0x10000003), 0x10000003, -1, 56);
    row("heartbeat under the third name", 1, raw::frame(0x10000003, {}, "QEX-OTDR-MODULE"),
        0x10000003, -1, 56);
    row("reset period", 1, raw::frame(0x1000000a, raw::le32(5)), 0x1000000a, 0, 60);
    row("parameters", 1, raw::frame(0x10000006, parameters(-65, 1, 0)), 0x10000006, 0, 60);
    // Each refused parameter row has a single bad value, so the expected code tells which field
    // the module objected to.
    row("reflectance out of range 34", 1, raw::frame(0x10000006, parameters(-5, 1, 0)), 0x10000006,
        34, 60);
    row("accuracy not 0/1 35", 1, raw::frame(0x10000006, parameters(-65, 2, 0)), 0x10000006, 35,
        60);
    row("ghost not 0/1 36", 1, raw::frame(0x10000006, parameters(-65, 0, 3)), 0x10000006, 36, 60);
    // The code column is compared with the word at 52, which in a work status is the first status
    // word and not a refusal code.
    row("status idle is zeros", 1, raw::frame(0x10000005), WorkStatus, 0, 80);
    row("stop while idle", 1, raw::frame(0x10000001, raw::le32(2)), Ack, 0, 60);
    row("set IP", 1, raw::frame(0x10000002, ipTexts("10.1.2.3", "255.255.0.0", "10.1.0.1")),
        0x10000002, 0, 60);
    row("set IP malformed 20", 1, raw::frame(0x10000002, ipTexts("10.1.2", "255.255.0.0", "x")),
        0x10000002, 20, 60);
    row("unknown id 4", 1, raw::frame(0x10000099), Ack, 4, 60);
    row("unknown name 1", 1, raw::frame(0x10000003, {}, "OTHER-MODULE"), Ack, 1, 60);
    // An empty frame is cut before its trailer and given two zero words, making 60 bytes while n
    // stays 0. The test then sets the length field to 60, so the frame arrives whole but breaks 56
    // + n.
    row("length not 56 + n: 5", 1, raw::frame(0x10000003).left(52) + raw::le32(0) + raw::le32(0),
        Ack, 5, 60, true);
    // The list is narrowed for this row so that 1625 is missing from it. The false before it is
    // the default, written out only to reach the last argument.
    row("start wavelength not in the list 33", 1, raw::startShort(1, 1625, 2000), Ack, 33, 60,
        false, {1310, 1550});
    // Family 1 starts with the short form and family 2 with the long one. The other family's form
    // is refused with 5 and also logged as a violation.
    row("long start for family 1: 5", 1, raw::startLong(1, 1550, 2000), Ack, 5, 60, true);
    row("short start for family 2: 5", 2, raw::startShort(1, 1550, 2000), Ack, 5, 60, true);
    row("family 2 heartbeat", 2, raw::frame(0x10000003, {}, "PD-OTDR-MODULE"), 0x10000003, -1, 56);
}

void TamrekSimTest::frameAnswers() {
    QFETCH(int, family);
    QFETCH(QByteArray, request);
    QFETCH(quint32, answerId);
    QFETCH(int, code);
    QFETCH(int, answerSize);
    QFETCH(bool, violates);
    QFETCH(QList<quint32>, wavelengths);
    sim::Scenario scenario;
    scenario.family = family;
    scenario.wavelengths = wavelengths;
    auto module = startModule(scenario);
    SimClient client;
    QVERIFY(client.connectTo(module->tcpPort()));
    // The length of "56 + n" rows is patched so the frame still splits by its length field.
    if (raw::u32At(request, 16) != quint32(request.size()))
        request.replace(16, 4, raw::le32(quint32(request.size())));
    const QList<QByteArray> frames = raw::split(client.exchange(request, 350));
    // Exactly one frame: an answer sent twice or followed by another frame fails here. It also
    // guards first() below, since a failed QCOMPARE leaves the test.
    QCOMPARE(frames.size(), 1);
    const QByteArray answer = frames.first();
    const QByteArray name = family == 2 ? "PD-OTDR-MODULE" : "NavroOtdr-5200X";
    QCOMPARE(frameShapeFault(answer, name), QString());
    QCOMPARE(raw::idOf(answer), answerId);
    QCOMPARE(answer.size(), answerSize);
    // Without a payload, offset 52 holds the trailer, which is why the heartbeat rows pass -1.
    if (code >= 0)
        QCOMPARE(raw::u32At(answer, 52), quint32(code));
    // A refusal is not by itself a violation: an unknown id, an unknown name or a bad parameter
    // gets its code and leaves this list empty, while a wrong length or the wrong start form adds
    // to it.
    QCOMPARE(!module->violations().isEmpty(), violates);
}

void TamrekSimTest::measurement_data() {
    QTest::addColumn<int>("family");
    QTest::newRow("family 1, kind 0 layouts") << 1;
    QTest::newRow("family 2, kind 1 layouts") << 2;
}

void TamrekSimTest::measurement() {
    QFETCH(int, family);
    const int kind = family - 1;
    sim::Scenario scenario;
    scenario.family = family;
    // The 3000 asked for below becomes 3000 * 0.5 = 1500 on the module's clock, the time that the
    // status and the kind 1 traces must report.
    scenario.timeScale = 0.5;
    auto module = startModule(scenario);
    SimClient client;
    QVERIFY(client.connectTo(module->tcpPort()));
    const QByteArray name = family == 2 ? "PD-OTDR-MODULE" : "NavroOtdr-5200X";

    QByteArray start;
    if (family == 1) {
        const QByteArray answer =
            client.exchange(raw::frame(0x10000006, parameters(-65, 1, 0)), 350);
        QCOMPARE(raw::u32At(answer, 52), 0u);
        start = raw::startShort(1, 1550, 3000);
    } else {
        start = raw::startLong(1, 1550, 3000);
    }
    client.send(start);
    // 60 bytes is one whole acknowledgement, 56 + 4. It has to be the first frame after the start,
    // because both checks below read from the front of the collected bytes.
    const QByteArray ack =
        client.collectUntil([](const QByteArray& b) { return b.size() >= 60; }, 3000);
    QCOMPARE(raw::idOf(ack), Ack);
    QCOMPARE(raw::u32At(ack, 52), 0u);

    if (family == 1) {
        QTest::qWait(100);
        client.send(raw::frame(0x10000005));
        const QByteArray status =
            client.collectUntil([](const QByteArray& b) { return hasFrame(b, WorkStatus); }, 3000);
        QByteArray work;
        for (const QByteArray& f : raw::split(status)) {
            if (raw::idOf(f) == WorkStatus)
                work = f;
            else if (raw::idOf(f) == Trace)
                client.send(raw::frame(0x10000004));
        }
        QCOMPARE(raw::u32At(work, 52), 1u);     // average
        QCOMPARE(raw::u32At(work, 56), 1550u);  // wavelength
        QCOMPARE(raw::u32At(work, 60), 20000u); // automatic range resolved
        QCOMPARE(raw::u32At(work, 64), 250u);   // automatic pulse resolved
        QCOMPARE(raw::u32At(work, 68), 1500u);  // the measurement's time on the module's clock
        QVERIFY(raw::u32At(work, 72) < 1500u);
    }

    // Every trace acknowledged as the program does, until the result arrives.
    QByteArray pending;
    QByteArray result;
    int traces = 0;
    int acks = 0;
    QElapsedTimer waited;
    waited.start();
    while (result.isEmpty() && waited.elapsed() < 15000) {
        // A trace is over 25000 bytes and may arrive in pieces. An unfinished frame stays in
        // pending for the next round, and only the whole frames added up in used are removed. The
        // 200 ms limit brings the loop back to its own 15 s limit when nothing comes.
        pending +=
            client.collectUntil([](const QByteArray& b) { return !raw::split(b).isEmpty(); }, 200);
        const QList<QByteArray> frames = raw::split(pending);
        int used = 0;
        for (const QByteArray& f : frames) {
            used += f.size();
            QCOMPARE(frameShapeFault(f, name), QString());
            if (raw::idOf(f) == Trace) {
                ++traces;
                // The sample count is the word just before the samples in both kinds: at 52 in
                // kind 0, where it opens the payload, and at 116 in kind 1, behind the
                // measurement's settings. The whole frame is then 56 + 25600 + 4 = 25660 bytes, or
                // 25724 for kind 1.
                const int samplesAt = kind == 0 ? 56 : 120;
                QCOMPARE(raw::u32At(f, samplesAt - 4), 12800u);
                QCOMPARE(f.size(), samplesAt + 2 * 12800 + 4);
                if (kind == 1) {
                    QCOMPARE(raw::u32At(f, 56), 20000u); // range
                    QCOMPARE(raw::u32At(f, 60), 250u);   // pulse
                    QCOMPARE(raw::u32At(f, 68), 1500u);  // measuring time
                }
                const double level = levelOf(f, samplesAt, 1000, kind);
                QVERIFY2(level > 28.0 && level < 31.0, qPrintable(QString::number(level)));
            } else if (raw::idOf(f) == Result) {
                result = f;
            }
            // The result is acknowledged like a trace.
            if (raw::idOf(f) == Trace || raw::idOf(f) == Result) {
                client.send(raw::frame(0x10000004));
                ++acks;
            }
        }
        pending.remove(0, used);
    }
    QVERIFY(traces >= 1);
    QVERIFY(!result.isEmpty());

    // Result layout: kind 0 count at 104, kind 1 three zero words then count at 116.
    const int countAt = kind == 0 ? 104 : 116;
    QCOMPARE(raw::u32At(result, 56), 20000u);
    QCOMPARE(raw::u32At(result, 64), 1550u);
    QCOMPARE(raw::f32At(result, 76), 10000.0f); // fibre length
    if (kind == 1)
        QCOMPARE(result.mid(104, 12), QByteArray(12, '\0'));
    QCOMPARE(raw::u32At(result, countAt), 16000u);
    QCOMPARE(result.size(), countAt + 4 + 2 * 16000 + 4);
    // Sample 15500 of 16000 lies well past the fibre's end, 10000 in a range of 20000, so the
    // level must have dropped far below the 28 to 31 checked near the start of a trace.
    const double endLevel = levelOf(result, countAt + 4, 15500, kind);
    QVERIFY2(endLevel < 12.0, qPrintable(QString::number(endLevel)));

    // No two module frames close enough to run together, on the module's own clock (a reader
    // that runs late sees them closer than they were sent), and each write one whole frame.
    qint64 previousMs = -1;
    for (const sim::WriteEntry& write : module->writes()) {
        QCOMPARE(raw::u32At(write.bytes, 16), quint32(write.bytes.size()));
        if (previousMs >= 0)
            QVERIFY2(write.ms - previousMs >= minimumGapMs,
                     qPrintable(QString("frames %1 ms apart").arg(write.ms - previousMs)));
        previousMs = write.ms;
    }
    // The last acknowledgement may still be on its way when the loop ends, so the count is polled
    // and not read once.
    QTRY_COMPARE_WITH_TIMEOUT(module->ackCount(), acks, 3000);

    QTemporaryDir dir;
    const QString local = dir.filePath("result.sor");
    QVERIFY(tftpGet(module->tftpPort(), "otdr_result.sor", local));
    QFile file(local);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray sor = file.readAll();
    QCOMPARE(sor, module->lastSor());

    auto image = std::make_unique<SorImage>();
    // readSor gets a bare pointer to fill, so the buffer has room for the largest number of points
    // an image can hold.
    std::vector<int32_t> samples(SorImage::maxDataPoints);
    QCOMPARE(int(readSor(sor, *image, samples.data(), nullptr, 0, nullptr)), -1);
    QCOMPARE(image->keyEvents.eventCount, quint16(4));
    // Event positions in samples, from their propagation times: splice, connector, end.
    const double spacing =
        image->fxdParams.dataSpacing * 2.9979245 / 1e6 / (image->fxdParams.groupIndex / 100000.0);
    // The end at 6400 for a fibre of 10000 gives 1.5625 per sample, the same as the range of 20000
    // over 12800 trace samples. That puts the splice at 2500 and the connector at 5000.
    const int expected[] = {0, 1600, 3200, 6400};
    for (int i = 0; i < 4; ++i) {
        // The group index and the speed of light cancel against those in spacing, which leaves
        // propagationTime * 10000 / dataSpacing. The tolerance of one sample below absorbs the
        // rounding of the stored times.
        const double sample = image->keyEvents.events[i].propagationTime * 2.9979245 / spacing /
                              100.0 / (image->fxdParams.groupIndex / 100000.0);
        QVERIFY2(std::abs(sample - expected[i]) <= 1.0, qPrintable(QString::number(sample)));
    }
    QVERIFY2(module->violations().isEmpty(), qPrintable(module->violations().join("; ")));
}

void TamrekSimTest::stopKinds_data() {
    QTest::addColumn<quint32>("stopKind");
    QTest::addColumn<QString>("stopReply");
    QTest::addColumn<int>("results");
    QTest::addColumn<bool>("tracesAfter");
    QTest::addColumn<bool>("fileKept");
    // Kind 0 drops the measurement even though stopReply is "result": no result frame and no file.
    // For kind 2 stopReply changes only what is sent, and the file is kept in all three rows.
    QTest::newRow("0 discards") << 0u << "result" << 0 << false << false;
    QTest::newRow("1 sends the result") << 1u << "result" << 1 << false << true;
    QTest::newRow("2 result") << 2u << "result" << 1 << false << true;
    QTest::newRow("2 ackOnly") << 2u << "ackOnly" << 0 << false << true;
    QTest::newRow("2 tracesThenSilence") << 2u << "tracesThenSilence" << 0 << true << true;
}

void TamrekSimTest::stopKinds() {
    QFETCH(quint32, stopKind);
    QFETCH(QString, stopReply);
    QFETCH(int, results);
    QFETCH(bool, tracesAfter);
    QFETCH(bool, fileKept);
    sim::Scenario scenario;
    scenario.family = 1;
    scenario.timeScale = 0.5;
    // Set by its JSON name, so that the rows can hold plain text; a name the reader refuses ends
    // the test here.
    QVERIFY(sim::Scenario::fromJson("{\"stopReply\": \"" + stopReply.toLatin1() + "\"}", scenario,
                                    nullptr));
    auto module = startModule(scenario);
    SimClient client;
    QVERIFY(client.connectTo(module->tcpPort()));
    client.send(raw::startShort(2, 1550, 0)); // real time: runs until stopped
    QVERIFY(hasFrame(
        client.collectUntil([](const QByteArray& b) { return hasFrame(b, Trace); }, 5000), Trace));
    client.send(raw::frame(0x10000004));

    client.send(raw::frame(0x10000001, raw::le32(stopKind)));
    // The condition is never true, so this listens for the full 2 s. Rows that expect no result or
    // no traces depend on that whole wait, as a frame held back for spacing would otherwise be
    // missed.
    const QByteArray after = client.collectUntil([](const QByteArray&) { return false; }, 2000);
    const QList<QByteArray> frames = raw::split(after);
    QVERIFY(!frames.isEmpty());
    // The stop's own answer comes first; a result or further traces may only follow it.
    QCOMPARE(raw::idOf(frames.first()), Ack);
    QCOMPARE(raw::u32At(frames.first(), 52), 0u);
    int resultCount = 0;
    int traceCount = 0;
    for (const QByteArray& f : frames) {
        resultCount += raw::idOf(f) == Result ? 1 : 0;
        traceCount += raw::idOf(f) == Trace ? 1 : 0;
    }
    QCOMPARE(resultCount, results);
    // Only whether traces came is compared, since how many fit into the 2 s depends on timing.
    QCOMPARE(traceCount > 0, tracesAfter);
    QCOMPARE(!module->lastSor().isEmpty(), fileKept);
    QVERIFY2(module->violations().isEmpty(), qPrintable(module->violations().join("; ")));
}

void TamrekSimTest::acknowledgementNeedsAnUnacknowledgedFrame_data() {
    QTest::addColumn<bool>("start");
    QTest::addColumn<bool>("pollStatus");
    QTest::addColumn<int>("acks");
    QTest::addColumn<bool>("violates");
    // A row violates when it has more acknowledgements than frames to acknowledge: 1 for 1 and 2
    // for 2 pass, while 2 for 1, 3 for 2 and 1 for 0 do not.
    QTest::newRow("start's state code acknowledged") << true << false << 1 << false;
    QTest::newRow("state code and polled status acknowledged") << true << true << 2 << false;
    QTest::newRow("state code acknowledged twice") << true << false << 2 << true;
    QTest::newRow("one acknowledgement more than frames") << true << true << 3 << true;
    QTest::newRow("acknowledgement before any frame") << false << false << 1 << true;
}

void TamrekSimTest::acknowledgementNeedsAnUnacknowledgedFrame() {
    QFETCH(bool, start);
    QFETCH(bool, pollStatus);
    QFETCH(int, acks);
    QFETCH(bool, violates);
    sim::Scenario scenario;
    scenario.family = 1;
    auto module = startModule(scenario);
    SimClient client;
    QVERIFY(client.connectTo(module->tcpPort()));
    // A minute of averaging with a minute between live traces: no frame of the module's own
    // comes while the test acknowledges.
    if (start) {
        client.send(raw::startShort(1, 1550, 60000, 60000));
        QVERIFY(!client.collectUntil([](const QByteArray& b) { return hasFrame(b, Ack); }, 3000)
                     .isEmpty());
    }
    // The status answer is a second frame that may be acknowledged, so it has to be in before the
    // acknowledgements go out.
    if (pollStatus) {
        client.send(raw::frame(0x10000005));
        QVERIFY(hasFrame(
            client.collectUntil([](const QByteArray& b) { return hasFrame(b, WorkStatus); }, 3000),
            WorkStatus));
    }
    for (int i = 0; i < acks; ++i)
        client.send(raw::frame(0x10000004));
    // The heartbeat's answer comes after every acknowledgement before it was taken.
    QVERIFY(hasFrame(client.exchange(raw::frame(0x10000003)), 0x10000003));
    // Surplus acknowledgements are counted too. Each violating row has just one too many, hence a
    // single line in the list.
    QCOMPARE(module->ackCount(), acks);
    QCOMPARE(module->violations(),
             violates ? QStringList{"acknowledgement without a frame to acknowledge"}
                      : QStringList());
}

// A program that asks again as soon as each answer is in (a short heartbeat behind a queue)
// leaves the line no quiet spell of a whole spacing: the finished measurement's result must
// still come, and every question its answer.
void TamrekSimTest::resultNotHeldBackBySteadyRequests() {
    sim::Scenario scenario;
    scenario.family = 1;
    scenario.measureMs = 300;
    auto module = startModule(scenario);
    SimClient client;
    QVERIFY(client.connectTo(module->tcpPort()));
    // With 60000 between live traces and a measurement of 300, the result is the frame that has to
    // find its place among the heartbeat answers.
    client.send(raw::startShort(1, 1550, 300, 60000));
    QVERIFY(hasFrame(
        client.collectUntil([](const QByteArray& b) { return hasFrame(b, Ack); }, 3000), Ack));

    bool resultCame = false;
    QElapsedTimer asking;
    asking.start();
    while (!resultCame && asking.elapsed() < 10000) {
        // One question at a time: the next goes out only when the last has its answer, which keeps
        // the line busy without piling up requests.
        client.send(raw::frame(0x10000003));
        const QByteArray got = client.collectUntil(
            [](const QByteArray& b) { return hasFrame(b, 0x10000003); }, 3000);
        QVERIFY2(hasFrame(got, 0x10000003), "a heartbeat went unanswered");
        // A result ahead of the heartbeat's answer is in the same bytes; one that comes after it
        // is picked up in the next round.
        resultCame = hasFrame(got, Result);
    }
    QVERIFY2(resultCame, "no result while the program kept asking");
}

// Provides a main with a QCoreApplication and no GUI, so the test runs without a display.
QTEST_GUILESS_MAIN(TamrekSimTest)
#include "tst_tamrek.moc"
