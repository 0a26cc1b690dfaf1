// A session that ends, is lost or fails ends every piece of itself, and no control offers what
// the link cannot carry: the real window against the simulator, its request log watched with a
// short heartbeat so that anything left running would show.
#include "dialogs/customipedit.h"
#include "dialogs/dialog_connect.h"
#include "dialogs/dialog_wait.h"
#include "dialogs/ip_config.h"
#include "link/communicator.h"
#include "tests/dialogs/warningboxcatcher.h"
#include "tests/mainwindow/shownwords.h"
#include "tests/mainwindow/simbench.h"
#include "tests/support/filebytes.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>

namespace {

const QByteArray Firmware = QByteArray("KESTRANE-FW").repeated(300);
constexpr int HeartbeatMs = 200;

QPushButton* connectButton(Bench& bench) {
    return bench.window.child<QPushButton>("pushButton_connectModule");
}

Dialog_Wait* waitDialog(Bench& bench) { return bench.window->findChild<Dialog_Wait*>(); }

Activity activity(Bench& bench) { return bench.window->sessionAccount().activity(); }
LinkState link(Bench& bench) { return bench.window->sessionAccount().link(); }

// The wait's steps a little apart, so a test acts while its first timer is pending.
Dialog_Wait::Timing shortWait() {
    Dialog_Wait::Timing timing;
    timing.ipSetMs = 1500;
    timing.updateMs = 1500;
    timing.disconnectMs = 200;
    timing.resultMs = 200;
    timing.deadlineMs = 3000;
    timing.retryMs = 200;
    return timing;
}

// Everything a wait of shortWait() could still do: its first step, deadline and report.
constexpr int WaitSpanMs = 1500 + 3000 + 200 + 1000;

// The firmware file is chosen in the update's file chooser; `tftpPort` empty keeps the
// simulator's TFTP server.
bool chooseFirmware(Bench& bench) {
    const QString path = bench.window.path() + "/firmware.bin";
    if (!writeFile(path, Firmware))
        return false;
    AppSeams::setFileChooser([path](const QString&, const QString&, const QString&) { return path; });
    return true;
}

QString requestsAfter(const QList<sim::LogEntry>& requests, int from) {
    QStringList texts;
    for (int i = from; i < requests.size(); ++i)
        texts << requests.at(i).text;
    return texts.join(" | ");
}

// What the window writes to the module from now on.
struct Writes {
    explicit Writes(QTmodule* window) {
        QObject::connect(window->communicator(), &Communicator::Com_Send, window,
                         [this](const QByteArray& text) { texts << QString::fromLatin1(text); });
    }
    QStringList texts;
};

// One measurement to its trace, every answer of it handled by exactly one receiver. A second
// receiver asks a refused move (Measuring -> Measuring), which fails the test; the TAMREK
// window also writes each answer it takes to the console once.
bool measuresWithEachAnswerOnce(Bench& bench) {
    QSignalSpy answers(bench.window->communicator(), &Communicator::Com_Result);
    const int before = bench.window.consoleAnswers();
    if (!bench.startButton()->isEnabled()) {
        qWarning("%s, activity %d, link %d", qPrintable(statusTexts(bench.window.get())),
                 int(activity(bench)), int(link(bench)));
        return Bench::failedStep("START not offered on the new connection");
    }
    bench.startButton()->click();
    if (!QTest::qWaitFor([&bench] { return bench.finishedShown(); }, LongWaitMs)) {
        qWarning("%s, activity %d", qPrintable(statusTexts(bench.window.get())),
                 int(activity(bench)));
        return Bench::failedStep("no finished trace shown in time");
    }
    const int written = bench.window.consoleAnswers() - before;
    if (bench.window->communicator()->proto().family() != 0 && written != answers.count()) {
        qWarning("%d answers written for %d answers", written, int(answers.count()));
        return false;
    }
    return true;
}

} // namespace

class SessionEndsTest : public QObject {
    Q_OBJECT
private slots:
    void lostLinkOffersNothingItCannotCarry_data();
    void lostLinkOffersNothingItCannotCarry();
    void endedWaitLeavesNothingRunning_data();
    void endedWaitLeavesNothingRunning();
    void moduleGoneAfterUpdateCountsTheLinkLost_data();
    void moduleGoneAfterUpdateCountsTheLinkLost();
    void failedSendOnDeadLinkRestartsNothing();
};

void SessionEndsTest::lostLinkOffersNothingItCannotCarry_data() {
    QTest::addColumn<int>("family");
    QTest::newRow("BORV") << 0;
    QTest::newRow("TAMREK") << 1;
}

// The module is killed: START, the network settings and Update are not offered; a trigger that
// comes past them (a dialog left open) ends at once in a box, with nothing queued.
void SessionEndsTest::lostLinkOffersNothingItCannotCarry() {
    QFETCH(int, family);
    Bench bench(family);
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectReady());
    bench.window->communicator()->setHeartbeatInterval(HeartbeatMs);
    bench.module->stop();
    QTRY_VERIFY_WITH_TIMEOUT(statusTexts(bench.window.get()).contains("Connection abnormal"),
                             10000);
    QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 1, 5000);

    QVERIFY(!bench.startButton()->isEnabled());
    for (const char* name : {"actionIP", "actionUpdate"})
        QVERIFY2(!bench.window.action(name)->isEnabled(), name);
    for (const char* name : {"actionSelectModule", "actionConnect"})
        QVERIFY2(bench.window.action(name)->isEnabled(), name);
    QVERIFY(connectButton(bench)->isEnabled());

    bench.startButton()->click();
    QCOMPARE(activity(bench), Activity::Idle);
    param::IP_SettingTyp settings;
    settings.ip = "127.0.0.1";
    settings.netmask = "255.255.255.0";
    settings.gateway = "127.0.0.1";
    bench.window->applyIpConfig(settings);
    QVERIFY(chooseFirmware(bench));
    bench.window->updateModuleFirmware(false);
    QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 3, 5000);
    QCOMPARE(boxes.boxes().at(1).title, QString("TCP/IP Settings"));
    QCOMPARE(boxes.boxes().at(1).text, QString("The OTDR module is not connected."));
    QCOMPARE(boxes.boxes().at(2).title, QString("Update error!"));
    QCOMPARE(boxes.boxes().at(2).text, QString("The OTDR module is not connected."));
    QCOMPARE(bench.window->communicator()->proto().queuedCount(), 0);
    QVERIFY(!bench.window->isSendingFirmware());
    QCOMPARE(activity(bench), Activity::Idle);

    // Connect OFF ends the lost link at once; then nothing needs a link either.
    connectButton(bench)->click();
    QCOMPARE(link(bench), LinkState::Disconnected);
    QVERIFY(!bench.startButton()->isEnabled());
    QVERIFY(!bench.window.action("actionUpdate")->isEnabled());
}

void SessionEndsTest::endedWaitLeavesNothingRunning_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<bool>("fromDialog");
    // The module restarts after the update: the version wait would reconnect and ask it.
    QTest::newRow("Connect OFF in the version wait") << 0 << false;
    QTest::newRow("the connection dialog's disconnect in the version wait") << 0 << true;
    // Over the serial link the address change leads to the wait for the new address.
    QTest::newRow("Connect OFF in the TAMREK address wait") << 1 << false;
}

// The wait is ended while its first timer is pending: for longer than the whole wait could run
// nothing reaches the module, no box comes, the window stays Disconnected; then a measurement
// has each answer handled once.
void SessionEndsTest::endedWaitLeavesNothingRunning() {
    QFETCH(int, family);
    QFETCH(bool, fromDialog);
    Bench bench(family, [](sim::Scenario& scenario) {
        scenario.serialPty = true;
        scenario.rebootAfterUpgrade = true;
        scenario.rebootMs = 500;
    });
    QVERIFY(bench.ok);
    waitDialog(bench)->setTiming(shortWait());
    WarningBoxCatcher boxes;
    Communicator* comm = bench.window->communicator();
    if (family == 0) {
        QVERIFY(bench.connectReady());
        QTRY_VERIFY_WITH_TIMEOUT(comm->proto().queuedCount() == 0, 10000);
        comm->setHeartbeatInterval(HeartbeatMs);
        QVERIFY(chooseFirmware(bench));
        bench.window.action("actionUpdate")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(bench.module->uploads(), QList<QByteArray>{Firmware}, 10000);
    } else {
        QVERIFY(bench.connectSerialSettled());
        comm->setHeartbeatInterval(HeartbeatMs);
        changeAddress(bench.window.get(), {"127.0.0.1", "255.255.255.0", "127.0.0.1"});
    }
    QTRY_VERIFY_WITH_TIMEOUT(activity(bench) == Activity::ModuleWait && waitDialog(bench)->waiting(),
                             10000);

    if (fromDialog) {
        QVERIFY(bench.window.action("actionConnect")->isEnabled());
        whenOpen<Dialog_Connect>(bench.window.get(), [](Dialog_Connect* dialog) {
            auto* button = in<QPushButton>(dialog, "pushButton_connect");
            if (button->text() == "disconnect")
                button->click();
            else
                dialog->reject();
        });
        bench.window.action("actionConnect")->trigger();
    } else {
        connectButton(bench)->click();
    }
    QTRY_COMPARE_WITH_TIMEOUT(link(bench), LinkState::Disconnected, 10000);
    QCOMPARE(activity(bench), Activity::Idle);
    const int requestsAtEnd = bench.module->requests().size();

    QTest::qWait(WaitSpanMs);
    QVERIFY2(bench.module->requests().size() == requestsAtEnd,
             qPrintable(requestsAfter(bench.module->requests(), requestsAtEnd)));
    QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().value(0).text));
    QCOMPARE(link(bench), LinkState::Disconnected);
    QVERIFY(statusTexts(bench.window.get()).contains("Disconnected"));
    QVERIFY(!waitDialog(bench)->isVisible());
    QVERIFY(!comm->heartbeatOn());

    QVERIFY(bench.connectReady());
    QVERIFY(measuresWithEachAnswerOnce(bench));
    QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().value(0).text));
}

void SessionEndsTest::moduleGoneAfterUpdateCountsTheLinkLost_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("causeText");
    // BORV over TCP reconnects to ask for the version: the reconnection never succeeds.
    QTest::newRow("BORV over TCP") << 0 << "The connection to the module could not be made.";
    // TAMREK asks over the serial part of "UART & TCP/IP": the question goes unanswered.
    QTest::newRow("TAMREK over UART & TCP/IP") << 1 << "The module did not answer.";
}

void SessionEndsTest::moduleGoneAfterUpdateCountsTheLinkLost() {
    QFETCH(int, family);
    QFETCH(QString, causeText);
    Bench bench(family, [](sim::Scenario& scenario) {
        scenario.serialPty = true;
        scenario.rebootAfterUpgrade = true;
        scenario.rebootMs = 500;
    });
    QVERIFY(bench.ok);
    Dialog_Wait::Timing timing = shortWait();
    timing.deadlineMs = 2000;
    waitDialog(bench)->setTiming(timing);
    WarningBoxCatcher boxes;
    Communicator* comm = bench.window->communicator();
    comm->setAnswerTimeoutCap(300);
    if (family == 0) {
        QVERIFY(bench.connectReady());
    } else {
        bench.connectSerial(3);
        QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(comm->proto().queuedCount() == 0, 10000);
    QVERIFY(chooseFirmware(bench));
    bench.window.action("actionUpdate")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(bench.module->uploads(), QList<QByteArray>{Firmware}, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(activity(bench), Activity::ModuleWait, 10000);
    bench.module->stop();

    QTRY_VERIFY_WITH_TIMEOUT(!boxes.boxes().isEmpty(), 20000);
    const QStringList lines = boxLines(boxes.boxes().first().text);
    QCOMPARE(lines.value(0), QString("OTDR module update failed"));
    QCOMPARE(lines.value(1), causeText);
    QCOMPARE(link(bench), LinkState::Lost);
    QCOMPARE(activity(bench), Activity::Idle);
    const QString status = statusTexts(bench.window.get());
    QVERIFY2(status.contains("Connection abnormal") && !status.contains("|Connected|"),
             qPrintable(status));
    QVERIFY(!bench.startButton()->isEnabled());
    QVERIFY(!comm->heartbeatOn());
    const QString log = logText(bench.window.path());
    QVERIFY2(log.count('\n') == 1 &&
                 log.contains("_OTDR module update failed: " + causeText + "\n"),
             qPrintable(log));

    QTest::qWait(WaitSpanMs);
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(logText(bench.window.path()), log);
    connectButton(bench)->click();
    QCOMPARE(link(bench), LinkState::Disconnected);
}

// Circulation waits for a restart longer than the send; Update sends to a silent port while
// the module is killed. The send's failure takes the loss first: the run ends, nothing starts
// or beats on the dead link, and the loss is told with the cause the link gave.
void SessionEndsTest::failedSendOnDeadLinkRestartsNothing() {
    constexpr int IntervalS = 9;
    Bench bench(0);
    QVERIFY(bench.ok);
    QUdpSocket silent;
    QVERIFY(silent.bind(QHostAddress(QHostAddress::LocalHost), 0));
    QVERIFY(chooseFirmware(bench));
    AppSeams::setTftpPort(QString::number(silent.localPort()));
    AppSeams::setTftpWaits(5000, 20000);
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectReady());
    Communicator* comm = bench.window->communicator();
    comm->setHeartbeatInterval(HeartbeatMs);
    comm->setAnswerTimeoutCap(200);
    setTestMode(bench.window.get(), 1, false, IntervalS);
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->restartPending() && activity(bench) ==
                                                                   Activity::RestartPending,
                             LongWaitMs);

    bench.window.action("actionUpdate")->trigger();
    QVERIFY(bench.window->isSendingFirmware());
    bench.module->stop();
    Writes writes(bench.window.get());
    QTRY_VERIFY_WITH_TIMEOUT(boxes.boxes().size() >= 2, 30000);
    QCOMPARE(boxLines(boxes.boxes().at(0).text).value(0), QString("Update Failed"));
    QCOMPARE(boxLines(boxes.boxes().at(1).text).value(1),
             QString("The module closed the connection."));
    QCOMPARE(link(bench), LinkState::Lost);
    QVERIFY(!bench.window->restartPending());

    // Past the restart's interval: nothing written, no further box.
    QTest::qWait(IntervalS * 1000);
    QVERIFY2(writes.texts.isEmpty(), qPrintable(writes.texts.join(" | ")));
    QCOMPARE(boxes.boxes().size(), 2);
    QCOMPARE(activity(bench), Activity::Idle);
    const QString log = logText(bench.window.path());
    QVERIFY2(log.contains("_circulation stopped: Timeout: The module closed the connection.\n"),
             qPrintable(log));
    QCOMPARE(log.count("circulation stopped"), 1);
    setTestMode(bench.window.get(), 0, false, 5);
}

QTEST_MAIN(SessionEndsTest)
#include "tst_sessionends.moc"
