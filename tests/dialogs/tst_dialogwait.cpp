#include "dialogs/dialog_wait.h"
#include "link/communicator.h"
#include "mainwindow/sessionaccount.h"
#include "mainwindow/sessionwiring.h"
#include "protocols/borv/commandwords.h"
#include "tests/dialogs/warningboxcatcher.h"
#include "tests/mainwindow/form/warningtrap.h"
#include "tests/support/connectlink.h"
#include "tests/support/fakepeer.h"
#include "tests/support/fakeusbtmcdevice.h"
#include "tests/support/ptypeer.h"
#include "tests/support/timergapmeter.h"
#include "tests/support/unansweredport.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QAbstractSocket>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

using Ending = QPair<int, int>;
using Endings = QList<Ending>;

// Odd enough that no other timer of the Communicator has it.
constexpr int heartbeatMs = 7777;
constexpr int waitMs = 8000;
const QString redBar = QStringLiteral("QProgressBar::chunk{background-color:rgb(255,0,0)}");

// A connect that nobody answers gives up this soon here, in place of the program's 6 s.
constexpr int connectDeadlineMs = 1500;
// The most a connect may hold up the window's 20 ms timer in the sanitizer build.
constexpr int timerMissMs = 1000;

const QByteArray ifconfigAnswer("127.0.0.1 255.255.255.0 127.0.0.1 vlanid=100\r\n");

// A wait dialog on a Communicator with a module behind a pty and one on 127.0.0.1, owned by a
// session with its Communicator as the window owns them, its Com_Result routed to the dialog as
// the window does, every ending recorded with the family of the moment.
class Rig {
public:
    Rig() {
        session.own({comm.get(), nullptr, wait.get()});
        comm->setHeartbeatInterval(heartbeatMs);
        Dialog_Wait::Timing timing;
        timing.ipSetMs = 50;
        timing.updateMs = 50;
        timing.disconnectMs = 50;
        timing.resultMs = 100;
        timing.deadlineMs = 3000;
        timing.retryMs = 50;
        wait->setTiming(timing);
        QObject::connect(comm.get(), SIGNAL(Com_Result(protocol::ParseResult, QByteArray)),
                         wait.get(), SLOT(Show_Com_Result(protocol::ParseResult, QByteArray)));
        QObject::connect(wait.get(), &Dialog_Wait::updateResult, wait.get(),
                         [this](waitModetyp mode, waitResultTyp result) {
                             endings.append({int(mode), int(result)});
                             familyAtEnding.append(comm->proto().family());
                             inWaitAtEnding.append(session.activity() == Activity::ModuleWait);
                         });
        serial.setSplitter([](const QByteArray& pending) { return pending.size(); });
    }

    // The window's own beginning of a wait, on a module at 127.0.0.1:targetPort. A protocol
    // switch counts the link Disconnected first, every other wait finds it connected.
    bool begin(waitModetyp mode) {
        const LinkState link =
            mode == waitForSwitchModule ? LinkState::Disconnected : LinkState::Connected;
        if (session.link() != link && !session.moveLink(link))
            return false;
        return SessionWiring::handOverToWait(session, *wait, QStringLiteral("127.0.0.1"),
                                             targetPort, mode);
    }

    bool openSerial() {
        comm->uart().portNames = QStringList{serial.slavePath(), QStringLiteral("NULL")};
        if (!comm->uart().openPort(0))
            return false;
        comm->uart().setBaudRate(115200);
        return true;
    }
    bool serialOpen() const { return comm->uart().findChild<QSerialPort*>()->isOpen(); }
    bool heartbeatRunning() const {
        const auto timers = comm->findChildren<QTimer*>();
        for (const QTimer* timer : timers) {
            if (timer->interval() == heartbeatMs)
                return timer->isActive();
        }
        return false;
    }
    QString label() const { return wait->findChild<QLabel*>(QStringLiteral("label"))->text(); }
    const QProgressBar* bar() const {
        return wait->findChild<QProgressBar*>(QStringLiteral("progressBar"));
    }
    // The second TAMREK family on the serial link, connected: the session runs the heartbeat.
    void tamrekOnSerial() {
        comm->proto().setFamily(1);
        comm->proto().setLinkKind(0);
        if (session.moveLink(LinkState::Connected))
            QVERIFY(heartbeatRunning());
    }

    const std::unique_ptr<Communicator> comm = std::make_unique<Communicator>();
    PtyPeer serial;
    FakePeer tcp;
    const std::unique_ptr<Dialog_Wait> wait =
        std::make_unique<Dialog_Wait>(nullptr, comm.get(), waitForIPset);
    Endings endings;
    QList<int> familyAtEnding;
    // Whether the session ran the wait when it ended.
    QList<bool> inWaitAtEnding;
    SessionAccount session;
    // Where the wait reaches the module over TCP.
    quint16 targetPort = tcp.port();
};

// The connects the link begins, as its socket enters the connecting state.
class ConnectAttempts {
public:
    explicit ConnectAttempts(tcpClient& link) {
        QObject::connect(link.findChild<QAbstractSocket*>(), &QAbstractSocket::stateChanged,
                         &context, [this](QAbstractSocket::SocketState state) {
                             if (state == QAbstractSocket::ConnectingState)
                                 ++count;
                         });
    }
    int count = 0;

private:
    QObject context;
};

} // namespace

class TestDialogWait : public QObject {
    Q_OBJECT

private slots:
    void formBuildsWithoutQtWarnings();
    void progressStates_data();
    void progressStates();
    void disconnectionClosesEveryLink();
    void switchReportsTwiceAndChangesFamilyBetween();
    void addressChangeEndsByItsAnswer_data();
    void addressChangeEndsByItsAnswer();
    void updateComparesTheVersions_data();
    void updateComparesTheVersions();
    void borvUpdateWaitEndsInsteadOfHanging();
    void answerToAnEarlierQueryDoesNotEndTheWait();
    void updateOverTcpOnlyEndsAtOnce();
    void borvUpdateOverTcpReconnectsAfterTheRestart_data();
    void borvUpdateOverTcpReconnectsAfterTheRestart();
    void secondAnswerDuringTheReopeningChangesNothing();
    void unansweredWaitEndsOnceByItsDeadline();
    void addressChangeToAnUnansweredAddressKeepsTheWindowGoing();
    void borvVersionWaitRetriesAnUnansweredAddressWithoutFreezing();
};

void TestDialogWait::formBuildsWithoutQtWarnings() {
    Communicator comm;
    const WarningTrap trap;
    const Dialog_Wait dialog(nullptr, &comm, waitForIPset);
    QVERIFY2(trap.messages().isEmpty(), qPrintable(trap.messages().join(QLatin1Char('\n'))));
    QCOMPARE(dialog.objectName(), QStringLiteral("Dialog_Wait"));
    QVERIFY(!dialog.isVisible());
}

void TestDialogWait::progressStates_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");

    QTest::newRow("busy") << 0 << 0 << -1;
    QTest::newRow("doneAfterSuccessIsFullNotRed") << 1 << 100 << 100;
    QTest::newRow("unknownStateChangesNothing") << 7 << 0 << -1;
}

void TestDialogWait::progressStates() {
    QFETCH(int, state);
    QFETCH(int, maximum);
    QFETCH(int, value);

    Rig rig;
    rig.wait->setProgressState(state);
    QCOMPARE(rig.bar()->minimum(), 0);
    QCOMPARE(rig.bar()->maximum(), maximum);
    if (value >= 0)
        QCOMPARE(rig.bar()->value(), value);
    QCOMPARE(rig.bar()->styleSheet(), QString());
    QVERIFY(!rig.bar()->isTextVisible());
}

void TestDialogWait::disconnectionClosesEveryLink() {
    Rig rig;
    QVERIFY(rig.openSerial());
    QVERIFY(connectLink(rig.comm->tcp(), QStringLiteral("127.0.0.1"), rig.tcp.port()));
    QVERIFY(rig.tcp.waitForConnection(waitMs));
    FakeUsbTmcDevice* const usb = FakeUsbTmcDevice::installInto(rig.comm->usb().io());
    QVERIFY(rig.comm->usb().open());

    QVERIFY(rig.begin(waitForDisconnection));
    QVERIFY(rig.wait->isVisible());
    QCOMPARE(rig.label(), QStringLiteral("Waiting for disconnection..."));
    QVERIFY(!rig.serialOpen());
    QVERIFY(!usb->isOpen());
    QTRY_VERIFY_WITH_TIMEOUT(!rig.tcp.isConnected(), waitMs);

    QTRY_COMPARE_WITH_TIMEOUT(rig.endings, (Endings{{waitForDisconnection, waitResultOK}}), waitMs);
    QCOMPARE(rig.label(), QStringLiteral("Disconnect the OTDR module successfully!"));
    QCOMPARE(rig.bar()->value(), 100);
    QCOMPARE(rig.bar()->styleSheet(), QString());
    QVERIFY(!usb->isOpen());
}

void TestDialogWait::switchReportsTwiceAndChangesFamilyBetween() {
    Rig rig;
    QVERIFY(rig.openSerial());
    FakeUsbTmcDevice* const usb = FakeUsbTmcDevice::installInto(rig.comm->usb().io());
    QVERIFY(rig.comm->usb().open());
    rig.comm->proto().setFamily(0);
    rig.comm->proto().setPendingFamily(2);

    QVERIFY(rig.begin(waitForSwitchModule));
    // The first report arrives inside startWait, while the old family is still active.
    QCOMPARE(rig.endings, (Endings{{waitForSwitchModule, waitResultSwitching}}));
    QCOMPARE(rig.familyAtEnding, QList<int>{0});
    // The session took the wait before it started: the window hears only the wait it runs.
    QCOMPARE(rig.inWaitAtEnding, QList<bool>{true});
    QCOMPARE(rig.comm->proto().family(), 2);
    QCOMPARE(rig.label(), QStringLiteral("Waiting for switching OTDR Module..."));
    QVERIFY(!rig.serialOpen());
    QVERIFY(!usb->isOpen());

    QTRY_COMPARE_WITH_TIMEOUT(rig.endings.size(), 2, waitMs);
    QCOMPARE(rig.endings.last(), Ending(waitForSwitchModule, waitResultOK));
    QCOMPARE(rig.bar()->styleSheet(), QString());
}

void TestDialogWait::addressChangeEndsByItsAnswer_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("peerListens");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("connections");
    QTest::addColumn<int>("linkKind");

    // The peer listens on a port the system picked, never 5000: the reconnection goes to the
    // port the link was connected on.
    QTest::newRow("addressTakenReconnectsOnTheConnectedPort")
        << ifconfigAnswer << true << int(waitResultOK)
        << QStringLiteral("Reconnect the OTDR module successfully!") << 1 << 3;
    QTest::newRow("timeoutFailsWithoutTouchingTcp")
        << QByteArray() << true << int(waitResultFailed)
        << QStringLiteral("Reconnect the OTDR module failed!") << 0 << 0;
    // The usual reason for changing the address over the cable: this PC is not on that network.
    QTest::newRow("addressTakenButUnreachableKeepsTheSerialLink")
        << ifconfigAnswer << false << int(waitResultOK)
        << QStringLiteral("The OTDR module took the new IP address 127.0.0.1,\nbut this computer "
                          "cannot reach it over TCP/IP. The serial link stays connected.")
        << 0 << 0;
}

void TestDialogWait::addressChangeEndsByItsAnswer() {
    QFETCH(QByteArray, answer);
    QFETCH(bool, peerListens);
    QFETCH(int, result);
    QFETCH(QString, text);
    QFETCH(int, connections);
    QFETCH(int, linkKind);

    Rig rig;
    QVERIFY(rig.openSerial());
    rig.tamrekOnSerial();
    if (!answer.isEmpty())
        rig.serial.queueReply(PeerReply{PeerBurst::at(5, answer)});
    if (!peerListens)
        rig.tcp.stop();
    const WarningBoxCatcher catcher;

    QVERIFY(rig.begin(waitForIPset));
    QCOMPARE(rig.label(), QStringLiteral("Waiting for the OTDR module to reset IP..."));
    QCOMPARE(rig.bar()->maximum(), 0);

    QTRY_COMPARE_WITH_TIMEOUT(rig.endings, (Endings{{waitForIPset, result}}), waitMs);
    QCOMPARE(rig.serial.requests().first().bytes, QByteArray("ifconfig"));
    QCOMPARE(rig.label(), text);
    QCOMPARE(rig.tcp.connectionCount(), connections);
    // The wait holds the link until the window ends it: the dialog starts no heartbeat.
    QVERIFY(!rig.heartbeatRunning());
    // Reconnected beside the open serial link, frames must be accepted again.
    QCOMPARE(rig.comm->proto().linkKind(), linkKind);
    if (result == waitResultOK)
        QVERIFY(rig.serialOpen());
    QCOMPARE(rig.bar()->value(), 100);
    QCOMPARE(rig.bar()->styleSheet(), result == waitResultOK ? QString() : redBar);
    QCOMPARE(catcher.boxes().size(), 0);
    if (!answer.isEmpty())
        QCOMPARE(rig.wait->moduleAddress(), QStringLiteral("127.0.0.1"));
}

void TestDialogWait::updateComparesTheVersions_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");

    QTest::newRow("newVersionSucceeds")
        << QByteArray("version:V2.0 20260101\r\n") << int(waitResultOK)
        << QStringLiteral("OTDR module update successfully!\nupdate verious from V1.0 to V2.0");
    QTest::newRow("sameVersionIsReportedRed")
        << QByteArray("version:V1.0 20260101\r\n") << int(waitResultSameVersion)
        << QStringLiteral("OTDR module update failed!\nupdate verious from V1.0 to V1.0");
    QTest::newRow("noAnswerFails")
        << QByteArray() << int(waitResultFailed) << QStringLiteral("OTDR module update failed");
}

void TestDialogWait::updateComparesTheVersions() {
    QFETCH(QByteArray, answer);
    QFETCH(int, result);
    QFETCH(QString, text);

    Rig rig;
    QVERIFY(rig.openSerial());
    rig.tamrekOnSerial();
    rig.comm->proto().tamrek().network.ip = QStringLiteral("127.0.0.1");
    if (!answer.isEmpty())
        rig.serial.queueReply(PeerReply{PeerBurst::at(5, answer)});

    QVERIFY(rig.begin(waitForModuleUpdata));
    rig.wait->setOldVersion(QStringLiteral("V1.0"));
    QCOMPARE(rig.label(), QStringLiteral("Waiting for the OTDR module to update..."));

    QTRY_COMPARE_WITH_TIMEOUT(rig.endings, (Endings{{waitForModuleUpdata, result}}), waitMs);
    QCOMPARE(rig.serial.requests().first().bytes, QByteArray("version"));
    QCOMPARE(rig.label(), text);
    QCOMPARE(rig.tcp.connectionCount(), answer.isEmpty() ? 0 : 1);
    QVERIFY(!rig.heartbeatRunning());
    QCOMPARE(rig.bar()->styleSheet(), result == waitResultOK ? QString() : redBar);
}

// The answer of a BORV module used to be ignored, and the wait never reported.
void TestDialogWait::borvUpdateWaitEndsInsteadOfHanging() {
    Rig rig;
    QVERIFY(rig.openSerial());
    rig.comm->proto().setFamily(0);
    rig.comm->proto().setLinkKind(0);

    QVERIFY(rig.begin(waitForModuleUpdata));
    QTRY_COMPARE_WITH_TIMEOUT(rig.endings, (Endings{{waitForModuleUpdata, waitResultFailed}}),
                              waitMs);
    QCOMPARE(rig.serial.requests().first().bytes, QByteArray("MINF?\r\n"));
    QCOMPARE(rig.label(), QStringLiteral("OTDR module update failed"));
    QVERIFY(!rig.heartbeatRunning());
}

// The module information asked at connection can still be on its way when an update begins;
// its answer carries the old version and must not end the wait before the module was asked.
void TestDialogWait::answerToAnEarlierQueryDoesNotEndTheWait() {
    Rig rig;
    QVERIFY(rig.openSerial());
    rig.comm->proto().setFamily(0);
    rig.comm->proto().setLinkKind(0);
    Dialog_Wait::Timing timing;
    timing.updateMs = 300;
    timing.resultMs = 100;
    rig.wait->setTiming(timing);

    QVERIFY(rig.begin(waitForModuleUpdata));
    rig.comm->proto().borv().current.code = CommandWords::MINF;
    emit rig.comm->Com_Result(protocol::ResultOK, QByteArray("ANS MINF"));
    // The earlier answer is ignored; the wait's own query goes out and, unanswered, fails.
    QTRY_COMPARE_WITH_TIMEOUT(rig.endings, (Endings{{waitForModuleUpdata, waitResultFailed}}),
                              waitMs);
    QCOMPARE(rig.serial.requests().first().bytes, QByteArray("MINF?\r\n"));
    QCOMPARE(rig.label(), QStringLiteral("OTDR module update failed"));
}

// Over TCP alone the second family has no query for its version; nothing would ever answer.
void TestDialogWait::updateOverTcpOnlyEndsAtOnce() {
    Rig rig;
    rig.comm->proto().setFamily(1);
    rig.comm->proto().setLinkKind(1);

    QVERIFY(rig.begin(waitForModuleUpdata));
    QTRY_COMPARE_WITH_TIMEOUT(rig.endings, (Endings{{waitForModuleUpdata, waitResultFailed}}),
                              waitMs);
    QCOMPARE(rig.tcp.connectionCount(), 0);
}

void TestDialogWait::borvUpdateOverTcpReconnectsAfterTheRestart_data() {
    QTest::addColumn<QByteArray>("newVersion");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");

    QTest::newRow("newVersionAfterReconnecting")
        << QByteArray("V2.0") << int(waitResultOK)
        << QStringLiteral("OTDR module update successfully!\nupdate verious from V1.0 to V2.0");
    QTest::newRow("sameVersionAfterReconnecting")
        << QByteArray("V1.0") << int(waitResultSameVersion)
        << QStringLiteral("OTDR module update failed!\nupdate verious from V1.0 to V1.0");
    QTest::newRow("nobodyListensFailsByTheDeadline")
        << QByteArray() << int(waitResultFailed) << QStringLiteral("OTDR module update failed");
}

// The module drops its TCP connection when it restarts with the new firmware; it is reached
// again on the address and port it was connected on before it is asked for its version.
void TestDialogWait::borvUpdateOverTcpReconnectsAfterTheRestart() {
    QFETCH(QByteArray, newVersion);
    QFETCH(int, result);
    QFETCH(QString, text);

    Rig rig;
    rig.comm->proto().setFamily(0);
    rig.comm->proto().setLinkKind(1);
    rig.tcp.setSplitter(ScriptedPeer::crlfLines());
    rig.tcp.setResponder([newVersion](const QByteArray& request) {
        if (request != "MINF?\r\n")
            return PeerReply{};
        return PeerReply{PeerBurst::at(5, "MINF m1,m2,m3,m4,m5," + newVersion + "\r\n")};
    });
    QVERIFY(connectLink(rig.comm->tcp(), QStringLiteral("127.0.0.1"), rig.tcp.port()));
    QVERIFY(rig.tcp.waitForConnection(waitMs));
    rig.comm->setLink(Link::Tcp);

    QVERIFY(rig.begin(waitForModuleUpdata));
    rig.wait->setOldVersion(QStringLiteral("V1.0"));
    if (newVersion.isEmpty())
        rig.tcp.stop();
    else
        rig.tcp.drop();

    QTRY_COMPARE_WITH_TIMEOUT(rig.endings, (Endings{{waitForModuleUpdata, result}}), waitMs);
    QCOMPARE(rig.label(), text);
    QVERIFY(!rig.heartbeatRunning());
    if (!newVersion.isEmpty()) {
        QCOMPARE(rig.tcp.connectionCount(), 2);
        QCOMPARE(rig.tcp.requests().last().bytes, QByteArray("MINF?\r\n"));
    }
}

// The answer that settles the wait starts the reopening connect, which runs on in the event
// loop; an answer arriving meanwhile once started a second reopening and a second ending. A
// reopening that fails takes nothing from the version the module told over the serial link,
// which stays connected; the dialog shows no box of its own: the window tells the note.
void TestDialogWait::secondAnswerDuringTheReopeningChangesNothing() {
    const UnansweredPort unanswered;
    QVERIFY2(unanswered.connectHangs(), "a full accept queue no longer holds a connect here");
    Rig rig;
    QVERIFY(rig.openSerial());
    rig.tamrekOnSerial();
    rig.comm->proto().setLinkKind(3);
    rig.targetPort = unanswered.port();
    rig.comm->tcp().setConnectDeadline(connectDeadlineMs);
    rig.serial.queueReply(PeerReply{PeerBurst::at(5, "version:V2.0 20260101\r\n")});
    const ConnectAttempts attempts(rig.comm->tcp());
    const WarningBoxCatcher catcher;

    QVERIFY(rig.begin(waitForModuleUpdata));
    rig.wait->setOldVersion(QStringLiteral("V1.0"));
    QTRY_VERIFY_WITH_TIMEOUT(rig.comm->tcp().isConnecting(), waitMs);
    emit rig.comm->Com_Result(protocol::ResultOK, QByteArray("version:V2.0 20260101"));

    QTRY_COMPARE_WITH_TIMEOUT(rig.endings.size(), 1, waitMs);
    QCOMPARE(rig.endings, (Endings{{waitForModuleUpdata, waitResultOK}}));
    QCOMPARE(attempts.count, 1);
    const QString note = QStringLiteral("This computer cannot reach the OTDR module at 127.0.0.1 "
                                        "over TCP/IP.\nThe serial link stays connected.");
    QVERIFY2(rig.label().startsWith(QStringLiteral("OTDR module update successfully!")),
             qPrintable(rig.label()));
    QVERIFY2(rig.label().endsWith('\n' + note), qPrintable(rig.label()));
    QCOMPARE(rig.wait->unreachableNote(), note);
    QCOMPARE(rig.bar()->styleSheet(), QString());
    QVERIFY(rig.serialOpen());
    QCOMPARE(rig.comm->proto().linkKind(), 0);
    QVERIFY(!rig.heartbeatRunning());
    QCOMPARE(catcher.boxes().size(), 0);
}

// A module that never answers ends the wait by its deadline, once; the link's own time-out that
// follows is no second ending.
void TestDialogWait::unansweredWaitEndsOnceByItsDeadline() {
    Rig rig;
    QVERIFY(rig.openSerial());
    rig.tamrekOnSerial();
    Dialog_Wait::Timing timing;
    timing.ipSetMs = 50;
    timing.resultMs = 50;
    timing.deadlineMs = 100;
    rig.wait->setTiming(timing);
    rig.comm->setAnswerTimeoutCap(400);
    QSignalSpy outcomes(rig.comm.get(), &Communicator::Com_Result);

    QVERIFY(rig.begin(waitForIPset));
    QTRY_COMPARE_WITH_TIMEOUT(rig.endings, (Endings{{waitForIPset, waitResultFailed}}), waitMs);
    QVERIFY(outcomes.isEmpty());
    QVERIFY(outcomes.wait(waitMs));
    QCOMPARE(rig.endings.size(), 1);
    QCOMPARE(rig.label(), QStringLiteral("Reconnect the OTDR module failed!"));
}

// The module took an address this computer cannot reach, whose connect goes unanswered: the
// window used to freeze 6 s before the note. The serial link carries on, as for a refused one.
void TestDialogWait::addressChangeToAnUnansweredAddressKeepsTheWindowGoing() {
    const UnansweredPort unanswered;
    QVERIFY2(unanswered.connectHangs(), "a full accept queue no longer holds a connect here");
    Rig rig;
    QVERIFY(rig.openSerial());
    rig.tamrekOnSerial();
    rig.targetPort = unanswered.port();
    rig.comm->tcp().setConnectDeadline(connectDeadlineMs);
    rig.serial.queueReply(PeerReply{PeerBurst::at(5, ifconfigAnswer)});
    const ConnectAttempts attempts(rig.comm->tcp());
    const WarningBoxCatcher catcher;
    const TimerGapMeter meter;

    QVERIFY(rig.begin(waitForIPset));
    QTRY_VERIFY_WITH_TIMEOUT(rig.comm->tcp().isConnecting(), waitMs);
    QVERIFY(rig.endings.isEmpty());

    QTRY_COMPARE_WITH_TIMEOUT(rig.endings, (Endings{{waitForIPset, waitResultOK}}), waitMs);
    QCOMPARE(attempts.count, 1);
    QCOMPARE(rig.label(),
             QStringLiteral("The OTDR module took the new IP address 127.0.0.1,\nbut this computer "
                            "cannot reach it over TCP/IP. The serial link stays connected."));
    QCOMPARE(rig.wait->unreachableNote(), rig.label());
    QVERIFY(rig.serialOpen());
    QVERIFY(!rig.heartbeatRunning());
    QCOMPARE(rig.comm->proto().linkKind(), 0);
    QCOMPARE(catcher.boxes().size(), 0);
    QVERIFY2(meter.longestMissMs() <= timerMissMs,
             qPrintable(QString::number(meter.longestMissMs())));
}

// After a BORV update the module is reached again every retry until the wait's deadline; an
// address that never answers used to freeze the window 6 s of every 7 of that wait.
void TestDialogWait::borvVersionWaitRetriesAnUnansweredAddressWithoutFreezing() {
    const UnansweredPort unanswered;
    QVERIFY2(unanswered.connectHangs(), "a full accept queue no longer holds a connect here");
    Rig rig;
    rig.comm->proto().setFamily(0);
    rig.comm->proto().setLinkKind(1);
    rig.targetPort = unanswered.port();
    Dialog_Wait::Timing timing;
    timing.updateMs = 50;
    timing.resultMs = 100;
    timing.retryMs = 50;
    // The last try is still running when the deadline comes.
    timing.deadlineMs = 2 * connectDeadlineMs + 500;
    rig.wait->setTiming(timing);
    rig.comm->tcp().setConnectDeadline(connectDeadlineMs);
    const ConnectAttempts attempts(rig.comm->tcp());
    const WarningBoxCatcher catcher;
    const TimerGapMeter meter;

    QVERIFY(rig.begin(waitForModuleUpdata));
    rig.wait->setOldVersion(QStringLiteral("V1.0"));
    QTRY_VERIFY_WITH_TIMEOUT(rig.comm->tcp().isConnecting(), waitMs);

    QTRY_COMPARE_WITH_TIMEOUT(rig.endings, (Endings{{waitForModuleUpdata, waitResultFailed}}),
                              2 * waitMs);
    // Tried again after each unanswered connect; the one running at the deadline was ended.
    QVERIFY2(attempts.count >= 2, qPrintable(QString::number(attempts.count)));
    QVERIFY(!rig.comm->tcp().isConnecting());
    QCOMPARE(rig.label(), QStringLiteral("OTDR module update failed"));
    QCOMPARE(rig.bar()->styleSheet(), redBar);
    QVERIFY(!rig.heartbeatRunning());
    QCOMPARE(catcher.boxes().size(), 0);
    QVERIFY2(meter.longestMissMs() <= timerMissMs,
             qPrintable(QString::number(meter.longestMissMs())));
}

QTEST_MAIN(TestDialogWait)
#include "tst_dialogwait.moc"
