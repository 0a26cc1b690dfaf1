// The real window against the module simulator on 127.0.0.1: measurements of both families up
// to the displayed trace, stop, disconnection, circulation and SOR files, and the error display.
#include "app/appsettings.h"
#include "dialogs/customipedit.h"
#include "dialogs/dialog_aboutborv.h"
#include "dialogs/dialog_aboutmodule.h"
#include "dialogs/dialog_borv_measureparamset.h"
#include "dialogs/dialog_check.h"
#include "dialogs/dialog_connect.h"
#include "dialogs/dialog_selectmodule.h"
#include "dialogs/dialog_testmode.h"
#include "dialogs/dialog_wait.h"
#include "dialogs/ip_config.h"
#include "dialogs/measureparamsset.h"
#include "link/communicator.h"
#include "mainwindow/traceview.h"
#include "sim/simmodule.h"
#include "sor/tracestore.h"
#include "tests/dialogs/warningboxcatcher.h"
#include "tests/mainwindow/shownwords.h"
#include "tests/mainwindow/simbench.h"
#include "tests/mainwindow/testshare.h"
#include "tests/mainwindow/windowfixture.h"
#include "tests/support/filebytes.h"
#include "tests/support/heldport.h"
#include "tests/support/version1sor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>
#include <qcustomplot.h>

#include <algorithm>
#include <memory>

namespace {

// The window's 10 s temperature poll.
bool pollRunning(QTmodule* window) {
    for (const QTimer* timer : window->findChildren<QTimer*>()) {
        if (timer->interval() == 10000 && timer->isActive())
            return true;
    }
    return false;
}

const QByteArray Firmware = QByteArray("KESTRANE-FW").repeated(300);

// Chooses a firmware file in the update action's file chooser and triggers the update.
bool offerFirmware(Bench& bench) {
    const QString path = bench.window.path() + "/firmware.bin";
    if (!writeFile(path, Firmware))
        return false;
    AppSeams::setFileChooser([path](const QString&, const QString&, const QString&) { return path; });
    bench.window.action("actionUpdate")->trigger();
    return true;
}

// The connection's queries answered, the module's version among them: the version before an
// update is the window's to know before the module takes the file. An answer still under way
// when the file is taken would bring the new version in place of the old.
bool versionKnown(Bench& bench) {
    const protocol& proto = bench.window->communicator()->proto();
    const QString version = proto.activeFamily() == Family::Borv
                                ? proto.borv().checkRecords.minf.softVer
                                : proto.tamrek().version.softwareVersion;
    return proto.queuedCount() == 0 && !version.isEmpty();
}

bool updatedToNewVersion(const QString& waitText) {
    return waitText.contains("update successfully") && waitText.contains("V1.3");
}

QStringList logLines(const WindowFixture& window) {
    return QString::fromUtf8(readFile(window.path() + "/Log.txt")).split('\n', Qt::SkipEmptyParts);
}

} // namespace
class QTmoduleSimTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void measurementShowsTraceAndTables_data();
    void measurementShowsTraceAndTables();
    void borvStopShowsTraceWithoutRestart();
    void circulationRepeatsAndSaves();
    void disconnectionEndsDisconnected();
    void sorSaveAndOpenRoundTrip();
    void saveAndOpenFailuresAreShown();
    void circulationAutoSaveFailureIsLoggedAndRunGoesOn();
    void tamrekCirculationSkipsAFailedFetch();
    void tamrekFetchDoesNotBlockTheWindow_data();
    void tamrekFetchDoesNotBlockTheWindow();
    void failedFetchToldWithItsCause_data();
    void failedFetchToldWithItsCause();
    void errorsShownAfterQuietSpell();
    void tamrekStopFetchesAfterLastTrace_data();
    void tamrekStopFetchesAfterLastTrace();
    void protocolSwitchEndsWithNewFamilysReceiver();
    void tamrekUpgradeRefusedWithoutSerialAndTcp();
    void borvUpgradeSendsFileAndReconnects_data();
    void borvUpgradeSendsFileAndReconnects();
    void serialNetworkChangeReconnectsOverTcp_data();
    void serialNetworkChangeReconnectsOverTcp();
    void tamrekUpgradeStartsOnBothWays();
    void borvUpgradeOverSerialGoesToTheSerialModule();
    void usbModeShowsModulesAnswer();
    void moduleInfoShowsModulesAnswers_data();
    void moduleInfoShowsModulesAnswers();
    void borvTimeoutMarksConnectionAbnormal();
    void borvSlowFileAnswerKeepsTheTrace_data();
    void borvSlowFileAnswerKeepsTheTrace();
    void borvSlowTextAnswerIsTakenWhole_data();
    void borvSlowTextAnswerIsTakenWhole();
    void timeoutShownOnceAndLinkMarkedAbnormal();
};

void QTmoduleSimTest::init() {
    if (!functionInShare(*this))
        QSKIP("runs in another share");
    if (listingSelection())
        QSKIP(SelectedMark);
}

void QTmoduleSimTest::measurementShowsTraceAndTables_data() {
    QTest::addColumn<int>("family");
    QTest::newRow("BORV") << 0;
    QTest::newRow("TAMREK") << 1;
    QTest::newRow("TAMREKC") << 2;
}

void QTmoduleSimTest::measurementShowsTraceAndTables() {
    QFETCH(int, family);
    Bench bench(family);
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectReady());
    QTRY_VERIFY_WITH_TIMEOUT(
        !bench.window.child<QTableWidget>("tableWidget_MeaParam")->item(3, 0)->text().isEmpty(),
        5000);

    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring(), 5000);
    QVERIFY(!bench.window.action("actionOpenSor")->isEnabled());
    QVERIFY(bench.window.action("actionManual")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);

    const TraceResult& trace = bench.window->trace();
    QVERIFY(trace.PointCount > 0);
    QCOMPARE(bench.shownPoints(), int(trace.PointCount));
    QCOMPARE(bench.graph()->data()->at(0)->value, 0.0);
    QCOMPARE(bench.window.child<QTableWidget>("tableWidget_event")->rowCount(),
             int(trace.ModuleEventCount));
    QVERIFY(!bench.resultCell(0).isEmpty());
    QCOMPARE(bench.startButton()->text(), QString("START"));
    QVERIFY(bench.window.action("actionOpenSor")->isEnabled());
    QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().value(0).text));
    const QStringList violations = bench.module->violations();
    QVERIFY2(violations.isEmpty(), qPrintable(violations.join('\n')));
}

void QTmoduleSimTest::borvStopShowsTraceWithoutRestart() {
    Bench bench(0);
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectReady());
    setTestMode(bench.window.get(), 1, false, 1);
    QVERIFY(bench.window->isCirculating());

    bench.startButton()->click();
    // STOP can be pressed once the module reported its sampling parameters.
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring() && bench.startButton()->isEnabled(),
                             10000);
    QCOMPARE(bench.startButton()->text(), QString("STOP"));
    bench.startButton()->click();
    QVERIFY(!bench.startButton()->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
    QVERIFY(bench.window->trace().PointCount > 0);
    // A stopped measurement arms no restart.
    QTest::qWait(1500);
    QVERIFY(!bench.window->isMeasuring());
    QVERIFY(bench.startButton()->isEnabled());
    QVERIFY(boxes.boxes().isEmpty());
}

void QTmoduleSimTest::circulationRepeatsAndSaves() {
    Bench bench(0);
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectReady());
    setTestMode(bench.window.get(), 1, true, 1);
    QCOMPARE(bench.window->windowTitle(), QString("Kestrane - Protocol A(Circulation mode)"));

    const QString saveFolder = bench.window.path() + "/Kestrane/save";
    bench.startButton()->click();
    // Each restart saves the last result and starts the next measurement by itself.
    QTRY_VERIFY_WITH_TIMEOUT(sorFilesUnder(saveFolder).size() >= 1, LongWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring(), 10000);
    // Leaving circulation: the pending cycle ends with a trace and no further restart.
    setTestMode(bench.window.get(), 0, true, 1);
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
    QVERIFY(boxes.boxes().isEmpty());
    QVERIFY(sorFilesUnder(saveFolder).first().contains("["));
}

void QTmoduleSimTest::disconnectionEndsDisconnected() {
    Bench bench(1);
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    auto* connectButton = bench.window.child<QPushButton>("pushButton_connectModule");
    bench.connectModule();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
    QCOMPARE(connectButton->text(), QString("Connect\nOFF"));

    connectButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.window->isConnected(), 10000);
    QCOMPARE(connectButton->text(), QString("Connect\nModule"));
    const QString labels = [&] {
        QStringList texts;
        for (const QLabel* label : bench.window->statusBar()->findChildren<QLabel*>())
            texts << label->text();
        return texts.join('|');
    }();
    QVERIFY2(labels.contains("Disconnected"), qPrintable(labels));
    // Answers go to the window again, not to the wait dialog.
    const int before = bench.window.consoleAnswers();
    emit bench.window->communicator()->Com_Result(protocol::ParseError, "ParseError");
    QCOMPARE(bench.window.consoleAnswers(), before + 1);
    QVERIFY(boxes.boxes().isEmpty());
}

void QTmoduleSimTest::sorSaveAndOpenRoundTrip() {
    Bench bench(0);
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.measuredOnce());

    const QString copyPath = bench.window.path() + "/copy.sor";
    const QString writtenPath = bench.window.path() + "/written.sor";
    QString offered;
    AppSeams::setFileChooser([&](const QString&, const QString& start, const QString&) {
        offered = start;
        return offered.endsWith(".sor") && !QFile::exists(copyPath) ? copyPath : writtenPath;
    });
    // "Save" copies the received file under a name built from the parameter table.
    bench.window.action("actionSaveSor")->trigger();
    QCOMPARE(QFileInfo(copyPath).size(), qint64(bench.module->lastSor().size()));
    QVERIFY2(offered.contains("[") && offered.endsWith("].sor"), qPrintable(offered));
    // "Save as" writes the shown record; opening it shows the same trace.
    bench.window->resaveSorFile(false);
    QVERIFY(QFile::exists(writtenPath));
    const quint32 points = bench.window->trace().PointCount;
    const QVector<double> shown = [&] {
        QVector<double> values;
        for (auto it = bench.graph()->data()->constBegin(); it != bench.graph()->data()->constEnd();
             ++it)
            values << it->value;
        return values;
    }();

    WindowFixture reader(0);
    AppSeams::setFileChooser(
        [&](const QString&, const QString&, const QString&) { return writtenPath; });
    reader.action("actionOpenSor")->trigger();
    QCOMPARE(reader->trace().PointCount, points);
    QCPGraph* graph = reader->traceDisplay()->plot()->graph(0);
    QCOMPARE(graph->data()->size(), shown.size());
    for (int i = 0; i < shown.size(); ++i)
        QCOMPARE(graph->data()->at(i)->value, shown.at(i));
    // Opened settings leave ghost and accuracy unknown: START asks for parameters again.
    QCOMPARE(reader.child<QTableWidget>("tableWidget_MeaParam")->item(10, 0)->text(),
             QString("- -"));
    QVERIFY(boxes.boxes().isEmpty());
}

void QTmoduleSimTest::saveAndOpenFailuresAreShown() {
    Bench bench(0);
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.measuredOnce());
    QAction* save = bench.window.action("actionSaveSor");
    auto* saveButton = bench.window.child<QPushButton>("pushButton_SaveSor");
    const int serial = AppSettings().serialNumber();
    QString answer;
    AppSeams::setFileChooser([&](const QString&, const QString&, const QString&) { return answer; });

    // A regular file where the folder should be: a box naming the path, the number unchanged.
    QVERIFY(writeFile(bench.window.path() + "/plain-file", "a file, not a folder"));
    answer = bench.window.path() + "/plain-file/copy.sor";
    save->trigger();
    QCOMPARE(boxes.boxes().size(), 1);
    QVERIFY2(boxes.boxes().at(0).text.contains(QDir::toNativeSeparators(answer)),
             qPrintable(boxes.boxes().at(0).text));
    QCOMPARE(AppSettings().serialNumber(), serial);
    answer.clear();
    save->trigger();
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(AppSettings().serialNumber(), serial);
    answer = bench.window.path() + "/copy.sor";
    saveButton->click();
    QCOMPARE(readFile(answer), bench.module->lastSor());
    QCOMPARE(AppSettings().serialNumber(), serial + 1);

    // Files the reader refuses: a box naming the file and why; the display stays.
    const quint32 points = bench.window->trace().PointCount;
    const int shown = bench.shownPoints();
    const QString picture = bench.window.path() + "/picture.sor";
    const QString version1 = bench.window.path() + "/version1.sor";
    QVERIFY(writeFile(picture, "\xff\xd8\xff\xe0 JFIF image"));
    QVERIFY(writeFile(version1, version1SorFile()));
    const std::pair<QString, QString> refused[] = {{picture, "not an SOR file"},
                                                   {version1, "SR-4731 version 1"}};
    for (const auto& [file, why] : refused) {
        const int before = boxes.boxes().size();
        answer = file;
        bench.window.action("actionOpenSor")->trigger();
        QCOMPARE(boxes.boxes().size(), before + 1);
        const QString text = boxes.boxes().last().text;
        QVERIFY2(text.contains(QDir::toNativeSeparators(file)) && text.contains(why),
                 qPrintable(text));
        QCOMPARE(bench.window->trace().PointCount, points);
        QCOMPARE(bench.shownPoints(), shown);
        QVERIFY(save->isEnabled());
    }

    // The measurement stays the one SAVE copies, also with an opened file on screen.
    answer = bench.window.path() + "/copy.sor";
    bench.window.action("actionOpenSor")->trigger();
    QVERIFY(save->isEnabled());
    QVERIFY(saveButton->isEnabled());
    bench.setDefaultParameters();
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
    QVERIFY(saveButton->isEnabled());
    QCOMPARE(boxes.boxes().size(), 3);
}

void QTmoduleSimTest::circulationAutoSaveFailureIsLoggedAndRunGoesOn() {
    Bench bench(0);
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectReady());
    const QString folder = bench.window.path() + "/Kestrane/save/sor-127_0_0_1";
    QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
    QVERIFY(writeFile(folder, "a file, not a folder"));
    setTestMode(bench.window.get(), 1, true, 1);
    bench.startButton()->click();
    const auto failures = [&bench] {
        return logLines(bench.window).filter("127.0.0.1_sor:autosave fail cannot make folder");
    };
    // Each cycle logs its lost file and the next one starts all the same.
    QTRY_VERIFY_WITH_TIMEOUT(failures().size() >= 2, 2 * LongWaitMs);
    QVERIFY2(statusTexts(bench.window.get()).contains("Auto-save failed: cannot make folder"),
             qPrintable(statusTexts(bench.window.get())));
    QCOMPARE(logLines(bench.window).size(), failures().size());
    setTestMode(bench.window.get(), 0, true, 1);
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
    QVERIFY(boxes.boxes().isEmpty());
}

void QTmoduleSimTest::tamrekCirculationSkipsAFailedFetch() {
    Bench bench(1);
    QVERIFY(bench.ok);
    // The first fetch goes to a port where nobody answers and ends at its deadline.
    const SilentTftpPort silent;
    QVERIFY2(silent.silence(1500), qPrintable(silent.failure()));
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectReady());
    setTestMode(bench.window.get(), 1, true, 1);
    const QString saveFolder = bench.window.path() + "/Kestrane/save";
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!logLines(bench.window).isEmpty(), 2 * LongWaitMs);
    AppSeams::setTftpPort(QString::number(bench.module->tftpPort()));
    AppSeams::setTftpWaits(5000, 10000);
    // That cycle keeps no file, not even the last one's; the next starts and saves its own.
    QTRY_VERIFY_WITH_TIMEOUT(sorFilesUnder(saveFolder).size() >= 1, 2 * LongWaitMs);
    const QStringList lines = logLines(bench.window);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().endsWith(
                 "]127.0.0.1_fail to get sor: no answer from the module's TFTP server"),
             qPrintable(lines.first()));
    setTestMode(bench.window.get(), 0, true, 1);
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
    QVERIFY(boxes.boxes().isEmpty());
}

void QTmoduleSimTest::tamrekFetchDoesNotBlockTheWindow_data() {
    QTest::addColumn<bool>("disconnect");
    QTest::newRow("deadline ends the fetch") << false;
    QTest::newRow("disconnection ends the fetch") << true;
}

void QTmoduleSimTest::tamrekFetchDoesNotBlockTheWindow() {
    QFETCH(bool, disconnect);
    Bench bench(1);
    QVERIFY(bench.ok);
    // A TFTP port where nobody answers: the client would wait for its own deadline.
    const SilentTftpPort silent;
    QVERIFY2(silent.silence(3000), qPrintable(silent.failure()));
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectReady());
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring(), 5000);

    QElapsedTimer clock;
    qint64 last = -1;
    qint64 longestGap = 0;
    QTimer pace;
    pace.setInterval(20);
    // Counted until the fetch has ended: the box that reports its failure afterwards takes
    // its own time to appear.
    bool fetchSeen = false;
    connect(&pace, &QTimer::timeout, [&] {
        const bool fetching = bench.window->isFetching();
        if (fetchSeen && !fetching)
            return;
        fetchSeen = fetchSeen || fetching;
        const qint64 now = clock.elapsed();
        if (last >= 0)
            longestGap = std::max(longestGap, now - last);
        last = now;
    });
    clock.start();
    pace.start();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isFetching(), LongWaitMs);
    QVERIFY(!bench.startButton()->isEnabled());
    const QString tempFolder = bench.window.path() + "/Kestrane/TempFile";
    if (disconnect) {
        QTest::qWait(300);
        bench.window.child<QPushButton>("pushButton_connectModule")->click();
        // Ended at once, and what it wrote is gone.
        QVERIFY(!bench.window->isFetching());
        QCOMPARE(QDir(tempFolder).entryList(QDir::Files), QStringList());
        QTRY_VERIFY_WITH_TIMEOUT(!bench.window->isConnected(), 10000);
        QVERIFY(logLines(bench.window).isEmpty());
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!bench.window->isFetching(), 10000);
        QVERIFY(bench.startButton()->isEnabled());
        QCOMPARE(bench.startButton()->text(), QString("START"));
        QCOMPARE(logLines(bench.window)
                     .filter("]127.0.0.1_fail to get sor: no answer from the module's TFTP server")
                     .size(),
                 1);
        QCOMPARE(bench.window->trace().PointCount, 0u);
        QVERIFY(!bench.window.action("actionSaveSor")->isEnabled());
        QCOMPARE(QDir(tempFolder).entryList(QDir::Files), QStringList());
        // The measurement ended without its trace: the user is told, not shown "Finished" alone.
        QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 1, 2000);
        QVERIFY(boxes.boxes().first().text.contains("fail to get sor"));
    }
    pace.stop();
    // A blocking wait would leave a gap as long as the fetch's deadline (3 s); a loaded
    // machine stalls the window far less.
    QVERIFY2(longestGap < 1500, qPrintable(QString::number(longestGap)));
    if (disconnect)
        QVERIFY(boxes.boxes().isEmpty());
}

enum class FetchFault { Refused, NoServer };
Q_DECLARE_METATYPE(FetchFault)

void QTmoduleSimTest::failedFetchToldWithItsCause_data() {
    QTest::addColumn<FetchFault>("fault");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("hint");
    QTest::newRow("module refused the file")
        << FetchFault::Refused << "the module refused the file" << QString();
    QTest::newRow("no TFTP server answering")
        << FetchFault::NoServer << "no answer from the module's TFTP server"
        << "The module simulator serves TFTP on port 69 only when started as root with "
           "--tftp-port 69.";
}

// A second measurement whose file does not come: while it is awaited the window says so, not
// "Measuring" beside a "Finished" bar; then one box names the cause, Log.txt says it in the same
// words, and the first measurement's figures are not left standing as this one's.
void QTmoduleSimTest::failedFetchToldWithItsCause() {
    QFETCH(FetchFault, fault);
    QFETCH(QString, cause);
    QFETCH(QString, hint);
    Bench bench(1, [fault](sim::Scenario& scenario) {
        if (fault == FetchFault::Refused) {
            sim::FaultRule rule;
            rule.word = "otdr_result.sor";
            rule.nth = 2;
            rule.action = sim::FaultRule::Action::ErrorCode;
            rule.code = 2;
            scenario.faults << rule;
        }
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.measuredOnce());
    QVERIFY(!bench.resultCell(0).isEmpty());
    QVERIFY(!bench.resultCell(3).isEmpty());
    const SilentTftpPort silent;
    if (fault == FetchFault::NoServer)
        QVERIFY2(silent.silence(3000), qPrintable(silent.failure()));

    // Watched at every turn of the event loop: a refused file ends the fetch within moments.
    bool fetchSeen = false;
    QStringList wrongWhileFetching;
    auto* progress = bench.window->findChild<QProgressBar*>();
    QTimer watch;
    watch.setInterval(0);
    connect(&watch, &QTimer::timeout, [&] {
        if (!bench.window->isFetching())
            return;
        fetchSeen = true;
        const QString status = statusTexts(bench.window.get());
        if (!status.contains("Fetching the result...") || status.contains("Measuring"))
            wrongWhileFetching << "status: " + status;
        if (progress->isVisible() && progress->format() == "Finished")
            wrongWhileFetching << "bar: Finished";
        for (int row = 0; row < 4; ++row) {
            if (!bench.resultCell(row).isEmpty())
                wrongWhileFetching << "result row " + QString::number(row) + ": " +
                                          bench.resultCell(row);
        }
    });
    watch.start();
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(fetchSeen, LongWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!bench.window->isFetching(), LongWaitMs);
    watch.stop();
    wrongWhileFetching.removeDuplicates();
    QVERIFY2(wrongWhileFetching.isEmpty(), qPrintable(wrongWhileFetching.join('\n')));

    QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 1, 5000);
    const QStringList lines = boxLines(boxes.boxes().first().text);
    QCOMPARE(lines.value(0), QString("fail to get sor"));
    QCOMPARE(lines.value(1), cause);
    QCOMPARE(lines.value(2), hint);
    const QStringList logged = logLines(bench.window);
    QCOMPARE(logged.size(), 1);
    QVERIFY2(logged.first().endsWith("]127.0.0.1_fail to get sor: " + cause),
             qPrintable(logged.first()));
    QVERIFY2(statusTexts(bench.window.get()).contains("No result file"),
             qPrintable(statusTexts(bench.window.get())));
    for (int row = 0; row < 4; ++row)
        QVERIFY2(bench.resultCell(row).isEmpty(), qPrintable(bench.resultCell(row)));
    QVERIFY(bench.startButton()->isEnabled());
}

void QTmoduleSimTest::errorsShownAfterQuietSpell() {
    WindowFixture window(1);
    WarningBoxCatcher boxes;
    Communicator* comm = window->communicator();
    QElapsedTimer clock;
    clock.start();
    emit comm->Com_Result(protocol::DeviceError, "Code:1 first");
    QTest::qWait(200);
    const qint64 secondAt = clock.elapsed();
    // The second error must come within the first one's quiet spell; a machine that held this
    // thread past it leaves nothing to check here.
    if (secondAt >= 888 / 2)
        QSKIP(qPrintable(QString("the thread was held %1 ms").arg(secondAt)));
    QCOMPARE(boxes.boxes().size(), 0);
    emit comm->Com_Result(protocol::DeviceError, "Code:2 second");
    // Nothing shows within 888 ms of the last error; timed from the error, not from a pause here.
    QTRY_VERIFY_WITH_TIMEOUT(!boxes.boxes().isEmpty(), 3000);
    QVERIFY2(clock.elapsed() - secondAt >= 888 * 9 / 10,
             qPrintable(QString::number(clock.elapsed() - secondAt)));
    QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 2, 3000);
    QVERIFY(boxes.boxes().at(0).text.contains("Code:1 first"));
    QVERIFY(boxes.boxes().at(1).text.contains("Code:2 second"));
}

void QTmoduleSimTest::timeoutShownOnceAndLinkMarkedAbnormal() {
    WindowFixture window(2);
    WarningBoxCatcher boxes;
    Communicator* comm = window->communicator();
    emit comm->Com_Result(protocol::DeviceError, "Code:3 before");
    emit comm->Com_Result(protocol::Timeout, "Timeout");
    emit comm->Com_Result(protocol::DeviceError, "Code:4 after");
    // The error queued before the loss went with the session; the loss is told, once.
    QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 1, 3000);
    QTest::qWait(300);
    QCOMPARE(boxes.boxes().size(), 1);
    QVERIFY(boxes.boxes().at(0).text.contains("Timeout"));
    bool abnormal = false;
    for (const QLabel* label : window->statusBar()->findChildren<QLabel*>())
        abnormal = abnormal || label->text() == "Connection abnormal";
    QVERIFY(abnormal);
}

void QTmoduleSimTest::tamrekStopFetchesAfterLastTrace_data() {
    QTest::addColumn<bool>("fetchFails");
    QTest::newRow("fetched trace shown") << false;
    QTest::newRow("failed fetch leaves the menus usable") << true;
}

void QTmoduleSimTest::tamrekStopFetchesAfterLastTrace() {
    QFETCH(bool, fetchFails);
    Bench bench(1, [fetchFails](sim::Scenario& scenario) {
        // Long enough to be stopped; the stop is followed by live traces and nothing else.
        scenario.measureMs = 120000;
        scenario.stopReply = sim::Scenario::StopReply::TracesThenSilence;
        if (fetchFails) {
            sim::FaultRule rule;
            rule.word = "otdr_result.sor";
            rule.action = sim::FaultRule::Action::ErrorCode;
            rule.code = 2;
            scenario.faults << rule;
        }
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectReady());
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring() && bench.startButton()->isEnabled(),
                             10000);
    QVERIFY(!bench.window.action("actionTestMode")->isEnabled());

    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.window->isMeasuring(), 10000);
    // The acknowledged stop frees START at once; the fetch comes 5 s after the last trace
    // that followed the stop.
    QTRY_VERIFY_WITH_TIMEOUT(bench.startButton()->isEnabled(), 10000);
    QCOMPARE(bench.startButton()->text(), QString("START"));
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->measurementTimersRunning(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!bench.window->measurementTimersRunning(), LongWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!bench.window->isFetching(), LongWaitMs);
    for (const char* name : {"actionOpenSor", "actionConnect", "actionIP", "actionUpdate",
                             "actionSelectModule", "actionTestMode"})
        QTRY_VERIFY2_WITH_TIMEOUT(bench.window.action(name)->isEnabled(), name, LongWaitMs);
    const TraceResult& trace = bench.window->trace();
    if (fetchFails) {
        QCOMPARE(trace.PointCount, 0u);
        QVERIFY(!bench.window.action("actionSaveSor")->isEnabled());
    } else {
        QVERIFY(trace.PointCount > 0);
        QCOMPARE(bench.shownPoints(), int(trace.PointCount));
        QVERIFY(bench.window.action("actionSaveSor")->isEnabled());
        QVERIFY(!bench.resultCell(0).isEmpty());
    }
    // A failure after a stop is silent.
    QVERIFY(boxes.boxes().isEmpty());
    const QStringList violations = bench.module->violations();
    QVERIFY2(violations.isEmpty(), qPrintable(violations.join('\n')));
}

void QTmoduleSimTest::protocolSwitchEndsWithNewFamilysReceiver() {
    Bench bench(1);
    QVERIFY(bench.ok);
    sim::Scenario borvScenario;
    borvScenario.family = 0;
    borvScenario.measureMs = MeasureMs;
    sim::SimModule borvModule(borvScenario);
    QVERIFY(borvModule.start());
    WarningBoxCatcher boxes;
    bench.connectModule();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);

    whenOpen<Dialog_SelectModule>(bench.window.get(), [](Dialog_SelectModule* dialog) {
        auto* family = in<QComboBox>(dialog, "comboBox_SM");
        family->setCurrentIndex(0);
        emit family->activated(0);
        in<QPushButton>(dialog, "pushButtonOK")->click();
    });
    // The switch ends by opening the connection dialog for the new family's module.
    answerConnectDialog(bench.window.get(), borvModule.tcpPort());
    bench.window.action("actionSelectModule")->trigger();
    QVERIFY(!bench.window->isConnected());
    QVERIFY2(statusTexts(bench.window.get()).contains("Disconnected"),
             qPrintable(statusTexts(bench.window.get())));
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 10000);
    QCOMPARE(bench.window->communicator()->proto().family(), 0);
    QCOMPARE(bench.window->windowTitle(), QString("Kestrane - Protocol A"));
    QVERIFY(bench.window.child<QTableWidget>("tableWidget_MeaParam")->isRowHidden(2));
    QVERIFY(!bench.window->findChild<Dialog_Wait*>()->isVisible());

    // Only the BORV sequencer's reports end a BORV measurement with its trace.
    bench.setDefaultParameters();
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
    QVERIFY(bench.window->trace().PointCount > 0);
    QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().value(0).text));
    QVERIFY(borvModule.violations().isEmpty());
}

void QTmoduleSimTest::tamrekUpgradeRefusedWithoutSerialAndTcp() {
    Bench bench(1);
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    bench.connectModule();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
    bool chooserAsked = false;
    AppSeams::setFileChooser([&](const QString&, const QString&, const QString&) {
        chooserAsked = true;
        return QString();
    });
    bench.window.action("actionUpdate")->trigger();
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes().at(0).title, QString("Update error!"));
    QVERIFY(!chooserAsked);
    QVERIFY(bench.module->uploads().isEmpty());
    QVERIFY(bench.window->isConnected());
    QVERIFY(!bench.window->findChild<Dialog_Wait*>()->isVisible());
}

void QTmoduleSimTest::borvUpgradeSendsFileAndReconnects_data() {
    QTest::addColumn<bool>("restarts");
    QTest::newRow("moduleKeepsTheConnection") << false;
    // Refused while it restarts, then reached again on the address and port connected on.
    QTest::newRow("moduleRestartsAndDropsTheConnection") << true;
}

void QTmoduleSimTest::borvUpgradeSendsFileAndReconnects() {
    QFETCH(bool, restarts);
    Bench bench(0, [restarts](sim::Scenario& scenario) {
        scenario.rebootAfterUpgrade = restarts;
        scenario.rebootMs = 1000;
    });
    QVERIFY(bench.ok);
    auto* wait = bench.window->findChild<Dialog_Wait*>();
    Dialog_Wait::Timing timing;
    // Room for the module to take the file before it is asked for its version.
    timing.updateMs = 3000;
    timing.resultMs = 200;
    timing.deadlineMs = 10000;
    timing.retryMs = 200;
    wait->setTiming(timing);
    WarningBoxCatcher boxes;
    bench.connectModule();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(versionKnown(bench), 10000);

    QVERIFY(offerFirmware(bench));
    QVERIFY(wait->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(bench.module->uploads(), QList<QByteArray>{Firmware}, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!wait->isVisible(), 15000);
    const QString waitText = wait->findChild<QLabel*>("label")->text();
    QVERIFY2(updatedToNewVersion(waitText), qPrintable(waitText));
    QVERIFY(bench.window->isConnected());
    QVERIFY(statusTexts(bench.window.get()).contains("Connected"));
    // Answers reach the sequencer again, not the wait dialog.
    bench.setDefaultParameters();
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
    QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().value(0).text));
}

void QTmoduleSimTest::serialNetworkChangeReconnectsOverTcp_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QString>("waitText");

    // The simulator listens on a port the system picked: the reconnection must use the port
    // the user connected with, not 5000.
    QTest::newRow("tamrekReconnectsOnItsPort")
        << 1 << true << "Reconnect the OTDR module successfully!";
    QTest::newRow("tamrekcReconnectsOnItsPort")
        << 2 << true << "Reconnect the OTDR module successfully!";
    QTest::newRow("addressTakenButUnreachableKeepsTheSerialLink")
        << 1 << false
        << "The OTDR module took the new IP address 127.0.0.1,\nbut this computer cannot reach "
           "it over TCP/IP. The serial link stays connected.";
}

void QTmoduleSimTest::serialNetworkChangeReconnectsOverTcp() {
    QFETCH(int, family);
    QFETCH(bool, reachable);
    QFETCH(QString, waitText);

    Bench bench(family, [](sim::Scenario& scenario) { scenario.serialPty = true; });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    // An earlier TCP session under another spelling of the module's address leaves it behind.
    answerConnectDialog(bench.window.get(), bench.module->tcpPort(), "127.000.000.001");
    bench.window.child<QPushButton>("pushButton_connectModule")->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
    bench.window.child<QPushButton>("pushButton_connectModule")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.window->isConnected(), 10000);

    // Bound, never listened on: the connection is refused.
    const HeldPort refusing(SOCK_STREAM);
    QVERIFY(refusing.port() != 0);
    bench.connectSerial(0, "127.0.0.1", reachable ? 0 : refusing.port());
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
    auto* const connectDialog = bench.window->findChild<Dialog_Connect*>();
    QCOMPARE(connectDialog->moduleAddress(), QString());

    changeAddress(bench.window.get(), {"127.0.0.1", "255.255.255.0", "127.0.0.255"});
    QVERIFY(bench.module->waitForRequest(
        [](const sim::LogEntry& entry) {
            return entry.channel == sim::Channel::Serial &&
                   entry.text.startsWith("ifconfig eth0 127.0.0.1 ");
        },
        5000));
    auto* wait = bench.window->findChild<Dialog_Wait*>();
    QTRY_VERIFY_WITH_TIMEOUT(wait->isVisible(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!wait->isVisible(), 15000);
    QCOMPARE(wait->findChild<QLabel*>("label")->text(), waitText);
    QVERIFY(bench.window->isConnected());
    QVERIFY2(statusTexts(bench.window.get()).contains("Connected"),
             qPrintable(statusTexts(bench.window.get())));
    QVERIFY(pollRunning(bench.window.get()));
    // The new address is the module's, for fetches and updates, and the stored one.
    QCOMPARE(connectDialog->moduleAddress(), QString("127.0.0.1"));
    const QString section = family == 1 ? "TAMREK_Module" : "TAMREKC_Module";
    const QSettings ini(bench.window.path() + "/soft.ini", QSettings::IniFormat);
    QCOMPARE(ini.value(section + "/ip").toString(), QString("127.0.0.1"));
    QCOMPARE(ini.value(section + "/gateway").toString(), QString("127.0.0.255"));
    // Emptied when the wait ended, the version comes back from the module over the link that
    // carries on.
    QTRY_VERIFY_WITH_TIMEOUT(
        !bench.window->communicator()->proto().tamrek().version.softwareVersion.isEmpty(), 5000);
    // An unreachable address is told in a box too: the wait's label closes by itself.
    if (reachable) {
        QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().value(0).text));
    } else {
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().at(0).text, waitText);
    }
}

// The way a TAMREK update needs: the pty and TCP together, the pty path typed by hand.
void QTmoduleSimTest::tamrekUpgradeStartsOnBothWays() {
    Bench bench(2, [](sim::Scenario& scenario) { scenario.serialPty = true; });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    bench.connectSerial(3);
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
    QCOMPARE(bench.window->communicator()->proto().linkKind(), 3);
    QTRY_VERIFY_WITH_TIMEOUT(versionKnown(bench), 10000);

    QVERIFY(offerFirmware(bench));
    QTRY_COMPARE_WITH_TIMEOUT(bench.module->uploads(), QList<QByteArray>{Firmware}, 15000);
    auto* wait = bench.window->findChild<Dialog_Wait*>();
    QTRY_VERIFY_WITH_TIMEOUT(!wait->isVisible(), 15000);
    const QString waitText = wait->findChild<QLabel*>("label")->text();
    QVERIFY2(updatedToNewVersion(waitText), qPrintable(waitText));
    QVERIFY(bench.window->isConnected());
    QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().value(0).text));
}

// Connected over serial after a TCP session with another module: the firmware goes to the
// serial module's own address, never to the earlier session's module.
void QTmoduleSimTest::borvUpgradeOverSerialGoesToTheSerialModule() {
    Bench bench(0, [](sim::Scenario& scenario) { scenario.serialPty = true; });
    QVERIFY(bench.ok);
    sim::Scenario otherScenario;
    otherScenario.family = 0;
    sim::SimModule other(otherScenario);
    QString error;
    QVERIFY2(other.start(&error), qPrintable(error));
    WarningBoxCatcher boxes;

    answerConnectDialog(bench.window.get(), other.tcpPort());
    bench.window.child<QPushButton>("pushButton_connectModule")->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
    bench.window.child<QPushButton>("pushButton_connectModule")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.window->isConnected(), 10000);

    bench.connectSerial();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
    QCOMPARE(bench.window->findChild<Dialog_Connect*>()->moduleAddress(), QString());
    // The module's own answers at connection name its address and its version before the update.
    const param::CmdRecordsTyp& records = bench.window->communicator()->proto().borv().checkRecords;
    QTRY_VERIFY_WITH_TIMEOUT(!records.net.ip.isEmpty() && !records.minf.softVer.isEmpty(), 5000);

    QVERIFY(offerFirmware(bench));
    QTRY_COMPARE_WITH_TIMEOUT(bench.module->uploads(), QList<QByteArray>{Firmware}, 15000);
    auto* wait = bench.window->findChild<Dialog_Wait*>();
    QTRY_VERIFY_WITH_TIMEOUT(!wait->isVisible(), 15000);
    const QString waitText = wait->findChild<QLabel*>("label")->text();
    QVERIFY2(updatedToNewVersion(waitText), qPrintable(waitText));
    QVERIFY(other.uploads().isEmpty());
    QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().value(0).text));
}

void QTmoduleSimTest::usbModeShowsModulesAnswer() {
    Bench bench(0);
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    bench.connectModule();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
    whenOpen<dialog_check>(bench.window.get(), [](dialog_check* dialog) {
        in<QComboBox>(dialog, "comboBox_SM")->setCurrentIndex(1);
        in<QPushButton>(dialog, "pushButtonSet")->click();
        auto* shown = in<QLabel>(dialog, "label_usbmode");
        closeWhen(
            dialog, [shown] { return !shown->text().isEmpty(); }, 10000);
    });
    bench.window.action("actionCheck_tool")->trigger();
    QCOMPARE(bench.window->findChild<dialog_check*>()->findChild<QLabel*>("label_usbmode")->text(),
             QString("COM"));
    QVERIFY(bench.module->waitForRequest(
        [](const sim::LogEntry& entry) { return entry.text == "usbmode COM"; }, 1000));
    QVERIFY(boxes.boxes().isEmpty());
}

void QTmoduleSimTest::moduleInfoShowsModulesAnswers_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("versionLabel");
    QTest::addColumn<QString>("serialLabel");
    QTest::newRow("BORV over TCP") << 0 << "label_solftver"
                                   << "label_serialnumber";
    QTest::newRow("TAMREK over the serial link") << 1 << "label_solfVer"
                                                 << "label_serialVer";
    QTest::newRow("TAMREKC over the serial link") << 2 << "label_solfVer"
                                                  << "label_serialVer";
}

void QTmoduleSimTest::moduleInfoShowsModulesAnswers() {
    QFETCH(int, family);
    QFETCH(QString, versionLabel);
    QFETCH(QString, serialLabel);
    // The TAMREK families answer version and serial number on the serial link only.
    Bench bench(family, [](sim::Scenario& scenario) { scenario.serialPty = true; });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    if (family == 0)
        bench.connectModule();
    else
        bench.connectSerial();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
    // The answers to the queries made at connection come one by one (the serial ones after an
    // idle gap each); the dialog is opened again until it shows them.
    QString version;
    QString serial;
    QPointer<QDialog> shown;
    const auto showInfo = [&] {
        whenOpen<QDialog>(bench.window.get(), [&](QDialog* dialog) {
            shown = dialog;
            version = in<QLabel>(dialog, versionLabel.toLatin1().constData())->text();
            serial = in<QLabel>(dialog, serialLabel.toLatin1().constData())->text();
            dialog->reject();
        });
        bench.window.action("actionAboutModule")->trigger();
        return version.startsWith("V1.2") && serial == QString("SIM0001");
    };
    QTRY_VERIFY2_WITH_TIMEOUT(showInfo(), qPrintable(version + " / " + serial), 10000);
    // Made on demand: gone once closed.
    QTRY_VERIFY_WITH_TIMEOUT(shown.isNull(), 2000);
    QVERIFY(boxes.boxes().isEmpty());
}

void QTmoduleSimTest::borvTimeoutMarksConnectionAbnormal() {
    Bench bench(0, [](sim::Scenario& scenario) {
        sim::FaultRule rule;
        rule.word = "WLS";
        rule.action = sim::FaultRule::Action::Silence;
        scenario.faults << rule;
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectReady());
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!boxes.boxes().isEmpty(), LongWaitMs);
    QVERIFY2(boxes.boxes().at(0).text.contains("Timeout"), qPrintable(boxes.boxes().at(0).text));
    QVERIFY2(statusTexts(bench.window.get()).contains("Connection abnormal"),
             qPrintable(statusTexts(bench.window.get())));
    QVERIFY(!bench.window->isMeasuring());
    // Usable at once, and START not offered on the lost link.
    QCOMPARE(bench.window->sessionAccount().activity(), Activity::Idle);
    QVERIFY(!bench.startButton()->isEnabled());
    QCOMPARE(bench.startButton()->text(), QString("START"));
    QVERIFY(bench.window.action("actionOpenSor")->isEnabled());
}

void QTmoduleSimTest::borvSlowFileAnswerKeepsTheTrace_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("value");
    QTest::newRow("paced at 0.5 MB/s") << int(sim::FaultRule::Action::Pace) << 500000;
    // The simulator's file of about 33 kB then takes 1.7 s, still far inside the deadline.
    QTest::newRow("paced at 20 kB/s") << int(sim::FaultRule::Action::Pace) << 20000;
    QTest::newRow("paused 800 ms once") << int(sim::FaultRule::Action::Cut) << 800;
}

// A module on a slow network, or one that pauses within its idle gap, delivers a legal SOR file.
void QTmoduleSimTest::borvSlowFileAnswerKeepsTheTrace() {
    QFETCH(int, action);
    QFETCH(int, value);
    Bench bench(0, [action, value](sim::Scenario& scenario) {
        sim::FaultRule rule;
        rule.word = "GETFILE";
        rule.action = sim::FaultRule::Action(action);
        rule.bytesPerSecond = value;
        rule.cutAfter = 1000;
        rule.restAfterMs = value;
        scenario.faults << rule;
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.measuredOnce());

    const TraceResult& trace = bench.window->trace();
    QVERIFY(trace.PointCount > 0);
    QCOMPARE(bench.shownPoints(), int(trace.PointCount));
    QVERIFY(bench.window.action("actionSaveSor")->isEnabled());
    QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().value(0).text));
    // Fetched on the first send, and the links stay open.
    const QList<sim::LogEntry> requests = bench.module->requests();
    const auto isFetch = [](const sim::LogEntry& e) { return e.text.startsWith("GETFILE"); };
    const auto fetches = std::count_if(requests.begin(), requests.end(), isFetch);
    QCOMPARE(int(fetches), 1);
    QVERIFY(bench.window->isConnected());
    QVERIFY2(!statusTexts(bench.window.get()).contains("Connection abnormal"),
             qPrintable(statusTexts(bench.window.get())));
}

void QTmoduleSimTest::borvSlowTextAnswerIsTakenWhole_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("bytesPerSecond");
    QTest::addColumn<bool>("measure");
    // Text on a slow serial bridge behind the module's TCP adapter: the information asked at
    // the connection, and the settings a measurement reads back before its trace.
    QTest::newRow("MINF at 100 B/s: connected, no box") << "MINF" << 100 << false;
    QTest::newRow("STP at 30 B/s: the measurement shows its trace") << "STP" << 30 << true;
}

void QTmoduleSimTest::borvSlowTextAnswerIsTakenWhole() {
    QFETCH(QString, word);
    QFETCH(int, bytesPerSecond);
    QFETCH(bool, measure);
    Bench bench(0, [&](sim::Scenario& scenario) {
        sim::FaultRule rule;
        rule.word = word;
        rule.action = sim::FaultRule::Action::Pace;
        rule.bytesPerSecond = bytesPerSecond;
        scenario.faults << rule;
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    if (measure) {
        // (A measurement asks for its settings again as its polls fall: no count of sends.)
        QVERIFY(bench.measuredOnce());
        const TraceResult& trace = bench.window->trace();
        QVERIFY(trace.PointCount > 0);
        QCOMPARE(bench.shownPoints(), int(trace.PointCount));
    } else {
        QVERIFY(bench.connectReady());
        const auto& minf = bench.window->communicator()->proto().borv().checkRecords.minf;
        QTRY_VERIFY_WITH_TIMEOUT(minf.softVer.startsWith("V1.2"), 10000);
        QTest::qWait(300); // room for a late box or a resend to show
        // The connection asks once: taken on that send.
        const QList<sim::LogEntry> requests = bench.module->requests();
        const auto asked = std::count_if(requests.begin(), requests.end(),
                                         [](const sim::LogEntry& e) { return e.text == "MINF?"; });
        QCOMPARE(int(asked), 1);
    }
    QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().value(0).text));
    QVERIFY(bench.window->isConnected());
    QVERIFY2(!statusTexts(bench.window.get()).contains("Connection abnormal"),
             qPrintable(statusTexts(bench.window.get())));
}

QTEST_MAIN(QTmoduleSimTest)
#include "tst_qtmodulesim.moc"
