// Each end of a session told once, in words that agree: the PC's serial port lost during a
// module wait, an update that comes back with a new or the same version, what the old session
// showed, the module errors it left unboxed, the status bar in each state of the session, and
// every road that tells an end in a Chinese session's box and its English Log.txt line.
// The real window against the simulator.
#include "dialogs/dialog_connect.h"
#include "dialogs/dialog_selectmodule.h"
#include "dialogs/dialog_wait.h"
#include "link/communicator.h"
#include "sor/sorimage.h"
#include "sor/sorreader.h"
#include "tests/dialogs/warningboxcatcher.h"
#include "tests/mainwindow/largesorfile.h"
#include "tests/mainwindow/shownwords.h"
#include "tests/mainwindow/simbench.h"
#include "tests/support/filebytes.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTranslator>
#include <QtEndian>
#include <QtTest>

#include <vector>

namespace {

const QByteArray Firmware = QByteArray("KESTRANE-FW").repeated(300);
const QString PortLost = "The port to the module was lost.";
// A version wait follows a send that went out whole: the module has the file.
const QStringList FileTaken{"The OTDR module took the update file and is restarting with it",
                            PortLost + " Do not switch it off; connect again once it has "
                                       "restarted to read its new version."};
const QString Blank = "----";

Dialog_Wait* waitDialog(Bench& bench) { return bench.window->findChild<Dialog_Wait*>(); }
LinkState link(Bench& bench) { return bench.window->sessionAccount().link(); }
Activity activity(Bench& bench) { return bench.window->sessionAccount().activity(); }
QPushButton* connectButton(Bench& bench) {
    return bench.window.child<QPushButton>("pushButton_connectModule");
}

// The status bar's two sides: what the window did, and the link.
QStringList statusSides(Bench& bench) {
    return {bench.window.child<QLabel>("statusLabel")->text(),
            bench.window.child<QLabel>("connectionLabel")->text()};
}

// The status bar's three parts: what the window did, the progress bar beside it ("hidden",
// "busy", or its text and value as "text|value"), and the link.
QStringList statusLine(Bench& bench) {
    const auto* bar = bench.window->statusBar()->findChild<QProgressBar*>();
    const QString shown = bar->isHidden() ? QStringLiteral("hidden")
                          : bar->maximum() == 0
                              ? QStringLiteral("busy")
                              : bar->format() + '|' + QString::number(bar->value());
    return {bench.window.child<QLabel>("statusLabel")->text(), shown,
            bench.window.child<QLabel>("connectionLabel")->text()};
}

// The temperature read-out's two values, each the label after its caption.
QStringList temperatures(Bench& bench) {
    const QList<QLabel*> labels = bench.window->statusBar()->findChildren<QLabel*>();
    QStringList values;
    for (int i = 0; i + 1 < labels.size(); ++i) {
        if (labels.at(i)->text().contains("APD") || labels.at(i)->text().contains("CPU"))
            values << labels.at(i + 1)->text();
    }
    return values;
}

QStringList logLines(Bench& bench) {
    return logText(bench.window.path()).split('\n', Qt::SkipEmptyParts);
}

// The firmware goes out; true once the module has it and the version wait runs.
bool updateSent(Bench& bench) {
    if (!chooseFirmware(bench, Firmware))
        return Bench::failedStep("updateSent: the firmware file could not be written");
    bench.window.action("actionUpdate")->trigger();
    return QTest::qWaitFor([&bench] { return bench.module->uploads() == QList<QByteArray>{Firmware}; },
                           10000) &&
           QTest::qWaitFor([&bench] { return activity(bench) == Activity::ModuleWait; }, 10000);
}

// Connected over the pty (way 0 "UART", way 3 "UART & TCP/IP"), the connection's queries
// answered.
bool connectedOverPty(Bench& bench, int way) {
    bench.connectSerial(way);
    Communicator* comm = bench.window->communicator();
    return QTest::qWaitFor([&bench] { return bench.window->isConnected(); }, 5000) &&
           QTest::qWaitFor([comm] { return comm->proto().queuedCount() == 0; }, 10000);
}

// A module on the pty that restarts after the update, its TCP side closed for `rebootMs`, and
// comes back with the new version or the one it had.
std::function<void(sim::Scenario&)> rebootsAfterUpdate(int rebootMs, bool sameVersion) {
    return [rebootMs, sameVersion](sim::Scenario& scenario) {
        scenario.serialPty = true;
        scenario.rebootAfterUpgrade = true;
        scenario.rebootMs = rebootMs;
        if (sameVersion)
            scenario.versionAfterUpgrade = scenario.version;
    };
}

// The wait's steps: the first after `firstMs`, the disconnection's after `disconnectMs`, a
// reconnection tried until `deadlineMs`; each report 200 ms after its outcome.
Dialog_Wait::Timing waitTiming(int firstMs, int disconnectMs, int deadlineMs) {
    Dialog_Wait::Timing timing;
    timing.ipSetMs = firstMs;
    timing.updateMs = firstMs;
    timing.disconnectMs = disconnectMs;
    timing.resultMs = 200;
    timing.deadlineMs = deadlineMs;
    timing.retryMs = 200;
    return timing;
}

enum class Wait { Version, Address };
// Where the pty hangs up: during the firmware send, or in the wait before its first step.
enum class HangUp { DuringSend, InWait };
// What cuts the update's wait short: nothing, the pty hanging up, the module killed as soon as
// it has told its version.
enum class Cut { None, HangUp, KillAfterAnswer };
enum class Ended { Not, ModuleKilled, ConnectOff };
enum class Left { ProtocolSwitch, ConnectOff };

// A text as the window says it: its source words in a translation context (none: words never
// translated, the module's or a tool's), the values of its place markers in order. "<dir>" in
// what it comes to stands for the window's folder.
struct Said {
    const char* context = nullptr;
    QString source;
    std::vector<Said> values;

    QString in(bool translated) const {
        QString text = context && translated
                           ? QCoreApplication::translate(context, source.toUtf8().constData())
                           : source;
        for (const Said& value : values)
            text = text.arg(value.in(translated));
        return text;
    }
};

Said window(const char* source, std::vector<Said> values = {}) {
    return {"QTmodule", source, std::move(values)};
}
Said clerk(const char* source, std::vector<Said> values = {}) {
    return {"FileStore", source, std::move(values)};
}
Said words(const QString& text) { return {nullptr, text, {}}; }

// Every road of the window that tells an end, a failure or an outcome.
enum class Road {
    FetchRefused,
    ResultUnwritable,
    LinkLost,
    LinkLostInRun,
    ModuleErrorEndsRun,
    SameVersion,
    UpdateNeverBack,
    FileTakenPortLost,
    FirmwareNotSent,
    DamagedFileOpened,
    ChecksumWarning,
    ReceivedFileDamaged,
    ReceivedFileNotSor,
    AutoSaveFailed,
    IpSettingTaken,
    InvalidIpSetting,
    StartNeedsTcp,
    UpdateNeedsTcp,
};

constexpr quint32 FilePoints = 10000;

// Where the named block of an SOR file begins, past the Map block.
int blockAt(const QByteArray& file, const char* name) {
    const quint32 mapSize = qFromLittleEndian<quint32>(file.constData() + 6);
    return file.indexOf(QByteArray(name, int(qstrlen(name)) + 1), int(mapSize));
}

// An SOR file of the program's, cut inside its samples or with one sample byte changed.
QByteArray damagedFile(bool cut) {
    QByteArray file = writtenSorFile(FilePoints, 7);
    const int samplesAt = blockAt(file, "DataPts") + 20;
    if (cut)
        return file.left(samplesAt + 2 * 4000 + 1);
    file[samplesAt + 2 * 5000] = char(file[samplesAt + 2 * 5000] ^ 0x10);
    return file;
}

// The checksum a file holds and the one its reader computes, as the warning names them.
std::vector<Said> checksumsOf(const QByteArray& file) {
    TraceStore store;
    const auto image = std::make_unique<SorImage>();
    readSor(file, *image, store.trace()->Samples, store.trace()->StoredTrace, 0);
    return {words(QString::number(image->cksum.checksum)),
            words(QString::number(image->computedChecksum))};
}
enum class State {
    NeverConnected,
    Connected,
    Measuring,
    Finished,
    Stopped,
    UpdateAfterRun,
    OpenedAfterRun,
    LostWhileIdle,
    DisconnectionWaitInRun,
    Disconnected,
    FailedUpdateAfterRun,
    Switched,
};

} // namespace

Q_DECLARE_METATYPE(Wait)
Q_DECLARE_METATYPE(HangUp)
Q_DECLARE_METATYPE(Cut)
Q_DECLARE_METATYPE(Ended)
Q_DECLARE_METATYPE(Left)
Q_DECLARE_METATYPE(State)
Q_DECLARE_METATYPE(Said)
Q_DECLARE_METATYPE(QList<Said>)
Q_DECLARE_METATYPE(Road)
Q_DECLARE_METATYPE(LinkState)

class EndsToldTest : public QObject {
    Q_OBJECT
private slots:
    void lostPortEndsTheWaitAsTheLoss_data();
    void lostPortEndsTheWaitAsTheLoss();
    void updateOutcomeToldOnce_data();
    void updateOutcomeToldOnce();
    void updateToldOverSerialIsNotFailedByTcp_data();
    void updateToldOverSerialIsNotFailedByTcp();
    void temperaturesGoWithTheSession_data();
    void temperaturesGoWithTheSession();
    void moduleErrorsGoWithTheSession_data();
    void moduleErrorsGoWithTheSession();
    void statusBarAgreesWithItself_data();
    void statusBarAgreesWithItself();
    void silentModuleIsToldBeforeItsDeadline();
    void chineseSessionTellsEachRoadAndLogsEnglish_data();
    void chineseSessionTellsEachRoadAndLogsEnglish();
};

void EndsToldTest::lostPortEndsTheWaitAsTheLoss_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("way");
    QTest::addColumn<Wait>("wait");
    QTest::addColumn<HangUp>("hangUp");
    QTest::addColumn<QStringList>("told");
    // The send went out whole: the box says the module has the file, so that nobody sends it
    // again or switches the module off during its restart.
    QTest::newRow("BORV over UART, version wait")
        << 0 << 0 << Wait::Version << HangUp::InWait << FileTaken;
    QTest::newRow("BORV over UART, the pty cut during the send")
        << 0 << 0 << Wait::Version << HangUp::DuringSend << FileTaken;
    QTest::newRow("TAMREK over UART & TCP/IP, version wait")
        << 1 << 3 << Wait::Version << HangUp::InWait << FileTaken;
    QTest::newRow("TAMREKC over UART & TCP/IP, version wait")
        << 2 << 3 << Wait::Version << HangUp::InWait << FileTaken;
    QTest::newRow("TAMREK over UART, address wait")
        << 1 << 0 << Wait::Address << HangUp::InWait << QStringList{"Timeout", PortLost};
}

// The pty hangs up while the wait, which asks the module over it, has not asked yet. The wait's
// own first step lies a minute ahead: an end told before it is the port's, not the wait's
// failure taking the lost port for the module's restart.
void EndsToldTest::lostPortEndsTheWaitAsTheLoss() {
    QFETCH(int, family);
    QFETCH(int, way);
    QFETCH(Wait, wait);
    QFETCH(HangUp, hangUp);
    QFETCH(QStringList, told);
    Bench bench(family, [](sim::Scenario& scenario) {
        scenario.serialPty = true;
        scenario.rebootAfterUpgrade = true;
        scenario.rebootMs = 500;
    });
    QVERIFY(bench.ok);
    waitDialog(bench)->setTiming(waitTiming(60000, 200, 60000));
    WarningBoxCatcher boxes;
    QVERIFY(connectedOverPty(bench, way));
    QElapsedTimer sinceHangUp;
    if (hangUp == HangUp::DuringSend) {
        QVERIFY(chooseFirmware(bench, Firmware));
        bench.window.action("actionUpdate")->trigger();
        QCOMPARE(activity(bench), Activity::SendingFirmware);
        sinceHangUp.start();
        bench.module->hangUpSerial();
        QTRY_COMPARE_WITH_TIMEOUT(bench.module->uploads(), QList<QByteArray>{Firmware}, 10000);
    } else {
        if (wait == Wait::Version) {
            QVERIFY(updateSent(bench));
        } else {
            changeAddress(bench.window.get(), {"127.0.0.1", "255.255.255.0", "127.0.0.1"});
            QTRY_COMPARE_WITH_TIMEOUT(activity(bench), Activity::ModuleWait, 10000);
        }
        QCOMPARE(activity(bench), Activity::ModuleWait);
        sinceHangUp.start();
        bench.module->hangUpSerial();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!boxes.boxes().isEmpty(), 20000);
    qInfo("the lost port told %lld ms after the hang-up", sinceHangUp.elapsed());
    // What to do after the loss is the box's last line; the box of a file the module took says
    // it in its own words.
    const QStringList shown = told.first() == "Timeout" ? told + QStringList{ReconnectHint} : told;
    QCOMPARE(boxLines(boxes.boxes().first().text), shown);
    QCOMPARE(link(bench), LinkState::Lost);
    QCOMPARE(activity(bench), Activity::Idle);
    QVERIFY(activity(bench) != Activity::ModuleWait);
    QVERIFY(!waitDialog(bench)->isVisible());
    QCOMPARE(statusSides(bench), (QStringList{"Connection abnormal", "Connection abnormal"}));
    QVERIFY(!bench.window->communicator()->heartbeatOn());
    const QStringList log = logLines(bench);
    QCOMPARE(log.size(), 1);
    QVERIFY2(log.first().endsWith("_" + told.join(": ")), qPrintable(log.first()));

    // Room for a second box, had anything of the wait run on.
    QTest::qWait(1000);
    QCOMPARE(boxes.boxes().size(), 1);
    connectButton(bench)->click();
    QCOMPARE(link(bench), LinkState::Disconnected);
}

void EndsToldTest::updateOutcomeToldOnce_data() {
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("sameVersion");
    QTest::addColumn<int>("rebootMs");
    QTest::addColumn<Cut>("cut");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<LinkState>("after");
    const QString same = "The module still reports version V1.2 20240101.";
    const QString updated = "OTDR module updated to version V1.3 20240601";
    // The wait's label closes by itself; the box and Log.txt keep the failure.
    QTest::newRow("same version over TCP")
        << 1 << true << 500 << Cut::None << QStringList{"OTDR module update failed", same}
        << LinkState::Connected;
    // BORV's version wait reconnects over TCP: it confirms the update without the pty.
    QTest::newRow("new version confirmed over TCP, the pty hung up")
        << 3 << false << 500 << Cut::HangUp << QStringList{updated, PortLost, ReconnectHint}
        << LinkState::Lost;
    QTest::newRow("same version over TCP, the pty hung up")
        << 3 << true << 500 << Cut::HangUp
        << QStringList{"OTDR module update failed", same + " " + PortLost, ReconnectHint}
        << LinkState::Lost;
    // Neither TCP nor the pty reaches the module: the failure names both.
    QTest::newRow("TCP away, the pty hung up")
        << 3 << false << 120000 << Cut::HangUp
        << QStringList{"OTDR module update failed",
                       "The connection to the module could not be made. " + PortLost}
        << LinkState::Lost;
    // The module answered, then went: a lost link, not its restart, and never "Connected".
    QTest::newRow("new version confirmed over TCP, the module killed at once")
        << 1 << false << 500 << Cut::KillAfterAnswer
        << QStringList{updated, "The module closed the connection.", ReconnectHint}
        << LinkState::Lost;
}

// A BORV update whose wait reaches the module: what the module said is told in one box and
// one Log.txt line, and a link lost meanwhile with it; an update the module confirmed is never
// told as failed.
void EndsToldTest::updateOutcomeToldOnce() {
    QFETCH(int, way);
    QFETCH(bool, sameVersion);
    QFETCH(int, rebootMs);
    QFETCH(Cut, cut);
    QFETCH(QStringList, told);
    QFETCH(LinkState, after);
    Bench bench(0, rebootsAfterUpdate(rebootMs, sameVersion));
    QVERIFY(bench.ok);
    Dialog_Wait::Timing timing = waitTiming(1500, 200, 10000);
    // The program's own pause before the outcome: room for the kill after the answer.
    timing.resultMs = 2800;
    waitDialog(bench)->setTiming(timing);
    WarningBoxCatcher boxes;
    if (way == 1) {
        QVERIFY(bench.connectReady());
        QTRY_VERIFY_WITH_TIMEOUT(bench.window->communicator()->proto().queuedCount() == 0, 10000);
    } else {
        QVERIFY(connectedOverPty(bench, way));
    }
    QVERIFY(updateSent(bench));
    if (cut == Cut::HangUp)
        bench.module->hangUpSerial();
    if (cut == Cut::KillAfterAnswer) {
        auto* label = waitDialog(bench)->findChild<QLabel*>("label");
        QTRY_VERIFY_WITH_TIMEOUT(label->text().startsWith("OTDR module update successfully!"),
                                 10000);
        bench.module->stop();
    }

    QTRY_VERIFY_WITH_TIMEOUT(!boxes.boxes().isEmpty(), 30000);
    QCOMPARE(boxLines(boxes.boxes().first().text), told);
    QCOMPARE(link(bench), after);
    QCOMPARE(activity(bench), Activity::Idle);
    const QStringList log = logLines(bench);
    QCOMPARE(log.size(), 1);
    // Log.txt keeps what happened; what to do is the box's alone.
    QVERIFY2(log.first().endsWith("_" + told.mid(0, 2).join(": ")), qPrintable(log.first()));
    QCOMPARE(statusSides(bench), after == LinkState::Lost
                                     ? (QStringList{"Connection abnormal", "Connection abnormal"})
                                     : (QStringList{"Ready", "Connected"}));
    QTest::qWait(1000);
    QCOMPARE(boxes.boxes().size(), 1);
}

void EndsToldTest::updateToldOverSerialIsNotFailedByTcp_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<bool>("sameVersion");
    QTest::addColumn<QList<QStringList>>("told");
    QTest::addColumn<int>("logged");
    const QStringList note{"This computer cannot reach the OTDR module at 127.0.0.1 over TCP/IP.",
                           "The serial link stays connected."};
    QTest::newRow("TAMREK new version over serial, TCP refused")
        << 1 << false
        << QList<QStringList>{QStringList{"OTDR module updated to version V1.3"} + note} << 0;
    QTest::newRow("TAMREK same version over serial, TCP refused")
        << 1 << true
        << QList<QStringList>{{"OTDR module update failed",
                               "The module still reports version V1.2."},
                              note}
        << 1;
    // BORV asks over TCP first; the serial cable answers when TCP cannot be reopened.
    QTest::newRow("BORV new version over serial, TCP refused")
        << 0 << false
        << QList<QStringList>{QStringList{"OTDR module updated to version V1.3 20240601"} + note}
        << 0;
    QTest::newRow("BORV same version over serial, TCP refused")
        << 0 << true
        << QList<QStringList>{{"OTDR module update failed",
                               "The module still reports version V1.2 20240101."},
                              note}
        << 1;
}

// Over UART & TCP/IP the module tells its version over the pty, but refuses TCP (it is still
// restarting there). The update is what the module said, the TCP note beside it, and the
// serial link carries on; the refused TCP once boxed "OTDR module update failed".
void EndsToldTest::updateToldOverSerialIsNotFailedByTcp() {
    QFETCH(int, family);
    QFETCH(bool, sameVersion);
    QFETCH(QList<QStringList>, told);
    QFETCH(int, logged);
    Bench bench(family, rebootsAfterUpdate(120000, sameVersion));
    QVERIFY(bench.ok);
    waitDialog(bench)->setTiming(waitTiming(1500, 200, 4000));
    WarningBoxCatcher boxes;
    QVERIFY(connectedOverPty(bench, 3));
    QVERIFY(updateSent(bench));

    QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), told.size(), 30000);
    for (int i = 0; i < told.size(); ++i)
        QCOMPARE(boxLines(boxes.boxes().at(i).text), told.at(i));
    QCOMPARE(boxes.boxes().last().title, QString("Updata OTDR module"));
    QCOMPARE(link(bench), LinkState::Connected);
    QCOMPARE(activity(bench), Activity::Idle);
    QCOMPARE(bench.window->communicator()->proto().linkKind(), 0);
    QCOMPARE(statusSides(bench), (QStringList{"Ready", "Connected"}));
    QCOMPARE(logLines(bench).size(), logged);
    QTest::qWait(1000);
    QCOMPARE(boxes.boxes().size(), told.size());
    QCOMPARE(link(bench), LinkState::Connected);
}

void EndsToldTest::temperaturesGoWithTheSession_data() {
    QTest::addColumn<Left>("left");
    QTest::newRow("protocol switch to BORV") << Left::ProtocolSwitch;
    QTest::newRow("Connect OFF") << Left::ConnectOff;
}

// A TAMREK module over "UART & TCP/IP" reports its temperatures; the session ends. A BORV
// module has no poll that would replace them.
void EndsToldTest::temperaturesGoWithTheSession() {
    QFETCH(Left, left);
    Bench bench(1, [](sim::Scenario& scenario) { scenario.serialPty = true; });
    QVERIFY(bench.ok);
    sim::Scenario borvScenario;
    borvScenario.family = 0;
    sim::SimModule borv(borvScenario);
    QVERIFY(borv.start());
    WarningBoxCatcher boxes;
    QVERIFY(connectedOverPty(bench, 3));
    bench.window->setPollInterval(300);
    QTRY_VERIFY_WITH_TIMEOUT(temperatures(bench).join("").count(QChar(0x2103)) == 2, 10000);

    if (left == Left::ProtocolSwitch) {
        answerConnectDialog(bench.window.get(), borv.tcpPort());
        chooseProtocol(bench, 0);
        QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected() &&
                                     bench.window->communicator()->proto().activeFamily() ==
                                         Family::Borv,
                                 10000);
    } else {
        connectButton(bench)->click();
        QTRY_COMPARE_WITH_TIMEOUT(link(bench), LinkState::Disconnected, 10000);
    }
    QCOMPARE(temperatures(bench), (QStringList{Blank, Blank}));
    QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().value(0).text));
}

void EndsToldTest::moduleErrorsGoWithTheSession_data() {
    QTest::addColumn<Ended>("ended");
    QTest::addColumn<QList<QStringList>>("told");
    QTest::newRow("error shown with its line breaks")
        << Ended::Not << QList<QStringList>{{"Code:19 BUSY", "second line"}};
    QTest::newRow("error queued, module killed")
        << Ended::ModuleKilled
        << QList<QStringList>{{"Timeout", "The module closed the connection.", ReconnectHint}};
    QTest::newRow("error queued, Connect OFF") << Ended::ConnectOff << QList<QStringList>{};
}

// A TAMREK module error waits a moment for the box, gathered with those that follow it. The
// session ends meanwhile: what it left is not shown after it.
void EndsToldTest::moduleErrorsGoWithTheSession() {
    QFETCH(Ended, ended);
    QFETCH(QList<QStringList>, told);
    Bench bench(1);
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectReady());
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->communicator()->proto().queuedCount() == 0, 10000);

    // The module's refusal as the link hands it over, its line ends inside.
    bench.window->Show_Com_Result(protocol::DeviceError, "Code:19 BUSY\r\nsecond line\r\n");
    if (ended == Ended::ModuleKilled) {
        bench.module->stop();
        QTRY_COMPARE_WITH_TIMEOUT(link(bench), LinkState::Lost, 10000);
    } else if (ended == Ended::ConnectOff) {
        connectButton(bench)->click();
        QTRY_COMPARE_WITH_TIMEOUT(link(bench), LinkState::Disconnected, 10000);
    }
    // Longer than the error box's delay.
    QTest::qWait(2000);
    QStringList shown;
    for (const WarningBoxCatcher::Box& box : boxes.boxes())
        shown << boxLines(box.text).join('|');
    QStringList expected;
    for (const QStringList& lines : told)
        expected << lines.join('|');
    QCOMPARE(shown, expected);
}

void EndsToldTest::statusBarAgreesWithItself_data() {
    QTest::addColumn<State>("state");
    QTest::addColumn<QStringList>("parts");
    // Nothing runs and nothing came of the last run: an empty bar beside the words.
    const QStringList lost{"Connection abnormal", "|0", "Connection abnormal"};
    const QStringList disconnected{"Disconnected", "|0", "Disconnected"};
    const QStringList ready{"Ready", "|0", "Connected"};
    QTest::newRow("never connected")
        << State::NeverConnected
        << QStringList{"Ready", "hidden", "Please connect the OTDR module first!"};
    QTest::newRow("connected") << State::Connected << QStringList{"Ready", "hidden", "Connected"};
    QTest::newRow("measuring") << State::Measuring << QStringList{"Measuring", "busy", "Connected"};
    QTest::newRow("measurement finished")
        << State::Finished << QStringList{"Finished", "Finished|100", "Connected"};
    // The BORV bar is busy to the end: STOP leaves nothing reached.
    QTest::newRow("measurement stopped")
        << State::Stopped << QStringList{"Stopped", "Stopped|0", "Connected"};
    QTest::newRow("update after a measurement") << State::UpdateAfterRun << ready;
    QTest::newRow("file opened after a measurement") << State::OpenedAfterRun << ready;
    QTest::newRow("lost while idle") << State::LostWhileIdle << lost;
    // The links are closed, the link counts Connected until the wait reports.
    QTest::newRow("disconnection wait, a measurement ended by it")
        << State::DisconnectionWaitInRun << ready;
    QTest::newRow("disconnected after a measurement") << State::Disconnected << disconnected;
    QTest::newRow("failed update after a measurement") << State::FailedUpdateAfterRun << lost;
    QTest::newRow("protocol switched") << State::Switched << disconnected;
}

void EndsToldTest::statusBarAgreesWithItself() {
    QFETCH(State, state);
    QFETCH(QStringList, parts);
    const bool longRun = state == State::DisconnectionWaitInRun || state == State::Measuring ||
                         state == State::Stopped;
    Bench bench(0, [longRun](sim::Scenario& scenario) {
        scenario.rebootAfterUpgrade = true;
        scenario.rebootMs = 500;
        scenario.measureMs = longRun ? 60000 : MeasureMs;
    });
    QVERIFY(bench.ok);
    waitDialog(bench)->setTiming(waitTiming(200, 3000, 2000));
    WarningBoxCatcher boxes;
    Communicator* comm = bench.window->communicator();
    comm->setAnswerTimeoutCap(300);

    switch (state) {
    case State::NeverConnected:
        break;
    case State::Connected:
        QVERIFY(bench.connectReady());
        break;
    case State::Measuring:
        QVERIFY(bench.connectReady());
        bench.startButton()->click();
        // STOP offered: the module reported the run.
        QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring() && bench.startButton()->isEnabled(),
                                 10000);
        break;
    case State::Finished:
        QVERIFY(bench.measuredOnce());
        break;
    case State::Stopped:
        QVERIFY(bench.connectReady());
        bench.startButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring() && bench.startButton()->isEnabled(),
                                 10000);
        bench.startButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
        break;
    case State::UpdateAfterRun:
        QVERIFY(bench.measuredOnce());
        QTRY_VERIFY_WITH_TIMEOUT(comm->proto().queuedCount() == 0, 10000);
        QVERIFY(updateSent(bench));
        QTRY_VERIFY_WITH_TIMEOUT(activity(bench) == Activity::Idle, 20000);
        QCOMPARE(link(bench), LinkState::Connected);
        break;
    case State::OpenedAfterRun: {
        QVERIFY(bench.measuredOnce());
        const QString file = bench.window.path() + "/opened.sor";
        QVERIFY(writeFile(file, bench.module->lastSor()));
        AppSeams::setFileChooser(
            [file](const QString&, const QString&, const QString&) { return file; });
        bench.window.action("actionOpenSor")->trigger();
        break;
    }
    case State::LostWhileIdle:
        QVERIFY(bench.measuredOnce());
        bench.module->stop();
        QTRY_COMPARE_WITH_TIMEOUT(link(bench), LinkState::Lost, 10000);
        break;
    case State::DisconnectionWaitInRun:
        QVERIFY(bench.connectReady());
        bench.startButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring(), 10000);
        connectButton(bench)->click();
        QCOMPARE(activity(bench), Activity::ModuleWait);
        break;
    case State::Disconnected:
        QVERIFY(bench.measuredOnce());
        connectButton(bench)->click();
        QTRY_COMPARE_WITH_TIMEOUT(link(bench), LinkState::Disconnected, 10000);
        break;
    case State::FailedUpdateAfterRun:
        QVERIFY(bench.measuredOnce());
        QTRY_VERIFY_WITH_TIMEOUT(comm->proto().queuedCount() == 0, 10000);
        QVERIFY(updateSent(bench));
        bench.module->stop();
        QTRY_COMPARE_WITH_TIMEOUT(link(bench), LinkState::Lost, 20000);
        break;
    case State::Switched:
        QVERIFY(bench.measuredOnce());
        whenOpen<Dialog_Connect>(bench.window.get(), [](Dialog_Connect* dialog) { dialog->reject(); });
        chooseProtocol(bench, 1);
        QTRY_VERIFY_WITH_TIMEOUT(activity(bench) == Activity::Idle, 10000);
        break;
    }
    QCOMPARE(statusLine(bench), parts);
    QVERIFY2(boxes.boxes().isEmpty() || state == State::LostWhileIdle ||
                 state == State::FailedUpdateAfterRun,
             qPrintable(boxes.boxes().value(0).text));
}

// A BORV module falls silent mid-measurement: the answer deadline is kept, and until it ends
// the link the status text says how long the module has not answered.
void EndsToldTest::silentModuleIsToldBeforeItsDeadline() {
    Bench bench(0, [](sim::Scenario& scenario) {
        scenario.measureMs = 60000;
        scenario.faults << silenceAt(500);
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    // Three sends of the status query: six seconds and more before the link counts lost.
    bench.window->communicator()->setAnswerTimeoutCap(2000);
    QVERIFY(bench.connectReady());
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring(), 10000);

    const QString sign = "Measuring: the module has not answered for ";
    QTRY_VERIFY_WITH_TIMEOUT(statusLine(bench).first().startsWith(sign), 10000);
    const QStringList during = statusLine(bench);
    QCOMPARE(during.mid(1), (QStringList{"busy", "Connected"}));
    QVERIFY(during.first().endsWith(" s"));
    const int seconds = during.first().mid(sign.size()).chopped(2).toInt();
    QVERIFY2(seconds >= 3, qPrintable(during.first()));
    QVERIFY(boxes.boxes().isEmpty());
    QVERIFY(bench.window->isMeasuring());
    // The count goes on while the module stays silent.
    QTRY_VERIFY_WITH_TIMEOUT(
        statusLine(bench).first() != during.first() || !boxes.boxes().isEmpty(), 5000);

    QTRY_VERIFY_WITH_TIMEOUT(!boxes.boxes().isEmpty(), 30000);
    QCOMPARE(boxLines(boxes.boxes().first().text).mid(0, 2),
             (QStringList{"Timeout", "The module did not answer."}));
    QCOMPARE(statusLine(bench), (QStringList{"Connection abnormal", "|0", "Connection abnormal"}));
}

void EndsToldTest::chineseSessionTellsEachRoadAndLogsEnglish_data() {
    QTest::addColumn<Road>("road");
    QTest::addColumn<int>("family");
    QTest::addColumn<Said>("title");
    QTest::addColumn<QList<Said>>("box"); // its lines; none: no box
    QTest::addColumn<QString>("logged");  // the Log.txt line after its time; empty: none
    const Said error = window("ERROR!");
    const Said timeout = window("Timeout");
    const Said closed = window("The module closed the connection.");
    const Said reconnect = window(ReconnectHint.toUtf8().constData());
    const Said failedFetch = window("fail to get sor");
    const Said updateFailed = window("OTDR module update failed");
    const QString tempFolder = "<dir>/Kestrane/TempFile";
    const QString autoSaveFolder = "<dir>/Kestrane/save/sor-127_0_0_1";
    const QString file = "<dir>/chosen.sor";
    const QString head = "127.0.0.1_";

    QTest::newRow("fetch refused") << Road::FetchRefused << 1 << error
        << QList<Said>{failedFetch, window("the module refused the file")}
        << head + "fail to get sor: the module refused the file";
    QTest::newRow("result file not written") << Road::ResultUnwritable << 0 << error
        << QList<Said>{failedFetch,
                       window("the file could not be written: %1", {words(tempFolder)})}
        << head + "sor:write fail " + tempFolder;
    QTest::newRow("link lost") << Road::LinkLost << 1 << error
        << QList<Said>{timeout, closed, reconnect} << QString();
    QTest::newRow("link lost in a circulation run") << Road::LinkLostInRun << 0 << error
        << QList<Said>{timeout, closed, reconnect}
        << head + "circulation stopped: Timeout: The module closed the connection.";
    // The module's words, its line break kept in the box, on one line in Log.txt.
    QTest::newRow("module error ends a circulation run")
        << Road::ModuleErrorEndsRun << 0 << error
        << QList<Said>{words("ANS41"), words("ERROR:CODE_EXECUT_OUTOFRANGE")}
        << head + "circulation stopped: ANS41 ERROR:CODE_EXECUT_OUTOFRANGE";
    QTest::newRow("update came back with the same version") << Road::SameVersion << 0 << error
        << QList<Said>{updateFailed, window("The module still reports version %1.",
                                            {words("V1.2 20240101")})}
        << head + "OTDR module update failed: The module still reports version V1.2 20240101.";
    QTest::newRow("update never came back") << Road::UpdateNeverBack << 0 << error
        << QList<Said>{updateFailed, window("The connection to the module could not be made.")}
        << head + "OTDR module update failed: The connection to the module could not be made.";
    QTest::newRow("port lost after the file was taken") << Road::FileTakenPortLost << 1 << error
        << QList<Said>{window("The OTDR module took the update file and is restarting with it"),
                       Said{nullptr,
                            "%1 %2",
                            {window("The port to the module was lost."),
                             window("Do not switch it off; connect again once it has restarted "
                                    "to read its new version.")}}}
        << head + "The OTDR module took the update file and is restarting with it: The port to "
                  "the module was lost. Do not switch it off; connect again once it has "
                  "restarted to read its new version.";
    QTest::newRow("firmware send failed") << Road::FirmwareNotSent << 0 << error
        << QList<Said>{window("Update Failed"), words("127.0.0.1: no answer from the server")}
        << head + "Update Failed: no answer from the server";

    QTest::newRow("damaged file opened") << Road::DamagedFileOpened << 0 << error
        << QList<Said>{clerk("Cannot open %1: %2",
                             {words(file),
                              clerk("the file is cut short: %1 holds %2 of its %3 points",
                                    {words("DataPts"), words("4000"), words("10000")})})}
        << "sor:open_Cannot open " + file +
               ": the file is cut short: DataPts holds 4000 of its 10000 points";
    const std::vector<Said> checksums = checksumsOf(damagedFile(false));
    QTest::newRow("checksum warning") << Road::ChecksumWarning << 0 << error
        << QList<Said>{clerk("The checksum of %1 does not match its contents (stored %2, "
                             "computed %3): the file may be damaged. It is shown as read.",
                             {words(file), checksums.at(0), checksums.at(1)})}
        << "sor:open_The checksum of " + file + " does not match its contents (stored " +
               checksums.at(0).source + ", computed " + checksums.at(1).source +
               "): the file may be damaged. It is shown as read.";
    QTest::newRow("received file with a wrong checksum") << Road::ReceivedFileDamaged << 1 << error
        << QList<Said>{clerk("The checksum of the result file received from the module does not "
                             "match its contents (stored %1, computed %2): the file may be "
                             "damaged. It is shown as read.",
                             checksums)}
        << head + "The checksum of the result file received from the module does not match its "
                  "contents (stored " + checksums.at(0).source + ", computed " +
               checksums.at(1).source + "): the file may be damaged. It is shown as read.";
    QTest::newRow("received file not an SOR file") << Road::ReceivedFileNotSor << 0 << error
        << QList<Said>{failedFetch, window("the file could not be read")}
        << head + "sor:read fail not an SOR file";
    QTest::newRow("auto-save failed") << Road::AutoSaveFailed << 0 << error << QList<Said>{}
        << head + "sor:autosave fail cannot make folder " + autoSaveFolder;
    QTest::newRow("network setting taken") << Road::IpSettingTaken << 1
        << window("TCP/IP Settings")
        << QList<Said>{window("IP setting is successful,the OTDR module will take effect after "
                              "restarting!")}
        << QString();
    QTest::newRow("network setting refused") << Road::InvalidIpSetting << 0 << error
        << QList<Said>{window("Invalid IP address, netmask or gateway")} << QString();
    QTest::newRow("START over serial only") << Road::StartNeedsTcp << 1 << error
        << QList<Said>{window(
               "Measuring needs TCP/IP: connect with \"TCP/IP\" or \"UART & TCP/IP\".")}
        << QString();
    QTest::newRow("update over serial only") << Road::UpdateNeedsTcp << 1
        << window("Update error!")
        << QList<Said>{window("Please select the communication connection mode with uart & "
                              "TCP/IP first!")}
        << QString();
}

namespace {

// The module each road needs.
std::function<void(sim::Scenario&)> moduleFor(Road road) {
    return [road](sim::Scenario& scenario) {
        switch (road) {
        case Road::FetchRefused:
            scenario.faults << refusal("otdr_result.sor", 1, 1);
            break;
        case Road::ReceivedFileDamaged:
        case Road::ReceivedFileNotSor: {
            // Over TFTP, or in the GETFILE answer after its length.
            sim::FaultRule replace;
            replace.action = sim::FaultRule::Action::Replace;
            const QByteArray file = road == Road::ReceivedFileDamaged
                                        ? damagedFile(false)
                                        : QByteArray("neither a Map block nor any other");
            replace.word = road == Road::ReceivedFileDamaged ? "otdr_result.sor" : "GETFILE";
            replace.bytes = road == Road::ReceivedFileDamaged ? QByteArray() : QByteArray(4, '\0');
            if (!replace.bytes.isEmpty())
                qToBigEndian(quint32(file.size()), replace.bytes.data());
            replace.bytes += file;
            scenario.faults << replace;
            break;
        }
        case Road::ModuleErrorEndsRun:
            // The first start runs; the restart's is refused.
            scenario.faults << refusal("LD", 41, 2);
            break;
        case Road::SameVersion:
            rebootsAfterUpdate(500, true)(scenario);
            break;
        case Road::UpdateNeverBack:
            rebootsAfterUpdate(120000, false)(scenario);
            break;
        case Road::FileTakenPortLost:
            rebootsAfterUpdate(500, false)(scenario);
            break;
        case Road::IpSettingTaken:
        case Road::StartNeedsTcp:
        case Road::UpdateNeedsTcp:
            scenario.serialPty = true;
            break;
        default:
            break;
        }
    };
}

// A file at `path`, its folder made: where a folder should be, it takes that folder's place.
bool fileInPlace(const QString& path, const QByteArray& bytes) {
    return QDir().mkpath(QFileInfo(path).path()) && writeFile(path, bytes);
}

// `file` is the one File > Open gives.
bool fileOpened(Bench& bench, const QByteArray& file) {
    const QString path = bench.window.path() + "/chosen.sor";
    if (!writeFile(path, file))
        return Bench::failedStep("fileOpened: the file could not be written");
    AppSeams::setFileChooser([path](const QString&, const QString&, const QString&) { return path; });
    bench.window.action("actionOpenSor")->trigger();
    return true;
}

// What a user (or the module) does on the road until the window tells its end.
bool drive(Bench& bench, Road road, const SilentTftpPort& silent) {
    const QString folder = bench.window.path();
    switch (road) {
    case Road::FetchRefused:
    case Road::ResultUnwritable:
    case Road::ReceivedFileDamaged:
    case Road::ReceivedFileNotSor:
        // A file where the temporary folder should be: nothing can be written into it.
        if (road == Road::ResultUnwritable && !fileInPlace(folder + "/Kestrane/TempFile", "a file"))
            return false;
        if (!bench.connectReady())
            return false;
        bench.startButton()->click();
        return true;
    case Road::LinkLost:
        if (!bench.connectReady())
            return false;
        bench.module->stop();
        return true;
    case Road::LinkLostInRun:
    case Road::ModuleErrorEndsRun:
    case Road::AutoSaveFailed: {
        if (road == Road::AutoSaveFailed &&
            !fileInPlace(folder + "/Kestrane/save/sor-127_0_0_1", "a file"))
            return false;
        if (!bench.connectReady())
            return false;
        const bool restarts = road == Road::ModuleErrorEndsRun;
        setTestMode(bench.window.get(), 1, road == Road::AutoSaveFailed, restarts ? 1 : 600);
        bench.startButton()->click();
        if (road == Road::LinkLostInRun) {
            if (!QTest::qWaitFor([&bench] { return bench.circulationWaitShown(); }, LongWaitMs))
                return Bench::failedStep("drive: no circulation wait");
            bench.module->stop();
        }
        return true;
    }
    case Road::SameVersion:
    case Road::UpdateNeverBack:
        waitDialog(bench)->setTiming(road == Road::SameVersion ? waitTiming(1500, 200, 10000)
                                                               : waitTiming(1500, 200, 4000));
        return bench.connectReady() &&
               QTest::qWaitFor(
                   [&bench] { return bench.window->communicator()->proto().queuedCount() == 0; },
                   10000) &&
               updateSent(bench);
    case Road::FileTakenPortLost:
        waitDialog(bench)->setTiming(waitTiming(60000, 200, 60000));
        if (!connectedOverPty(bench, 3) || !updateSent(bench))
            return false;
        bench.module->hangUpSerial();
        return true;
    case Road::FirmwareNotSent:
        if (!silent.silence(20000))
            return Bench::failedStep(qPrintable(silent.failure()));
        if (!bench.connectReady() || !chooseFirmware(bench, Firmware))
            return false;
        bench.window.action("actionUpdate")->trigger();
        return true;
    case Road::DamagedFileOpened:
    case Road::ChecksumWarning:
        return fileOpened(bench, damagedFile(road == Road::DamagedFileOpened));
    case Road::IpSettingTaken:
    case Road::InvalidIpSetting: {
        if (road == Road::IpSettingTaken && !connectedOverPty(bench, 3))
            return false;
        param::IP_SettingTyp settings;
        settings.ip = road == Road::IpSettingTaken ? "127.0.0.1" : "127.0.0";
        settings.netmask = "255.255.255.0";
        settings.gateway = "127.0.0.1";
        bench.window->applyIpConfig(settings);
        return true;
    }
    case Road::StartNeedsTcp:
    case Road::UpdateNeedsTcp:
        if (!bench.connectSerialSettled())
            return false;
        if (road == Road::StartNeedsTcp)
            bench.startButton()->click();
        else
            bench.window.action("actionUpdate")->trigger();
        return true;
    }
    return false;
}

} // namespace

// A Chinese session: each road that tells an end shows its box in Chinese and writes its one
// Log.txt line in the program's English words, for a support engineer whatever the user reads.
void EndsToldTest::chineseSessionTellsEachRoadAndLogsEnglish() {
    QFETCH(Road, road);
    QFETCH(int, family);
    QFETCH(Said, title);
    QFETCH(QList<Said>, box);
    QFETCH(QString, logged);
    QTranslator chinese;
    QVERIFY(chinese.load("language_zh.qm", KESTRANE_QM_DIR));
    QCoreApplication::installTranslator(&chinese);
    const auto removeChinese = qScopeGuard([&] { QCoreApplication::removeTranslator(&chinese); });
    for (const Said& said : QList<Said>{title} + box) {
        if (said.context)
            QVERIFY2(said.in(true) != said.in(false),
                     qPrintable("language_zh.qm does not translate: " + said.source));
    }

    Bench bench(family, moduleFor(road));
    QVERIFY(bench.ok);
    const auto placed = [&bench](QString text) {
        return text.replace("<dir>", bench.window.path());
    };
    const SilentTftpPort silent;
    WarningBoxCatcher boxes;
    QVERIFY(drive(bench, road, silent));

    const int boxCount = box.isEmpty() ? 0 : 1;
    QTRY_VERIFY_WITH_TIMEOUT(boxes.boxes().size() >= boxCount &&
                                 (logged.isEmpty() || !logLines(bench).isEmpty()),
                             LongWaitMs);
    QCOMPARE(boxes.boxes().size(), boxCount);
    if (boxCount) {
        QStringList shown;
        for (const Said& line : box)
            shown << placed(line.in(true));
        QCOMPARE(boxes.boxes().first().title, title.in(true));
        QCOMPARE(boxLines(boxes.boxes().first().text), shown);
    }
    // After its time stamp: the module's address or the file step, then the English words.
    QStringList lines;
    for (const QString& line : logLines(bench))
        lines << line.mid(line.indexOf(']') + 1);
    QCOMPARE(lines, logged.isEmpty() ? QStringList() : QStringList{placed(logged)});
    if (bench.window->isCirculating())
        setTestMode(bench.window.get(), 0, false, 5);
}

QTEST_MAIN(EndsToldTest)
#include "tst_endstold.moc"
