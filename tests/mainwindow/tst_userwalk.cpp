// A field engineer's walks against the simulator: a measurement, a fetch, a circulation run or
// a module wait ended at an awkward moment, then the user's next step (connect again, measure
// again, SAVE, File > Save, close), and what the window says about it.
#include "tests/mainwindow/shownwords.h"
#include "tests/mainwindow/simbench.h"
#include "tests/mainwindow/testshare.h"
#include "tests/support/filebytes.h"

#include <QMessageBox>
#include <QPointer>
#include <QtTest>

namespace {

enum class End { None, ModuleKilled, ConnectOff, OpenPressed, PtyClosed, ProtocolSwitched };

// Takes every box that turns modal: Ok where it has one, else the answer given for questions.
class User : public QObject {
public:
    explicit User(QMessageBox::StandardButton questionAnswer = QMessageBox::Yes)
        : answer(questionAnswer) {
        connect(&poll, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
                told << box->text();
                ok->click();
            } else if (QAbstractButton* chosen = box->button(answer)) {
                asked << box->text();
                chosen->click();
            } else {
                told << box->text();
                box->reject();
            }
        });
        poll.start(5);
    }
    QStringList told;
    QStringList asked;

private:
    QMessageBox::StandardButton answer;
    QTimer poll;
};

const char* familyName(int family) {
    static const char* const names[] = {"BORV", "TAMREK", "TAMREKC"};
    return names[family];
}

// A fresh module with the same scenario less its faults, connected and with parameters set:
// "Connect OFF" first where the old link still counts as up, as the box's advice says.
// `serialWay` is the connection dialog's way over the pty; -1 connects over TCP alone.
bool connectAgain(Bench& bench, int serialWay = -1) {
    if (bench.window->isConnected()) {
        bench.window.child<QPushButton>("pushButton_connectModule")->click();
        if (!QTest::qWaitFor([&] { return !bench.window->isConnected(); }, 10000))
            return Bench::failedStep("connectAgain: Connect OFF did not disconnect");
    }
    bench.module->stop();
    bench.scenario.faults.clear();
    bench.scenario.measureMs = MeasureMs;
    if (!bench.startModule())
        return Bench::failedStep("connectAgain: no new module");
    if (serialWay >= 0)
        bench.connectSerial(serialWay);
    else
        bench.connectModule();
    if (!QTest::qWaitFor([&] { return bench.window->isConnected(); }, 10000))
        return Bench::failedStep("connectAgain: not connected within 10 s");
    Communicator* comm = bench.window->communicator();
    if (!QTest::qWaitFor([comm] { return comm->proto().queuedCount() == 0; }, 10000))
        return Bench::failedStep("connectAgain: the connection's queries still queued");
    bench.setDefaultParameters();
    return true;
}

// The wait for a module that restarts gives up after 3 s: one that went away is found out soon.
void shortenModuleWait(Bench& bench) {
    Dialog_Wait::Timing timing;
    timing.ipSetMs = 200;
    timing.updateMs = 200;
    timing.disconnectMs = 200;
    timing.resultMs = 200;
    timing.deadlineMs = 3000;
    timing.retryMs = 200;
    bench.window->findChild<Dialog_Wait*>()->setTiming(timing);
}

// SAVE, then File > Save, each copy the module's last result; a close after that asks nothing.
void saveBothWaysThenClose(Bench& bench, const QByteArray& measured) {
    QString answer;
    AppSeams::setFileChooser([&answer](const QString&, const QString&, const QString&) {
        return answer;
    });
    User user(QMessageBox::No);
    QVERIFY(bench.window.child<QPushButton>("pushButton_SaveSor")->isEnabled());
    answer = bench.window.path() + "/bySave.sor";
    bench.window.child<QPushButton>("pushButton_SaveSor")->click();
    QCOMPARE(readFile(answer), measured);
    QVERIFY(bench.window.action("actionSaveSor")->isEnabled());
    answer = bench.window.path() + "/byFileSave.sor";
    bench.window.action("actionSaveSor")->trigger();
    QCOMPARE(readFile(answer), measured);
    QVERIFY2(user.told.isEmpty(), qPrintable(user.told.value(0)));
    AppSeams::setFileChooser({});
}

} // namespace

Q_DECLARE_METATYPE(End)

class UserWalkTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void stopAtOnceThenMeasureAgain_data();
    void stopAtOnceThenMeasureAgain();
    void resultKeptAfterModuleGone_data();
    void resultKeptAfterModuleGone();
    void fetchEndedThenNextStep_data();
    void fetchEndedThenNextStep();
    void measurementEndedOverSerialThenNextStep_data();
    void measurementEndedOverSerialThenNextStep();
    void circulationAgainAfterModuleGone_data();
    void circulationAgainAfterModuleGone();
    void addressChangeLostThenConnectAgain_data();
    void addressChangeLostThenConnectAgain();
    // The longest, about 200 s: seventh of the functions, so that it has a share of its own
    // of the seven (tests/mainwindow/CMakeLists.txt).
    void awkwardModuleThenNextStep_data();
    void awkwardModuleThenNextStep();
    void openedFileThenSaveAndClose_data();
    void openedFileThenSaveAndClose();
    void updateLostThenConnectAgain_data();
    void updateLostThenConnectAgain();
    void openedBetweenCyclesAutosavesTheMeasurement_data();
    void openedBetweenCyclesAutosavesTheMeasurement();
    void circulationUpdateLostThenAgain();
    void stoppedCycleAskedAtClose_data();
    void stoppedCycleAskedAtClose();
    void unsavedMeasurementAskedAtClose_data();
    void unsavedMeasurementAskedAtClose();
};

void UserWalkTest::init() {
    if (!functionInShare(*this))
        QSKIP("runs in another share");
    if (listingSelection())
        QSKIP(SelectedMark);
}

void UserWalkTest::stopAtOnceThenMeasureAgain_data() {
    QTest::addColumn<int>("family");
    for (int family : {0, 1, 2})
        QTest::newRow(familyName(family)) << family;
}

// STOP the moment it is offered after START; then START again: a whole measurement, "Finished".
void UserWalkTest::stopAtOnceThenMeasureAgain() {
    QFETCH(int, family);
    Bench bench(family, [](sim::Scenario& scenario) { scenario.measureMs = 8000; });
    QVERIFY(bench.ok);
    User user;
    QVERIFY(bench.connectReady());
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring() && bench.startButton()->isEnabled(),
                             10000);
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.window->isMeasuring() && !bench.window->isFetching() &&
                                 bench.startButton()->isEnabled(),
                             LongWaitMs);
    QVERIFY2(statusTexts(bench.window.get()).contains("Stopped") ||
                 statusTexts(bench.window.get()).contains("Finished"),
             qPrintable(statusTexts(bench.window.get())));
    QVERIFY(bench.window->isConnected());

    bench.module->stop();
    bench.scenario.measureMs = MeasureMs;
    QVERIFY(connectAgain(bench));
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
    QVERIFY2(statusTexts(bench.window.get()).contains("Finished"),
             qPrintable(statusTexts(bench.window.get())));
    QVERIFY2(user.told.isEmpty(), qPrintable(user.told.value(0)));
}

void UserWalkTest::resultKeptAfterModuleGone_data() {
    QTest::addColumn<int>("family");
    for (int family : {0, 1, 2})
        QTest::newRow(familyName(family)) << family;
}

// The module goes away right after the trace is shown: the result is on this PC, so SAVE and
// File > Save still keep it, and closing afterwards asks nothing.
void UserWalkTest::resultKeptAfterModuleGone() {
    QFETCH(int, family);
    Bench bench(family);
    QVERIFY(bench.ok);
    QPointer<QTmodule> window = bench.window.get();
    window->show();
    QVERIFY(bench.measuredOnce());
    const QByteArray measured = bench.module->lastSor();
    {
        User user;
        bench.module->stop();
        QTRY_VERIFY_WITH_TIMEOUT(statusTexts(window).contains("Connection abnormal"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!user.told.isEmpty(), 5000);
    }
    saveBothWaysThenClose(bench, measured);
    User closing(QMessageBox::No);
    QTest::keyClick(window.data(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 5000);
    QVERIFY2(closing.asked.isEmpty(), qPrintable(closing.asked.value(0)));
}

void UserWalkTest::fetchEndedThenNextStep_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<End>("end");
    for (int family : {0, 1, 2}) {
        const QString name = familyName(family);
        QTest::newRow(qPrintable(name + ", nothing done during the fetch")) << family << End::None;
        QTest::newRow(qPrintable(name + ", File > Open during the fetch"))
            << family << End::OpenPressed;
        QTest::newRow(qPrintable(name + ", Connect OFF during the fetch"))
            << family << End::ConnectOff;
        QTest::newRow(qPrintable(name + ", module killed during the fetch"))
            << family << End::ModuleKilled;
    }
}

// The result file comes slowly (BORV: its GETFILE answer over the link; TAMREK: over TFTP) and
// the user acts meanwhile. File > Open does not end the fetch: the measurement still arrives
// and is the one SAVE keeps. A lost or ended link ends it with nothing shown as "Finished";
// connecting again, the next measurement runs and saves.
void UserWalkTest::fetchEndedThenNextStep() {
    QFETCH(int, family);
    QFETCH(End, end);
    Bench bench(family, [family](sim::Scenario& scenario) {
        sim::FaultRule slow;
        if (family == 0) {
            slow.word = "GETFILE";
            slow.action = sim::FaultRule::Action::Pace;
            slow.bytesPerSecond = 8000;
        } else {
            slow.word = "otdr_result.sor";
            slow.action = sim::FaultRule::Action::Delay;
            slow.delayMs = 150;
        }
        scenario.faults << slow;
    });
    QVERIFY(bench.ok);
    // Room for the slow transfer to finish by itself.
    AppSeams::setTftpWaits(5000, 40000);
    User user;
    QVERIFY(bench.connectReady());
    bench.startButton()->click();
    if (family == 0) {
        QTRY_VERIFY_WITH_TIMEOUT(
            bench.module->waitForRequest(
                [](const sim::LogEntry& entry) { return entry.text.startsWith("GETFILE"); }, 0),
            LongWaitMs);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(bench.window->isFetching(), LongWaitMs);
    }

    switch (end) {
    case End::None:
    case End::OpenPressed: {
        const QString saved = bench.window.path() + "/earlier.sor";
        QVERIFY(writeFile(saved, bench.module->lastSor()));
        AppSeams::setFileChooser(
            [saved](const QString&, const QString&, const QString&) { return saved; });
        if (end == End::OpenPressed)
            bench.window.action("actionOpenSor")->trigger();
        AppSeams::setFileChooser({});
        QTRY_VERIFY_WITH_TIMEOUT(!bench.window->isFetching() && !bench.window->isMeasuring(),
                                 60000);
        QVERIFY2(user.told.isEmpty(), qPrintable(user.told.value(0)));
        QVERIFY2(statusTexts(bench.window.get()).contains("Finished"),
                 qPrintable(statusTexts(bench.window.get())));
        QVERIFY(bench.finishedShown());
        saveBothWaysThenClose(bench, bench.module->lastSor());
        return;
    }
    case End::ConnectOff:
        bench.window.child<QPushButton>("pushButton_connectModule")->click();
        break;
    case End::ModuleKilled:
        bench.module->stop();
        break;
    default:
        break;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!bench.window->isFetching() && !bench.window->isMeasuring(),
                             LongWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!user.told.isEmpty() || end == End::ConnectOff, 20000);
    QVERIFY2(!statusTexts(bench.window.get()).contains("Finished"),
             qPrintable(statusTexts(bench.window.get())));
    QVERIFY(!bench.window.action("actionSaveSor")->isEnabled());

    QVERIFY(connectAgain(bench));
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
    QVERIFY2(statusTexts(bench.window.get()).contains("Finished"),
             qPrintable(statusTexts(bench.window.get())));
    saveBothWaysThenClose(bench, bench.module->lastSor());
}

void UserWalkTest::measurementEndedOverSerialThenNextStep_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<End>("end");
    QTest::addColumn<bool>("inResultFile");
    QTest::newRow("BORV over UART, pty closed") << 0 << End::PtyClosed << false;
    QTest::newRow("BORV over UART, module killed") << 0 << End::ModuleKilled << false;
    QTest::newRow("BORV over UART, pty closed in the result file")
        << 0 << End::PtyClosed << true;
    QTest::newRow("BORV over UART, module killed in the result file")
        << 0 << End::ModuleKilled << true;
    QTest::newRow("TAMREK over UART & TCP/IP, pty closed") << 1 << End::PtyClosed << false;
    QTest::newRow("TAMREK over UART & TCP/IP, module killed") << 1 << End::ModuleKilled << false;
    QTest::newRow("TAMREKC over UART & TCP/IP, pty closed") << 2 << End::PtyClosed << false;
}

// A measurement over the serial link ended by the port or the module going away (mid-run, or
// while BORV's result file comes over the pty): the window says the link is lost, START is not
// offered on it, and after connecting again the next measurement runs to "Finished".
void UserWalkTest::measurementEndedOverSerialThenNextStep() {
    QFETCH(int, family);
    QFETCH(End, end);
    QFETCH(bool, inResultFile);
    Bench bench(family, [inResultFile](sim::Scenario& scenario) {
        scenario.serialPty = true;
        scenario.measureMs = inResultFile ? MeasureMs : 20000;
        if (inResultFile) {
            sim::FaultRule slow;
            slow.word = "GETFILE";
            slow.action = sim::FaultRule::Action::Pace;
            slow.bytesPerSecond = 4000;
            scenario.faults << slow;
        }
    });
    QVERIFY(bench.ok);
    User user;
    bench.connectSerial(family == 0 ? 0 : 3);
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
    Communicator* comm = bench.window->communicator();
    QTRY_VERIFY_WITH_TIMEOUT(comm->proto().queuedCount() == 0, 10000);
    bench.setDefaultParameters();
    bench.startButton()->click();
    if (inResultFile) {
        QTRY_VERIFY_WITH_TIMEOUT(
            bench.module->waitForRequest(
                [](const sim::LogEntry& entry) { return entry.text.startsWith("GETFILE"); }, 0),
            LongWaitMs);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring() && bench.startButton()->isEnabled(),
                                 15000);
    }
    if (end == End::PtyClosed)
        bench.module->hangUpSerial();
    else
        bench.module->stop();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.window->isMeasuring(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!user.told.isEmpty(), 20000);
    const QString status = statusTexts(bench.window.get());
    QVERIFY2(status.contains("Connection abnormal") && !status.contains("Finished") &&
                 !status.contains("Measuring"),
             qPrintable(status));
    QCOMPARE(bench.startButton()->text(), QString("START"));
    QVERIFY(!bench.startButton()->isEnabled());

    bench.window.child<QPushButton>("pushButton_connectModule")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.window->isConnected(), 10000);
    QVERIFY(connectAgain(bench, family == 0 ? 0 : 3));
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
    QVERIFY2(statusTexts(bench.window.get()).contains("Finished"),
             qPrintable(statusTexts(bench.window.get())));
}

void UserWalkTest::circulationAgainAfterModuleGone_data() {
    QTest::addColumn<int>("family");
    for (int family : {0, 1, 2})
        QTest::newRow(familyName(family)) << family;
}

// Circulation with autosave; the module goes away between cycles. The run ends, told once in
// Log.txt, nothing shown as measuring; after connecting again START runs circulation again and
// its next cycle saves a new file.
void UserWalkTest::circulationAgainAfterModuleGone() {
    QFETCH(int, family);
    Bench bench(family);
    QVERIFY(bench.ok);
    User user;
    bench.window->communicator()->setHeartbeatInterval(1000);
    QVERIFY(bench.connectReady());
    setTestMode(bench.window.get(), 1, true, 4);
    QTRY_VERIFY(bench.window->windowTitle().contains("(Circulation mode)"));
    bench.startButton()->click();
    const QString saveRoot = bench.window.path() + "/Kestrane/save";
    QTRY_VERIFY_WITH_TIMEOUT(bench.circulationWaitShown(), LongWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(sorFilesUnder(saveRoot).size(), 1, 5000);

    bench.module->stop();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.window->isCirculating() || !bench.window->restartPending(),
                             20000);
    QTRY_VERIFY_WITH_TIMEOUT(statusTexts(bench.window.get()).contains("Connection abnormal"),
                             20000);
    QTRY_COMPARE_WITH_TIMEOUT(logText(bench.window.path()).count("circulation stopped"), 1, 5000);
    QVERIFY(!bench.window->measurementTimersRunning());
    QVERIFY2(!statusTexts(bench.window.get()).contains("Measuring"),
             qPrintable(statusTexts(bench.window.get())));
    QVERIFY(bench.window->windowTitle().contains("(Circulation mode)"));

    QVERIFY(connectAgain(bench));
    QVERIFY(bench.startButton()->isEnabled());
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.circulationWaitShown(), LongWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(sorFilesUnder(saveRoot).size(), 2, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(sorFilesUnder(saveRoot).size() >= 3, LongWaitMs);
    QVERIFY2(!statusTexts(bench.window.get()).contains("No file"),
             qPrintable(statusTexts(bench.window.get())));
    setTestMode(bench.window.get(), 0, false, 5);
    bench.window.child<QPushButton>("pushButton_connectModule")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.window->isConnected(), 10000);
}

void UserWalkTest::addressChangeLostThenConnectAgain_data() {
    QTest::addColumn<int>("family");
    QTest::newRow("BORV over TCP") << 0;
    QTest::newRow("TAMREK over UART") << 1;
}

// An address change; the module goes away as it takes it (TAMREK: in the wait for it to come
// back). The wait ends in a
// lost link, and the user connects again and measures.
void UserWalkTest::addressChangeLostThenConnectAgain() {
    QFETCH(int, family);
    Bench bench(family, [](sim::Scenario& scenario) { scenario.serialPty = true; });
    QVERIFY(bench.ok);
    shortenModuleWait(bench);
    User user;
    if (family == 0) {
        QVERIFY(bench.connectReady());
    } else {
        // Over "UART", the address boxes holding the module's TCP endpoint for afterwards.
        bench.connectSerial(0);
        QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
        Communicator* comm = bench.window->communicator();
        QTRY_VERIFY_WITH_TIMEOUT(comm->proto().queuedCount() == 0, 10000);
    }
    changeAddress(bench.window.get(), {"127.0.0.1", "255.255.255.0", "127.0.0.1"});
    // A BORV module keeps its connection through the change; a TAMREK one is waited for.
    if (family == 0) {
        QTRY_VERIFY_WITH_TIMEOUT(
            bench.module->waitForRequest(
                [](const sim::LogEntry& entry) { return entry.text.startsWith("NET"); }, 0),
            10000);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(bench.window->findChild<Dialog_Wait*>()->isVisible(), 10000);
    }
    bench.module->stop();
    QTRY_VERIFY_WITH_TIMEOUT(!user.told.isEmpty(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(bench.window->sessionAccount().activity(), Activity::Idle, 10000);
    QVERIFY2(!statusTexts(bench.window.get()).contains("|Connected"),
             qPrintable(statusTexts(bench.window.get()) + " | box: " + user.told.value(0)));
    QVERIFY(!bench.startButton()->isEnabled());
    bench.window.child<QPushButton>("pushButton_connectModule")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.window->isConnected(), 10000);
    QVERIFY(connectAgain(bench, family == 0 ? -1 : 3));
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
    QVERIFY2(statusTexts(bench.window.get()).contains("Finished"),
             qPrintable(statusTexts(bench.window.get())));
}

void UserWalkTest::openedFileThenSaveAndClose_data() {
    QTest::addColumn<int>("family");
    for (int family : {1, 2})
        QTest::newRow(familyName(family)) << family;
}

// A fetched measurement, SAVE, then File > Open of the saved file: the window shows it as read
// ("Ready"), SAVE and File > Save still keep the measurement, and with it saved nothing is asked
// at close.
void UserWalkTest::openedFileThenSaveAndClose() {
    QFETCH(int, family);
    Bench bench(family);
    QVERIFY(bench.ok);
    QPointer<QTmodule> window = bench.window.get();
    window->show();
    QVERIFY(bench.measuredOnce());
    const QByteArray measured = bench.module->lastSor();
    saveBothWaysThenClose(bench, measured);
    const QString saved = bench.window.path() + "/bySave.sor";
    AppSeams::setFileChooser(
        [saved](const QString&, const QString&, const QString&) { return saved; });
    User user(QMessageBox::No);
    bench.window.action("actionOpenSor")->trigger();
    AppSeams::setFileChooser({});
    QVERIFY2(user.told.isEmpty(), qPrintable(user.told.value(0)));
    QVERIFY2(statusTexts(window).contains("Ready"), qPrintable(statusTexts(window)));
    QVERIFY(bench.shownPoints() > 0);
    saveBothWaysThenClose(bench, measured);
    QTest::keyClick(window.data(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 5000);
    QVERIFY2(user.asked.isEmpty(), qPrintable(user.asked.value(0)));
}

void UserWalkTest::updateLostThenConnectAgain_data() {
    QTest::addColumn<int>("family");
    QTest::newRow("BORV over TCP") << 0;
    QTest::newRow("TAMREK over UART & TCP/IP") << 1;
    QTest::newRow("TAMREKC over UART & TCP/IP") << 2;
}

// A firmware update whose module goes away in the wait for its new version: the wait ends in a
// lost link with its box, nothing runs on, and the user connects again and measures.
void UserWalkTest::updateLostThenConnectAgain() {
    QFETCH(int, family);
    Bench bench(family, [](sim::Scenario& scenario) {
        scenario.serialPty = true;
        scenario.rebootAfterUpgrade = true;
        scenario.rebootMs = 2000;
    });
    QVERIFY(bench.ok);
    shortenModuleWait(bench);
    User user;
    const int way = family == 0 ? -1 : 3;
    if (way < 0) {
        QVERIFY(bench.connectReady());
    } else {
        bench.connectSerial(way);
        QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
        Communicator* comm = bench.window->communicator();
        QTRY_VERIFY_WITH_TIMEOUT(comm->proto().queuedCount() == 0, 10000);
    }
    QVERIFY(chooseFirmware(bench, QByteArray(4096, '\x5a')));
    bench.window.action("actionUpdate")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.module->uploads().isEmpty(), 10000);
    bench.module->stop();
    QTRY_VERIFY_WITH_TIMEOUT(!user.told.isEmpty(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);
    const QString status = statusTexts(bench.window.get());
    QVERIFY2(!status.contains("|Connected"), qPrintable(status));
    QVERIFY(!bench.startButton()->isEnabled());
    QVERIFY(!bench.window->isSendingFirmware());

    bench.window.child<QPushButton>("pushButton_connectModule")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.window->isConnected(), 10000);
    QVERIFY(connectAgain(bench, way));
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
    QVERIFY2(statusTexts(bench.window.get()).contains("Finished"),
             qPrintable(statusTexts(bench.window.get())));
}

void UserWalkTest::awkwardModuleThenNextStep_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("word");
    QTest::addColumn<uint>("id");
    QTest::addColumn<int>("action");
    const int pace = int(sim::FaultRule::Action::Pace);
    const int flood = int(sim::FaultRule::Action::Flood);
    QTest::newRow("BORV status answers at 60 B/s") << 0 << "STATUS" << 0u << pace;
    QTest::newRow("BORV status answer streamed without end") << 0 << "STATUS" << 0u << flood;
    QTest::newRow("BORV STP answer streamed without end") << 0 << "STP" << 0u << flood;
    QTest::newRow("BORV result file streamed without end") << 0 << "GETFILE" << 0u << flood;
    QTest::newRow("BORV result file at 60 B/s") << 0 << "GETFILE" << 0u << pace;
    QTest::newRow("TAMREK start answer at 60 B/s") << 1 << QString() << 0x10000000u << pace;
    QTest::newRow("TAMREK start answer streamed without end")
        << 1 << QString() << 0x10000000u << flood;
    QTest::newRow("TAMREKC heartbeat answer streamed without end")
        << 2 << QString() << 0x10000003u << flood;
    QTest::newRow("TAMREK result file at 60 B/s") << 1 << "otdr_result.sor" << 0u << pace;
}

// A module that answers a measurement's question slowly or without end: whatever the window
// makes of it, it ends told and usable, and after connecting again the next measurement runs.
void UserWalkTest::awkwardModuleThenNextStep() {
    QFETCH(int, family);
    QFETCH(QString, word);
    QFETCH(uint, id);
    QFETCH(int, action);
    Bench bench(family, [&](sim::Scenario& scenario) {
        sim::FaultRule rule;
        rule.word = word;
        rule.id = id;
        rule.action = sim::FaultRule::Action(action);
        rule.bytesPerSecond = action == int(sim::FaultRule::Action::Pace) ? 60 : 2000;
        scenario.faults << rule;
    });
    QVERIFY(bench.ok);
    User user;
    QVERIFY(bench.connectReady());
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.window->isMeasuring() && !bench.window->isFetching() &&
                                 (bench.startButton()->isEnabled() || !user.told.isEmpty()),
                             120000);
    const QString status = statusTexts(bench.window.get());
    QVERIFY2(!status.contains("Measuring"), qPrintable(status));
    QVERIFY2(status.contains("Finished") || !user.told.isEmpty(), qPrintable(status));
    QCOMPARE(bench.startButton()->isEnabled(),
             bench.window->sessionAccount().link() == LinkState::Connected);

    QVERIFY(connectAgain(bench));
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
    QVERIFY2(statusTexts(bench.window.get()).contains("Finished"),
             qPrintable(statusTexts(bench.window.get())));
}

void UserWalkTest::openedBetweenCyclesAutosavesTheMeasurement_data() {
    QTest::addColumn<int>("family");
    // The wavelength the user sets after the Open; empty: none set.
    QTest::addColumn<QString>("setWave");
    for (int family : {0, 1})
        QTest::newRow(familyName(family)) << family << QString();
    QTest::newRow("TAMREK, then parameters set") << 1 << QStringLiteral("1310");
}

// File > Open between two cycles of a run with automatic saving: the next cycle saves its own
// measurement, under its own settings' name, not the opened file; parameters the user sets
// after the Open are the ones the next cycle measures with.
void UserWalkTest::openedBetweenCyclesAutosavesTheMeasurement() {
    QFETCH(int, family);
    QFETCH(QString, setWave);
    Bench bench(family);
    QVERIFY(bench.ok);
    User user;
    QVERIFY(bench.connectReady());
    setTestMode(bench.window.get(), 1, true, 3);
    bench.startButton()->click();
    const QString saveRoot = bench.window.path() + "/Kestrane/save";
    QTRY_VERIFY_WITH_TIMEOUT(bench.circulationWaitShown(), LongWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(sorFilesUnder(saveRoot).size(), 1, 5000);
    const QString firstSaved = sorFilesUnder(saveRoot).first();

    const QString opened = bench.window.path() + "/opened.sor";
    QVERIFY(QFile::copy(firstSaved, opened));
    AppSeams::setFileChooser(
        [opened](const QString&, const QString&, const QString&) { return opened; });
    bench.window.action("actionOpenSor")->trigger();
    AppSeams::setFileChooser({});
    if (!setWave.isEmpty())
        bench.setTamrekParameters(setWave);
    // The next cycle either saves or the run ends: either shows within a cycle.
    QTRY_VERIFY_WITH_TIMEOUT(sorFilesUnder(saveRoot).size() >= 2 ||
                                 logText(bench.window.path()).contains("circulation stopped"),
                             LongWaitMs);
    QVERIFY2(!logText(bench.window.path()).contains("circulation stopped"),
             qPrintable(logText(bench.window.path()) + " | status: " +
                        statusTexts(bench.window.get()) + " | box: " + user.told.value(0)));
    setTestMode(bench.window.get(), 0, false, 5);
    QStringList files = sorFilesUnder(saveRoot);
    files.removeAll(firstSaved);
    QCOMPARE(files.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!bench.window->isMeasuring(), LongWaitMs);
    QCOMPARE(readFile(files.first()), bench.module->lastSor());
    QVERIFY2(QFileInfo(files.first()).fileName().contains(setWave.isEmpty() ? "1550" : setWave),
             qPrintable(files.first()));
    QVERIFY2(user.told.isEmpty(), qPrintable(user.told.value(0)));
}

void UserWalkTest::unsavedMeasurementAskedAtClose_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<End>("end");
    for (int family : {0, 1}) {
        const QString name = familyName(family);
        QTest::newRow(qPrintable(name + ", then Connect OFF")) << family << End::ConnectOff;
        QTest::newRow(qPrintable(name + ", then the module killed")) << family << End::ModuleKilled;
        QTest::newRow(qPrintable(name + ", then File > Open")) << family << End::OpenPressed;
        QTest::newRow(qPrintable(name + ", then a protocol switch"))
            << family << End::ProtocolSwitched;
    }
}

// A measurement shown and not saved, then a step that is no save: a close still asks first,
// and SAVE still keeps the measurement.
void UserWalkTest::unsavedMeasurementAskedAtClose() {
    QFETCH(int, family);
    QFETCH(End, end);
    Bench bench(family);
    QVERIFY(bench.ok);
    QPointer<QTmodule> window = bench.window.get();
    window->show();
    QVERIFY(bench.measuredOnce());
    const QByteArray measured = bench.module->lastSor();
    QStringList askedOnTheWay;
    {
        User user;
        switch (end) {
        case End::ConnectOff:
            bench.window.child<QPushButton>("pushButton_connectModule")->click();
            QTRY_VERIFY_WITH_TIMEOUT(!bench.window->isConnected(), 10000);
            break;
        case End::ModuleKilled:
            bench.module->stop();
            QTRY_VERIFY_WITH_TIMEOUT(!user.told.isEmpty(), 20000);
            break;
        case End::OpenPressed: {
            const QString opened = bench.window.path() + "/opened.sor";
            QVERIFY(writeFile(opened, measured));
            AppSeams::setFileChooser(
                [opened](const QString&, const QString&, const QString&) { return opened; });
            bench.window.action("actionOpenSor")->trigger();
            AppSeams::setFileChooser({});
            break;
        }
        case End::ProtocolSwitched:
            // The user leaves the new family's connection dialog unanswered.
            whenOpen<Dialog_Connect>(window.data(), [](Dialog_Connect* dialog) { dialog->reject(); });
            chooseProtocol(bench, 1 - family);
            QTRY_COMPARE_WITH_TIMEOUT(int(bench.window->communicator()->proto().activeFamily()),
                                      1 - family, 10000);
            QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);
            break;
        default:
            break;
        }
        askedOnTheWay = user.asked;
    }
    User closing(QMessageBox::No);
    QTest::keyClick(window.data(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY2(!window.isNull(), "closed without asking over an unsaved measurement");
    QVERIFY2(closing.asked.size() == 1,
             qPrintable("asked on the way: " + askedOnTheWay.join(" / ")));
    QVERIFY2(closing.asked.first().startsWith("The last measurement has not been saved."),
             qPrintable(closing.asked.first()));
    saveBothWaysThenClose(bench, measured);
}

// An update pressed while a run with automatic saving waits for its next cycle; the module goes
// away in the wait for its new version. The run ends with the link, nothing restarts on the dead
// link, and after connecting again START runs circulation again and saves.
void UserWalkTest::circulationUpdateLostThenAgain() {
    Bench bench(0, [](sim::Scenario& scenario) {
        scenario.rebootAfterUpgrade = true;
        scenario.rebootMs = 2000;
    });
    QVERIFY(bench.ok);
    shortenModuleWait(bench);
    User user;
    QVERIFY(bench.connectReady());
    setTestMode(bench.window.get(), 1, true, 8);
    bench.startButton()->click();
    const QString saveRoot = bench.window.path() + "/Kestrane/save";
    QTRY_VERIFY_WITH_TIMEOUT(bench.circulationWaitShown(), LongWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(sorFilesUnder(saveRoot).size(), 1, 5000);
    QVERIFY(chooseFirmware(bench, QByteArray(4096, '\x5a')));
    bench.window.action("actionUpdate")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.module->uploads().isEmpty(), 10000);
    bench.module->stop();
    QTRY_VERIFY_WITH_TIMEOUT(!user.told.isEmpty(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!bench.window->restartPending(), 5000);
    QVERIFY(!bench.window->measurementTimersRunning());
    QVERIFY2(logText(bench.window.path()).count("circulation stopped") == 1,
             qPrintable(logText(bench.window.path())));
    const QString status = statusTexts(bench.window.get());
    QVERIFY2(!status.contains("|Connected") && !status.contains("Measuring"), qPrintable(status));

    bench.window.child<QPushButton>("pushButton_connectModule")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.window->isConnected(), 10000);
    QVERIFY(connectAgain(bench));
    QVERIFY(bench.window->isCirculating());
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.circulationWaitShown(), LongWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(sorFilesUnder(saveRoot).size(), 2, 5000);
    setTestMode(bench.window.get(), 0, false, 5);
}

void UserWalkTest::stoppedCycleAskedAtClose_data() {
    QTest::addColumn<int>("family");
    for (int family : {0, 1, 2})
        QTest::newRow(familyName(family)) << family;
}

// A run with automatic saving, STOP pressed in its second cycle: that trace is shown, not
// saved, so SAVE keeps it and a close asks first.
void UserWalkTest::stoppedCycleAskedAtClose() {
    QFETCH(int, family);
    Bench bench(family, [](sim::Scenario& scenario) { scenario.measureMs = 6000; });
    QVERIFY(bench.ok);
    QPointer<QTmodule> window = bench.window.get();
    window->show();
    User user(QMessageBox::No);
    QVERIFY(bench.connectReady());
    setTestMode(window.data(), 1, true, 2);
    bench.startButton()->click();
    const QString saveRoot = bench.window.path() + "/Kestrane/save";
    QTRY_VERIFY_WITH_TIMEOUT(bench.circulationWaitShown(), LongWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(sorFilesUnder(saveRoot).size(), 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring() && bench.startButton()->isEnabled(),
                             LongWaitMs);
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown() && !bench.window->isFetching(), LongWaitMs);
    QVERIFY2(statusTexts(window).contains("Stopped"), qPrintable(statusTexts(window)));
    QCOMPARE(sorFilesUnder(saveRoot).size(), 1);
    setTestMode(window.data(), 0, false, 5);

    QTest::keyClick(window.data(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(!window.isNull());
    QVERIFY2(user.asked.size() == 1 &&
                 user.asked.first().startsWith("The last measurement has not been saved."),
             qPrintable(QString("asked: \"%1\", SAVE enabled: %2, window visible: %3")
                            .arg(user.asked.value(0))
                            .arg(bench.window.child<QPushButton>("pushButton_SaveSor")->isEnabled())
                            .arg(window->isVisible())));
    saveBothWaysThenClose(bench, bench.module->lastSor());
}

QTEST_MAIN(UserWalkTest)
#include "tst_userwalk.moc"
