/*
 * Drives the connection dialog through its widgets, as a user would, and checks what it reports,
 * shows and leaves open over a serial port, TCP, USB-TMC and serial with TCP. init() builds a
 * dialog on a temporary application directory and ties a session to it; a test then sets up peers,
 * fills in the boxes, clicks the connect button and reads signals, warning boxes and links. The
 * dialog's communicator is the state they all share. A serial connect is finished when the click
 * returns, but a TCP connect ends later in the event loop, so spies must exist before the click.
 */
#include "app/appsettings.h"
#include "app/platform/appseams.h"
#include "dialogs/dialog_connect.h"
#include "mainwindow/sessionaccount.h"
#include "mainwindow/sessionwiring.h"
#include "tests/dialogs/comboitems.h"
#include "tests/dialogs/warningboxcatcher.h"
#include "tests/mainwindow/form/warningtrap.h"
#include "tests/support/fakepeer.h"
#include "tests/support/fakeusbtmcdevice.h"
#include "tests/support/ptypeer.h"
#include "tests/support/timergapmeter.h"
#include "tests/support/unansweredport.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

Q_DECLARE_METATYPE(LinkState)

namespace {

// The values do double duty and must keep this order: chooseWay() uses them as the index in the
// way box, and a successful connect must set the same number as the protocol's link kind.
enum Way { Uart, Tcp, Usb, UartTcp };

const QByteArray heartbeatFrame("WLS?\r\n");
constexpr int heartbeatMs = 100;
constexpr int waitMs = 5000;
const QString NetworkRefusal = QStringLiteral("Unable to open network port");
const QString PortRule = QStringLiteral("a port is a number from 1 to 65535.");
const QString AddressRule =
    QStringLiteral("an address is four numbers from 0 to 255, such as 192.168.1.10.");

// The second line of a connect to 127.0.0.1 that failed: the address and port tried, and why.
QString triedLine(quint16 port, const char* cause) {
    return QStringLiteral("Tried 127.0.0.1, port %1: %2").arg(port).arg(QLatin1String(cause));
}
const char* const Refused =
    "the connection was refused: nothing listens on that port, or it is not the module's.";
const char* const NoAnswer =
    "no answer in time: check the address, the cable and any firewall between.";

// A connect that nobody answers gives up this soon here, in place of the program's 6 s.
constexpr int connectDeadlineMs = 1500;
// The most a connect may hold up the window's 20 ms timer in the sanitizer build.
constexpr int timerMissMs = 1000;

// The blanks are part of the item text the dialog has to show: blanked(34, "TCP/IP") is 34 spaces
// followed by the six characters.
QString blanked(int blanks, const char* text) {
    return QString(blanks, QLatin1Char(' ')) + QLatin1String(text);
}

bool anyWriteHolds(const FakeUsbTmcDevice& device, const QByteArray& bytes) {
    for (const QByteArray& write : device.writes()) {
        // A write counts if the frame is found anywhere inside it, so bytes around the frame do
        // not matter.
        if (write.contains(bytes))
            return true;
    }
    return false;
}

bool anyRequestIs(const ScriptedPeer& peer, const QByteArray& bytes) {
    for (const ScriptedPeer::Request& request : peer.requests()) {
        // The splitter has already cut the stream at CR LF, so a request is compared whole, its
        // line ending included.
        if (request.bytes == bytes)
            return true;
    }
    return false;
}

// A module behind each way: a pty, a TCP peer on 127.0.0.1 and a USB-TMC device in memory.
// Each answers the BORV heartbeat, so an open link stays open.
class Peers {
public:
    // The USB device is installed in the communicator as soon as the peers are built, so they must
    // exist before the dialog connects over USB. Peers keeps a plain pointer to the device and
    // does not delete it.
    explicit Peers(Communicator& comm) : usb(FakeUsbTmcDevice::installInto(comm.usb().io())) {
        const auto answer = [](const QByteArray&) {
            return PeerReply{PeerBurst::at(5, "WLS 1.550\r\n")};
        };
        serial.setSplitter(ScriptedPeer::crlfLines());
        serial.setResponder(answer);
        tcp.setSplitter(ScriptedPeer::crlfLines());
        tcp.setResponder(answer);
        usb->setResponder(
            [](const QByteArray&) { return FakeUsbTmcDevice::Reply::payload("WLS 1.550\r\n"); });
        comm.usb().io().setPauseMs(0);
        comm.usb().io().setReadTimeoutMs(50);
    }

    bool heartbeatReached(int way) const {
        // With serial and TCP both open, the heartbeat is looked for at the TCP peer and not at
        // the pty.
        switch (way) {
        case Uart:
            return anyRequestIs(serial, heartbeatFrame);
        case Tcp:
        case UartTcp:
            return anyRequestIs(tcp, heartbeatFrame);
        default:
            return anyWriteHolds(*usb, heartbeatFrame);
        }
    }

    PtyPeer serial;
    FakePeer tcp;
    FakeUsbTmcDevice* const usb;
};

// The session a connection dialog follows, wired as the window wires it: it runs the heartbeat by
// the link's state, takes the dialog's reports as the window's slots of the same names take
// them, and tells the dialog whether a link is up.
class FollowedSession : public QObject {
public:
    explicit FollowedSession(Dialog_Connect& dialog) {
        // The account gets the dialog's communicator before the two are wired together. The
        // session refers to that communicator and must not outlive the dialog, which is why
        // cleanup() destroys the session first.
        account.own({dialog.communicator(), nullptr, nullptr});
        SessionWiring::followSession(dialog, account, this);
    }
    void ModuleConnecting() { take(ConnectReport::Connecting); }
    void ModuleConnectFailed() { take(ConnectReport::ConnectFailed); }
    void ModuleConnectOK() { take(ConnectReport::ConnectOK); }
    void ModuleDisconnectOK() { take(ConnectReport::DisconnectOK); }

    // A refusal is counted by the account; cleanup() fails the test on any.
    void move(LinkState to, LossCause why = LossCause::NoAnswer) {
        // The result is dropped on purpose, because refusals() keeps the count that cleanup()
        // reads.
        static_cast<void>(account.moveLink(to, why));
    }

    SessionAccount account;

private:
    void take(ConnectReport report) {
        // Not every report moves the link: an empty answer from linkAfter() leaves the account as
        // it is.
        if (const std::optional<LinkState> to = SessionWiring::linkAfter(report, account))
            move(*to);
    }
};

} // namespace

class TestDialogConnect : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formBuildsWithoutQtWarnings();
    void freshDialogOffersFourCentredWays_data();
    void freshDialogOffersFourCentredWays();
    void captionsFitTheirTexts();
    void freshDialogShowsUartAt115200AndStoredHistory();
    void refreshEndsTheListWithNull();
    void connectOpensTheChosenLink_data();
    void connectOpensTheChosenLink();
    void wrongInputIsNamedAndOpensNothing_data();
    void wrongInputIsNamedAndOpensNothing();
    void typedPortPathConnects();
    void failedTcpOfBothWaysClosesTheSerialPort();
    void failedConnectWarnsAndReportsNoLink_data();
    void failedConnectWarnsAndReportsNoLink();
    void unansweredConnectFailsWithoutFreezingTheWindow_data();
    void unansweredConnectFailsWithoutFreezingTheWindow();
    void closingTheDialogEndsARunningConnect_data();
    void closingTheDialogEndsARunningConnect();
    void disconnectClosesTheLinkThatWasOpened_data();
    void disconnectClosesTheLinkThatWasOpened();
    void buttonFollowsTheSessionWhenShown_data();
    void buttonFollowsTheSessionWhenShown();
    void loadHistoryShowsTheActiveFamilysAddressFirst_data();
    void loadHistoryShowsTheActiveFamilysAddressFirst();

private:
    template <typename T> T* child(const char* name) const {
        // Widgets are found by object name, so renaming one in the form yields a null pointer
        // here, which most callers use without a check.
        return dialog->findChild<T*>(QString::fromLatin1(name));
    }
    Communicator& comm() { return *dialog->communicator(); }
    void offerPort(const QString& path);
    // Nothing connected, one "Unable to open network port" box whose further lines are `why`,
    // the serial port closed again.
    void refusedWithPortWarning(const QSignalSpy& opened, const WarningBoxCatcher& catcher,
                                const QString& why);
    void chooseWay(int way);
    bool connectOver(int way, Peers& peers);
    // Begins a connect of `way` to a port whose accept queue is full.
    void connectUnanswered(int way, const UnansweredPort& unanswered, const PtyPeer& serial);

    // Each test row gets new objects from init(). The session depends on the dialog, and the
    // dialog is built on the directory, so they are created in this order and released in the
    // opposite one.
    std::unique_ptr<QTemporaryDir> appDir;
    std::unique_ptr<Dialog_Connect> dialog;
    std::unique_ptr<FollowedSession> session;
};

void TestDialogConnect::init() {
    appDir = std::make_unique<QTemporaryDir>();
    QVERIFY(appDir->isValid());
    // The directory has to be set before the dialog is built, because a fresh dialog already shows
    // the stored address and port history.
    AppSeams::setAppDir(appDir->path());
    dialog = std::make_unique<Dialog_Connect>();
    session = std::make_unique<FollowedSession>(*dialog);
    // A heartbeat every 100 ms lets the tests see one well within their 5 s waits.
    comm().setHeartbeatInterval(heartbeatMs);
}

void TestDialogConnect::cleanup() {
    // The refusals are read while the session still exists; this check applies to every test of
    // the class.
    QCOMPARE(session->account.refusals(), 0);
    session.reset();
    dialog.reset();
    AppSeams::reset();
    appDir.reset();
}

// The system's serial ports are not ours to open; the pty takes their place in both lists, so
// their indices still agree.
void TestDialogConnect::refusedWithPortWarning(const QSignalSpy& opened,
                                               const WarningBoxCatcher& catcher,
                                               const QString& why) {
    // These checks leave only this helper when they fail, not the test that called it. A caller
    // with more to check has to ask QTest::currentTestFailed() afterwards.
    QTRY_COMPARE_WITH_TIMEOUT(catcher.boxes().size(), 1, waitMs);
    QCOMPARE(opened.count(), 0);
    // The box text is the fixed first line, a line break and then the expected reasons, so an
    // extra or missing line fails.
    QCOMPARE(catcher.boxes().first().text, NetworkRefusal + '\n' + why);
    // A failed connect may close the serial port a little after the box appears, so this is waited
    // for.
    QTRY_VERIFY_WITH_TIMEOUT(!comm().uart().findChild<QSerialPort*>()->isOpen(), waitMs);
}

void TestDialogConnect::offerPort(const QString& path) {
    // The list ends in "NULL" here as it does after a refresh, and index 0 selects the pty.
    comm().uart().portNames = QStringList{path, QStringLiteral("NULL")};
    QComboBox* const ports = child<QComboBox>("comboBox_uart");
    ports->clear();
    ports->addItems(comm().uart().portNames);
    ports->setCurrentIndex(0);
}

void TestDialogConnect::chooseWay(int way) {
    child<QComboBox>("comboBox_ConnectWay")->setCurrentIndex(way);
}

bool TestDialogConnect::connectOver(int way, Peers& peers) {
    // Only the boxes that the chosen way reads are filled, so a serial connect cannot pass by way
    // of a TCP address left here.
    if (way == Uart || way == UartTcp)
        offerPort(peers.serial.slavePath());
    if (way == Tcp || way == UartTcp) {
        child<QComboBox>("comboBox_ip")->setEditText(QStringLiteral("127.0.0.1"));
        child<QComboBox>("comboBox_port")->setEditText(QString::number(peers.tcp.port()));
    }
    chooseWay(way);
    dialog->show();
    // The spy starts before the click because a serial connect reports success during the click
    // itself; a spy made afterwards would miss it.
    QSignalSpy opened(dialog.get(), &Dialog_Connect::ModuleConnectOK);
    child<QPushButton>("pushButton_connect")->click();
    // A TCP connect ends in the event loop.
    if (opened.isEmpty())
        opened.wait(waitMs);
    // Exactly one report counts as success: a connect that times out gives 0 and one reported
    // twice gives 2, and both return false.
    return opened.count() == 1;
}

void TestDialogConnect::connectUnanswered(int way, const UnansweredPort& unanswered,
                                          const PtyPeer& serial) {
    // The pty is offered for plain TCP too, where it is simply not used. With both ways it can be
    // opened, so the tests can check that it is closed again after the TCP part fails.
    offerPort(serial.slavePath());
    child<QComboBox>("comboBox_ip")->setEditText(QStringLiteral("127.0.0.1"));
    child<QComboBox>("comboBox_port")->setEditText(QString::number(unanswered.port()));
    chooseWay(way);
    // The deadline must be in place before the click starts the connect. It stays on this
    // communicator for later connects in the same test.
    comm().tcp().setConnectDeadline(connectDeadlineMs);
    dialog->show();
    child<QPushButton>("pushButton_connect")->click();
}

void TestDialogConnect::formBuildsWithoutQtWarnings() {
    // The trap has to precede the dialog, since warnings about the form come up while it is built.
    // A second dialog is used because the one from init() already exists.
    const WarningTrap trap;
    const Dialog_Connect another;
    QVERIFY2(trap.messages().isEmpty(), qPrintable(trap.messages().join(QLatin1Char('\n'))));
    QCOMPARE(another.objectName(), QStringLiteral("Dialog_Connect"));
}

void TestDialogConnect::freshDialogOffersFourCentredWays_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");

    QTest::newRow("uart") << 0 << blanked(35, "UART");
    QTest::newRow("tcp") << 1 << blanked(34, "TCP/IP");
    QTest::newRow("usb") << 2 << blanked(33, "USB TMC");
    // The way a TAMREK firmware update needs.
    QTest::newRow("uartAndTcp") << 3 << blanked(32, "UART & TCP/IP");
}

void TestDialogConnect::freshDialogOffersFourCentredWays() {
    QFETCH(int, index);
    QFETCH(QString, text);

    const QComboBox* const ways = child<QComboBox>("comboBox_ConnectWay");
    QCOMPARE(ways->count(), 4);
    QCOMPARE(ways->itemText(index), text);
    QVERIFY(ways->isEnabled());
}

void TestDialogConnect::captionsFitTheirTexts() {
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    for (const QLabel* caption : dialog->findChildren<QLabel*>()) {
        // The size hint takes in the label's own margins as well as its text, so no separate sum
        // is needed. A failure names the caption and its text.
        QVERIFY2(caption->width() >= caption->minimumSizeHint().width(),
                 qPrintable(caption->objectName() + QStringLiteral(": ") + caption->text()));
    }
}

void TestDialogConnect::freshDialogShowsUartAt115200AndStoredHistory() {
    QCOMPARE(child<QComboBox>("comboBox_ConnectWay")->currentText(), blanked(35, "UART"));
    QCOMPARE(child<QComboBox>("comboBox_Band")->currentText(), QStringLiteral("115200"));
    QCOMPARE(child<QPushButton>("pushButton_connect")->text(), QStringLiteral("connect"));
    // This settings object reads the same temporary directory as the dialog, so the expected
    // history is what a fresh installation holds and is not written out here.
    AppSettings settings;
    QCOMPARE(items(child<QComboBox>("comboBox_ip")), settings.ipList());
    QCOMPARE(items(child<QComboBox>("comboBox_port")), settings.portList());
    // The module address is empty until a TCP connect has set it.
    QCOMPARE(dialog->moduleAddress(), QString());
}

void TestDialogConnect::refreshEndsTheListWithNull() {
    // A refresh that did nothing would leave "stale" as the last port name. The box must end in
    // "NULL" and equal portNames, so both have to be renewed together.
    comm().uart().portNames = QStringList{QStringLiteral("stale")};
    child<QPushButton>("pushButton_reflash")->click();
    const QStringList shown = items(child<QComboBox>("comboBox_uart"));
    QCOMPARE(shown.last(), QStringLiteral("NULL"));
    QCOMPARE(shown, comm().uart().portNames);
}

void TestDialogConnect::connectOpensTheChosenLink_data() {
    QTest::addColumn<int>("way");
    QTest::addColumn<int>("baudIndex");
    QTest::addColumn<int>("baud");
    QTest::addColumn<QString>("address");

    // Baud index 0 stands for 9600 and index 1 for 115200. The rows without a serial port carry a
    // baud of 0, which the test does not compare.
    QTest::newRow("uartAt9600IsLinkKind0") << int(Uart) << 0 << 9600 << QString();
    QTest::newRow("uartAt115200IsLinkKind0") << int(Uart) << 1 << 115200 << QString();
    QTest::newRow("tcpIsLinkKind1AndKeepsTheAddress")
        << int(Tcp) << 1 << 0 << QStringLiteral("127.0.0.1");
    QTest::newRow("usbTmcIsLinkKind2") << int(Usb) << 1 << 0 << QString();
    QTest::newRow("uartAndTcpIsLinkKind3")
        << int(UartTcp) << 1 << 115200 << QStringLiteral("127.0.0.1");
}

void TestDialogConnect::connectOpensTheChosenLink() {
    QFETCH(int, way);
    QFETCH(int, baudIndex);
    QFETCH(int, baud);
    QFETCH(QString, address);

    Peers peers(comm());
    child<QComboBox>("comboBox_Band")->setCurrentIndex(baudIndex);
    QSignalSpy closed(dialog.get(), &Dialog_Connect::ModuleDisconnectOK);
    // The kind starts at 3, so the rows for kinds 0 to 2 pass only if the connect itself sets it.
    comm().proto().setLinkKind(3);

    QVERIFY(connectOver(way, peers));
    // Opening a link must not be reported as a disconnection as well, or the session would move to
    // the wrong state.
    QCOMPARE(closed.count(), 0);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(child<QPushButton>("pushButton_connect")->text(), QStringLiteral("disconnect"));
    QCOMPARE(comm().proto().linkKind(), way);
    QCOMPARE(dialog->moduleAddress(), address);
    if (way == Tcp || way == UartTcp)
        QCOMPARE(dialog->modulePort(), peers.tcp.port());
    if (way == Uart || way == UartTcp) {
        // For the ways with a serial port, the port must be open and must run at the speed picked
        // before the click, not at the dialog's default.
        QVERIFY(comm().uart().findChild<QSerialPort*>()->isOpen());
        QCOMPARE(comm().uart().findChild<QSerialPort*>()->baudRate(), baud);
    }
    // The heartbeat was switched on and goes out over the link just opened.
    QTRY_VERIFY_WITH_TIMEOUT(peers.heartbeatReached(way), waitMs);
}

void TestDialogConnect::wrongInputIsNamedAndOpensNothing_data() {
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("port");
    // The lines below "Unable to open network port"; "%1" stands for the port text.
    QTest::addColumn<QString>("why");

    const QString peer = QStringLiteral("127.0.0.1");
    // The port text is filled in by the test, because the "wrapped" row gets its number only at
    // run time.
    const QString portWrong = "Port \"%1\" is wrong: " + PortRule;
    // 65536 above the peer's port: its low 16 bits would reach the peer.
    QTest::newRow("portAboveTheLast") << int(Tcp) << peer << QStringLiteral("wrapped") << portWrong;
    QTest::newRow("portNotANumber") << int(Tcp) << peer << QStringLiteral("abc") << portWrong;
    QTest::newRow("port70000") << int(Tcp) << peer << QStringLiteral("70000") << portWrong;
    QTest::newRow("portEmpty") << int(Tcp) << peer << QString()
                               << "Port: empty. A port is a number from 1 to 65535.";
    QTest::newRow("portZero") << int(Tcp) << peer << QStringLiteral("0") << portWrong;
    // The serial port offered in this row could be opened, so the port text must be judged before
    // either link is touched.
    QTest::newRow("bothWaysOpensNotEvenTheSerialPort")
        << int(UartTcp) << peer << QStringLiteral("abc") << portWrong;
    QTest::newRow("addressOctetAbove255") << int(Tcp) << QStringLiteral("300.1.1.1") << QString()
                                          << "IP address \"300.1.1.1\" is wrong: " + AddressRule;
    QTest::newRow("addressNotNumbers") << int(Tcp) << QStringLiteral("abc") << QString()
                                       << "IP address \"abc\" is wrong: " + AddressRule;
    QTest::newRow("addressThreeNumbers") << int(UartTcp) << QStringLiteral("127.0.1") << QString()
                                         << "IP address \"127.0.1\" is wrong: " + AddressRule;
    QTest::newRow("addressEmpty") << int(Tcp) << QString() << QString()
                                  << "IP address: empty. An address is four numbers from 0 to "
                                     "255, such as 192.168.1.10.";
    // Two wrong boxes give one warning with two lines, the address first and the port second.
    QTest::newRow("bothWrongAreBothNamed")
        << int(Tcp) << QStringLiteral("1.2.3.256") << QStringLiteral("abc")
        << "IP address \"1.2.3.256\" is wrong: " + AddressRule + '\n' + portWrong;
}

void TestDialogConnect::wrongInputIsNamedAndOpensNothing() {
    QFETCH(int, way);
    QFETCH(QString, ip);
    QFETCH(QString, port);
    QFETCH(QString, why);

    Peers peers(comm());
    offerPort(peers.serial.slavePath());
    if (port == QLatin1String("wrapped"))
        port = QString::number(peers.tcp.port() + 65536);
    // An empty port row keeps the peer's own port, so only the address is wrong.
    const QString portText = port.isEmpty() && ip != QLatin1String("127.0.0.1")
                                 ? QString::number(peers.tcp.port())
                                 : port;
    child<QComboBox>("comboBox_ip")->setEditText(ip);
    child<QComboBox>("comboBox_port")->setEditText(portText);
    chooseWay(way);
    QSignalSpy opened(dialog.get(), &Dialog_Connect::ModuleConnectOK);
    QSignalSpy connecting(dialog.get(), &Dialog_Connect::ModuleConnecting);
    const WarningBoxCatcher catcher;
    child<QPushButton>("pushButton_connect")->click();

    // The marker is looked for first because QString::arg() prints a warning when the text has no
    // place for its argument.
    refusedWithPortWarning(opened, catcher, why.contains("%1") ? why.arg(portText) : why);
    if (QTest::currentTestFailed())
        return;
    // Told before anything was tried.
    QCOMPARE(connecting.count(), 0);
    if (QTest::currentTestFailed())
        return;
    // An attempt begun by mistake would need a moment to arrive, so the peer listens for 50 ms
    // before its connection count is read.
    QVERIFY(!peers.tcp.waitForConnection(50));
    QCOMPARE(peers.tcp.connectionCount(), 0);
}

// A device the system does not list, such as the simulator's pty, is typed into the port box.
void TestDialogConnect::typedPortPathConnects() {
    Peers peers(comm());
    QComboBox* const ports = child<QComboBox>("comboBox_uart");
    QVERIFY(ports->isEditable());
    // The pty path is typed and not offered through offerPort(), so the dialog has to take the
    // text of the box and not the entry at its index.
    ports->setEditText(peers.serial.slavePath());
    chooseWay(Uart);
    QSignalSpy opened(dialog.get(), &Dialog_Connect::ModuleConnectOK);
    child<QPushButton>("pushButton_connect")->click();
    // No wait is needed: a serial connect has been reported by the time the click returns.
    QCOMPARE(opened.count(), 1);
    QVERIFY(comm().uart().findChild<QSerialPort*>()->isOpen());
    QCOMPARE(ports->currentText(), peers.serial.slavePath());
    // The typed path stays in the edit field while the entries of the box and portNames still
    // agree, which keeps their indices matched.
    QCOMPARE(items(ports), comm().uart().portNames);
    QTRY_VERIFY_WITH_TIMEOUT(peers.heartbeatReached(Uart), waitMs);
}

// A failed connect leaves nothing open behind it.
void TestDialogConnect::failedTcpOfBothWaysClosesTheSerialPort() {
    Peers peers(comm());
    // The port number is read while the peer still listens. Once it has stopped, nothing listens
    // there and the system refuses the connect at once, unlike the unanswered port further down.
    const quint16 refusedPort = peers.tcp.port();
    peers.tcp.stop();
    offerPort(peers.serial.slavePath());
    child<QComboBox>("comboBox_ip")->setEditText(QStringLiteral("127.0.0.1"));
    child<QComboBox>("comboBox_port")->setEditText(QString::number(refusedPort));
    chooseWay(UartTcp);
    QSignalSpy opened(dialog.get(), &Dialog_Connect::ModuleConnectOK);
    const WarningBoxCatcher catcher;
    child<QPushButton>("pushButton_connect")->click();

    // The pty could be opened, so the helper's last check proves that the serial port was closed
    // after TCP failed.
    refusedWithPortWarning(opened, catcher, triedLine(refusedPort, Refused));
}

void TestDialogConnect::failedConnectWarnsAndReportsNoLink_data() {
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("addressAfter");
    // The ranOn column says whether the attempt goes on after the click; if so, one "connecting"
    // and one "failed" signal are expected, otherwise none of either.
    QTest::addColumn<bool>("ranOn");

    // An address of an earlier session never stands for the module tried now. Only a TCP
    // connect runs on, and only it is told as begun and failed.
    QTest::newRow("uartNullPortNamesThePortAndForgetsTheAddress")
        << int(Uart) << QString() << QStringLiteral("Unable to open uart port:NULL") << QString()
        << false;
    // "%1" stands for the refused port.
    QTest::newRow("tcpRefusedNamesAddressPortAndCauseAndForgetsTheAddress")
        << int(Tcp) << QStringLiteral("refused")
        << NetworkRefusal + '\n' + "Tried 127.0.0.1, port %1: " + QLatin1String(Refused)
        << QString() << true;
    QTest::newRow("usbNoDevicePointsToDeviceAccessAndForgetsTheAddress")
        << int(Usb) << QString()
        << QStringLiteral("Unable to open usb tmc port\nNo USB-TMC device could be opened. On "
                          "Linux the module is /dev/usbtmcN, and your user needs the right to "
                          "open it: see \"Device access\" in the README.")
        << QString() << false;
}

void TestDialogConnect::failedConnectWarnsAndReportsNoLink() {
    QFETCH(int, way);
    QFETCH(QString, port);
    QFETCH(QString, message);
    QFETCH(QString, addressAfter);
    QFETCH(bool, ranOn);

    // An earlier TCP connection leaves its address behind.
    {
        Peers earlier(comm());
        QVERIFY(connectOver(Tcp, earlier));
        // The second click disconnects. The address survives that, so if it is gone at the end,
        // the failed attempt must have cleared it.
        child<QPushButton>("pushButton_connect")->click();
        QCOMPARE(dialog->moduleAddress(), QStringLiteral("127.0.0.1"));
    }

    FakePeer stopped;
    const quint16 refusedPort = stopped.port();
    stopped.stop();
    // The earlier peers are gone by now. A new device takes their place in the communicator and
    // refuses to open, which gives the USB row its failure.
    FakeUsbTmcDevice* const usb = FakeUsbTmcDevice::installInto(comm().usb().io());
    usb->setOpenResult(false);
    QComboBox* const ports = child<QComboBox>("comboBox_uart");
    // The last entry of the port list is "NULL", the name the serial row expects in its message.
    ports->setCurrentIndex(ports->count() - 1);
    child<QComboBox>("comboBox_ip")->setEditText(QStringLiteral("127.0.0.1"));
    child<QComboBox>("comboBox_port")
        ->setEditText(port == QLatin1String("refused") ? QString::number(refusedPort) : port);
    chooseWay(way);
    dialog->show();

    // These spies start after the earlier connection has come and gone, so its signals are not
    // counted with those of the failing attempt.
    QSignalSpy opened(dialog.get(), &Dialog_Connect::ModuleConnectOK);
    QSignalSpy closed(dialog.get(), &Dialog_Connect::ModuleDisconnectOK);
    QSignalSpy connecting(dialog.get(), &Dialog_Connect::ModuleConnecting);
    QSignalSpy failed(dialog.get(), &Dialog_Connect::ModuleConnectFailed);
    const WarningBoxCatcher catcher;
    child<QPushButton>("pushButton_connect")->click();

    QTRY_COMPARE_WITH_TIMEOUT(catcher.boxes().size(), 1, waitMs);
    QCOMPARE(connecting.count(), ranOn ? 1 : 0);
    QCOMPARE(failed.count(), ranOn ? 1 : 0);
    QCOMPARE(catcher.boxes().first().title, QStringLiteral("ERROR!"));
    // Only the TCP message has a place for the port, which is known only at run time; the other
    // messages are compared as they stand.
    QCOMPARE(catcher.boxes().first().text,
             message.contains("%1") ? message.arg(refusedPort) : message);
    QCOMPARE(catcher.boxes().first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(opened.count(), 0);
    QCOMPARE(closed.count(), 0);
    // After a failure the dialog stays open and offers to connect again, whereas a successful
    // connect hides it.
    QVERIFY(dialog->isVisible());
    QCOMPARE(child<QPushButton>("pushButton_connect")->text(), QStringLiteral("connect"));
    QCOMPARE(dialog->moduleAddress(), addressAfter);
    // The session is back where the earlier connection's end left it.
    QCOMPARE(session->account.link(), LinkState::Disconnected);
}

void TestDialogConnect::unansweredConnectFailsWithoutFreezingTheWindow_data() {
    QTest::addColumn<int>("way");

    QTest::newRow("tcp") << int(Tcp);
    QTest::newRow("uartAndTcpClosesTheSerialPortAgain") << int(UartTcp);
}

// An address on a network this computer cannot route to does not refuse: its connect used to
// hold the window for 6 s. It runs on now, and ends by its deadline as a refused one does.
void TestDialogConnect::unansweredConnectFailsWithoutFreezingTheWindow() {
    QFETCH(int, way);

    const UnansweredPort unanswered;
    // The test rests on a port that neither accepts nor refuses. If the system no longer behaves
    // so, it fails here with the reason instead of passing for the wrong one.
    QVERIFY2(unanswered.connectHangs(), "a full accept queue no longer holds a connect here");
    Peers peers(comm());
    QSignalSpy opened(dialog.get(), &Dialog_Connect::ModuleConnectOK);
    QSignalSpy connecting(dialog.get(), &Dialog_Connect::ModuleConnecting);
    QSignalSpy failed(dialog.get(), &Dialog_Connect::ModuleConnectFailed);
    const WarningBoxCatcher catcher;
    // The meter runs from before the click, so a click that blocks is measured too. A connect that
    // held the window for its whole deadline of 1500 ms would exceed the permitted 1000 ms.
    const TimerGapMeter meter;

    connectUnanswered(way, unanswered, peers.serial);
    QCOMPARE(connecting.count(), 1);
    // The click has returned and the attempt is still running. The button is disabled meanwhile,
    // so a second connect cannot be started on top of it.
    QVERIFY(comm().tcp().isConnecting());
    QVERIFY(!child<QPushButton>("pushButton_connect")->isEnabled());
    QVERIFY(failed.isEmpty());

    QTRY_COMPARE_WITH_TIMEOUT(catcher.boxes().size(), 1, waitMs);
    QCOMPARE(catcher.boxes().first().title, QStringLiteral("ERROR!"));
    QCOMPARE(catcher.boxes().first().text,
             NetworkRefusal + '\n' + triedLine(unanswered.port(), NoAnswer));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(opened.count(), 0);
    QVERIFY(dialog->isVisible());
    QVERIFY(child<QPushButton>("pushButton_connect")->isEnabled());
    QCOMPARE(dialog->moduleAddress(), QString());
    QCOMPARE(dialog->modulePort(), quint16(0));
    // This session never had a link, so it returns to NotYetConnected. After an earlier
    // connection, as in the test above, the state is Disconnected instead.
    QCOMPARE(session->account.link(), LinkState::NotYetConnected);
    QTRY_VERIFY_WITH_TIMEOUT(!comm().uart().findChild<QSerialPort*>()->isOpen(), waitMs);
    QVERIFY2(meter.longestMissMs() <= timerMissMs,
             qPrintable(QString::number(meter.longestMissMs())));
}

void TestDialogConnect::closingTheDialogEndsARunningConnect_data() {
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("escape");

    QTest::newRow("tcpTitleBarClose") << int(Tcp) << false;
    QTest::newRow("tcpEscape") << int(Tcp) << true;
    QTest::newRow("uartAndTcpEscapeClosesTheSerialPort") << int(UartTcp) << true;
}

void TestDialogConnect::closingTheDialogEndsARunningConnect() {
    QFETCH(int, way);
    QFETCH(bool, escape);

    const UnansweredPort unanswered;
    QVERIFY2(unanswered.connectHangs(), "a full accept queue no longer holds a connect here");
    Peers peers(comm());
    QSignalSpy opened(dialog.get(), &Dialog_Connect::ModuleConnectOK);
    QSignalSpy failed(dialog.get(), &Dialog_Connect::ModuleConnectFailed);
    const WarningBoxCatcher catcher;

    connectUnanswered(way, unanswered, peers.serial);
    QVERIFY(comm().tcp().isConnecting());
    if (escape)
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
    else
        QVERIFY(dialog->close());

    QVERIFY(!dialog->isVisible());
    // These checks do not wait: the attempt, its one failure report and the serial port must all
    // be finished with when the dialog has closed.
    QVERIFY(!comm().tcp().isConnecting());
    QCOMPARE(failed.count(), 1);
    QVERIFY(!comm().uart().findChild<QSerialPort*>()->isOpen());
    QCOMPARE(dialog->moduleAddress(), QString());
    // The attempt's deadline passes without a word.
    QVERIFY(!failed.wait(connectDeadlineMs + 500));
    QCOMPARE(catcher.boxes().size(), 0);
    QCOMPARE(opened.count(), 0);
    QVERIFY(child<QPushButton>("pushButton_connect")->isEnabled());
    // The dialog opens again as new, and a module that answers is connected.
    QVERIFY(connectOver(Tcp, peers));
}

void TestDialogConnect::disconnectClosesTheLinkThatWasOpened_data() {
    QTest::addColumn<int>("opened");
    QTest::addColumn<int>("shown");

    QTest::newRow("uartShownUart") << int(Uart) << int(Uart);
    QTest::newRow("tcpShownTcp") << int(Tcp) << int(Tcp);
    QTest::newRow("usbShownUsb") << int(Usb) << int(Usb);
    // In the mixed rows the way box is changed after the connect, so the dialog must remember
    // which link it opened and not read the box when it disconnects.
    QTest::newRow("tcpShownUartStillClosesTcp") << int(Tcp) << int(Uart);
    QTest::newRow("uartShownUsbStillClosesUart") << int(Uart) << int(Usb);
    QTest::newRow("usbShownTcpStillClosesUsb") << int(Usb) << int(Tcp);
    QTest::newRow("uartAndTcpClosesBoth") << int(UartTcp) << int(UartTcp);
}

void TestDialogConnect::disconnectClosesTheLinkThatWasOpened() {
    QFETCH(int, opened);
    QFETCH(int, shown);

    Peers peers(comm());
    QVERIFY(connectOver(opened, peers));
    if (opened == Tcp || opened == UartTcp)
        QVERIFY(peers.tcp.waitForConnection(waitMs));
    chooseWay(shown);
    // The successful connect hid the dialog, so it is shown again before its button is pressed.
    dialog->show();

    QSignalSpy connectedAgain(dialog.get(), &Dialog_Connect::ModuleConnectOK);
    QSignalSpy closed(dialog.get(), &Dialog_Connect::ModuleDisconnectOK);
    child<QPushButton>("pushButton_connect")->click();

    QCOMPARE(closed.count(), 1);
    QCOMPARE(connectedAgain.count(), 0);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(child<QPushButton>("pushButton_connect")->text(), QStringLiteral("Connect"));
    // Disconnecting leaves the link kind at the way that was opened; the way shown in the box does
    // not change it.
    QCOMPARE(comm().proto().linkKind(), opened);
    switch (opened) {
    case Uart:
        QVERIFY(!comm().uart().findChild<QSerialPort*>()->isOpen());
        break;
    case Tcp:
        // The serial port is closed on our side at once, but the TCP peer learns of the end
        // through the event loop, so that check waits.
        QTRY_VERIFY_WITH_TIMEOUT(!peers.tcp.isConnected(), waitMs);
        break;
    case UartTcp:
        QVERIFY(!comm().uart().findChild<QSerialPort*>()->isOpen());
        QTRY_VERIFY_WITH_TIMEOUT(!peers.tcp.isConnected(), waitMs);
        break;
    default:
        QVERIFY(!peers.usb->isOpen());
        break;
    }
}

void TestDialogConnect::buttonFollowsTheSessionWhenShown_data() {
    QTest::addColumn<LinkState>("meanwhile");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("pressDisconnects");

    // The module went away while the dialog was hidden: only Connect OFF ends a lost link.
    QTest::newRow("lostWhileHiddenOffersDisconnection")
        << LinkState::Lost << QStringLiteral("disconnect") << true;
    // The window's own disconnection closes the links without the dialog, then tells it.
    QTest::newRow("disconnectedByTheWindowOffersConnection")
        << LinkState::Disconnected << QStringLiteral("connect") << false;
}

void TestDialogConnect::buttonFollowsTheSessionWhenShown() {
    QFETCH(LinkState, meanwhile);
    QFETCH(QString, button);
    QFETCH(bool, pressDisconnects);

    Peers peers(comm());
    QVERIFY(connectOver(Tcp, peers));
    QVERIFY(peers.tcp.waitForConnection(waitMs));
    if (meanwhile == LinkState::Disconnected) {
        // This branch repeats the window's own disconnection in three steps: close the link, move
        // the session, then tell the dialog, which has no click of its own to learn it from.
        comm().tcp().disconnectFromServer();
        session->move(LinkState::Disconnected);
        dialog->setConnectState(false);
    } else {
        // Only the session is told of the loss; the TCP link itself stays open. That is why the
        // press on the button must still close it, as the peer confirms below.
        session->move(LinkState::Lost, LossCause::PeerClosed);
    }
    // The session stopped the heartbeat with the link.
    QVERIFY(!comm().heartbeatOn());

    dialog->show();
    // The caption is read after show(), so it must reflect the state the session reached while the
    // dialog was hidden.
    QCOMPARE(child<QPushButton>("pushButton_connect")->text(), button);
    QSignalSpy opened(dialog.get(), &Dialog_Connect::ModuleConnectOK);
    QSignalSpy closed(dialog.get(), &Dialog_Connect::ModuleDisconnectOK);
    child<QPushButton>("pushButton_connect")->click();
    if (pressDisconnects) {
        QCOMPARE(closed.count(), 1);
        QCOMPARE(session->account.link(), LinkState::Disconnected);
        QTRY_VERIFY_WITH_TIMEOUT(!peers.tcp.isConnected(), waitMs);
    } else {
        // The boxes still hold the peer's address from the first connect, so this click connects
        // to the same peer again. Being TCP, it is waited for.
        QVERIFY(opened.wait(waitMs));
        QCOMPARE(closed.count(), 0);
        QCOMPARE(session->account.link(), LinkState::Connected);
    }
    QVERIFY(!dialog->isVisible());
}

void TestDialogConnect::loadHistoryShowsTheActiveFamilysAddressFirst_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("firstPort");

    // The port passed to the settings is empty in all three rows, yet the port box must start with
    // 5000 for families 0 and 1 and with 8000 for family 2.
    QTest::newRow("borv") << 0 << QStringLiteral("5000");
    QTest::newRow("tamrek") << 1 << QStringLiteral("5000");
    QTest::newRow("tamrekc") << 2 << QStringLiteral("8000");
}

void TestDialogConnect::loadHistoryShowsTheActiveFamilysAddressFirst() {
    QFETCH(int, family);
    QFETCH(QString, firstPort);

    const QString address = QStringLiteral("10.0.0.%1").arg(family + 7);
    {
        AppSettings settings;
        // The active module decides whose address comes first. Families 1 and 2 both store theirs
        // through setTamrekNetwork(), so the active module must be set before the addresses are
        // written, as the order here has it.
        settings.setActiveModule(family);
        if (family == 0)
            settings.setBorvNetwork(address, QString(), QString());
        else
            settings.setTamrekNetwork(address, QString(), QString());
    }
    // The dialog was built by init() before these settings were written, so it has to load the
    // history again to show them.
    dialog->loadHistory();
    QCOMPARE(child<QComboBox>("comboBox_ip")->currentText(), address);
    QCOMPARE(child<QComboBox>("comboBox_port")->currentText(), firstPort);
    QCOMPARE(child<QComboBox>("comboBox_ip")->count(), 3);
}

QTEST_MAIN(TestDialogConnect)
#include "tst_dialogconnect.moc"
