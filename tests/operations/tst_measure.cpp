/*
 * Drives the measurement course object through scripted conversations, with the test playing the
 * module, the window and the link. A script is a list of steps that run() carries out in order: it
 * takes queued commands from the protocol, feeds answers or time-outs into Show_Com_Result, or
 * runs the event loop so that the poll and file timers can fire. Meanwhile a signal spy records
 * the reports and `taken` collects the command frames. At the end scripts() compares the reports,
 * the frames taken and the frames still queued with the row, so a row covers both what the window
 * hears and what the module is sent.
 */
#include "link/communicator.h"
#include "operations/borv_modulemeasure.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Short intervals keep a row quick, while the file interval stays several polls long (300 against
// 40), so the two timers can be told apart.
constexpr int pollMs = 40;
constexpr int fileMs = 300;
// Upper limit for the waits that end as soon as their condition holds, so it costs time only when
// a row fails.
constexpr int waitLimitMs = 10000;

// One line of a script: something the window does, an answer the module gives, or a wait.
struct Step {
    enum Kind {
        Start,        // startMeasure, accepted
        StartRefused, // startMeasure, refused with nothing queued
        Stop,
        Abort,
        Answer,   // the next queued command is answered with `text`
        TimedOut, // the next queued command failed after its three time-outs
        Window,   // the window queues a typed command of its own
        WaitPoll, // the poll timer queues the next poll
        WaitFile, // the file timer reports the file, not before its interval
        Idle,     // `text` ms of event loop
    };
    Kind kind;
    // Read according to `kind`: the answer bytes, the typed command, or a number of milliseconds
    // in decimal. The other kinds ignore it.
    QByteArray text;
};
using Script = QList<Step>;

// One ModuleResponse signal, with both enums held as plain int so that rows can be written with
// literal numbers. In the rows, result 1 goes with success, 4 with a time-out and 5 with an error
// from the module.
struct Emission {
    int phase;
    int result;
    QByteArray payload;
    bool operator==(const Emission& o) const {
        return phase == o.phase && result == o.result && payload == o.payload;
    }
};
using Emissions = QList<Emission>;

// Used by QCOMPARE to print a mismatch; the result comes from qstrdup because QTest frees it with
// delete[]. Percent encoding makes line ends and binary bytes visible: "ERROR:143\nCODE" prints as
// ERROR:143%0ACODE. The payload is the last argument filled in, so its percent signs are not taken
// for place markers.
char* toString(const Emission& e) {
    return qstrdup(qPrintable(QString("(%1, %2, %3)")
                                  .arg(e.phase)
                                  .arg(e.result)
                                  .arg(QString::fromLatin1(e.payload.toPercentEncoding(" :.,")))));
}

// Adds the line end of a text answer, so answer("ANS0") delivers "ANS0\r\n"; binary() passes its
// bytes unchanged.
Step answer(const QByteArray& line) { return {Step::Answer, line + "\r\n"}; }
Step binary(const QByteArray& bytes) { return {Step::Answer, bytes}; }
Step window(const QByteArray& line) { return {Step::Window, line}; }
Step idle(int ms) { return {Step::Idle, QByteArray::number(ms)}; }
const Step start{Step::Start, {}};
const Step startRefused{Step::StartRefused, {}};
const Step stop{Step::Stop, {}};
const Step abortCourse{Step::Abort, {}};
const Step timedOut{Step::TimedOut, {}};
const Step waitPoll{Step::WaitPoll, {}};
const Step waitFile{Step::WaitFile, {}};

const QByteArray startText("Phase:start measuring...");
const QByteArray stopText("Phase:stop measuring...");
const QByteArray waveText("Wave data receiving...");
const QByteArray stpAnswer("STP 0,5000,0,100,1");
// The payload expected for stpAnswer: its five numbers in the same order, one per line, so 5000
// becomes DisRange and 100 becomes PulseWidth. Change both together.
const QByteArray stpText("DisRangeMode:0\nDisRange:5000\nPulseWidthMode:0\nPulseWidth:100\n"
                         "SamplingMode:1\n");
// The lengths are given explicitly because the literals contain zero bytes, at which a plain C
// string would end.
const QByteArray datAnswer("\x00\x00\x00\x02\x00\x10\x00\x20", 8);
const QByteArray fileAnswer("\x00\x00\x00\x03SOR", 7);

param::MeasureSettingTyp settings() {
    param::MeasureSettingTyp s;
    s.wave = 1550;
    return s;
}

// The frames that settings() must produce, in sending order: wave 1550 becomes "WLS 1.550" and the
// untouched fields show up as zeros. LD 1 comes last, after the other settings have been answered.
QByteArrayList startFrames() {
    return {"WLS 1.550", "SRLV 3",       "ALA 0,0",   "STP 0,0,0,0,0", "THS 0.00",
            "THR2 0.00", "IOR 0.000000", "BSL2 0.00", "THF 0",         "LD 1"};
}

Script acks(int count) {
    Script steps;
    for (int i = 0; i < count; ++i)
        steps << answer("ANS0");
    return steps;
}

// From the start to the first curve: the ten settings acknowledged, one poll, a curve ready.
Script toFirstCurve() {
    // The wait is needed because STATUS? comes from the poll timer, not from the last
    // acknowledgement. After that an answer queues the next query at once, so STATUS 1 leads to
    // WAV?, then AVE?, STP? and DAT? with no further wait.
    return Script{start} + acks(10) + Script{waitPoll,          answer("STATUS 1"),
                                             answer("WAV 1"),   answer("AVE 0,100,1"),
                                             answer(stpAnswer), binary(datAnswer)};
}

// Ends with the file received but not yet reported: the report comes from the file timer, so rows
// follow this with waitFile or with something that happens during that interval.
Script toFile() { return {waitPoll, answer("STATUS 0"), answer("ERR 0"), binary(fileAnswer)}; }

// These two lists mirror toFirstCurve() and toFile(), one frame per answer, and must be changed
// together with them.
const QByteArrayList firstCurveFrames{"STATUS?", "WAV?", "AVE?", "STP?", "DAT?"};
const QByteArrayList fileFrames{"STATUS?", "ERR?", "GETFILE?"};

const Emission started{0, 1, startText};
const Emission sampling{2, 1, stpText};
const Emission curve{4, 1, waveText};
const Emission fileReady{1, 1, stopText};

} // namespace

// Needed to use these types as test data columns and to fetch them again.
Q_DECLARE_METATYPE(Script)
Q_DECLARE_METATYPE(Emissions)

class MeasureTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void scripts_data();
    void scripts();

private:
    protocol& proto() { return com->proto(); }
    void run(const Script& script);
    void take();
    Emissions emissions() const;

    std::unique_ptr<Communicator> com;
    std::unique_ptr<BORV_ModuleMeasure> measure;
    std::unique_ptr<QSignalSpy> spy;
    QByteArrayList taken;
    // Restarted at an Answer step, so a WaitFile step can measure from the last answer given.
    QElapsedTimer sinceAnswer;
};

void MeasureTest::init() {
    com = std::make_unique<Communicator>();
    // The scheduler stays idle: only the script takes commands.
    QObject::disconnect(&com->proto(), SIGNAL(Enqueue()), com.get(), SLOT(StartToSendList()));
    measure = std::make_unique<BORV_ModuleMeasure>(nullptr, com.get());
    measure->setTimerIntervals(pollMs, fileMs);
    // The window connects by this signature; a spelling that moc does not know fails here.
    spy = std::make_unique<QSignalSpy>(measure.get(),
                                       SIGNAL(ModuleResponse(BORV_ModuleMeasure::MeasurePhase,
                                                             protocol::ParseResult, QByteArray)));
    QVERIFY(spy->isValid());
    taken.clear();
}

// Reverse order of creation: the spy watches `measure`, and `measure` was given the pointer to the
// Communicator.
void MeasureTest::cleanup() {
    spy.reset();
    measure.reset();
    com.reset();
}

Emissions MeasureTest::emissions() const {
    Emissions out;
    for (const QList<QVariant>& arguments : *spy)
        out << Emission{int(qvariant_cast<BORV_ModuleMeasure::MeasurePhase>(arguments.at(0))),
                        int(qvariant_cast<protocol::ParseResult>(arguments.at(1))),
                        arguments.at(2).toByteArray()};
    return out;
}

// An empty frame means that the queues are empty. The QVERIFY2 leaves only this function, so
// callers must check currentTestFailed() before they go on.
void MeasureTest::take() {
    const QByteArray frame = proto().takeNext();
    QVERIFY2(!frame.isEmpty(), "nothing queued to answer");
    taken << frame;
}

// Stops at the first failed step, since later steps would only report consequences of it. The
// caller has to check for failure as well, because the macros return from this function alone.
void MeasureTest::run(const Script& script) {
    for (const Step& step : script) {
        switch (step.kind) {
        case Step::Start:
            QVERIFY(measure->startMeasure(settings()));
            break;
        case Step::StartRefused: {
            // A refused start must leave the queues as they were, so the count is compared across
            // the call.
            const int before = proto().queuedCount();
            QVERIFY(!measure->startMeasure(settings()));
            QCOMPARE(proto().queuedCount(), before);
            break;
        }
        case Step::Stop:
            measure->stopMeasure();
            break;
        case Step::Abort:
            measure->abortMeasure();
            break;
        case Step::Answer: {
            take();
            if (QTest::currentTestFailed())
                return;
            // What the Communicator does with an answer: parse it, then report.
            const protocol::ParseResult result = proto().parseAnswer(step.text);
            // DeviceError is accepted because some rows answer with a module error on purpose,
            // such as ANS41. Another result means that the scripted answer does not fit the
            // command just taken.
            QVERIFY2(result == protocol::ResultOK || result == protocol::DeviceError,
                     qPrintable("\"" + taken.last() + "\" answered with \"" + step.text.trimmed() +
                                '"'));
            // Started before the answer is reported, because that report may start the file timer;
            // the measured time then cannot be shorter than the timer's own run.
            sinceAnswer.start();
            measure->Show_Com_Result(result, proto().resultPayload());
            break;
        }
        case Step::TimedOut:
            take();
            if (QTest::currentTestFailed())
                return;
            measure->Show_Com_Result(protocol::Timeout, "Timeout");
            break;
        case Step::Window:
            // The check must come first: enqueueUserCommand() takes no argument and queues the
            // command that was checked.
            QVERIFY(proto().checkUserCommand(step.text));
            proto().enqueueUserCommand();
            break;
        case Step::WaitPoll:
            // With something already queued, the wait below would succeed without any poll.
            QCOMPARE(proto().queuedCount(), 0);
            QTRY_VERIFY_WITH_TIMEOUT(proto().queuedCount() > 0, waitLimitMs);
            break;
        case Step::WaitFile: {
            QVERIFY2(!emissions().contains(fileReady), "the file was reported at once");
            const int before = spy->count();
            QTRY_VERIFY_WITH_TIMEOUT(spy->count() > before, waitLimitMs);
            // Timers may fire a little early, never by a fifth of their interval.
            QVERIFY2(sinceAnswer.elapsed() >= fileMs * 4 / 5,
                     qPrintable(QString("after %1 ms").arg(sinceAnswer.elapsed())));
            break;
        }
        case Step::Idle:
            // Runs the event loop so that a timer still active would fire. With 5 * pollMs, 200
            // ms, a poll that should have stopped would show up as an extra frame.
            QTest::qWait(step.text.toInt());
            break;
        }
        if (QTest::currentTestFailed())
            return;
    }
}

void MeasureTest::scripts_data() {
    QTest::addColumn<Script>("script");
    QTest::addColumn<Emissions>("expected");
    // `sent` lists the frames the script took, in order; `pending` lists those still queued when
    // it ended.
    QTest::addColumn<QByteArrayList>("sent");
    QTest::addColumn<QByteArrayList>("pending");

    // The closing start is not acknowledged, so it adds ten pending frames but no second start
    // report.
    QTest::newRow("normal course, then a new start is accepted")
        << toFirstCurve() + toFile() + Script{waitFile, start}
        << Emissions{started, sampling, curve, fileReady}
        << startFrames() + firstCurveFrames + fileFrames << startFrames();

    QTest::newRow("status 0 at the first poll: no curve, error query, file")
        << Script{start} + acks(10) + toFile() + Script{waitFile} << Emissions{started, fileReady}
        << startFrames() + fileFrames << QByteArrayList{};

    QTest::newRow("two curve-ready answers: AVE? and STP? once, DAT? twice")
        << toFirstCurve() +
               Script{waitPoll, answer("STATUS 1"), answer("WAV 1"), binary(datAnswer)} + toFile() +
               Script{waitFile}
        << Emissions{started, sampling, curve, curve, fileReady}
        << startFrames() + firstCurveFrames + QByteArrayList{"STATUS?", "WAV?", "DAT?"} + fileFrames
        << QByteArrayList{};

    QTest::newRow("ERR 143: phase 5 with its name, polling stopped, course over")
        << Script{start} + acks(10) +
               Script{waitPoll, answer("STATUS 0"), answer("ERR 143"), idle(5 * pollMs), start}
        << Emissions{started, {5, 5, "ERROR:143\nCODE_SEQ_TIMEOUT"}}
        << startFrames() + QByteArrayList{"STATUS?", "ERR?"} << startFrames();

    // The error arrives after GETFILE? was answered. Idling for 600 ms, twice the file interval,
    // shows that the file timer was stopped.
    QTest::newRow("ERR 143 while the file timer runs: no file report follows")
        << toFirstCurve() + toFile() + Script{window("ERR?"), answer("ERR 143"), idle(2 * fileMs)}
        << Emissions{started, sampling, curve, {5, 5, "ERROR:143\nCODE_SEQ_TIMEOUT"}}
        << startFrames() + firstCurveFrames + fileFrames + QByteArrayList{"ERR?"}
        << QByteArrayList{};

    QTest::newRow("failing window command after the file: the file is still reported")
        << toFirstCurve() + toFile() + Script{window("MINF?"), timedOut, waitFile}
        << Emissions{started, sampling, curve, {5, 4, "Timeout"}, fileReady}
        << startFrames() + firstCurveFrames + fileFrames + QByteArrayList{"MINF?"}
        << QByteArrayList{};

    QTest::newRow("time-out while polling: phase 3, no further poll, queues empty")
        << Script{start} + acks(10) + Script{waitPoll, timedOut, idle(5 * pollMs), start}
        << Emissions{started, {3, 4, "Timeout"}} << startFrames() + QByteArrayList{"STATUS?"}
        << startFrames();

    // Four acknowledgements, then the error answers the fifth command, STP. The pending list holds
    // just the ten frames of the new start, which proves that the rest of the first start was
    // dropped.
    QTest::newRow("module error during start: reported at once, LD 1 never sent")
        << Script{start} + acks(4) + Script{answer("ANS41"), idle(3 * pollMs), start}
        << Emissions{{0, 5, "ANS41\r\nERROR:CODE_EXECUT_OUTOFRANGE"}} << startFrames().mid(0, 5)
        << startFrames();

    QTest::newRow("NET setting from the window: phase 6 with the answer")
        << Script{window("NET 10.0.0.2,6000,255.0.0.0,10.0.0.1"), answer("ANS0")}
        << Emissions{{6, 1, "ANS0\r\n"}} << QByteArrayList{"NET 10.0.0.2,6000,255.0.0.0,10.0.0.1"}
        << QByteArrayList{};

    QTest::newRow("IOR setting and ignored words emit and queue nothing")
        << Script{window("IOR 1.5"),
                  answer("ANS0"),
                  window("SPLICE? 1,2,3,4,5"),
                  answer("SPLICE 1.00,2.00,3.00,4.00,5.00,0.10"),
                  window("APR 1"),
                  answer("ANS0"),
                  idle(3 * pollMs)}
        << Emissions{} << QByteArrayList{"IOR 1.5", "SPLICE? 1,2,3,4,5", "APR 1"}
        << QByteArrayList{};

    // LD 0 waits behind the ten start frames. No waitPoll precedes the STATUS 0 answer, so STATUS?
    // must be queued already once LD 0 has been answered.
    QTest::newRow("stop while the start is queued: start reported as phase 0, then polling")
        << Script{start, stop} + acks(10) +
               Script{answer("ANS0"), answer("STATUS 0"), answer("ERR 0"), binary(fileAnswer),
                      waitFile}
        << Emissions{started, fileReady}
        << startFrames() + QByteArrayList{"LD 0", "STATUS?", "ERR?", "GETFILE?"}
        << QByteArrayList{};

    QTest::newRow("stop after the first curve: one start report, polling to status 0")
        << toFirstCurve() +
               Script{stop, answer("ANS0"), answer("STATUS 1"), answer("WAV 1"),
                      binary(datAnswer)} +
               toFile() + Script{waitFile}
        << Emissions{started, sampling, curve, curve, fileReady}
        << startFrames() + firstCurveFrames + QByteArrayList{"LD 0", "STATUS?", "WAV?", "DAT?"} +
               fileFrames
        << QByteArrayList{};

    // The refusal is tried twice, with the start frames still queued and again after all ten were
    // acknowledged. The abort itself emits nothing.
    QTest::newRow("second start refused while a course runs; accepted after abort")
        << Script{start, startRefused} + acks(10) +
               Script{startRefused, abortCourse, idle(3 * pollMs), start}
        << Emissions{started} << startFrames() << startFrames();

    QTest::newRow("window command queued at status 0 is dropped with the queues")
        << Script{start} + acks(10) + Script{waitPoll,           window("MINF?"),
                                             answer("STATUS 0"), answer("ERR 0"),
                                             binary(fileAnswer), waitFile}
        << Emissions{started, fileReady} << startFrames() + fileFrames << QByteArrayList{};
}

void MeasureTest::scripts() {
    QFETCH(Script, script);
    QFETCH(Emissions, expected);
    QFETCH(QByteArrayList, sent);
    QFETCH(QByteArrayList, pending);

    run(script);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(emissions(), expected);
    QCOMPARE(taken, sent);
    // Drained through takeNext() directly and not through take(), so the leftovers do not mix with
    // `taken` and an empty queue is no failure.
    QByteArrayList left;
    for (QByteArray frame = proto().takeNext(); !frame.isEmpty(); frame = proto().takeNext())
        left << frame;
    QCOMPARE(left, pending);
}

QTEST_GUILESS_MAIN(MeasureTest)
#include "tst_measure.moc"
