#include "dialogs/dialog_wait.h"
#include "link/communicator.h"
#include "protocols/borv/commandwords.h"
#include "tests/dialogs/warningboxcatcher.h"
#include "tests/mainwindow/form/warningtrap.h"
#include "tests/support/fakepeer.h"
#include "tests/support/fakeusbtmcdevice.h"
#include "tests/support/ptypeer.h"

#include <QLabel>
#include <QProgressBar>
#include <QSerialPort>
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

const QByteArray ifconfigAnswer("127.0.0.1 255.255.255.0 127.0.0.1 vlanid=100\r\n");

// A wait dialog on a Communicator with a module behind a pty and one on 127.0.0.1, its Com_Result
// routed to the dialog as the window does, every ending recorded with the family of the moment.
class Rig {
public:
    Rig() {
        comm->setHeartbeatInterval(heartbeatMs);
        Dialog_Wait::Timing timing;
        timing.ipSetMs = 50;
        timing.updateMs = 50;
        timing.disconnectMs = 50;
        timing.resultMs = 100;
        timing.reconnectPort = tcp.port();
        wait->setTiming(timing);
        QObject::connect(comm.get(), SIGNAL(Com_Result(protocol::ParseResult, QByteArray)),
                         wait.get(), SLOT(Show_Com_Result(protocol::ParseResult, QByteArray)));
        QObject::connect(wait.get(), &Dialog_Wait::updateResult, wait.get(),
                         [this](waitModetyp mode, waitResultTyp result) {
                             endings.append({int(mode), int(result)});
                             familyAtEnding.append(comm->proto().family());
                         });
        serial.setSplitter([](const QByteArray& pending) { return pending.size(); });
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
    // The second TAMREK family on the serial link, heartbeat running, as after a connection.
    void tamrekOnSerial() {
        comm->proto().setFamily(1);
        comm->proto().setLinkKind(0);
        comm->setHeartbeat(true);
    }

    const std::unique_ptr<Communicator> comm = std::make_unique<Communicator>();
    PtyPeer serial;
    FakePeer tcp;
    const std::unique_ptr<Dialog_Wait> wait =
        std::make_unique<Dialog_Wait>(nullptr, comm.get(), waitForIPset);
    Endings endings;
    QList<int> familyAtEnding;
};

} // namespace

class TestDialogWait : public QObject {
    Q_OBJECT

private slots:
    void formBuildsWithoutQtWarnings();
    void progressStates_data();
    void progressStates();
    void disconnectionClosesTcpAndSerialButNotUsb();
    void switchReportsTwiceAndChangesFamilyBetween();
    void addressChangeEndsByItsAnswer_data();
    void addressChangeEndsByItsAnswer();
    void updateComparesTheVersions_data();
    void updateComparesTheVersions();
    void borvUpdateWaitEndsInsteadOfHanging();
    void answerToAnEarlierQueryDoesNotEndTheWait();
    void updateOverTcpOnlyEndsAtOnce();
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

void TestDialogWait::disconnectionClosesTcpAndSerialButNotUsb() {
    Rig rig;
    QVERIFY(rig.openSerial());
    QVERIFY(rig.comm->tcp().connectToServer(QStringLiteral("127.0.0.1"), rig.tcp.port()));
    QVERIFY(rig.tcp.waitForConnection(waitMs));
    FakeUsbTmcDevice* const usb = FakeUsbTmcDevice::installInto(rig.comm->usb().io());
    QVERIFY(rig.comm->usb().open());

    rig.wait->startWait(waitForDisconnection);
    QCOMPARE(rig.label(), QStringLiteral("Waiting for disconnection..."));
    QVERIFY(!rig.serialOpen());
    QVERIFY(usb->isOpen());
    QTRY_VERIFY_WITH_TIMEOUT(!rig.tcp.isConnected(), waitMs);

    QTRY_COMPARE_WITH_TIMEOUT(rig.endings, (Endings{{waitForDisconnection, waitResultOK}}), waitMs);
    QCOMPARE(rig.label(), QStringLiteral("Disconnect the OTDR module successfully!"));
    QCOMPARE(rig.bar()->value(), 100);
    QCOMPARE(rig.bar()->styleSheet(), QString());
    QVERIFY(usb->isOpen());
}

void TestDialogWait::switchReportsTwiceAndChangesFamilyBetween() {
    Rig rig;
    QVERIFY(rig.openSerial());
    rig.comm->proto().setFamily(0);
    rig.comm->proto().setPendingFamily(2);

    rig.wait->startWait(waitForSwitchModule);
    // The first report arrives inside startWait, while the old family is still active.
    QCOMPARE(rig.endings, (Endings{{waitForSwitchModule, waitResultSwitching}}));
    QCOMPARE(rig.familyAtEnding, QList<int>{0});
    QCOMPARE(rig.comm->proto().family(), 2);
    QCOMPARE(rig.label(), QStringLiteral("Waiting for switching OTDR Module..."));
    QVERIFY(!rig.serialOpen());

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
    QTest::addColumn<bool>("heartbeat");
    QTest::addColumn<QStringList>("warnings");

    QTest::newRow("addressTakenReconnectsOnTheFixedPort")
        << ifconfigAnswer << true << int(waitResultOK)
        << QStringLiteral("Reconnect the OTDR module successfully!") << 1 << true << QStringList();
    QTest::newRow("timeoutFailsWithoutTouchingTcp")
        << QByteArray() << true << int(waitResultFailed)
        << QStringLiteral("Reconnect the OTDR module failed!") << 0 << false << QStringList();
    QTest::newRow("refusedReconnectionWarnsAndFails")
        << ifconfigAnswer << false << int(waitResultFailed)
        << QStringLiteral("Reconnect the OTDR module failed!") << 0 << false
        << QStringList{QStringLiteral("Unable to open network port")};
}

void TestDialogWait::addressChangeEndsByItsAnswer() {
    QFETCH(QByteArray, answer);
    QFETCH(bool, peerListens);
    QFETCH(int, result);
    QFETCH(QString, text);
    QFETCH(int, connections);
    QFETCH(bool, heartbeat);
    QFETCH(QStringList, warnings);

    Rig rig;
    QVERIFY(rig.openSerial());
    rig.tamrekOnSerial();
    if (!answer.isEmpty())
        rig.serial.queueReply(PeerReply{PeerBurst::at(5, answer)});
    if (!peerListens)
        rig.tcp.stop();
    const WarningBoxCatcher catcher;

    rig.wait->startWait(waitForIPset);
    QCOMPARE(rig.label(), QStringLiteral("Waiting for the OTDR module to reset IP..."));
    QCOMPARE(rig.bar()->maximum(), 0);

    QTRY_COMPARE_WITH_TIMEOUT(rig.endings, (Endings{{waitForIPset, result}}), waitMs);
    QCOMPARE(rig.serial.requests().first().bytes, QByteArray("ifconfig"));
    QCOMPARE(rig.label(), text);
    QCOMPARE(rig.tcp.connectionCount(), connections);
    QCOMPARE(rig.heartbeatRunning(), heartbeat);
    // Reconnected beside the open serial link, frames must be accepted again.
    QCOMPARE(rig.comm->proto().linkKind(), result == waitResultOK ? 3 : 0);
    QCOMPARE(rig.bar()->value(), 100);
    QCOMPARE(rig.bar()->styleSheet(), result == waitResultOK ? QString() : redBar);
    QStringList shown;
    for (const WarningBoxCatcher::Box& box : catcher.boxes()) {
        QCOMPARE(box.title, QStringLiteral("ERROR!"));
        shown << box.text;
    }
    QCOMPARE(shown, warnings);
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

    rig.wait->startWait(waitForModuleUpdata);
    rig.wait->setOldVersion(QStringLiteral("V1.0"));
    QCOMPARE(rig.label(), QStringLiteral("Waiting for the OTDR module to update..."));

    QTRY_COMPARE_WITH_TIMEOUT(rig.endings, (Endings{{waitForModuleUpdata, result}}), waitMs);
    QCOMPARE(rig.serial.requests().first().bytes, QByteArray("version"));
    QCOMPARE(rig.label(), text);
    QCOMPARE(rig.tcp.connectionCount(), answer.isEmpty() ? 0 : 1);
    QCOMPARE(rig.heartbeatRunning(), !answer.isEmpty());
    QCOMPARE(rig.bar()->styleSheet(), result == waitResultOK ? QString() : redBar);
}

// The answer of a BORV module used to be ignored, and the wait never reported.
void TestDialogWait::borvUpdateWaitEndsInsteadOfHanging() {
    Rig rig;
    QVERIFY(rig.openSerial());
    rig.comm->proto().setFamily(0);
    rig.comm->proto().setLinkKind(0);

    rig.wait->startWait(waitForModuleUpdata);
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
    timing.reconnectPort = rig.tcp.port();
    rig.wait->setTiming(timing);

    rig.wait->startWait(waitForModuleUpdata);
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

    rig.wait->startWait(waitForModuleUpdata);
    QTRY_COMPARE_WITH_TIMEOUT(rig.endings, (Endings{{waitForModuleUpdata, waitResultFailed}}),
                              waitMs);
    QCOMPARE(rig.tcp.connectionCount(), 0);
}

QTEST_MAIN(TestDialogWait)
#include "tst_dialogwait.moc"
