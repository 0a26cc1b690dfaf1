// Every way a measurement can end badly leaves the window where the user can go on: START
// enabled, nothing of the measurement running, the status saying what happened, and the next
// measurement after reconnecting runs normally. The real window against the simulator.
#include "dialogs/dialog_selectmodule.h"
#include "link/communicator.h"
#include "sim/tamrekframe.h"
#include "tests/dialogs/warningboxcatcher.h"
#include "tests/mainwindow/shownwords.h"
#include "tests/mainwindow/simbench.h"
#include "tests/mainwindow/testshare.h"

#include <QFile>
#include <QtTest>

#include <time.h>

#include <algorithm>
#include <cmath>

namespace {

enum class Fault { Killed, Silent, ModuleError, DisconnectPressed, ProtocolSwitched };
enum class Moment { BeforeStatus, MidRun, DuringStop, DuringFetch, CirculationWait };

const QString resultFile = QStringLiteral("otdr_result.sor");

// The cells that can happen: only TAMREK fetches its result file apart from the link (over
// TFTP), and in a circulation wait nothing asks the module for anything it could refuse.
bool cellHappens(int family, Moment moment, Fault fault) {
    if (moment == Moment::DuringFetch)
        return family == 1;
    if (moment == Moment::CirculationWait)
        return fault != Fault::ModuleError;
    return true;
}

// The module's error at the moment: the refusal of the command the moment is about, a
// TAMREK measurement that breaks off with a hardware error, or the file refused over TFTP.
sim::FaultRule errorRule(int family, Moment moment) {
    sim::FaultRule rule;
    rule.action = sim::FaultRule::Action::ErrorCode;
    rule.code = family == 0 ? 41 : 33;
    if (moment == Moment::DuringFetch) {
        rule.word = resultFile;
        rule.code = 2;
    } else if (family == 1 && moment == Moment::MidRun) {
        rule.atMs = 3000;
        rule.code = 31;
    } else if (family == 1) {
        rule.id = moment == Moment::DuringStop ? 0x10000001u : 0x10000000u;
    } else {
        rule.word = moment == Moment::MidRun ? "WAV" : "LD";
        rule.nth = moment == Moment::MidRun ? 8 : moment == Moment::DuringStop ? 2 : 1;
    }
    return rule;
}

// The module stops answering at the moment: from a time into the run, to the stop or to the
// restart that ends the circulation wait (the first it is asked after going quiet) with each
// of the link's repeats, or on its TFTP port.
QList<sim::FaultRule> silenceRules(int family, Moment moment) {
    sim::FaultRule rule;
    rule.action = sim::FaultRule::Action::Silence;
    if (moment == Moment::BeforeStatus || moment == Moment::MidRun) {
        rule.atMs = moment == Moment::MidRun ? 3000 : 0;
        return {rule};
    }
    if (moment == Moment::DuringFetch) {
        rule.word = resultFile;
        return {rule};
    }
    // BORV's start "LD 1" is the first match, the stop's "LD 0" or the restart's "LD 1" the
    // second; TAMREK's stop frame comes first, the restart's start frame second.
    if (family == 1)
        rule.id = moment == Moment::DuringStop ? 0x10000001u : 0x10000000u;
    else
        rule.word = "LD";
    const int first = family == 1 && moment == Moment::DuringStop ? 1 : 2;
    // Past the link's three tries, a few more: on a loaded machine the first start's answer
    // may come after its time-out, and its repeat then shifts the count.
    QList<sim::FaultRule> rules;
    for (int repeat = 0; repeat < 6; ++repeat) {
        rule.nth = first + repeat;
        rules << rule;
    }
    return rules;
}

constexpr int EndWithinMs = 8000;

// CTest runs this suite in slices side by side (tests/mainwindow/CMakeLists.txt): the end
// table's rows whose tag begins with the slice's name, or, for OtherSlice, every other test.
// Without a slice everything runs.
const QString OtherSlice = QStringLiteral("other");
const char* const TableFunction = "everyEndLeavesWindowUsable";

QString slice() { return qEnvironmentVariable("MEASUREENDS_SLICE"); }

bool functionInSlice(const char* function) {
    const QString name = slice();
    if (name.isEmpty())
        return true;
    return (qstrcmp(function, TableFunction) == 0) != (name == OtherSlice);
}

bool rowInSlice(const QString& tag) {
    const QString name = slice();
    return name.isEmpty() || (name != OtherSlice && tag.startsWith(name + ", "));
}

// Where the strongest reflection within the range begins (the steepest rise from one sample to
// the next, past the launch), and the curve's sample step.
struct Peak {
    double x = 0;
    double step = 0;
};
Peak strongestReflection(const QCPGraph* graph, double range) {
    Peak peak;
    const auto data = graph->data();
    if (data->size() < 2)
        return peak;
    peak.step = (data->at(data->size() - 1)->key - data->at(0)->key) / (data->size() - 1);
    double steepest = -1e9;
    for (int i = 1; i < data->size(); ++i) {
        const double x = data->at(i)->key;
        const double rise = data->at(i)->value - data->at(i - 1)->value;
        if (x > 200 && x < range && rise > steepest) {
            steepest = rise;
            peak.x = x;
        }
    }
    return peak;
}

QString apdText(QTmodule* window) {
    // The read-out's value labels are the ones that show "----" or a temperature.
    const QList<QLabel*> labels = window->statusBar()->findChildren<QLabel*>();
    for (int i = 0; i + 1 < labels.size(); ++i) {
        if (labels.at(i)->text().contains("APD"))
            return labels.at(i + 1)->text();
    }
    return QString();
}

} // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Moment)

class MeasureEndsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void everyEndLeavesWindowUsable_data();
    void everyEndLeavesWindowUsable();
    void liveCurveBeforeStatusSpansTheRange_data();
    void liveCurveBeforeStatusSpansTheRange();
    void tamrekStartOverUartRefusedAtOnce();
    void stopAcknowledgedOnlyFreesStart();
    void resultBeforeStatusSetsAxesAndTable();
    void statusAfterTheEndChangesNothing_data();
    void statusAfterTheEndChangesNothing();
    void heartbeatMidMeasurementKeepsResult();
    void startClearsTheShownTraceAtOnce();
    void resultPushedAfterReconnectionBreaksNothing_data();
    void resultPushedAfterReconnectionBreaksNothing();
    void serialHangUpReportedAtOnceWithoutSpinning();
    void liveCurveEventsWhereFinishedTracePutsThem_data();
    void liveCurveEventsWhereFinishedTracePutsThem();
    void refusedFileShowsFailAndGoesIdle();
    void statusAfterTheFetchKeepsCirculationWait();
    void strayAnswerDuringStartKeepsTheStart_data();
    void strayAnswerDuringStartKeepsTheStart();
};

void MeasureEndsTest::init() {
    if (!functionInSlice(QTest::currentTestFunction()))
        QSKIP("runs in another slice");
    // A slice's name that begins no row would pass without testing anything.
    if (qstrcmp(QTest::currentTestFunction(), TableFunction) == 0 && !slice().isEmpty() &&
        !QTest::currentDataTag())
        QFAIL(qPrintable("no row of the table begins with \"" + slice() + "\""));
    if (listingSelection())
        QSKIP(SelectedMark);
}

void MeasureEndsTest::everyEndLeavesWindowUsable_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<Moment>("moment");
    QTest::addColumn<Fault>("fault");
    const std::pair<const char*, Moment> moments[] = {
        {"before status", Moment::BeforeStatus},
        {"mid-run", Moment::MidRun},
        {"during STOP", Moment::DuringStop},
        {"during the fetch", Moment::DuringFetch},
        {"circulation wait", Moment::CirculationWait}};
    const std::pair<const char*, Fault> faults[] = {{"module killed", Fault::Killed},
                                                    {"module silent", Fault::Silent},
                                                    {"module error", Fault::ModuleError},
                                                    {"disconnect pressed", Fault::DisconnectPressed},
                                                    {"protocol switched", Fault::ProtocolSwitched}};
    for (int family : {0, 1}) {
        for (const auto& [momentName, moment] : moments) {
            for (const auto& [faultName, fault] : faults) {
                const QString tag =
                    QString("%1, %2, %3")
                        .arg(family == 0 ? "BORV" : "TAMREK", momentName, faultName);
                if (cellHappens(family, moment, fault) && rowInSlice(tag))
                    QTest::newRow(qPrintable(tag)) << family << moment << fault;
            }
        }
    }
}

void MeasureEndsTest::everyEndLeavesWindowUsable() {
    QFETCH(int, family);
    QFETCH(Moment, moment);
    QFETCH(Fault, fault);
    // The fetch ends by itself, without a file: the window is told by the client.
    const bool fetchFails =
        moment == Moment::DuringFetch && (fault == Fault::Silent || fault == Fault::ModuleError);
    Bench bench(family, [&](sim::Scenario& scenario) {
        // Long enough that the fault comes before the module's own end.
        if (moment != Moment::CirculationWait && moment != Moment::DuringFetch)
            scenario.measureMs = 60000;
        // A stop that the module does not end at once; a quiet one sends nothing after it.
        scenario.stopReply = fault == Fault::Silent ? sim::Scenario::StopReply::AckOnly
                                                    : sim::Scenario::StopReply::TracesThenSilence;
        if (fault == Fault::Silent) {
            scenario.faults << silenceRules(family, moment);
            // A live trace after STOP is one of its answers (the stop frame takes any frame):
            // none may come while it waits (one every 5 s here), or the module is not silent.
            if (moment == Moment::DuringStop && family == 1)
                scenario.timeScale = 5;
            // Likewise a live trace answers the restart's unanswered start: the module
            // measures, but sends no trace while the link tries it.
            if (moment == Moment::CirculationWait && family == 1)
                scenario.firstCurveMs = 60000;
        } else if (fault == Fault::ModuleError) {
            scenario.faults << errorRule(family, moment);
        } else if (moment == Moment::DuringFetch) {
            // A slow transfer, so the fault comes while it runs.
            sim::FaultRule slow;
            slow.word = resultFile;
            slow.action = sim::FaultRule::Action::Delay;
            slow.delayMs = 150;
            scenario.faults << slow;
        }
    });
    QVERIFY(bench.ok);
    if (fetchFails)
        AppSeams::setTftpWaits(5000, 1500);
    // The module of the other family that a protocol switch connects to.
    sim::Scenario otherScenario;
    otherScenario.family = 1 - family;
    otherScenario.measureMs = 300;
    sim::SimModule otherModule(otherScenario);
    QVERIFY(otherModule.start());
    WarningBoxCatcher boxes;
    Communicator* comm = bench.window->communicator();
    // TAMREK: shorter than a measurement here, so a module that is silent to a start is found
    // out before the start's own trace or result would answer it. The simulator may hold an
    // answer up to 350 ms for its frame spacing, so some commands go twice: their second answer
    // must change nothing. BORV answers only what it is asked: a longer wait there keeps a
    // starved simulator thread from turning into resends.
    comm->setAnswerTimeoutCap(family == 0 ? 800 : 300);
    comm->setHeartbeatInterval(1000);
    QVERIFY(bench.connectReady());
    // A quiet module is found out by the restart, so that comes soon.
    if (moment == Moment::CirculationWait)
        setTestMode(bench.window.get(), 1, false, fault == Fault::Silent ? 2 : 600);

    bench.startButton()->click();
    if (moment == Moment::MidRun || moment == Moment::DuringStop) {
        QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring() && bench.startButton()->isEnabled(),
                                 10000);
    } else if (moment == Moment::CirculationWait) {
        QTRY_VERIFY_WITH_TIMEOUT(bench.circulationWaitShown(), LongWaitMs);
        QVERIFY(bench.window->measurementTimersRunning());
    } else if (moment == Moment::DuringFetch && fault != Fault::ModuleError) {
        // (A refused file ends the fetch at once.)
        QTRY_VERIFY_WITH_TIMEOUT(bench.window->isFetching(), LongWaitMs);
    }
    if (moment == Moment::DuringStop) {
        bench.startButton()->click();
        QVERIFY(!bench.startButton()->isEnabled());
    }

    switch (fault) {
    case Fault::Killed:
        bench.module->stop();
        break;
    case Fault::Silent:
    case Fault::ModuleError:
        break;
    case Fault::DisconnectPressed:
        bench.window.child<QPushButton>("pushButton_connectModule")->click();
        break;
    case Fault::ProtocolSwitched:
        whenOpen<Dialog_SelectModule>(bench.window.get(), [family](Dialog_SelectModule* dialog) {
            auto* families = in<QComboBox>(dialog, "comboBox_SM");
            families->setCurrentIndex(1 - family);
            emit families->activated(1 - family);
            in<QPushButton>(dialog, "pushButtonOK")->click();
        });
        // The switch ends by opening the connection dialog for the new family's module.
        answerConnectDialog(bench.window.get(), otherModule.tcpPort());
        AppSeams::setTftpPort(QString::number(otherModule.tftpPort()));
        bench.window.action("actionSelectModule")->trigger();
        break;
    }

    // A fetch that failed on its own leaves the link as it was: the measurement ended without
    // a file, which "Finished" would hide, and Log.txt says why no trace came.
    const QString said = fault == Fault::DisconnectPressed || fault == Fault::ProtocolSwitched
                             ? "Disconnected"
                         : fetchFails                  ? "No result file"
                         : fault == Fault::ModuleError ? "Failed"
                                                       : "Connection abnormal";
    QTRY_VERIFY2_WITH_TIMEOUT(statusTexts(bench.window.get()).contains(said),
                              qPrintable(statusTexts(bench.window.get())), EndWithinMs);
    // Usable at once: Idle, and START offered exactly where the link can carry it.
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->sessionAccount().activity() == Activity::Idle,
                             EndWithinMs);
    QCOMPARE(bench.startButton()->isEnabled(),
             bench.window->sessionAccount().link() == LinkState::Connected);
    QVERIFY(!bench.window->isMeasuring());
    QVERIFY(!bench.window->isFetching());
    if (fetchFails) {
        const QString cause = fault == Fault::ModuleError
                                  ? "the module refused the file"
                                  : "no answer from the module's TFTP server";
        QTRY_COMPARE_WITH_TIMEOUT(
            logText(bench.window.path()).count("_fail to get sor: " + cause + "\n"), 1, 2000);
        QVERIFY(!bench.window.action("actionSaveSor")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!boxes.boxes().isEmpty(), 2000);
        QVERIFY(boxes.boxes().last().text.contains("fail to get sor"));
    }
    QVERIFY(!bench.window->measurementTimersRunning());
    QCOMPARE(bench.startButton()->text(), QString("START"));
    QVERIFY2(!statusTexts(bench.window.get()).contains("Measuring"),
             qPrintable(statusTexts(bench.window.get())));
    for (const char* name : {"actionOpenSor", "actionSelectModule", "actionTestMode"})
        QVERIFY2(bench.window.action(name)->isEnabled(), name);
    if (moment == Moment::CirculationWait) {
        // One line says when and why the cycle stopped.
        QTRY_COMPARE_WITH_TIMEOUT(logText(bench.window.path()).count("circulation stopped"), 1,
                                  2000);
        setTestMode(bench.window.get(), 0, false, 5);
    }

    if (fault == Fault::ProtocolSwitched) {
        // Connected to the other family's module by the dialog the switch opened.
        QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 10000);
    } else {
        // Reconnected to a fresh module: the old one may still run the measurement the fault
        // left behind.
        if (bench.window->isConnected()) {
            bench.window.child<QPushButton>("pushButton_connectModule")->click();
            QTRY_VERIFY_WITH_TIMEOUT(!bench.window->isConnected(), 10000);
        }
        bench.module->stop();
        bench.scenario.faults.clear();
        bench.scenario.measureMs = 300;
        QVERIFY(bench.startModule());
        bench.connectModule();
        // As long as the switch's connection gets: with other suites beside it a loaded
        // machine can take more than 5 s to connect.
        QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 10000);
    }
    bench.setDefaultParameters();
    bench.startButton()->click();
    // Taken: the button waits for the module (the short run may be over before a poll).
    QVERIFY(!bench.startButton()->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
    QVERIFY(bench.shownPoints() > 0);
    QVERIFY2(statusTexts(bench.window.get()).contains("Finished"),
             qPrintable(statusTexts(bench.window.get())));
}

void MeasureEndsTest::liveCurveBeforeStatusSpansTheRange_data() {
    QTest::addColumn<bool>("rangeSet");
    QTest::newRow("range set: spread over the range sent") << true;
    QTest::newRow("range Auto: drawn once the status gives the range") << false;
}

void MeasureEndsTest::liveCurveBeforeStatusSpansTheRange() {
    QFETCH(bool, rangeSet);
    Bench bench(1, [](sim::Scenario& scenario) {
        scenario.measureMs = 4000;
        // Live traces every 350 ms: the first well before the status the window asks for
        // 1.5 s after the start.
        scenario.timeScale = 0.35;
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    bench.connectModule();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
    if (rangeSet) {
        whenOpen<MeasureParamsSet>(bench.window.get(), [](QDialog* dialog) {
            auto* wave = in<QComboBox>(dialog, "comboBox_Wave");
            wave->setCurrentIndex(wave->findText("1550"));
            in<QComboBox>(dialog, "comboBox_Dis")->setCurrentIndex(2);
            in<QPushButton>(dialog, "pushButton_ok")->click();
        });
        bench.window.child<QPushButton>("pushButton_MeaSettings")->click();
    } else {
        bench.setDefaultParameters();
    }
    const quint32 setRange = bench.window->currentSettings().disRange;
    QCOMPARE(setRange > 0, rangeSet);

    // Where the first curve drawn during the measurement ends, and the range known then.
    double firstEnd = -1;
    int firstCount = 0;
    quint32 rangeThen = 0;
    connect(bench.window->traceDisplay()->plot(), &QCustomPlot::afterReplot, this, [&] {
        if (firstEnd >= 0 || !bench.window->isMeasuring() || bench.shownPoints() < 2)
            return;
        firstCount = bench.shownPoints();
        firstEnd = bench.graph()->data()->at(firstCount - 1)->key;
        rangeThen = bench.window->currentSettings().disRange;
    });
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(firstEnd >= 0, 10000);
    // The module did send a live curve before any status.
    qint64 firstTraceMs = -1;
    qint64 firstStatusMs = -1;
    for (const sim::LogEntry& entry : bench.module->requests()) {
        if (entry.id == 0x90000001u && firstTraceMs < 0)
            firstTraceMs = entry.ms;
        if (entry.id == 0x10000005u && firstStatusMs < 0)
            firstStatusMs = entry.ms;
    }
    QVERIFY(firstTraceMs >= 0);
    QVERIFY2(firstStatusMs < 0 || firstTraceMs < firstStatusMs,
             qPrintable(
                 QString("trace at %1 ms, status at %2 ms").arg(firstTraceMs).arg(firstStatusMs)));
    // Drawn before the range was known, the points would all sit at 0 m.
    const double range = rangeSet ? setRange : rangeThen;
    QVERIFY2(range > 0 && std::abs(firstEnd - range) <= 2 * range / firstCount,
             qPrintable(QString("curve ends at %1 m over %2 m").arg(firstEnd).arg(range)));
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
    QVERIFY(boxes.boxes().isEmpty());
}

void MeasureEndsTest::tamrekStartOverUartRefusedAtOnce() {
    Bench bench(1, [](sim::Scenario& scenario) { scenario.serialPty = true; });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectSerialSettled());
    Communicator* comm = bench.window->communicator();
    bench.setDefaultParameters();
    const int before = boxes.boxes().size();
    bench.startButton()->click();
    QCOMPARE(boxes.boxes().size(), before + 1);
    QVERIFY2(boxes.boxes().last().text.contains("TCP/IP"), qPrintable(boxes.boxes().last().text));
    QVERIFY(bench.startButton()->isEnabled());
    QCOMPARE(comm->proto().queuedCount(), 0);
    QVERIFY(!bench.window->isMeasuring());
}

void MeasureEndsTest::stopAcknowledgedOnlyFreesStart() {
    Bench bench(1, [](sim::Scenario& scenario) {
        scenario.measureMs = 60000;
        scenario.stopReply = sim::Scenario::StopReply::AckOnly;
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectReady());
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring() && bench.startButton()->isEnabled(),
                             10000);
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.startButton()->isEnabled(), EndWithinMs);
    QVERIFY(!bench.window->isMeasuring());
    QCOMPARE(bench.startButton()->text(), QString("START"));
    // A live trace that crossed the stop still has its file fetched, once; the menus wait for
    // that fetch as they wait for a measurement's.
    QTRY_VERIFY_WITH_TIMEOUT(
        !bench.window->measurementTimersRunning() && !bench.window->isFetching(), LongWaitMs);
    QVERIFY2(statusTexts(bench.window.get()).contains("Stopped"),
             qPrintable(statusTexts(bench.window.get())));
    QVERIFY(bench.window.action("actionTestMode")->isEnabled());
}

void MeasureEndsTest::resultBeforeStatusSetsAxesAndTable() {
    Bench bench(1, [](sim::Scenario& scenario) {
        // Over before the follow-up status query and before any live trace.
        scenario.measureMs = 200;
        scenario.firstCurveMs = 60000;
    });
    QVERIFY(bench.ok);
    // The follow-up status query comes 1.5 s after the start; beside other suites on a loaded
    // machine the 200 ms measurement's result may not beat it, so here it waits longer.
    bench.window->setFollowUpDelay(60000);
    WarningBoxCatcher boxes;
    QVERIFY(bench.measuredOnce());
    const QList<sim::LogEntry> requests = bench.module->requests();
    QVERIFY(std::none_of(requests.begin(), requests.end(), [](const sim::LogEntry& entry) {
        return entry.id == 0x10000005u || entry.id == 0x90000005u;
    }));
    const TraceResult& trace = bench.window->trace();
    QVERIFY(trace.AcqRange > 0);
    QCOMPARE(bench.window->currentSettings().disRange, trace.AcqRange);
    QCOMPARE(bench.window->currentSettings().pulseWidth, trace.PulseWidth);
    const QCPRange shown = bench.window->traceDisplay()->plot()->xAxis->range();
    QCOMPARE(shown.upper, double(trace.AcqRange));
    auto* table = bench.window.child<QTableWidget>("tableWidget_MeaParam");
    QVERIFY(table->item(0, 0) && table->item(1, 0));
    QVERIFY2(table->item(0, 0)->text() != "0.000m", qPrintable(table->item(0, 0)->text()));
    QVERIFY2(table->item(1, 0)->text() != "0ns", qPrintable(table->item(1, 0)->text()));
    QVERIFY(boxes.boxes().isEmpty());
}

void MeasureEndsTest::statusAfterTheEndChangesNothing_data() {
    QTest::addColumn<bool>("circulation");
    QTest::newRow("single measurement") << false;
    QTest::newRow("circulation wait") << true;
}

void MeasureEndsTest::statusAfterTheEndChangesNothing() {
    QFETCH(bool, circulation);
    // Over before the window's own status query.
    Bench bench(1, [](sim::Scenario& scenario) { scenario.measureMs = 300; });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectReady());
    if (circulation)
        setTestMode(bench.window.get(), 1, false, 600);
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.window->isMeasuring() &&
                                 bench.window.action("actionSaveSor")->isEnabled() &&
                                 bench.startButton()->isEnabled() != circulation,
                             LongWaitMs);
    QVERIFY(circulation || !bench.window->measurementTimersRunning());
    auto* progress = bench.window->statusBar()->findChild<QProgressBar*>();
    QVERIFY(progress);
    QCOMPARE(progress->format(), QString("Finished"));

    // A status frame that comes late, after the result; the window acknowledges it and
    // nothing else. Every frame before it acknowledged first: a late acknowledgement of the
    // result must not pass for the status frame's.
    QTRY_COMPARE_WITH_TIMEOUT(bench.module->awaitingAck(), 0, 10000);
    const int acks = bench.module->ackCount();
    bench.module->pushUnasked(0x90000005u);
    QTRY_VERIFY_WITH_TIMEOUT(bench.module->ackCount() > acks, 10000);
    QVERIFY(!bench.window->isMeasuring());
    QCOMPARE(bench.startButton()->isEnabled(), !circulation);
    QCOMPARE(bench.startButton()->text(), QString("START"));
    QVERIFY(circulation || !bench.window->measurementTimersRunning());
    QVERIFY2(statusTexts(bench.window.get()).contains("Finished"),
             qPrintable(statusTexts(bench.window.get())));
    // No countdown starts again: its first tick would be due within a second.
    QTest::qWait(1200);
    QCOMPARE(progress->format(), QString("Finished"));
    QCOMPARE(progress->value(), progress->maximum());
    QVERIFY(boxes.boxes().isEmpty());
}

void MeasureEndsTest::heartbeatMidMeasurementKeepsResult() {
    Bench bench(1, [](sim::Scenario& scenario) {
        // No live trace: the link is quiet for most of the measurement.
        scenario.measureMs = 4000;
        scenario.firstCurveMs = 60000;
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    bench.window->communicator()->setHeartbeatInterval(500);
    QVERIFY(bench.connectReady());
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring(), 10000);
    qint64 startMs = -1;
    for (const sim::LogEntry& entry : bench.module->requests()) {
        if (entry.id == 0x10000000u)
            startMs = entry.ms;
    }
    QVERIFY(startMs >= 0);
    QVERIFY(bench.module->waitForRequest(
        [startMs](const sim::LogEntry& entry) {
            return entry.id == 0x10000003u && entry.ms > startMs;
        },
        5000));
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
    QVERIFY(bench.window->trace().PointCount > 0);
    QVERIFY(boxes.boxes().isEmpty());
}

void MeasureEndsTest::startClearsTheShownTraceAtOnce() {
    Bench bench(1, [](sim::Scenario& scenario) {
        scenario.measureMs = 1000;
        // The second run sends nothing the window would draw before the module is lost.
        scenario.firstCurveMs = 60000;
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.measuredOnce());
    QVERIFY(bench.shownPoints() > 0);

    QSignalSpy drawn(bench.window->traceDisplay()->plot(), &QCustomPlot::afterReplot);
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring(), 10000);
    QCOMPARE(bench.shownPoints(), 0);
    QVERIFY(drawn.count() > 0);
    // Lost before anything new came: the old trace is not drawn again.
    bench.module->stop();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->sessionAccount().link() == LinkState::Lost,
                             EndWithinMs);
    QCOMPARE(bench.window->sessionAccount().activity(), Activity::Idle);
    QCOMPARE(bench.shownPoints(), 0);
    QVERIFY(!bench.window.action("actionSaveSor")->isEnabled());
}

void MeasureEndsTest::resultPushedAfterReconnectionBreaksNothing_data() {
    QTest::addColumn<bool>("toNextClient");
    QTest::newRow("owed result goes to the new connection") << true;
    QTest::newRow("owed result dropped with the old connection") << false;
}

void MeasureEndsTest::resultPushedAfterReconnectionBreaksNothing() {
    QFETCH(bool, toNextClient);
    Bench bench(1, [toNextClient](sim::Scenario& scenario) {
        scenario.measureMs = 1500;
        scenario.pushesToNextClient = toNextClient;
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectReady());
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring(), 10000);
    QElapsedTimer sinceStart;
    sinceStart.start();
    bench.window.child<QPushButton>("pushButton_connectModule")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.window->isConnected(), 10000);
    // The module finishes while nobody is connected; its result is owed to the next client.
    QTRY_VERIFY_WITH_TIMEOUT(sinceStart.elapsed() > 2 * 1500, 5000);
    const int before = boxes.boxes().size();
    bench.connectModule();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 5000);
    // Whatever arrives first, the connection's own query is answered and nothing is refused.
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->communicator()->proto().queuedCount() == 0, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(bench.startButton()->isEnabled(), LongWaitMs);
    QCOMPARE(boxes.boxes().size(), before);
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
    QCOMPARE(boxes.boxes().size(), before);
}

void MeasureEndsTest::serialHangUpReportedAtOnceWithoutSpinning() {
    Bench bench(1, [](sim::Scenario& scenario) { scenario.serialPty = true; });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectSerialSettled());
    Communicator* comm = bench.window->communicator();
    comm->setHeartbeat(false);
    timespec before{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
    QElapsedTimer clock;
    clock.start();
    bench.module->stop();
    // Told by the hang-up itself: with no heartbeat only the 10 s poll would find the line dead.
    QTRY_VERIFY_WITH_TIMEOUT(statusTexts(bench.window.get()).contains("Connection abnormal"), 5000);
    // Past the report the thread idles: a port left open on a hung-up line would spin it.
    QTest::qWait(1000);
    timespec after{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
    const double cpuS = double(after.tv_sec - before.tv_sec) + (after.tv_nsec - before.tv_nsec) / 1e9;
    QVERIFY2(cpuS < 0.6 * double(clock.elapsed()) / 1000.0, qPrintable(QString::number(cpuS)));
    QCOMPARE(apdText(bench.window.get()), QString("----"));
}

void MeasureEndsTest::liveCurveEventsWhereFinishedTracePutsThem_data() {
    QTest::addColumn<int>("family");
    QTest::newRow("BORV") << 0;
    QTest::newRow("TAMREK") << 1;
}

void MeasureEndsTest::liveCurveEventsWhereFinishedTracePutsThem() {
    QFETCH(int, family);
    Bench bench(family, [](sim::Scenario& scenario) { scenario.measureMs = 4000; });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectReady());
    bench.startButton()->click();
    // A live curve drawn once the running range is known (the status frame may come after
    // the first curves).
    const auto liveOverRange = [&bench] {
        const double range = bench.window->currentSettings().disRange;
        return bench.window->isMeasuring() && range > 0 && bench.shownPoints() > 1000 &&
               bench.graph()->data()->at(bench.shownPoints() - 1)->key > range / 2;
    };
    QTRY_VERIFY_WITH_TIMEOUT(liveOverRange(), 10000);
    const double range = bench.window->currentSettings().disRange;
    const Peak live = strongestReflection(bench.graph(), range);
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
    const Peak finished = strongestReflection(bench.graph(), range);
    QVERIFY2(std::abs(live.x - finished.x) <= std::max(live.step, finished.step),
             qPrintable(QString("live %1 m, finished %2 m").arg(live.x).arg(finished.x)));
}

void MeasureEndsTest::refusedFileShowsFailAndGoesIdle() {
    WindowFixture window(0);
    WarningBoxCatcher boxes;
    // START is offered on a connected module only; nothing is behind this one, so the
    // connection's queries are dropped.
    emit window->connectDialog()->ModuleConnectOK();
    window->communicator()->clearQueues();
    BORV_ModuleMeasure* sequencer = window->borvSequencer();
    emit sequencer->ModuleResponse(BORV_ModuleMeasure::measureStart, protocol::ResultOK, "start");
    QVERIFY(window->isMeasuring());
    // The module's file arrives, but it is no SOR file.
    param::GETFILE_Typ& file = window->communicator()->proto().borv().checkRecords.getfile;
    const QByteArray garbage("this is not a trace file");
    std::copy(garbage.begin(), garbage.end(), file.data);
    file.length = quint32(garbage.size());
    emit sequencer->ModuleResponse(BORV_ModuleMeasure::measureStop, protocol::ResultOK, "file");

    QCOMPARE(boxes.boxes().size(), 1);
    QVERIFY(boxes.boxes().first().text.contains("fail to get sor"));
    QVERIFY(!window->isMeasuring());
    auto* start = window.child<QPushButton>("pushButton_MeaStartEnd");
    QVERIFY(start->isEnabled());
    QCOMPARE(start->text(), QString("START"));
    for (const char* name : {"actionOpenSor", "actionSelectModule", "actionTestMode"})
        QVERIFY2(window.action(name)->isEnabled(), name);
    // Nothing was shown from the record, so there is nothing to save.
    QCOMPARE(window->trace().PointCount, 0u);
    QVERIFY(!window.action("actionSaveSor")->isEnabled());
    QVERIFY(!window.child<QPushButton>("pushButton_SaveSor")->isEnabled());
}

void MeasureEndsTest::statusAfterTheFetchKeepsCirculationWait() {
    Bench bench(1);
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectReady());
    setTestMode(bench.window.get(), 1, false, 600);
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.circulationWaitShown(), LongWaitMs);
    // The answer to the follow-up status query (sent 1.5 s after the start, while the file was
    // fetched) comes in only now: a module at rest reports zeros.
    const QByteArray restingStatus =
        sim::tamrek::buildFrame(bench.scenario.effectiveModelName().toLatin1(), 0x90000005u,
                                sim::tamrek::ParamWriter().zeros(24).data());
    bench.window->communicator()->unpackData(restingStatus);
    QVERIFY(bench.window->isCirculating());
    QVERIFY(!bench.window->isMeasuring());
    QVERIFY(!bench.startButton()->isEnabled());
    QCOMPARE(bench.startButton()->text(), QString("START"));
    QVERIFY2(statusTexts(bench.window.get()).contains("Finished"),
             qPrintable(statusTexts(bench.window.get())));
    QVERIFY(bench.window.action("actionSaveSor")->isEnabled());
    QVERIFY(bench.window->currentSettings().disRange > 0);
    QVERIFY(boxes.boxes().isEmpty());
}

void MeasureEndsTest::strayAnswerDuringStartKeepsTheStart_data() {
    QTest::addColumn<int>("family");
    QTest::newRow("TAMREK") << 1;
    QTest::newRow("TAMREKC") << 2;
}

void MeasureEndsTest::strayAnswerDuringStartKeepsTheStart() {
    QFETCH(int, family);
    // The connection's reset-period answer comes a second time, 400 ms later, as the answer
    // to a repeat the link sent after a late first answer would.
    Bench bench(family, [](sim::Scenario& scenario) {
        sim::FaultRule again;
        again.id = 0x1000000au;
        again.action = sim::FaultRule::Action::Repeat;
        scenario.faults << again;
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectReady());
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
    QVERIFY(boxes.boxes().isEmpty());
}

QTEST_MAIN(MeasureEndsTest)
#include "tst_measureends.moc"
