// A session that ends, is lost or fails ends every piece of itself, and no control offers what
// the link cannot carry: the real window against the simulator, its request log watched with a
// short heartbeat so that anything left running would show.
#include "dialogs/customipedit.h"
#include "dialogs/dialog_check.h"
#include "dialogs/dialog_connect.h"
#include "dialogs/dialog_selectmodule.h"
#include "dialogs/dialog_wait.h"
#include "dialogs/ip_config.h"
#include "link/communicator.h"
#include "tests/dialogs/warningboxcatcher.h"
#include "tests/mainwindow/shownwords.h"
#include "tests/mainwindow/simbench.h"
#include "tests/support/filebytes.h"

#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QtTest>

#include <optional>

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
    if (bench.window->communicator()->proto().activeFamily() != Family::Borv &&
        written != answers.count()) {
        qWarning("%d answers written for %d answers", written, int(answers.count()));
        return false;
    }
    return true;
}

// The programs this test process started that still run or wait to be reaped.
QStringList childProcesses() {
    QStringList children;
    for (const QString& task :
         QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file("/proc/self/task/" + task + "/children");
        if (file.open(QIODevice::ReadOnly))
            children << QString::fromLatin1(file.readAll()).split(' ', Qt::SkipEmptyParts);
    }
    return children;
}

// Answers the close question (or any other box) with `answer` while it lives.
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(QMessageBox::StandardButton answer) {
        connect(&poll, &QTimer::timeout, this, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            asked << box->text();
            if (QAbstractButton* button = box->button(answer))
                button->click();
            else
                box->reject();
        });
        poll.start(5);
    }
    QStringList asked;

private:
    QTimer poll;
};

enum class InWait { ConnectOffAgain, DialogDisconnect };
enum class Busy { Fetching, SendingFirmware };
enum class FetchEnd { ConnectOff, ModuleKilled, WindowClosed };
enum class InSwitch { Settings, OpenSor };
enum class Closing { DisconnectionWait, SwitchWait, VersionWait, FirmwareSend, StopSent };

} // namespace

Q_DECLARE_METATYPE(InWait)
Q_DECLARE_METATYPE(Busy)
Q_DECLARE_METATYPE(FetchEnd)
Q_DECLARE_METATYPE(LinkState)
Q_DECLARE_METATYPE(Closing)
Q_DECLARE_METATYPE(InSwitch)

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
    void disconnectionWaitEndsSoundly_data();
    void disconnectionWaitEndsSoundly();
    void dialogDisconnectAfterAddressChangeClosesEveryLink();
    void protocolSwitchEndsTheOldSession_data();
    void protocolSwitchEndsTheOldSession();
    void switchWaitKeepsWhatTheUserDidThere_data();
    void switchWaitKeepsWhatTheUserDidThere();
    void endedFetchLeavesNoResult_data();
    void endedFetchLeavesNoResult();
    void closingEndsEverything_data();
    void closingEndsEverything();
    void usbModeQueryNeverTakenForALostLink_data();
    void usbModeQueryNeverTakenForALostLink();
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
    QVERIFY(chooseFirmware(bench, Firmware));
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
        QVERIFY(chooseFirmware(bench, Firmware));
        bench.window.action("actionUpdate")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(bench.module->uploads(), QList<QByteArray>{Firmware}, 10000);
    } else {
        QVERIFY(bench.connectSerialSettled());
        comm->setHeartbeatInterval(HeartbeatMs);
        changeAddress(bench.window.get(), {"127.0.0.1", "255.255.255.0", "127.0.0.1"});
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        activity(bench) == Activity::ModuleWait && waitDialog(bench)->isVisible(), 10000);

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
    // TAMREK asks over the serial part of "UART & TCP/IP": the question goes unanswered. The
    // module stays up: killed, its pty would hang up, and a port lost is told as itself.
    QTest::newRow("TAMREK over UART & TCP/IP") << 1 << "The module did not answer.";
}

void SessionEndsTest::moduleGoneAfterUpdateCountsTheLinkLost() {
    QFETCH(int, family);
    QFETCH(QString, causeText);
    Bench bench(family, [family](sim::Scenario& scenario) {
        scenario.serialPty = true;
        scenario.rebootAfterUpgrade = true;
        scenario.rebootMs = 500;
        if (family == 0)
            return;
        // The connection's own version query is answered, none of the wait's tries.
        sim::FaultRule silent;
        silent.word = "version";
        silent.action = sim::FaultRule::Action::Silence;
        for (int nth = 2; nth < 8; ++nth) {
            silent.nth = nth;
            scenario.faults << silent;
        }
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
    QVERIFY(chooseFirmware(bench, Firmware));
    bench.window.action("actionUpdate")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(bench.module->uploads(), QList<QByteArray>{Firmware}, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(activity(bench), Activity::ModuleWait, 10000);
    if (family == 0)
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
// or beats on the dead link, and the loss is told once, with the cause the link gave.
void SessionEndsTest::failedSendOnDeadLinkRestartsNothing() {
    constexpr int IntervalS = 9;
    Bench bench(0);
    QVERIFY(bench.ok);
    QVERIFY(chooseFirmware(bench, Firmware));
    const SilentTftpPort silent;
    QVERIFY2(silent.silence(20000), qPrintable(silent.failure()));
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
    QTRY_VERIFY_WITH_TIMEOUT(!boxes.boxes().isEmpty(), 30000);
    QCOMPARE(boxLines(boxes.boxes().at(0).text),
             (QStringList{"Timeout", "The module closed the connection.", ReconnectHint}));
    QCOMPARE(link(bench), LinkState::Lost);
    QVERIFY(!bench.window->restartPending());

    // Past the restart's interval: nothing written, no further box.
    QTest::qWait(IntervalS * 1000);
    QVERIFY2(writes.texts.isEmpty(), qPrintable(writes.texts.join(" | ")));
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(activity(bench), Activity::Idle);
    // The run's end is the one line of the loss.
    const QString log = logText(bench.window.path());
    QVERIFY2(log.endsWith("_circulation stopped: Timeout: The module closed the connection.\n") &&
                 log.count('\n') == 1,
             qPrintable(log));
    setTestMode(bench.window.get(), 0, false, 5);
}

void SessionEndsTest::disconnectionWaitEndsSoundly_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<InWait>("trigger");
    QTest::newRow("BORV, Connect OFF again") << 0 << InWait::ConnectOffAgain;
    QTest::newRow("TAMREK, Connect OFF again") << 1 << InWait::ConnectOffAgain;
    QTest::newRow("BORV, the connection dialog's disconnect") << 0 << InWait::DialogDisconnect;
}

// The links are closed, yet the link counts Connected until the wait reports. What is offered
// then ends the wait, or replaces it with a new one: no second wait runs on, nothing is sent,
// no box comes, and the next connection measures with each answer handled once.
void SessionEndsTest::disconnectionWaitEndsSoundly() {
    QFETCH(int, family);
    QFETCH(InWait, trigger);
    Bench bench(family);
    QVERIFY(bench.ok);
    Dialog_Wait::Timing timing = shortWait();
    timing.disconnectMs = 1000;
    timing.resultMs = 1000;
    waitDialog(bench)->setTiming(timing);
    WarningBoxCatcher boxes;
    Communicator* comm = bench.window->communicator();
    QVERIFY(bench.connectReady());
    QTRY_VERIFY_WITH_TIMEOUT(comm->proto().queuedCount() == 0, 10000);
    comm->setHeartbeatInterval(HeartbeatMs);

    connectButton(bench)->click();
    QCOMPARE(activity(bench), Activity::ModuleWait);
    QVERIFY(waitDialog(bench)->isVisible());
    // The links are closed; what went out before has reached the module by now.
    QTest::qWait(300);
    const int requestsAtEnd = bench.module->requests().size();
    QVERIFY(!bench.startButton()->isEnabled());
    for (const char* name : {"actionIP", "actionUpdate", "actionSelectModule"})
        QVERIFY2(!bench.window.action(name)->isEnabled(), name);

    switch (trigger) {
    case InWait::ConnectOffAgain:
        QVERIFY(connectButton(bench)->isEnabled());
        connectButton(bench)->click();
        break;
    case InWait::DialogDisconnect:
        QVERIFY(bench.window.action("actionConnect")->isEnabled());
        whenOpen<Dialog_Connect>(bench.window.get(), [](Dialog_Connect* dialog) {
            auto* button = in<QPushButton>(dialog, "pushButton_connect");
            if (button->text() == "disconnect")
                button->click();
            else
                dialog->reject();
        });
        bench.window.action("actionConnect")->trigger();
        break;
    }
    QTRY_COMPARE_WITH_TIMEOUT(link(bench), LinkState::Disconnected, 10000);
    QCOMPARE(activity(bench), Activity::Idle);
    QTest::qWait(WaitSpanMs);
    QVERIFY2(bench.module->requests().size() == requestsAtEnd,
             qPrintable(requestsAfter(bench.module->requests(), requestsAtEnd)));
    QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().value(0).text));
    QCOMPARE(link(bench), LinkState::Disconnected);
    QCOMPARE(activity(bench), Activity::Idle);
    QVERIFY(!waitDialog(bench)->isVisible());
    QVERIFY(!comm->heartbeatOn());
    QCOMPARE(comm->proto().queuedCount(), 0);

    QVERIFY(bench.connectReady());
    QVERIFY(measuresWithEachAnswerOnce(bench));
    QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().value(0).text));
}

// Connected over "UART", the module takes a new address and the wait opens TCP to it beside the
// pty. The connection dialog's disconnect once closed only the way it had opened: the window
// said "Disconnected" while its TCP connection to the module stayed up.
void SessionEndsTest::dialogDisconnectAfterAddressChangeClosesEveryLink() {
    Bench bench(1, [](sim::Scenario& scenario) { scenario.serialPty = true; });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    Communicator* comm = bench.window->communicator();
    auto* socket = comm->tcp().findChild<QTcpSocket*>();
    auto* serial = comm->uart().findChild<QSerialPort*>();
    QVERIFY(socket && serial);
    QVERIFY(bench.connectSerialSettled());
    changeAddress(bench.window.get(), {"127.0.0.1", "255.255.255.0", "127.0.0.1"});
    QTRY_COMPARE_WITH_TIMEOUT(activity(bench), Activity::ModuleWait, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(activity(bench), Activity::Idle, 10000);
    QCOMPARE(link(bench), LinkState::Connected);
    QCOMPARE(comm->proto().linkKind(), 3);
    QCOMPARE(socket->state(), QAbstractSocket::ConnectedState);

    whenOpen<Dialog_Connect>(bench.window.get(), [](Dialog_Connect* dialog) {
        in<QPushButton>(dialog, "pushButton_connect")->click();
    });
    bench.window.action("actionConnect")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(link(bench), LinkState::Disconnected, 10000);
    QVERIFY(statusTexts(bench.window.get()).contains("Disconnected"));
    QVERIFY(!serial->isOpen());
    QTRY_COMPARE_WITH_TIMEOUT(socket->state(), QAbstractSocket::UnconnectedState, 5000);
    QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().value(0).text));
}

void SessionEndsTest::protocolSwitchEndsTheOldSession_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<Busy>("busy");
    // The TFTP client fetches the result file; a slow transfer keeps it running.
    QTest::newRow("Protocol C fetching") << 2 << Busy::Fetching;
    // The send goes to a port that never answers; the menu is off then, the trigger comes past it.
    QTest::newRow("BORV firmware send in circulation") << 0 << Busy::SendingFirmware;
}

// The old session ends whole: its TFTP client is gone, its timers stopped, its late answers
// reach no one, the old module hears nothing more, and the new family measures with each answer
// handled once.
void SessionEndsTest::protocolSwitchEndsTheOldSession() {
    QFETCH(int, family);
    QFETCH(Busy, busy);
    Bench bench(family, [busy](sim::Scenario& scenario) {
        if (busy == Busy::Fetching) {
            sim::FaultRule slow;
            slow.word = "otdr_result.sor";
            slow.action = sim::FaultRule::Action::Delay;
            slow.delayMs = 150;
            scenario.faults << slow;
        }
    });
    QVERIFY(bench.ok);
    const int other = family == 0 ? 2 : 0;
    sim::Scenario otherScenario;
    otherScenario.family = other;
    otherScenario.measureMs = 300;
    sim::SimModule otherModule(otherScenario);
    QVERIFY(otherModule.start());
    const SilentTftpPort silent;
    WarningBoxCatcher boxes;
    Communicator* comm = bench.window->communicator();
    QVERIFY(bench.connectReady());
    QTRY_VERIFY_WITH_TIMEOUT(comm->proto().queuedCount() == 0, 10000);
    comm->setHeartbeatInterval(HeartbeatMs);
    if (busy == Busy::SendingFirmware)
        setTestMode(bench.window.get(), 1, true, 600);
    bench.startButton()->click();
    switch (busy) {
    case Busy::Fetching:
        QTRY_VERIFY_WITH_TIMEOUT(bench.window->isFetching(), LongWaitMs);
        break;
    case Busy::SendingFirmware:
        QTRY_VERIFY_WITH_TIMEOUT(bench.window->restartPending(), LongWaitMs);
        QVERIFY(chooseFirmware(bench, Firmware));
        QVERIFY2(silent.silence(20000), qPrintable(silent.failure()));
        bench.window.action("actionUpdate")->trigger();
        QVERIFY(bench.window->isSendingFirmware());
        break;
    }
    AppSeams::setTftpWaits(5000, 10000);
    // The switch ends by opening the connection dialog for the new family's module.
    answerConnectDialog(bench.window.get(), otherModule.tcpPort());
    chooseProtocol(bench, other);
    AppSeams::setTftpPort(QString::number(otherModule.tftpPort()));
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 10000);
    // What was on its way to the old module before the switch closed the link has come by now.
    QTest::qWait(500);
    const int oldRequests = bench.module->requests().size();
    QCOMPARE(comm->proto().family(), other);
    QVERIFY(!bench.window->isFetching());
    QVERIFY(!bench.window->isSendingFirmware());
    QVERIFY(!bench.window->restartPending());
    QTRY_COMPARE_WITH_TIMEOUT(childProcesses(), QStringList(), 5000);
    QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().value(0).text));

    setTestMode(bench.window.get(), 0, false, 5);
    bench.setDefaultParameters();
    QVERIFY(measuresWithEachAnswerOnce(bench));
    // Longer than the old fetch or send could have run on.
    QTest::qWait(3000);
    QVERIFY2(bench.module->requests().size() == oldRequests,
             qPrintable(requestsAfter(bench.module->requests(), oldRequests)));
    QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().value(0).text));
    QVERIFY(!bench.window->measurementTimersRunning());
    const QString log = logText(bench.window.path());
    QVERIFY2(!log.contains("fail to get sor"), qPrintable(log));
    QVERIFY2(!log.contains("Update Failed"), qPrintable(log));
}

void SessionEndsTest::switchWaitKeepsWhatTheUserDidThere_data() {
    QTest::addColumn<InSwitch>("step");
    QTest::newRow("parameters set") << InSwitch::Settings;
    QTest::newRow("SOR file opened") << InSwitch::OpenSor;
}

// The window stays usable in the switch's wait, and the new family is already the active one.
// The old family's display is emptied when the switch begins, not when its wait ends: else the
// parameters set meanwhile would be wiped (START then asks for them again) and a file opened
// meanwhile would vanish from the plot and the tables.
void SessionEndsTest::switchWaitKeepsWhatTheUserDidThere() {
    QFETCH(InSwitch, step);
    Bench bench(0);
    QVERIFY(bench.ok);
    Dialog_Wait::Timing timing = shortWait();
    timing.resultMs = 1500;
    waitDialog(bench)->setTiming(timing);
    sim::Scenario otherScenario;
    otherScenario.family = 1;
    otherScenario.measureMs = 300;
    sim::SimModule otherModule(otherScenario);
    QVERIFY(otherModule.start());
    WarningBoxCatcher boxes;
    QVERIFY(bench.measuredOnce());
    const QString sorPath = bench.window.path() + "/opened.sor";
    QVERIFY(writeFile(sorPath, bench.module->lastSor()));
    AppSeams::setFileChooser(
        [sorPath](const QString&, const QString&, const QString&) { return sorPath; });

    // Connected to the new family's module by the dialog the switch opens.
    answerConnectDialog(bench.window.get(), otherModule.tcpPort());
    AppSeams::setTftpPort(QString::number(otherModule.tftpPort()));
    chooseProtocol(bench, 1);
    QTRY_VERIFY_WITH_TIMEOUT(activity(bench) == Activity::ModuleWait || bench.window->isConnected(),
                             5000);
    QCOMPARE(activity(bench), Activity::ModuleWait);
    // The old result leaves the display at once; its file stays the user's to save.
    QCOMPARE(bench.shownPoints(), 0);
    QVERIFY(bench.window.action("actionSaveSor")->isEnabled());
    if (step == InSwitch::Settings) {
        bench.setDefaultParameters();
    } else {
        QVERIFY(bench.window.action("actionOpenSor")->isEnabled());
        bench.window.action("actionOpenSor")->trigger();
    }
    QVERIFY(waitDialog(bench)->isVisible());
    const int shown = bench.shownPoints();
    const int events = bench.window.child<QTableWidget>("tableWidget_event")->rowCount();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 10000);
    QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().value(0).text));

    if (step == InSwitch::OpenSor) {
        QVERIFY(shown > 0);
        QCOMPARE(bench.shownPoints(), shown);
        const QTableWidgetItem* first =
            bench.window.child<QTableWidget>("tableWidget_event")->item(0, 0);
        QVERIFY2(first && !first->text().isEmpty(), "the opened file's events are gone");
        QCOMPARE(bench.window.child<QTableWidget>("tableWidget_event")->rowCount(), events);
        return;
    }
    QVERIFY(measuresWithEachAnswerOnce(bench));
    QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().value(0).text));
}

void SessionEndsTest::endedFetchLeavesNoResult_data() {
    QTest::addColumn<FetchEnd>("end");
    QTest::newRow("Connect OFF") << FetchEnd::ConnectOff;
    QTest::newRow("module killed") << FetchEnd::ModuleKilled;
    QTest::newRow("window closed") << FetchEnd::WindowClosed;
}

// Protocol C's result file comes by the TFTP client while the link runs on. Ended by the user,
// by a lost link or by the window's close, the client is gone and reaped, nothing of its file
// stays or is shown, no "fail to get sor" is told, and the next session shows its own result.
void SessionEndsTest::endedFetchLeavesNoResult() {
    QFETCH(FetchEnd, end);
    Bench bench(2, [](sim::Scenario& scenario) {
        sim::FaultRule slow;
        slow.word = "otdr_result.sor";
        slow.action = sim::FaultRule::Action::Delay;
        slow.delayMs = 150;
        scenario.faults << slow;
    });
    QVERIFY(bench.ok);
    // The close question is answered below, not by the catcher.
    std::optional<WarningBoxCatcher> boxes;
    boxes.emplace();
    Communicator* comm = bench.window->communicator();
    QVERIFY(bench.connectReady());
    comm->setHeartbeatInterval(HeartbeatMs);
    QPointer<QTmodule> window = bench.window.get();
    window->show();
    const QString tempFolder = bench.window.path() + "/Kestrane/TempFile";
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isFetching(), LongWaitMs);
    QVERIFY(!childProcesses().isEmpty());

    switch (end) {
    case FetchEnd::ConnectOff:
        connectButton(bench)->click();
        QTRY_COMPARE_WITH_TIMEOUT(link(bench), LinkState::Disconnected, 10000);
        break;
    case FetchEnd::ModuleKilled:
        bench.module->stop();
        QTRY_COMPARE_WITH_TIMEOUT(link(bench), LinkState::Lost, 10000);
        break;
    case FetchEnd::WindowClosed: {
        boxes.reset();
        BoxAnswerer user(QMessageBox::Yes);
        window->close();
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 5000);
        QCOMPARE(user.asked.size(), 1);
        break;
    }
    }
    QTRY_COMPARE_WITH_TIMEOUT(childProcesses(), QStringList(), 5000);
    QTest::qWait(3000);
    QCOMPARE(QDir(tempFolder).entryList(QDir::Files), QStringList());
    const QString log = logText(bench.window.path());
    QVERIFY2(!log.contains("fail to get sor"), qPrintable(log));
    if (end == FetchEnd::WindowClosed)
        return;
    QCOMPARE(activity(bench), Activity::Idle);
    QVERIFY(!bench.window.action("actionSaveSor")->isEnabled());
    QVERIFY(!bench.window->measurementTimersRunning());
    if (end == FetchEnd::ConnectOff) {
        QVERIFY2(boxes->boxes().isEmpty(), qPrintable(boxes->boxes().value(0).text));
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(boxes->boxes().size(), 1, 5000);
        QCOMPARE(boxLines(boxes->boxes().first().text).value(0), QString("Timeout"));
        connectButton(bench)->click();
    }
    // A module whose file comes at once: the next session shows its own result.
    bench.module->stop();
    bench.scenario.faults.clear();
    QVERIFY(bench.startModule());
    const int boxesBefore = boxes->boxes().size();
    QVERIFY(bench.connectReady());
    QVERIFY(measuresWithEachAnswerOnce(bench));
    QCOMPARE(boxes->boxes().size(), boxesBefore);
}

void SessionEndsTest::closingEndsEverything_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<Closing>("moment");
    QTest::addColumn<QString>("question");
    QTest::newRow("disconnection wait") << 0 << Closing::DisconnectionWait << QString();
    QTest::newRow("protocol switch wait") << 1 << Closing::SwitchWait << QString();
    QTest::newRow("version wait after an update") << 0 << Closing::VersionWait << QString();
    QTest::newRow("firmware send")
        << 0 << Closing::FirmwareSend << "The firmware is being sent to the module.";
    QTest::newRow("BORV STOP sent") << 0 << Closing::StopSent << "A measurement is running.";
    QTest::newRow("TAMREK STOP sent") << 1 << Closing::StopSent << "A measurement is running.";
}

// Escape in each activity, "Yes" to the question where one comes: the window goes, nothing of
// its session reaches the module afterwards, no child program is left, and the sanitizers see
// nothing wrong.
void SessionEndsTest::closingEndsEverything() {
    QFETCH(int, family);
    QFETCH(Closing, moment);
    QFETCH(QString, question);
    Bench bench(family, [moment, family](sim::Scenario& scenario) {
        scenario.measureMs = 60000;
        scenario.rebootAfterUpgrade = true;
        scenario.rebootMs = 500;
        if (moment == Closing::StopSent) {
            // The stop's answer comes late, so STOP stays sent for a while.
            sim::FaultRule late;
            late.action = sim::FaultRule::Action::Delay;
            late.delayMs = 3000;
            if (family == 0) {
                late.word = "LD";
                late.nth = 2;
            } else {
                late.id = 0x10000001u;
            }
            scenario.faults << late;
        }
    });
    QVERIFY(bench.ok);
    Dialog_Wait::Timing timing = shortWait();
    timing.disconnectMs = 1000;
    timing.resultMs = 1000;
    waitDialog(bench)->setTiming(timing);
    const SilentTftpPort silent;
    Communicator* comm = bench.window->communicator();
    QPointer<QTmodule> window = bench.window.get();
    window->show();
    {
        WarningBoxCatcher boxes;
        QVERIFY(bench.connectReady());
        QTRY_VERIFY_WITH_TIMEOUT(comm->proto().queuedCount() == 0, 10000);
        comm->setHeartbeatInterval(HeartbeatMs);
        switch (moment) {
        case Closing::DisconnectionWait:
            connectButton(bench)->click();
            break;
        case Closing::SwitchWait:
            chooseProtocol(bench, 0);
            break;
        case Closing::VersionWait:
            QVERIFY(chooseFirmware(bench, Firmware));
            bench.window.action("actionUpdate")->trigger();
            QTRY_COMPARE_WITH_TIMEOUT(bench.module->uploads(), QList<QByteArray>{Firmware}, 10000);
            break;
        case Closing::FirmwareSend:
            QVERIFY(chooseFirmware(bench, Firmware));
            QVERIFY2(silent.silence(20000), qPrintable(silent.failure()));
            bench.window.action("actionUpdate")->trigger();
            QVERIFY(bench.window->isSendingFirmware());
            break;
        case Closing::StopSent:
            bench.startButton()->click();
            QTRY_VERIFY_WITH_TIMEOUT(
                bench.window->isMeasuring() && bench.startButton()->isEnabled(), 10000);
            bench.startButton()->click();
            QCOMPARE(activity(bench), Activity::Stopping);
            break;
        }
        if (moment == Closing::DisconnectionWait || moment == Closing::SwitchWait ||
            moment == Closing::VersionWait)
            QTRY_VERIFY_WITH_TIMEOUT(
                activity(bench) == Activity::ModuleWait && waitDialog(bench)->isVisible(), 10000);
        QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().value(0).text));
    }
    BoxAnswerer user(QMessageBox::Yes);
    QTest::keyClick(window.data(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 5000);
    QCOMPARE(user.asked.size(), question.isEmpty() ? 0 : 1);
    if (!question.isEmpty())
        QVERIFY2(user.asked.first().startsWith(question), qPrintable(user.asked.first()));
    QTRY_COMPARE_WITH_TIMEOUT(childProcesses(), QStringList(), 5000);
    // What was on its way when the window went has arrived by now; nothing may follow it.
    QTest::qWait(500);
    const int requestsAtClose = bench.module->requests().size();
    QTest::qWait(WaitSpanMs);
    const QList<sim::LogEntry> requests = bench.module->requests();
    for (int i = requestsAtClose; i < requests.size(); ++i)
        QVERIFY2(requests.at(i).request.isEmpty(),
                 qPrintable(requestsAfter(requests, requestsAtClose)));
    QCOMPARE(user.asked.size(), question.isEmpty() ? 0 : 1);
}

void SessionEndsTest::usbModeQueryNeverTakenForALostLink_data() {
    QTest::addColumn<LinkState>("ended");
    QTest::newRow("never connected") << LinkState::NotYetConnected;
    QTest::newRow("after Connect OFF") << LinkState::Disconnected;
    QTest::newRow("module killed") << LinkState::Lost;
}

// The USB mode dialog asks the module over the link. On a link that carries nothing its query
// would time out, and the window would count the link lost: "Connection abnormal" and a
// "Timeout" box after the user disconnected himself. It is not offered then, and when it comes
// all the same (left open while the link ended), it queues nothing.
void SessionEndsTest::usbModeQueryNeverTakenForALostLink() {
    QFETCH(LinkState, ended);
    Bench bench(0);
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    Communicator* comm = bench.window->communicator();
    comm->setAnswerTimeoutCap(300);
    if (ended != LinkState::NotYetConnected) {
        QVERIFY(bench.connectReady());
        QTRY_VERIFY_WITH_TIMEOUT(comm->proto().queuedCount() == 0, 10000);
        QVERIFY(bench.window.action("actionCheck_tool")->isEnabled());
        comm->setHeartbeatInterval(HeartbeatMs);
        if (ended == LinkState::Disconnected)
            connectButton(bench)->click();
        else
            bench.module->stop();
        QTRY_COMPARE_WITH_TIMEOUT(link(bench), ended, 10000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), ended == LinkState::Lost ? 1 : 0, 5000);
    const QString status = statusTexts(bench.window.get());
    QVERIFY(!bench.window.action("actionCheck_tool")->isEnabled());

    whenOpen<dialog_check>(bench.window.get(), [](dialog_check* dialog) {
        in<QPushButton>(dialog, "pushButtonCheck")->click();
        in<QPushButton>(dialog, "pushButtonSet")->click();
        dialog->reject();
    });
    bench.window.action("actionCheck_tool")->trigger();
    QCOMPARE(comm->proto().queuedCount(), 0);
    // Longer than a query's tries would take to time out.
    QTest::qWait(3000);
    QCOMPARE(link(bench), ended);
    QCOMPARE(statusTexts(bench.window.get()), status);
    const int before = ended == LinkState::Lost ? 1 : 0;
    QCOMPARE(boxes.boxes().size(), before + 2);
    for (int i = before; i < boxes.boxes().size(); ++i) {
        QCOMPARE(boxes.boxes().at(i).title, QString("USB mode"));
        QCOMPARE(boxes.boxes().at(i).text, QString("The OTDR module is not connected."));
    }
}

QTEST_MAIN(SessionEndsTest)
#include "tst_sessionends.moc"
