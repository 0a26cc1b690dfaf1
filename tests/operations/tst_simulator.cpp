// The sequencer against the module simulator over TCP on 127.0.0.1, with the link's time-outs,
// its idle gaps and the sequencer's timers shortened so that a course takes seconds.

#include "link/communicator.h"
#include "operations/borv_modulemeasure.h"
#include "operations/modulecontrol.h"
#include "sim/simmodule.h"
#include "sim/tracesynth.h"
#include "sor/sorimage.h"
#include "sor/sormapping.h"
#include "sor/sorreader.h"
#include "tests/support/connectlink.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QtTest>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// answerTimeoutCapMs and idleGapCapMs go to the Communicator, and pollMs and fileMs go to the
// sequencer. The tests also wait three times pollMs, 600 ms, after a course to see that nothing
// more is sent.
constexpr int answerTimeoutCapMs = 1500;
constexpr int idleGapCapMs = 200;
constexpr int pollMs = 200;
constexpr int fileMs = 300;
constexpr int courseLimitMs = 30000;
// Shared by the simulated module and the TraceSynth in wholeMeasurement(), so the events computed
// there are the ones the module put into its file.
constexpr quint32 seed = 7;

// Compared byte for byte with the payload of ModuleResponse, so a changed wording in the sequencer
// has to be changed here as well.
const QByteArray startText("Phase:start measuring...");
const QByteArray stopText("Phase:stop measuring...");
const QByteArray waveText("Wave data receiving...");

// These values and startTexts belong together: wave 1550 is expected on the line as "WLS 1.550"
// and lossThreshold 0.2 as "THS 0.20". Change both at once.
param::MeasureSettingTyp settings() {
    param::MeasureSettingTyp s;
    s.disRangeMode = 1;
    s.pulseWidthMode = 1;
    s.aveMode = 2;
    s.wave = 1550;
    s.ior = 1.46832f;
    s.reflectThreshold = -65.0f;
    s.lossThreshold = 0.2f;
    s.backscatter = -81.5f;
    s.endThreshold = 5;
    s.samplingMode = 1;
    return s;
}

// The ten requests of a start in the order they must go out. "LD 1" comes last, after the
// settings, and the polling follows it.
const QStringList startTexts{"WLS 1.550", "SRLV 3",      "ALA 2,0",      "STP 1,0,1,0,1",
                             "THS 0.20",  "THR2 -65.00", "IOR 1.468320", "BSL2 -81.50",
                             "THF 5",     "LD 1"};

// A measureMs of 2500 lets a course end by itself; 60000 is twice courseLimitMs, so such a course
// cannot end by itself while a test waits.
sim::Scenario scenario(int measureMs) {
    sim::Scenario s;
    s.family = 0;
    s.seed = seed;
    s.measureMs = measureMs;
    s.firstCurveMs = 300;
    return s;
}

// The word is given without arguments or question mark: "THS" hits the request "THS 0.20" and
// "STATUS" hits "STATUS?". The code matters for ErrorCode; a Silence rule leaves it 0.
sim::FaultRule fault(const char* word, sim::FaultRule::Action action, int code = 0) {
    sim::FaultRule rule;
    rule.word = word;
    rule.action = action;
    rule.code = code;
    return rule;
}

// One ModuleResponse with its enums as numbers. The tests expect phase 0 for the start, 2 for the
// sampling report, 4 for wave data, 3 for the polling time-out and 1 for the end; result 1 is
// success, 4 a time-out and 5 a module error.
struct Emission {
    int phase;
    int result;
    QByteArray payload;
};

} // namespace

class SimulatorTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void wholeMeasurement();
    void moduleErrorDuringStart();
    void timeoutWhilePolling();
    void stopAfterFirstCurve();

private:
    // Simulator, Communicator on its TCP link and the sequencer as the window wires them;
    // NET? and MINF? first, so both sides agree on the width of DAT?'s count.
    void bringUp(const sim::Scenario& scenario);
    QList<Emission> emissions() const;
    bool emitted(int phase, int result, const QByteArray& payload) const;
    QStringList requests() const;
    QByteArray answerTo(const QString& request) const;

    std::unique_ptr<sim::SimModule> module;
    std::unique_ptr<Communicator> com;
    std::unique_ptr<BORV_ModuleMeasure> measure;
    std::unique_ptr<QSignalSpy> spy;
};

// Runs after each test, also after a failed one, so members may still be null when bringUp() gave
// up early. The sequencer holds a plain pointer to the Communicator and must go before it; the
// link is closed before the module stops.
void SimulatorTest::cleanup() {
    spy.reset();
    measure.reset();
    if (com)
        com->tcp().disconnectFromServer();
    com.reset();
    if (module)
        module->stop();
    module.reset();
}

// A failed QVERIFY returns from this function only, not from the test that called it. That is why
// each caller looks at currentTestFailed() before it goes on.
void SimulatorTest::bringUp(const sim::Scenario& scenario) {
    module = std::make_unique<sim::SimModule>(scenario);
    QString error;
    QVERIFY2(module->start(&error), qPrintable(error));

    com = std::make_unique<Communicator>();
    com->proto().setFamily(0);
    com->proto().setLinkKind(1);
    com->setAnswerTimeoutCap(answerTimeoutCapMs);
    com->setIdleGapCap(idleGapCapMs);
    QVERIFY(connectLink(com->tcp(), "127.0.0.1", module->tcpPort()));

    measure = std::make_unique<BORV_ModuleMeasure>(nullptr, com.get());
    measure->setTimerIntervals(pollMs, fileMs);
    // A connection by signature text is matched at run time, so a misspelt or changed signature
    // compiles and shows only as a false result here.
    QVERIFY(QObject::connect(com.get(), SIGNAL(Com_Result(protocol::ParseResult, QByteArray)),
                             measure.get(),
                             SLOT(Show_Com_Result(protocol::ParseResult, QByteArray))));
    spy = std::make_unique<QSignalSpy>(measure.get(),
                                       SIGNAL(ModuleResponse(BORV_ModuleMeasure::MeasurePhase,
                                                             protocol::ParseResult, QByteArray)));

    // A local object: it has to live until both answers are in, which the wait below ensures while
    // it runs the event loop.
    ModuleControl control(com.get());
    control.queryNetwork();
    control.queryModuleInfo();
    // Code 6 means that a six-field MINF answer was stored, after which DAT? answers are read with
    // a 16-bit count. NET? was asked first, so its record is checked without a wait of its own.
    QTRY_COMPARE_WITH_TIMEOUT(com->proto().borv().checkRecords.minf.code, 6, 10000);
    QVERIFY(!com->proto().borv().checkRecords.net.ip.isEmpty());
    // The answers to both queries also reach the sequencer's slot, and it must not report them.
    // The tests rely on counting from zero.
    QCOMPARE(spy->count(), 0);
}

QList<Emission> SimulatorTest::emissions() const {
    QList<Emission> out;
    for (const QList<QVariant>& arguments : *spy)
        out << Emission{int(qvariant_cast<BORV_ModuleMeasure::MeasurePhase>(arguments.at(0))),
                        int(qvariant_cast<protocol::ParseResult>(arguments.at(1))),
                        arguments.at(2).toByteArray()};
    return out;
}

// Serves as the condition of the QTRY waits, so it is evaluated again and again while the event
// loop runs. It looks through all reports so far, not just the last.
bool SimulatorTest::emitted(int phase, int result, const QByteArray& payload) const {
    for (const Emission& e : emissions()) {
        if (e.phase == phase && e.result == result && e.payload == payload)
            return true;
    }
    return false;
}

QStringList SimulatorTest::requests() const {
    QStringList texts;
    for (const sim::LogEntry& entry : module->requests()) {
        if (entry.channel == sim::Channel::Tcp && !entry.request.isEmpty())
            texts << entry.text;
    }
    return texts;
}

// The last matching entry wins, so for the repeated STATUS? this is the answer that ended the
// polling. Empty when the request was never made.
QByteArray SimulatorTest::answerTo(const QString& request) const {
    QByteArray answer;
    for (const sim::LogEntry& entry : module->requests()) {
        if (entry.text == request)
            answer = entry.answer;
    }
    return answer;
}

void SimulatorTest::wholeMeasurement() {
    bringUp(scenario(2500));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(measure->startMeasure(settings()));
    QTRY_VERIFY_WITH_TIMEOUT(emitted(1, 1, stopText), courseLimitMs);
    // Whatever would still go out after the file would show within a few poll intervals.
    QTest::qWait(3 * pollMs);

    const QStringList sent = requests();
    // With NET? and MINF? logged first, MINF? has index 1 and the start requests begin at 2.
    const int afterInfo = sent.indexOf("MINF?") + 1;
    QCOMPARE(sent.mid(afterInfo, startTexts.size()), startTexts);
    const QStringList course = sent.mid(afterInfo + startTexts.size());
    QVERIFY2(course.contains("STATUS?") && course.contains("WAV?") && course.contains("DAT?"),
             qPrintable(course.join(' ')));
    // Polling ends with a STATUS? answered by 0, then the error is asked and the file fetched.
    // Because of the wait above, this also shows that nothing follows GETFILE?.
    QCOMPARE(course.mid(course.size() - 3), (QStringList{"STATUS?", "ERR?", "GETFILE?"}));
    QCOMPARE(answerTo("STATUS?").left(8), QByteArray("STATUS 0"));

    // The sampling report carries the module's own STP answer, resolved values included.
    const QByteArray stpAnswer = answerTo("STP?");
    QVERIFY(stpAnswer.startsWith("STP ") && stpAnswer.endsWith("\r\n"));
    // The 6 is the four bytes of "STP " and the two of CR LF: "STP 0,5000,0,100,1" with its line
    // end has 20 bytes, of which 14 are fields.
    const QList<QByteArray> stp = stpAnswer.mid(4, stpAnswer.size() - 6).split(',');
    QCOMPARE(stp.size(), 5);
    const QByteArray samplingText = "DisRangeMode:" + stp[0] + "\nDisRange:" + stp[1] +
                                    "\nPulseWidthMode:" + stp[2] + "\nPulseWidth:" + stp[3] +
                                    "\nSamplingMode:" + stp[4] + '\n';

    const QList<Emission> seen = emissions();
    // Start, sampling report, at least one wave report and stop; with fewer, the loop below could
    // pass without having seen a curve.
    QVERIFY(seen.size() >= 4);
    QCOMPARE(seen.first().phase, 0);
    QCOMPARE(seen.first().payload, startText);
    QCOMPARE(seen.at(1).phase, 2);
    QCOMPARE(seen.at(1).payload, samplingText);
    for (int i = 2; i < seen.size() - 1; ++i) {
        QCOMPARE(seen.at(i).phase, 4);
        QCOMPARE(seen.at(i).payload, waveText);
    }
    QCOMPARE(seen.last().phase, 1);
    QCOMPARE(seen.last().payload, stopText);
    for (const Emission& e : seen)
        QCOMPARE(e.result, 1);

    // The file arrived whole and reads back as the module's trace.
    const param::GETFILE_Typ& file = com->proto().borv().checkRecords.getfile;
    const QByteArray sor(file.data, int(file.length));
    QCOMPARE(sor, module->lastSor());
    auto image = std::make_unique<SorImage>();
    std::vector<int32_t> samples(SorImage::maxDataPoints);
    const int8_t checksum = readSor(sor, *image, samples.data(), nullptr, 0, nullptr);
    QCOMPARE(int(checksum), -1);
    auto trace = std::make_unique<TraceResult>();
    sorToTrace(*image, 0, *trace, checksum);
    QCOMPARE(trace->PointCount, quint32(sim::TraceSynth::PointCount));

    // The start request was "STP 1,0,1,0,1", without a range or pulse width, so both are taken
    // from the module's answer: fields 1 and 3.
    sim::TraceParams params;
    params.wavelengthNm = 1550;
    params.rangeM = stp[1].toUInt();
    params.pulseNs = stp[3].toUInt();
    params.ior = double(1.46832f);
    const QVector<sim::TraceEvent> events = sim::TraceSynth(seed).traceEvents(params);
    QCOMPARE(int(trace->ModuleEventCount), events.size());
    for (int i = 0; i < events.size(); ++i) {
        const ModuleEvent& read = trace->ModuleEvents[i];
        QCOMPARE(int(read.Type), int(events[i].fibre.type));
        // The trace keeps the loss in thousandths of a dB: 0.2 dB reads back as 200.
        QCOMPARE(read.Loss, qint32(std::lround(events[i].fibre.lossDb * 1000.0)));
        // A position may come back one sample off after its way through the file.
        QVERIFY2(std::abs(read.Position - events[i].sample) <= 1,
                 qPrintable(QString("event %1 at %2, made at %3")
                                .arg(i)
                                .arg(read.Position)
                                .arg(events[i].sample)));
    }
    QVERIFY(module->violations().isEmpty());
}

void SimulatorTest::moduleErrorDuringStart() {
    sim::Scenario s = scenario(2500);
    // THS is the fifth start request, so four are accepted before this one is refused with code
    // 41.
    s.faults << fault("THS", sim::FaultRule::Action::ErrorCode, 41);
    bringUp(s);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(measure->startMeasure(settings()));
    QTRY_COMPARE_WITH_TIMEOUT(spy->count(), 1, courseLimitMs);
    // Nothing more may follow: a second report would come within a few poll intervals.
    QTest::qWait(3 * pollMs);

    QCOMPARE(spy->count(), 1);
    const Emission only = emissions().first();
    QCOMPARE(only.phase, 0);
    QCOMPARE(only.result, 5);
    // The module's answer with its own line end, followed by the error text for code 41.
    QCOMPARE(only.payload, QByteArray("ANS41\r\nERROR:CODE_EXECUT_OUTOFRANGE"));
    QCOMPARE(requests().last(), QString("THS 0.20"));
    QVERIFY(!requests().contains("LD 1"));
    // A new start must be accepted, so the failed one may not leave the sequencer busy.
    QVERIFY(measure->startMeasure(settings()));
}

void SimulatorTest::timeoutWhilePolling() {
    sim::Scenario s = scenario(60000);
    s.faults << fault("STATUS", sim::FaultRule::Action::Silence);
    bringUp(s);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(measure->startMeasure(settings()));
    QTRY_VERIFY_WITH_TIMEOUT(emitted(3, 4, "Timeout"), courseLimitMs);
    // What would still go out after the time-out shows within a few poll intervals.
    QTest::qWait(3 * pollMs);

    const QStringList sent = requests();
    const int afterStart = sent.indexOf("LD 1") + 1;
    // indexOf() gives -1 for a missing request, which makes afterStart 0; the list would then be
    // compared from its beginning.
    QVERIFY(afterStart > 0);
    // The list runs to the end of the log: the unanswered STATUS? goes out three times, and
    // neither ERR? nor GETFILE? comes after it.
    QCOMPARE(sent.mid(afterStart), (QStringList{"STATUS?", "STATUS?", "STATUS?"}));
    const QList<Emission> seen = emissions();
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.first().payload, startText);
    QCOMPARE(com->proto().queuedCount(), 0);
    // The socket is looked up among the link's children. After the time-out the link must be
    // closed, not just idle.
    auto* socket = com->tcp().findChild<QTcpSocket*>();
    QVERIFY(socket);
    QCOMPARE(socket->state(), QAbstractSocket::UnconnectedState);
}

void SimulatorTest::stopAfterFirstCurve() {
    bringUp(scenario(60000));
    if (QTest::currentTestFailed())
        return;
    // Further wave reports may come after the first; the flag keeps them from stopping the course
    // again.
    bool stopped = false;
    QObject::connect(measure.get(), &BORV_ModuleMeasure::ModuleResponse, measure.get(),
                     [&](BORV_ModuleMeasure::MeasurePhase phase) {
                         if (phase == BORV_ModuleMeasure::measureWaveData && !stopped) {
                             stopped = true;
                             measure->stopMeasure();
                         }
                     });
    QVERIFY(measure->startMeasure(settings()));
    QTRY_VERIFY_WITH_TIMEOUT(emitted(1, 1, stopText), courseLimitMs);
    // What would still go out after the stop shows within a few poll intervals.
    QTest::qWait(3 * pollMs);

    const QStringList sent = requests();
    const int stopAt = sent.indexOf("LD 0");
    QVERIFY2(stopAt > 0, qPrintable(sent.join(' ')));
    const QStringList afterStop = sent.mid(stopAt + 1);
    QVERIFY(afterStop.contains("STATUS?"));
    // A stopped course ends like a full one: polling goes on after "LD 0" until the status is 0,
    // and the file is still fetched.
    QCOMPARE(afterStop.mid(afterStop.size() - 3), (QStringList{"STATUS?", "ERR?", "GETFILE?"}));
    QCOMPARE(answerTo("STATUS?").left(8), QByteArray("STATUS 0"));

    int startReports = 0;
    for (const Emission& e : emissions()) {
        QCOMPARE(e.result, 1);
        startReports += e.payload == startText ? 1 : 0;
    }
    QCOMPARE(startReports, 1);
    QCOMPARE(emissions().last().payload, stopText);
    const param::GETFILE_Typ& file = com->proto().borv().checkRecords.getfile;
    QVERIFY(file.length > 0);
    QCOMPARE(QByteArray(file.data, int(file.length)), module->lastSor());
}

QTEST_GUILESS_MAIN(SimulatorTest)
#include "tst_simulator.moc"
