// Circulation against the module simulator: every result shown is in a file before anything can
// take it, a fault ends the run once, and a cycle without a file says so.
#include "link/communicator.h"
#include "sim/simmodule.h"
#include "tests/dialogs/warningboxcatcher.h"
#include "tests/mainwindow/shownwords.h"
#include "tests/mainwindow/simbench.h"
#include "tests/mainwindow/windowfixture.h"
#include "tests/support/filebytes.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

namespace {

constexpr int IntervalS = 60;
constexpr quint32 StartFrameId = 0x10000000;
const QString ResultFile = "otdr_result.sor";
const QString NoFileNote = "No file for this cycle: ";

QStringList logLines(const WindowFixture& window) {
    return QString::fromUtf8(readFile(window.path() + "/Log.txt")).split('\n', Qt::SkipEmptyParts);
}

QString saveFolder(const WindowFixture& window) { return window.path() + "/Kestrane/save"; }

// The note the status bar shows now; empty when none is shown.
QString shownNote(QTmodule* window) {
    for (const QLabel* label : window->statusBar()->findChildren<QLabel*>()) {
        if (!label->isHidden() && label->text().startsWith(NoFileNote))
            return label->text();
    }
    return QString();
}

void familyRows() {
    QTest::addColumn<int>("family");
    QTest::newRow("BORV") << 0;
    QTest::newRow("TAMREK") << 1;
}

// Circulation with automatic saving, started, until the first result is shown and its restart
// is pending.
bool firstResultShown(Bench& bench) {
    if (!bench.connectReady())
        return false;
    setTestMode(bench.window.get(), 1, true, IntervalS);
    bench.startButton()->click();
    return QTest::qWaitFor([&bench] { return bench.window->restartPending(); }, LongWaitMs);
}

} // namespace

class CirculationTest : public QObject {
    Q_OBJECT
private slots:
    void shownResultSurvivesModuleKilled_data();
    void shownResultSurvivesModuleKilled();
    void switchedOffWhileRestartPending_data();
    void switchedOffWhileRestartPending();
    void closeAfterStartAcknowledgementEndsOnce();
    void refusedFetchNotedUntilNextCycleSaves();
    void refusedRestartToldOnceAsFailure_data();
    void refusedRestartToldOnceAsFailure();
};

void CirculationTest::shownResultSurvivesModuleKilled_data() { familyRows(); }

// The wait before the restart can be minutes long; a link lost in it must not take the shown
// result along.
void CirculationTest::shownResultSurvivesModuleKilled() {
    QFETCH(int, family);
    Bench bench(family);
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(firstResultShown(bench));
    const QByteArray shown = bench.module->lastSor();
    QVERIFY(!shown.isEmpty());
    QStringList files = sorFilesUnder(saveFolder(bench.window));
    QCOMPARE(files.size(), 1);
    QCOMPARE(readFile(files.first()), shown);
    QVERIFY(logLines(bench.window).isEmpty());

    bench.module->stop();
    QTRY_VERIFY2_WITH_TIMEOUT(statusTexts(bench.window.get()).contains("Connection abnormal"),
                              qPrintable(statusTexts(bench.window.get())), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(logLines(bench.window).size(), 1, 3000);
    QVERIFY2(logLines(bench.window).first().contains("circulation stopped: "),
             qPrintable(logLines(bench.window).first()));
    files = sorFilesUnder(saveFolder(bench.window));
    QCOMPARE(files.size(), 1);
    QCOMPARE(readFile(files.first()), shown);
    QVERIFY(!bench.window->restartPending());
    // Idle at once, with START not offered on the lost link.
    QCOMPARE(bench.window->sessionAccount().activity(), Activity::Idle);
    QVERIFY(!bench.startButton()->isEnabled());
}

void CirculationTest::switchedOffWhileRestartPending_data() { familyRows(); }

// The pending restart still measures once; its result is the user's to save, and nothing is
// armed after it.
void CirculationTest::switchedOffWhileRestartPending() {
    QFETCH(int, family);
    Bench bench(family);
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(firstResultShown(bench));
    const QStringList files = sorFilesUnder(saveFolder(bench.window));
    QCOMPARE(files.size(), 1);
    const QByteArray saved = readFile(files.first());
    QCOMPARE(saved, bench.module->lastSor());

    setTestMode(bench.window.get(), 0, true, IntervalS);
    QVERIFY(!bench.window->isCirculating());
    // The restart falls due now instead of in a minute.
    QVERIFY(bench.window->restartPending());
    bench.window->fireRestart();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
    QTest::qWait(1500);
    QVERIFY(!bench.window->isMeasuring());
    QVERIFY(!bench.window->measurementTimersRunning());
    QVERIFY(!bench.window->restartPending());
    QVERIFY(bench.startButton()->isEnabled());
    QCOMPARE(sorFilesUnder(saveFolder(bench.window)), files);
    QCOMPARE(readFile(files.first()), saved);
    QVERIFY(boxes.boxes().isEmpty());
}

// The module acknowledges START and closes at once: the acknowledgement counts, then the loss
// ends the measurement, once.
void CirculationTest::closeAfterStartAcknowledgementEndsOnce() {
    Bench bench(1, [](sim::Scenario& scenario) {
        sim::FaultRule close;
        close.id = StartFrameId;
        close.action = sim::FaultRule::Action::Close;
        scenario.faults << close;
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectReady());
    setTestMode(bench.window.get(), 1, true, IntervalS);
    bench.startButton()->click();
    QTRY_VERIFY2_WITH_TIMEOUT(statusTexts(bench.window.get()).contains("Connection abnormal"),
                              qPrintable(statusTexts(bench.window.get())), 10000);
    QElapsedTimer watched;
    watched.start();
    while (watched.elapsed() < 3000) {
        // Idle, with START not offered on the lost link.
        QCOMPARE(bench.window->sessionAccount().activity(), Activity::Idle);
        QVERIFY(!bench.startButton()->isEnabled());
        QVERIFY(!bench.window->isMeasuring());
        QTest::qWait(20);
    }
    QCOMPARE(boxes.boxes().size(), 1);
    const QStringList lines = logLines(bench.window);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains("circulation stopped: "), qPrintable(lines.first()));
}

// A fetch refused once: the cycle says it has no file until the next one saves its own.
void CirculationTest::refusedFetchNotedUntilNextCycleSaves() {
    Bench bench(1, [](sim::Scenario& scenario) {
        scenario.faults << refusal(ResultFile, 1, 1);
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectReady());
    setTestMode(bench.window.get(), 1, true, 1);
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!shownNote(bench.window.get()).isEmpty(), LongWaitMs);
    QVERIFY(sorFilesUnder(saveFolder(bench.window)).isEmpty());
    QCOMPARE(logLines(bench.window).size(), 1);
    QVERIFY2(logLines(bench.window).first().endsWith("fail to get sor: the module refused the file"),
             qPrintable(logLines(bench.window).first()));

    QTRY_VERIFY_WITH_TIMEOUT(!sorFilesUnder(saveFolder(bench.window)).isEmpty(), LongWaitMs);
    QCOMPARE(shownNote(bench.window.get()), QString());
    setTestMode(bench.window.get(), 0, true, 1);
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
    QCOMPARE(logLines(bench.window).size(), 1);
    QVERIFY(boxes.boxes().isEmpty());
}

void CirculationTest::refusedRestartToldOnceAsFailure_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("code");
    QTest::newRow("BORV") << 0 << 41;
    QTest::newRow("TAMREK, busy") << 1 << 19;
    // Protocol C shows no frame-synchronisation error, except where it ends a run.
    QTest::newRow("TAMREKC, frame sync") << 2 << 1;
}

// The module refuses the restart's START: the run ends in one box and one Log.txt line in the
// same words, and the status says the measurement failed, not that the user stopped it.
void CirculationTest::refusedRestartToldOnceAsFailure() {
    QFETCH(int, family);
    QFETCH(int, code);
    Bench bench(family, [family, code](sim::Scenario& scenario) {
        sim::FaultRule refuse;
        refuse.action = sim::FaultRule::Action::ErrorCode;
        refuse.code = code;
        // The first start runs; the restart's is the second.
        refuse.nth = 2;
        if (family == 0)
            refuse.word = "LD";
        else
            refuse.id = StartFrameId;
        scenario.faults << refuse;
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectReady());
    setTestMode(bench.window.get(), 1, false, 1);
    bench.startButton()->click();

    QTRY_VERIFY_WITH_TIMEOUT(!boxes.boxes().isEmpty(), LongWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(logLines(bench.window).size(), 1, 3000);
    // The module's own line breaks stay in the box; Log.txt keeps the event on one line.
    const QString told = boxLines(boxes.boxes().first().text).join(' ').trimmed();
    QVERIFY(!told.isEmpty());
    QVERIFY2(logLines(bench.window).first().endsWith("_circulation stopped: " + told),
             qPrintable(logLines(bench.window).first() + " | box: " + told));
    const QString status = statusTexts(bench.window.get());
    QVERIFY2(status.contains("Failed") && !status.contains("Stopped"), qPrintable(status));
    QVERIFY(status.contains("Connected"));
    QVERIFY(!bench.window->restartPending());
    QTRY_VERIFY_WITH_TIMEOUT(bench.startButton()->isEnabled(), 3000);
    // Nothing more comes of it: no second box, no second line.
    QTest::qWait(1500);
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(logLines(bench.window).size(), 1);
    setTestMode(bench.window.get(), 0, false, 1);
}

QTEST_MAIN(CirculationTest)
#include "tst_circulation.moc"
