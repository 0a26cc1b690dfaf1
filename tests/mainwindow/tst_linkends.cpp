// How the window tells the ends of its link: a firmware send that fails without freezing it, a
// new address it cannot reach, a link it has seen closed, and the cause of a lost link in the
// same words in the box and in Log.txt. The real window against the simulator.
#include "link/communicator.h"
#include "protocols/tamrek/commandids.h"
#include "tests/dialogs/warningboxcatcher.h"
#include "tests/mainwindow/shownwords.h"
#include "tests/mainwindow/simbench.h"
#include "tests/support/filebytes.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTextDocumentFragment>
#include <QTranslator>
#include <QtTest>

namespace {

enum class Cause { Closed, Silent, Heartbeat };

// Longest pause between the ticks of a 20 ms timer in the window's thread.
class TickGaps : public QObject {
public:
    TickGaps() {
        clock.start();
        connect(&timer, &QTimer::timeout, this,
                [this] { longest = std::max(longest, clock.restart()); });
        timer.start(20);
    }
    qint64 longest = 0;

private:
    QTimer timer;
    QElapsedTimer clock;
};

const QByteArray Firmware = QByteArray("KESTRANE-FW").repeated(300);

// The TFTP clients this process started that are still there, reaped or not.
int clientProcesses() {
    int count = 0;
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (const QString& pid : QDir("/proc").entryList({"[0-9]*"}, QDir::Dirs)) {
        // "pid (name) state ppid ...": the name may hold spaces, the last ')' ends it.
        const QByteArray stat = readFile("/proc/" + pid + "/stat");
        const int nameEnd = stat.lastIndexOf(')');
        const QList<QByteArray> rest = stat.mid(nameEnd + 2).split(' ');
        if (nameEnd > 0 && stat.left(nameEnd).endsWith("(MyClient") && rest.value(1) == self)
            ++count;
    }
    return count;
}

QPushButton* connectButton(Bench& bench) {
    return bench.window.child<QPushButton>("pushButton_connectModule");
}

// After a connection whose first answers never came: where else the module may be.
const QString ElsewhereHint = "The module may speak another protocol: choose Protocol > Select "
                              "protocol. Or it listens at another address or port: press "
                              "\"Connect OFF\", then \"Connect Module\", and correct them.";

} // namespace

Q_DECLARE_METATYPE(Cause)

class LinkEndsTest : public QObject {
    Q_OBJECT
private slots:
    void firmwareSendToSilentPortKeepsWindowLive();
    void disconnectionEndsARunningSend();
    void knownClosedLinkDisconnectsAtOnce_data();
    void knownClosedLinkDisconnectsAtOnce();
    void lostLinkNamesOneCauseInBoxAndLog_data();
    void lostLinkNamesOneCauseInBoxAndLog();
    void chineseSessionLogsInEnglish();
    void closeRightAfterConnectIsToldAlikeInEveryFamily_data();
    void closeRightAfterConnectIsToldAlikeInEveryFamily();
    void unansweredFirstConnectionPointsElsewhere_data();
    void unansweredFirstConnectionPointsElsewhere();
};

void LinkEndsTest::firmwareSendToSilentPortKeepsWindowLive() {
    Bench bench(0);
    QVERIFY(bench.ok);
    QVERIFY(chooseFirmware(bench, Firmware));
    // The client gives up after its own tries (about 6 s); the window waits longer for it.
    const SilentTftpPort silent;
    QVERIFY2(silent.silence(20000), qPrintable(silent.failure()));
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectReady());

    TickGaps gaps;
    bench.window.action("actionUpdate")->trigger();
    auto* wait = bench.window->findChild<Dialog_Wait*>();
    QVERIFY(wait->isVisible());
    const QString sending = wait->findChild<QLabel*>("label")->text();
    QVERIFY2(sending.contains("Sending") && sending.contains("127.0.0.1"), qPrintable(sending));
    QVERIFY(!bench.startButton()->isEnabled());
    for (const char* name : {"actionUpdate", "actionIP", "actionSelectModule"})
        QVERIFY2(!bench.window.action(name)->isEnabled(), name);
    // Only what would reach the module waits for the send.
    QVERIFY(bench.window.action("actionOpenSor")->isEnabled());

    QTRY_VERIFY_WITH_TIMEOUT(!boxes.boxes().isEmpty(), 30000);
    QTest::qWait(300);
    QCOMPARE(boxes.boxes().size(), 1);
    const QStringList lines = boxLines(boxes.boxes().at(0).text);
    QCOMPARE(lines.value(0), QString("Update Failed"));
    QVERIFY2(lines.value(1).startsWith("127.0.0.1: ") && lines.value(1).contains("no answer"),
             qPrintable(lines.join('|')));
    // The address leads the line once; the cause follows without it.
    const QString log = logText(bench.window.path());
    QVERIFY2(log.contains("127.0.0.1_Update Failed: " + lines.value(1).mid(11) + "\n"),
             qPrintable(log));
    QCOMPARE(log.count("127.0.0.1"), 1);
    // A window that waited for the client would stand still for its whole 6 s; a loaded
    // machine stalls it far less.
    QVERIFY2(gaps.longest < 3000, qPrintable(QString::number(gaps.longest)));

    QVERIFY(!wait->isVisible());
    QVERIFY(bench.window->isConnected());
    for (const char* name : {"actionUpdate", "actionIP", "actionSelectModule", "actionTestMode"})
        QVERIFY2(bench.window.action(name)->isEnabled(), name);
    // START usable: a measurement runs to its trace.
    QVERIFY(bench.startButton()->isEnabled());
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
    QCOMPARE(boxes.boxes().size(), 1);
}

void LinkEndsTest::disconnectionEndsARunningSend() {
    Bench bench(0);
    QVERIFY(bench.ok);
    QVERIFY(chooseFirmware(bench, Firmware));
    const SilentTftpPort silent;
    QVERIFY2(silent.silence(10000), qPrintable(silent.failure()));
    WarningBoxCatcher boxes;
    bench.connectModule();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
    bench.window.action("actionUpdate")->trigger();
    QVERIFY(!bench.window.action("actionUpdate")->isEnabled());
    // The send is under way: the client's write request reached the port.
    QTRY_VERIFY_WITH_TIMEOUT(silent.requestReached(), 10000);
    QCOMPARE(clientProcesses(), 1);

    connectButton(bench)->click();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.window->isConnected(), 10000);
    // A send still running would hold the window in the send and end in a box of its own.
    QVERIFY(!bench.window->isSendingFirmware());
    QCOMPARE(bench.window->sessionAccount().activity(), Activity::Idle);
    // With no link, neither is offered again.
    QVERIFY(!bench.window.action("actionUpdate")->isEnabled());
    QVERIFY(!bench.startButton()->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(clientProcesses(), 0, 5000);
    // The client is gone, so no end of its own can come; a kill taken for the send's end would
    // show its box at once, which this short wait lets through.
    QTest::qWait(300);
    QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().value(0).text));
}

void LinkEndsTest::knownClosedLinkDisconnectsAtOnce_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<bool>("measuring");
    for (int family : {0, 1}) {
        const QString name = family == 0 ? "BORV" : "TAMREK";
        QTest::newRow(qPrintable(name + ", killed while idle")) << family << false;
        QTest::newRow(qPrintable(name + ", killed while measuring")) << family << true;
    }
}

void LinkEndsTest::knownClosedLinkDisconnectsAtOnce() {
    QFETCH(int, family);
    QFETCH(bool, measuring);
    Bench bench(family, [](sim::Scenario& scenario) { scenario.measureMs = 60000; });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectReady());
    if (measuring) {
        bench.startButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring(), 10000);
    }
    bench.module->stop();
    QTRY_VERIFY2_WITH_TIMEOUT(statusTexts(bench.window.get()).contains("Connection abnormal"),
                              qPrintable(statusTexts(bench.window.get())), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!boxes.boxes().isEmpty(), 5000);
    QVERIFY(bench.window->isConnected());

    QElapsedTimer clock;
    clock.start();
    connectButton(bench)->click();
    // Over when the click returns: no wait against a link that is gone.
    QVERIFY2(!bench.window->isConnected(), qPrintable(QString::number(clock.elapsed())));
    qInfo("Connect OFF took %lld ms", clock.elapsed());
    QVERIFY(!bench.window->findChild<Dialog_Wait*>()->isVisible());
    QCOMPARE(connectButton(bench)->text(), QString("Connect\nModule"));
    QCOMPARE(bench.window->connectDialog()->findChild<QPushButton*>("pushButton_connect")->text(),
             QString("connect"));
    QVERIFY(statusTexts(bench.window.get()).contains("Disconnected"));

    QVERIFY(bench.startModule());
    bench.connectModule();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
    const QString texts = statusTexts(bench.window.get());
    QVERIFY2(texts.contains("Ready") && texts.contains("Connected") &&
                 !texts.contains("Connection abnormal"),
             qPrintable(texts));
}

void LinkEndsTest::lostLinkNamesOneCauseInBoxAndLog_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<Cause>("cause");
    QTest::addColumn<QString>("causeText");
    const std::tuple<const char*, Cause, const char*> causes[] = {
        {"peer close", Cause::Closed, "The module closed the connection."},
        {"silent module", Cause::Silent, "The module did not answer."},
        {"heartbeat silence", Cause::Heartbeat, "The module did not answer the heartbeat."}};
    const char* const families[] = {"BORV", "TAMREK", "TAMREKC"};
    for (int family : {0, 1, 2}) {
        for (const auto& [name, cause, text] : causes)
            QTest::newRow(qPrintable(QString("%1, %2").arg(families[family], name)))
                << family << cause << QString(text);
    }
}

// Each fault comes in the circulation wait, so the run it ends writes its line to Log.txt.
void LinkEndsTest::lostLinkNamesOneCauseInBoxAndLog() {
    QFETCH(int, family);
    QFETCH(Cause, cause);
    QFETCH(QString, causeText);
    Bench bench(family, [&](sim::Scenario& scenario) {
        sim::FaultRule rule;
        rule.action = sim::FaultRule::Action::Silence;
        if (cause == Cause::Silent) {
            // The restart's start goes unanswered, each of its tries.
            if (family == 0)
                rule.word = "LD";
            else
                rule.id = 0x10000000u;
            for (int nth = 2; nth < 8; ++nth) {
                rule.nth = nth;
                scenario.faults << rule;
            }
            // A live trace would answer the unanswered start.
            scenario.firstCurveMs = 60000;
        } else if (cause == Cause::Heartbeat) {
            // BORV's heartbeat asks for the wavelength, which the start set once before.
            if (family == 0) {
                rule.word = "WLS";
                for (int nth = 2; nth < 8; ++nth) {
                    rule.nth = nth;
                    scenario.faults << rule;
                }
            } else {
                rule.id = 0x10000003u;
                scenario.faults << rule;
            }
        }
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    Communicator* comm = bench.window->communicator();
    comm->setAnswerTimeoutCap(family == 0 ? 800 : 300);
    QVERIFY(bench.connectReady());
    setTestMode(bench.window.get(), 1, false, cause == Cause::Silent ? 2 : 600);
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.circulationWaitShown(), LongWaitMs);
    if (cause == Cause::Closed)
        bench.module->stop();
    else if (cause == Cause::Heartbeat)
        comm->setHeartbeatInterval(500);

    QTRY_VERIFY_WITH_TIMEOUT(!boxes.boxes().isEmpty(), 20000);
    const QStringList lines = boxLines(boxes.boxes().at(0).text);
    QCOMPARE(lines.size(), 3);
    // One headline for a lost link, whichever family and however it ended.
    QCOMPARE(lines.at(0), QString("Timeout"));
    QCOMPARE(lines.at(1), causeText);
    QCOMPARE(lines.at(2), ReconnectHint);
    QTRY_VERIFY_WITH_TIMEOUT(logText(bench.window.path()).contains("circulation stopped"), 2000);
    const QString log = logText(bench.window.path());
    // What to do is the user's: Log.txt keeps what happened.
    QVERIFY2(log.contains("_circulation stopped: " + lines.mid(0, 2).join(": ") + "\n"),
             qPrintable(log));
    QCOMPARE(log.count("circulation stopped"), 1);
    QVERIFY(statusTexts(bench.window.get()).contains("Connection abnormal"));
    setTestMode(bench.window.get(), 0, false, 5);
}

// Log.txt is read by a support engineer, in English whatever the interface language; the boxes
// and the status bar stay in the user's. A Chinese session: a refused fetch, then the link lost
// in the circulation wait.
void LinkEndsTest::chineseSessionLogsInEnglish() {
    QTranslator chinese;
    QVERIFY(chinese.load("language_zh.qm", KESTRANE_QM_DIR));
    QCoreApplication::installTranslator(&chinese);
    const auto removeChinese = qScopeGuard([&] { QCoreApplication::removeTranslator(&chinese); });
    const auto chineseOf = [](const char* text) {
        return QCoreApplication::translate("QTmodule", text);
    };
    const QString failedFetch = chineseOf("fail to get sor");
    const QString timeout = chineseOf("Timeout");
    const QString closed = chineseOf("The module closed the connection.");
    const QString reconnect = chineseOf(ReconnectHint.toUtf8().constData());
    QVERIFY2(failedFetch != "fail to get sor" && timeout != "Timeout" &&
                 closed != "The module closed the connection." && reconnect != ReconnectHint,
             "language_zh.qm does not translate the window's failure texts");

    Bench bench(1, [](sim::Scenario& scenario) {
        scenario.faults << refusal("otdr_result.sor", 1, 1);
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectReady());
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!boxes.boxes().isEmpty(), LongWaitMs);
    QStringList lines = boxLines(boxes.boxes().at(0).text);
    QCOMPARE(lines.value(0), failedFetch);
    QCOMPARE(lines.value(1), chineseOf("the module refused the file"));
    QString log = logText(bench.window.path());
    QVERIFY2(log.endsWith("]127.0.0.1_fail to get sor: the module refused the file\n"),
             qPrintable(log));

    setTestMode(bench.window.get(), 1, false, 600);
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.circulationWaitShown(), LongWaitMs);
    bench.module->stop();
    QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 2, 20000);
    lines = boxLines(boxes.boxes().at(1).text);
    QCOMPARE(lines, QStringList({timeout, closed, reconnect}));
    QVERIFY(statusTexts(bench.window.get()).contains(chineseOf("Connection abnormal")));
    QTRY_VERIFY_WITH_TIMEOUT(logText(bench.window.path()).contains("circulation stopped"), 2000);
    log = logText(bench.window.path());
    QVERIFY2(log.endsWith(
                 "]127.0.0.1_circulation stopped: Timeout: The module closed the connection.\n"),
             qPrintable(log));
    QCOMPARE(log.count('\n'), 2);
    setTestMode(bench.window.get(), 0, false, 5);
}

void LinkEndsTest::closeRightAfterConnectIsToldAlikeInEveryFamily_data() {
    QTest::addColumn<int>("family");
    QTest::newRow("BORV") << 0;
    QTest::newRow("TAMREK") << 1;
    QTest::newRow("TAMREKC") << 2;
}

// The module takes the connection and closes it at the first of the connection's queries.
void LinkEndsTest::closeRightAfterConnectIsToldAlikeInEveryFamily() {
    QFETCH(int, family);
    Bench bench(family, [family](sim::Scenario& scenario) {
        sim::FaultRule rule;
        rule.action = sim::FaultRule::Action::Drop;
        rule.nth = 1;
        if (family == 0)
            rule.word = "NET";
        else
            rule.id = TamrekIds::SetResetPeriod;
        scenario.faults << rule;
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    bench.connectModule();
    QTRY_VERIFY_WITH_TIMEOUT(!boxes.boxes().isEmpty(), 10000);
    QTest::qWait(300); // room for a second box to show
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxLines(boxes.boxes().at(0).text),
             (QStringList{"Timeout", "The module closed the connection.", ReconnectHint}));
    QVERIFY(statusTexts(bench.window.get()).contains("Connection abnormal"));
}

void LinkEndsTest::unansweredFirstConnectionPointsElsewhere_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("moduleFamily");
    QTest::addColumn<bool>("chinese");
    // The first start's protocol against the simulator's BORV module on the same port.
    QTest::newRow("Protocol B to a Protocol A module") << 1 << 0 << false;
    QTest::newRow("Protocol C to a Protocol A module, in Chinese") << 2 << 0 << true;
    QTest::newRow("Protocol A to a module that does not answer") << 0 << -1 << false;
}

// The connection is made, and nothing of the module's first answers comes: the box says where
// else the module may be, and the steps it names are the ones the window takes.
void LinkEndsTest::unansweredFirstConnectionPointsElsewhere() {
    QFETCH(int, family);
    QFETCH(int, moduleFamily);
    QFETCH(bool, chinese);
    QTranslator translator;
    if (chinese) {
        QVERIFY(translator.load("language_zh.qm", KESTRANE_QM_DIR));
        QCoreApplication::installTranslator(&translator);
    }
    const auto removeTranslator =
        qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });
    const auto shown = [](const QString& text) {
        return QCoreApplication::translate("QTmodule", text.toUtf8().constData());
    };
    Bench bench(family, [moduleFamily](sim::Scenario& scenario) {
        if (moduleFamily >= 0) {
            scenario.family = moduleFamily;
            return;
        }
        sim::FaultRule rule;
        rule.action = sim::FaultRule::Action::Silence;
        rule.word = "NET";
        scenario.faults << rule;
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    bench.window->communicator()->setAnswerTimeoutCap(300);
    bench.connectModule();
    QTRY_VERIFY_WITH_TIMEOUT(!boxes.boxes().isEmpty(), 10000);
    QTest::qWait(300); // room for a second box to show
    QCOMPARE(boxes.boxes().size(), 1);
    const QStringList lines = boxLines(boxes.boxes().at(0).text);
    QCOMPARE(lines, (QStringList{shown("Timeout"), shown("The module did not answer."),
                                 shown(ElsewhereHint)}));
    if (chinese)
        QVERIFY2(lines.at(2) != ElsewhereHint, "the hint is not translated");
    QCOMPARE(bench.window->sessionAccount().link(), LinkState::Lost);

    // The steps the hint names: "Connect OFF" closes the lost link, "Connect Module" opens the
    // connection dialog.
    QCOMPARE(connectButton(bench)->text(), shown("Connect\nOFF"));
    connectButton(bench)->click();
    QCOMPARE(bench.window->sessionAccount().link(), LinkState::Disconnected);
    QCOMPARE(connectButton(bench)->text(), shown("Connect\nModule"));
    bool dialogOpened = false;
    whenOpen<Dialog_Connect>(bench.window.get(), [&dialogOpened](Dialog_Connect* dialog) {
        dialogOpened = true;
        dialog->reject();
    });
    connectButton(bench)->click();
    QVERIFY(dialogOpened);
}

QTEST_MAIN(LinkEndsTest)
#include "tst_linkends.moc"
