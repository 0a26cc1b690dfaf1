// The window's one account of the module session against the simulator: a firmware send holds
// the circulation restart back, a link lost during a send is told after it, the program's own
// cut is not blamed on the module, cycles without a file say why, a wrong baud rate is named
// while the module's own error or an endless first answer is not taken for one, the
// temperature poll runs again after a network change, and a BORV trace over the pty is taken
// whole on its first send.
#include "link/answerframer.h"
#include "link/communicator.h"
#include "protocols/tamrek/commandids.h"
#include "tests/dialogs/warningboxcatcher.h"
#include "tests/mainwindow/shownwords.h"
#include "tests/mainwindow/simbench.h"

#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTextDocumentFragment>
#include <QThread>
#include <QtTest>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

const QString NoFileNote = "No file for this cycle: ";

QString shownNote(QTmodule* window) {
    for (const QLabel* label : window->statusBar()->findChildren<QLabel*>()) {
        if (!label->isHidden() && label->text().startsWith(NoFileNote))
            return label->text();
    }
    return QString();
}

QPushButton* connectButton(Bench& bench) {
    return bench.window.child<QPushButton>("pushButton_connectModule");
}

const QByteArray Firmware = QByteArray("KESTRANE-FW").repeated(300);

// Every command the window writes, with whether the firmware send was running then.
struct SentCommands {
    explicit SentCommands(QTmodule* window) {
        QObject::connect(window->communicator(), &Communicator::Com_Send, window,
                         [this, window](const QByteArray& text) {
                             if (window->isSendingFirmware())
                                 duringSend << QString::fromLatin1(text);
                         });
    }
    QStringList duringSend;
};

int countOf(const QList<sim::LogEntry>& requests, const QString& start) {
    return int(std::count_if(requests.begin(), requests.end(), [&start](const sim::LogEntry& e) {
        return e.text.startsWith(start);
    }));
}

// A serial line between the window and the module that garbles what the module says, as a
// baud rate that does not match the module's does. The window opens path().
class GarblingRelay {
public:
    bool open(const QString& modulePath) {
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0)
            return false;
        raw(slave);
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        windowPath = QString::fromLocal8Bit(name);
        module = ::open(modulePath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (module < 0)
            return false;
        raw(module);
        fromWindow = std::make_unique<QSocketNotifier>(master, QSocketNotifier::Read);
        QObject::connect(fromWindow.get(), &QSocketNotifier::activated,
                         [this] { pass(master, module, false); });
        fromModule = std::make_unique<QSocketNotifier>(module, QSocketNotifier::Read);
        QObject::connect(fromModule.get(), &QSocketNotifier::activated,
                         [this] { pass(module, master, true); });
        return true;
    }
    ~GarblingRelay() {
        fromWindow.reset();
        fromModule.reset();
        for (int fd : {master, slave, module}) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    QString path() const { return windowPath; }

private:
    static void raw(int fd) {
        termios settings{};
        if (::tcgetattr(fd, &settings) == 0) {
            ::cfmakeraw(&settings);
            ::tcsetattr(fd, TCSANOW, &settings);
        }
    }
    static void pass(int from, int to, bool garble) {
        char chunk[4096];
        const ssize_t got = ::read(from, chunk, sizeof chunk);
        if (got <= 0)
            return;
        // Every byte with its top bit set: no line end or frame survives.
        if (garble) {
            for (ssize_t i = 0; i < got; ++i)
                chunk[i] = char(chunk[i] | 0x80);
        }
        if (::write(to, chunk, size_t(got)) != got)
            qWarning("relay: short write");
    }

    int master = -1;
    int slave = -1;
    int module = -1;
    QString windowPath;
    std::unique_ptr<QSocketNotifier> fromWindow;
    std::unique_ptr<QSocketNotifier> fromModule;
};

// Answers each question box with the next of `answers`, keeping what it asked.
class QuestionAnswerer : public QObject {
public:
    explicit QuestionAnswerer(QList<QMessageBox::StandardButton> answers)
        : pending(std::move(answers)) {
        connect(&poll, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || pending.isEmpty())
                return;
            asked << box->text();
            box->button(pending.takeFirst())->click();
        });
        poll.start(5);
    }
    QStringList asked;

private:
    QList<QMessageBox::StandardButton> pending;
    QTimer poll;
};

enum class AtStake { UnsavedResult, Measurement, CirculationWait };

} // namespace

Q_DECLARE_METATYPE(AtStake)

class SessionTest : public QObject {
    Q_OBJECT
private slots:
    void restartWaitsForTheFirmwareSend();
    void sendEndedByLostLinkToldOnceAsTheLoss_data();
    void sendEndedByLostLinkToldOnceAsTheLoss();
    void endlessAnswerBlamesTheProgramsCut_data();
    void endlessAnswerBlamesTheProgramsCut();
    void moduleErrorSayingTimeoutKeepsTheLink();
    void cycleWithoutFileSaysWhy_data();
    void cycleWithoutFileSaysWhy();
    void wrongBaudRateNamed_data();
    void wrongBaudRateNamed();
    void moduleErrorToFirstQueryIsNoBaudProblem_data();
    void moduleErrorToFirstQueryIsNoBaudProblem();
    void endlessFirstAnswerToldOneWay_data();
    void endlessFirstAnswerToldOneWay();
    void pollRunsAgainAfterNetworkChange();
    void silentModuleEndsCirculationTold();
    void closeAsksBeforeLosingWork_data();
    void closeAsksBeforeLosingWork();
    void borvTraceOverPtyTakenOnFirstSend();
    void repeatedStartAcknowledgementIsOneResult_data();
    void repeatedStartAcknowledgementIsOneResult();
};

// BORV in circulation with a restart due long before the send to a silent TFTP port ends.
void SessionTest::restartWaitsForTheFirmwareSend() {
    Bench bench(0);
    QVERIFY(bench.ok);
    QVERIFY(chooseFirmware(bench, Firmware));
    // The client gives up after its own tries, about 6 s.
    const SilentTftpPort silent;
    QVERIFY2(silent.silence(20000), qPrintable(silent.failure()));
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectReady());
    setTestMode(bench.window.get(), 1, false, 1);
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->restartPending(), LongWaitMs);
    const int startsBefore = countOf(bench.module->requests(), "LD 1");

    SentCommands sent(bench.window.get());
    bench.window.action("actionUpdate")->trigger();
    QVERIFY(bench.window->isSendingFirmware());
    QVERIFY(bench.window->restartPending());
    QVERIFY(!bench.startButton()->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!boxes.boxes().isEmpty(), 30000);
    QCOMPARE(boxLines(boxes.boxes().first().text).value(0), QString("Update Failed"));
    QVERIFY2(sent.duringSend.isEmpty(), qPrintable(sent.duringSend.join(" | ")));

    // The run goes on: the restart held back runs once the send is over.
    QTRY_VERIFY_WITH_TIMEOUT(countOf(bench.module->requests(), "LD 1") > startsBefore, LongWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->restartPending(), LongWaitMs);
    QCOMPARE(boxes.boxes().size(), 1);
    setTestMode(bench.window.get(), 0, false, 1);
}

void SessionTest::sendEndedByLostLinkToldOnceAsTheLoss_data() {
    QTest::addColumn<bool>("serial");
    QTest::addColumn<QString>("causeText");
    QTest::newRow("TCP closed by the module") << false << "The module closed the connection.";
    QTest::newRow("pty hung up") << true << "The port to the module was lost.";
}

void SessionTest::sendEndedByLostLinkToldOnceAsTheLoss() {
    QFETCH(bool, serial);
    QFETCH(QString, causeText);
    Bench bench(0, [](sim::Scenario& scenario) { scenario.serialPty = true; });
    QVERIFY(bench.ok);
    QVERIFY(chooseFirmware(bench, Firmware));
    // The client gives up after its own tries, about 6 s.
    const SilentTftpPort silent;
    QVERIFY2(silent.silence(20000), qPrintable(silent.failure()));
    WarningBoxCatcher boxes;
    if (serial)
        QVERIFY(bench.connectSerialSettled());
    else
        QVERIFY(bench.connectReady());
    Communicator* comm = bench.window->communicator();
    // A heartbeat left running on the dead link would fail within a second.
    comm->setHeartbeatInterval(200);
    comm->setAnswerTimeoutCap(200);

    bench.window.action("actionUpdate")->trigger();
    QVERIFY(bench.window->isSendingFirmware());
    bench.module->stop();
    // One event: the loss with the cause the link gave, not the server blamed before it.
    QTRY_VERIFY_WITH_TIMEOUT(!boxes.boxes().isEmpty(), 30000);
    QCOMPARE(boxLines(boxes.boxes().first().text),
             (QStringList{"Timeout", causeText, ReconnectHint}));
    QVERIFY(statusTexts(bench.window.get()).contains("Connection abnormal"));
    const QStringList log = logText(bench.window.path()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(log.size(), 1);
    QVERIFY2(log.first().endsWith("_Timeout: " + causeText), qPrintable(log.first()));

    // Nothing more: ten heartbeat periods without a second loss or a late box.
    QTest::qWait(2000);
    QCOMPARE(boxes.boxes().size(), 1);
    connectButton(bench)->click();
    QVERIFY(!bench.window->isConnected());
    QVERIFY(statusTexts(bench.window.get()).contains("Disconnected"));
}

void SessionTest::endlessAnswerBlamesTheProgramsCut_data() {
    QTest::addColumn<bool>("serial");
    QTest::newRow("TCP") << false;
    QTest::newRow("pty") << true;
}

// The result file's answer trickles on long past its deadline: the link closes itself.
void SessionTest::endlessAnswerBlamesTheProgramsCut() {
    QFETCH(bool, serial);
    Bench bench(0, [](sim::Scenario& scenario) {
        scenario.serialPty = true;
        sim::FaultRule pace;
        pace.word = "GETFILE";
        pace.action = sim::FaultRule::Action::Pace;
        pace.bytesPerSecond = 2000;
        scenario.faults << pace;
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    if (serial)
        QVERIFY(bench.connectSerialSettled());
    else
        QVERIFY(bench.connectReady());
    if (serial)
        bench.setDefaultParameters();
    Communicator* comm = bench.window->communicator();
    comm->setAnswerTimeoutCap(500);
    // Fast assumed rates, also for the size the file's head declares: the answer's deadline
    // falls within a second of its first byte.
    QObject* link = serial ? static_cast<QObject*>(&comm->uart()) : &comm->tcp();
    auto* framer = link->findChild<AnswerFramer*>();
    QVERIFY(framer);
    framer->setByteRate(10000000);
    framer->setFloorByteRate(10000000);
    setTestMode(bench.window.get(), 1, false, 1);
    bench.startButton()->click();

    QTRY_VERIFY_WITH_TIMEOUT(!boxes.boxes().isEmpty(), LongWaitMs);
    const QStringList lines = boxLines(boxes.boxes().first().text);
    QCOMPARE(lines.value(1), QString("The module's answer did not end; the link was closed."));
    QTRY_VERIFY_WITH_TIMEOUT(logText(bench.window.path()).contains("circulation stopped"), 2000);
    const QString log = logText(bench.window.path());
    // What to do is the box's alone.
    QVERIFY2(log.contains("_circulation stopped: " + lines.mid(0, 2).join(": ")), qPrintable(log));
    QVERIFY(!log.contains("The module closed the connection."));
    setTestMode(bench.window.get(), 0, false, 1);
}

void SessionTest::moduleErrorSayingTimeoutKeepsTheLink() {
    Bench bench(1);
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectReady());
    Communicator* comm = bench.window->communicator();
    QTRY_VERIFY_WITH_TIMEOUT(comm->proto().queuedCount() == 0, 10000);
    emit comm->Com_Result(protocol::DeviceError, "Timeout of the laser driver");
    QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 1, 3000);
    const QStringList lines = boxLines(boxes.boxes().first().text);
    QCOMPARE(lines.value(0), QString("Timeout of the laser driver"));
    QCOMPARE(lines.size(), 1);
    QCOMPARE(bench.window->sessionAccount().link(), LinkState::Connected);
    QVERIFY(statusTexts(bench.window.get()).contains("Connected"));
    QVERIFY(!statusTexts(bench.window.get()).contains("Connection abnormal"));
    // The link still carries a measurement.
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
}

void SessionTest::cycleWithoutFileSaysWhy_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("note");
    QTest::newRow("refused") << int(sim::FaultRule::Action::ErrorCode)
                             << NoFileNote + "the module refused the file";
    QTest::newRow("unanswered") << int(sim::FaultRule::Action::Silence)
                                << NoFileNote + "no answer from the module's TFTP server";
}

void SessionTest::cycleWithoutFileSaysWhy() {
    QFETCH(int, action);
    QFETCH(QString, note);
    Bench bench(1, [action](sim::Scenario& scenario) {
        sim::FaultRule rule;
        rule.word = "otdr_result.sor";
        rule.action = sim::FaultRule::Action(action);
        rule.code = 1;
        scenario.faults << rule;
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectReady());
    setTestMode(bench.window.get(), 1, false, 600);
    bench.startButton()->click();

    QTRY_VERIFY_WITH_TIMEOUT(bench.window->restartPending(), LongWaitMs);
    QCOMPARE(shownNote(bench.window.get()), note);
    QVERIFY2(!statusTexts(bench.window.get()).contains("Finished"),
             qPrintable(statusTexts(bench.window.get())));
    setTestMode(bench.window.get(), 0, false, 600);
    QCOMPARE(shownNote(bench.window.get()), QString());
    QVERIFY(boxes.boxes().isEmpty());
}

void SessionTest::wrongBaudRateNamed_data() {
    QTest::addColumn<int>("family");
    QTest::newRow("BORV") << 0;
    QTest::newRow("TAMREK") << 1;
}

void SessionTest::wrongBaudRateNamed() {
    QFETCH(int, family);
    Bench bench(family, [](sim::Scenario& scenario) { scenario.serialPty = true; });
    QVERIFY(bench.ok);
    bench.window->communicator()->setAnswerTimeoutCap(300);
    GarblingRelay relay;
    QVERIFY(relay.open(bench.module->serialPath()));
    WarningBoxCatcher boxes;
    whenOpen<Dialog_Connect>(bench.window.get(), [&relay](Dialog_Connect* dialog) {
        in<QComboBox>(dialog, "comboBox_uart")->setEditText(relay.path());
        in<QComboBox>(dialog, "comboBox_ConnectWay")->setCurrentIndex(0);
        in<QPushButton>(dialog, "pushButton_connect")->click();
    });
    connectButton(bench)->click();
    QTRY_VERIFY_WITH_TIMEOUT(!boxes.boxes().isEmpty(), 20000);
    const QString text = boxes.boxes().first().text;
    QVERIFY2(text.contains(QRegularExpression("baud", QRegularExpression::CaseInsensitiveOption)),
             qPrintable(text));
    QVERIFY(!statusTexts(bench.window.get()).contains("|Connected|"));
    QVERIFY(statusTexts(bench.window.get()).contains("Connection abnormal"));
    QTest::qWait(1000);
    QCOMPARE(boxes.boxes().size(), 1);
    connectButton(bench)->click();
    QVERIFY(!bench.window->isConnected());
}

void SessionTest::moduleErrorToFirstQueryIsNoBaudProblem_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("firstQuery");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("shown");
    // A query the link keeps asking once connected: BORV's heartbeat, TAMREK's poll.
    QTest::addColumn<QString>("laterQuery");
    QTest::newRow("BORV error code") << 0 << "NET" << 41 << "ANS41"
                                     << "WLS?";
    QTest::newRow("TAMREK answer text") << 1 << "wavelength" << 1 << "no this commod"
                                        << "apdtemp";
}

// The module's buffer still holds what a connect at the wrong baud rate left in it, so it
// answers the connection's first query with its error. That answer was read: the rate is
// right. Shown as the module's error, the link kept, not a word of the baud rate.
void SessionTest::moduleErrorToFirstQueryIsNoBaudProblem() {
    QFETCH(int, family);
    QFETCH(QString, firstQuery);
    QFETCH(int, code);
    QFETCH(QString, shown);
    QFETCH(QString, laterQuery);
    Bench bench(family, [&](sim::Scenario& scenario) {
        scenario.serialPty = true;
        scenario.faults << refusal(firstQuery, code, 1);
    });
    QVERIFY(bench.ok);
    bench.window->communicator()->setAnswerTimeoutCap(300);
    WarningBoxCatcher boxes;
    bench.connectSerial();
    QTRY_VERIFY_WITH_TIMEOUT(!boxes.boxes().isEmpty(), 20000);
    const QString text = boxes.boxes().first().text;
    QVERIFY2(text.contains(shown), qPrintable(text));
    QVERIFY2(!text.contains(QRegularExpression("baud", QRegularExpression::CaseInsensitiveOption)),
             qPrintable(text));
    QCOMPARE(bench.window->sessionAccount().link(), LinkState::Connected);
    QVERIFY(!statusTexts(bench.window.get()).contains("Connection abnormal"));
    QVERIFY(logText(bench.window.path()).isEmpty());

    // The link still carries the module's answers, and nothing more is told.
    const int asked = countOf(bench.module->requests(), laterQuery);
    bench.window->communicator()->setHeartbeatInterval(200);
    bench.window->setPollInterval(300);
    QTRY_VERIFY_WITH_TIMEOUT(countOf(bench.module->requests(), laterQuery) >= asked + 3, 10000);
    QCOMPARE(bench.window->sessionAccount().link(), LinkState::Connected);
    QCOMPARE(boxes.boxes().size(), 1);
}

void SessionTest::endlessFirstAnswerToldOneWay_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("firstQuery");
    QTest::newRow("TAMREK") << 1 << "wavelength";
    QTest::newRow("BORV") << 0 << "NET";
}

// The module answers the connection's first serial query without end, no pause in it as long
// as an idle gap. On every connection the window tells the same cause: the program's cut, not
// the baud rate, though no answer of the connection's was read.
void SessionTest::endlessFirstAnswerToldOneWay() {
    QFETCH(int, family);
    QFETCH(QString, firstQuery);
    for (int run = 0; run < 3; ++run) {
        Bench bench(family, [&](sim::Scenario& scenario) {
            scenario.serialPty = true;
            sim::FaultRule flood;
            flood.word = firstQuery;
            flood.action = sim::FaultRule::Action::Flood;
            flood.bytesPerSecond = 2000;
            scenario.faults << flood;
        });
        QVERIFY(bench.ok);
        // A stall of the simulator's thread on a loaded machine must neither start the flood
        // after a shortened time-out (the query keeps its own 500 ms) nor put a pause into it
        // as long as BORV's 50 ms gap, which would end the answer.
        bench.window->communicator()->setIdleGapFloor(500);
        WarningBoxCatcher boxes;
        bench.connectSerial();
        QTRY_VERIFY_WITH_TIMEOUT(!boxes.boxes().isEmpty(), 30000);
        QVERIFY2(boxLines(boxes.boxes().first().text).value(1) ==
                     "The module's answer did not end; the link was closed.",
                 qPrintable(boxes.boxes().first().text));
        QVERIFY(statusTexts(bench.window.get()).contains("Connection abnormal"));
        QTest::qWait(1000);
        QCOMPARE(boxes.boxes().size(), 1);
    }
}

// Over "UART & TCP/IP" the change goes out as a frame and is acknowledged at once.
void SessionTest::pollRunsAgainAfterNetworkChange() {
    Bench bench(1, [](sim::Scenario& scenario) { scenario.serialPty = true; });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    bench.window->setPollInterval(300);
    bench.connectSerial(3);
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(countOf(bench.module->requests(), "apdtemp") > 1, 10000);
    param::IP_SettingTyp settings;
    settings.ip = "127.0.0.1";
    settings.netmask = "255.255.255.0";
    settings.gateway = "127.0.0.1";
    bench.window->applyIpConfig(settings);
    QTRY_VERIFY_WITH_TIMEOUT(!boxes.boxes().isEmpty(), 15000);
    QCOMPARE(boxes.boxes().first().title, QString("TCP/IP Settings"));
    const int polled = countOf(bench.module->requests(), "apdtemp");
    QTRY_VERIFY_WITH_TIMEOUT(countOf(bench.module->requests(), "apdtemp") > polled + 1, 5000);
    QVERIFY(statusTexts(bench.window.get()).contains("Connected"));
}

// The module falls silent during a measurement of a run over "UART & TCP/IP": the run's end
// is told in a box and one Log.txt line.
void SessionTest::silentModuleEndsCirculationTold() {
    Bench bench(1, [](sim::Scenario& scenario) {
        scenario.serialPty = true;
        scenario.faults << silenceAt(500);
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    bench.connectSerial(3);
    Communicator* comm = bench.window->communicator();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(comm->proto().queuedCount() == 0, 10000);
    bench.setDefaultParameters();
    setTestMode(bench.window.get(), 1, false, 2);
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!boxes.boxes().isEmpty(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(logText(bench.window.path()).contains("circulation stopped"), 5000);
    QCOMPARE(logText(bench.window.path()).count("circulation stopped"), 1);
    QVERIFY(!bench.window->restartPending());
    setTestMode(bench.window.get(), 0, false, 1);
}

void SessionTest::closeAsksBeforeLosingWork_data() {
    QTest::addColumn<AtStake>("stake");
    QTest::addColumn<bool>("byEscape");
    QTest::addColumn<QString>("question");
    const QString unsaved = "The last measurement has not been saved.";
    const QString running = "A measurement is running.";
    QTest::newRow("stray Escape on an unsaved result") << AtStake::UnsavedResult << true << unsaved;
    QTest::newRow("close button on an unsaved result")
        << AtStake::UnsavedResult << false << unsaved;
    QTest::newRow("stray Escape during a measurement") << AtStake::Measurement << true << running;
    QTest::newRow("stray Escape while circulation waits")
        << AtStake::CirculationWait << true << "A circulation run waits for its next measurement.";
}

// Nothing closes, and the temporary result file stays, until the user agrees.
void SessionTest::closeAsksBeforeLosingWork() {
    QFETCH(AtStake, stake);
    QFETCH(bool, byEscape);
    QFETCH(QString, question);
    Bench bench(0, [stake](sim::Scenario& scenario) {
        if (stake == AtStake::Measurement)
            scenario.measureMs = 120000;
    });
    QVERIFY(bench.ok);
    QPointer<QTmodule> window = bench.window.get();
    window->show();
    const QString tempFolder = bench.window.path() + "/Kestrane/TempFile";
    if (stake == AtStake::UnsavedResult) {
        QVERIFY(bench.measuredOnce());
        QVERIFY(!QDir(tempFolder).entryList(QDir::Files).isEmpty());
    } else if (stake == AtStake::CirculationWait) {
        // Saved the moment it was shown: only the run is at stake.
        QVERIFY(bench.connectReady());
        setTestMode(window.data(), 1, true, 600);
        bench.startButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(window->restartPending(), LongWaitMs);
    } else {
        QVERIFY(bench.connectReady());
        bench.startButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(window->isMeasuring(), 10000);
    }
    const auto askToClose = [&] {
        if (byEscape)
            QTest::keyClick(window.data(), Qt::Key_Escape);
        else
            window->close();
    };

    QuestionAnswerer user({QMessageBox::No, QMessageBox::Yes});
    askToClose();
    QCOMPARE(user.asked.size(), 1);
    QVERIFY2(user.asked.first().startsWith(question), qPrintable(user.asked.first()));
    QCoreApplication::processEvents();
    QVERIFY(!window.isNull());
    QVERIFY(window->isVisible());
    if (stake == AtStake::UnsavedResult) {
        QVERIFY(bench.window.action("actionSaveSor")->isEnabled());
        QVERIFY(!QDir(tempFolder).entryList(QDir::Files).isEmpty());
    } else if (stake == AtStake::CirculationWait) {
        QVERIFY(window->restartPending());
    } else {
        QVERIFY(window->isMeasuring());
    }

    askToClose();
    QCOMPARE(user.asked.size(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 5000);
    QCOMPARE(QDir(tempFolder).entryList(QDir::Files), QStringList());
}

// A BORV measurement over the pty with the window busy just after each trace request: the
// trace answer, twice what the pty holds at once, waits in the line meanwhile; it is read
// whole and taken on its first send, and the measurement ends with its file.
void SessionTest::borvTraceOverPtyTakenOnFirstSend() {
    Bench bench(0, [](sim::Scenario& scenario) { scenario.serialPty = true; });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectSerialSettled());
    bench.setDefaultParameters();
    // A resend goes out without Com_Send: each first send is counted here.
    int datFirstSends = 0;
    QObject::connect(bench.window->communicator(), &Communicator::Com_Send, bench.window.get(),
                     [&datFirstSends](const QByteArray& text) {
                         if (!text.startsWith("DAT?"))
                             return;
                         ++datFirstSends;
                         // The window redrawing a large trace on a loaded machine.
                         QThread::msleep(1500);
                     });
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown() || !boxes.boxes().isEmpty(), LongWaitMs);
    if (!boxes.boxes().isEmpty())
        QFAIL(qPrintable(boxes.boxes().first().text));
    QVERIFY(bench.shownPoints() > 0);
    const int datReceived = countOf(bench.module->requests(), "DAT?");
    QVERIFY(datReceived > 0);
    QCOMPARE(datReceived, datFirstSends);
}

void SessionTest::repeatedStartAcknowledgementIsOneResult_data() {
    QTest::addColumn<int>("action");
    QTest::newRow("again 400 ms later: the measurement runs on")
        << int(sim::FaultRule::Action::Repeat);
    QTest::newRow("streamed for a minute at 2 kB/s: one box") << int(sim::FaultRule::Action::Flood);
}

// The module repeats its acknowledgement of START. Each copy taken as the start's result would
// move the session to Measuring again, a move it refuses (the fixture fails the test on it).
void SessionTest::repeatedStartAcknowledgementIsOneResult() {
    QFETCH(int, action);
    const bool flood = action == int(sim::FaultRule::Action::Flood);
    Bench bench(1, [&](sim::Scenario& scenario) {
        sim::FaultRule repeat;
        repeat.id = TamrekIds::StartMeasure;
        repeat.action = sim::FaultRule::Action(action);
        repeat.bytesPerSecond = 2000;
        scenario.faults << repeat;
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectReady());
    bench.startButton()->click();
    if (!flood) {
        QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
        QVERIFY(boxes.boxes().isEmpty());
        return;
    }
    // The start's deadline (13,141 ms) and the drain (2,000 ms), long before the minute ends.
    QTRY_VERIFY_WITH_TIMEOUT(!boxes.boxes().isEmpty(), 40000);
    QVERIFY2(boxLines(boxes.boxes().first().text).value(1) ==
                 "The module's answer did not end; the link was closed.",
             qPrintable(boxes.boxes().first().text));
    QTest::qWait(1000);
    QCOMPARE(boxes.boxes().size(), 1);
    QVERIFY(!bench.window->isMeasuring());
}

QTEST_MAIN(SessionTest)
#include "tst_session.moc"
