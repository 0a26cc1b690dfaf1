// A finished measurement stays the user's: opening a file neither takes its SAVE away nor lets
// the window close over it unasked, and only the measurement's own answers end a measurement.
// The real window against the simulator.
#include "mainwindow/savenames.h"
#include "sim/sormaker.h"
#include "tests/dialogs/warningboxcatcher.h"
#include "tests/mainwindow/shownwords.h"
#include "tests/mainwindow/simbench.h"
#include "tests/support/filebytes.h"

#include <QMessageBox>
#include <QPointer>
#include <QtEndian>
#include <QtTest>

namespace {

// Answers each question box with the next of `answers`, keeping what it asked; any other box
// is answered Ok and kept too.
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(QList<QMessageBox::StandardButton> answers)
        : pending(std::move(answers)) {
        connect(&poll, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            if (box->button(QMessageBox::Yes) && !pending.isEmpty()) {
                asked << box->text();
                box->button(pending.takeFirst())->click();
            } else if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
                warned << box->text();
                ok->click();
            }
        });
        poll.start(5);
    }
    QStringList asked;
    QStringList warned;

private:
    QList<QMessageBox::StandardButton> pending;
    QTimer poll;
};

// A file of another measurement than the module's: other wavelength, range and pulse.
QByteArray otherSorFile() {
    sim::TraceParams params;
    params.wavelengthNm = 1310;
    params.rangeM = 5000;
    params.pulseNs = 50;
    const sim::TraceSynth synth(7);
    sim::SorInfo info;
    info.averagingSeconds = 15;
    return sim::SorMaker::make(synth, params, synth.levels(params, 15000, 0), info);
}

// The same file with one sample byte changed: its checksum matches none the reader accepts.
QByteArray damagedSorFile() {
    QByteArray file = otherSorFile();
    const quint32 mapSize = qFromLittleEndian<quint32>(file.constData() + 6);
    const int dataAt = file.indexOf(QByteArray("DataPts", 8), int(mapSize));
    // Past the block's head (its id, the counts and the scale), well inside the samples.
    const int sampleAt = dataAt + 20 + 2 * 1000;
    file[sampleAt] = char(file[sampleAt] ^ 0x10);
    return file;
}

// Over "UART & TCP/IP", once the connection's own queries are answered, with parameters set.
bool connectBothReady(Bench& bench) {
    bench.connectSerial(3);
    Communicator* comm = bench.window->communicator();
    if (!QTest::qWaitFor([&] { return bench.window->isConnected(); }, 5000) ||
        !QTest::qWaitFor([comm] { return comm->proto().queuedCount() == 0; }, 10000))
        return Bench::failedStep("connectBothReady: not connected and settled in time");
    bench.setDefaultParameters();
    return true;
}

// The answer to `word` or the TAMREK `id`, or each block of the TFTP file `word`, `ms` late.
sim::FaultRule delayed(const QString& word, quint32 id, int ms) {
    sim::FaultRule rule;
    rule.word = word;
    rule.id = id;
    rule.action = sim::FaultRule::Action::Delay;
    rule.delayMs = ms;
    return rule;
}

int requestsFor(const Bench& bench, const std::function<bool(const sim::LogEntry&)>& wanted) {
    int count = 0;
    for (const sim::LogEntry& entry : bench.module->requests())
        count += wanted(entry) ? 1 : 0;
    return count;
}

bool isApdtemp(const sim::LogEntry& entry) { return entry.text == "apdtemp"; }
bool isHeartbeat(const sim::LogEntry& entry) { return entry.id == 0x10000003u; }
bool unanswered(const sim::LogEntry& entry) { return entry.note.contains("silent"); }

// The measurement ended with its trace, not as a failure.
bool endedFinished(QTmodule* window) {
    const QString texts = statusTexts(window);
    return texts.contains("Finished") && !texts.contains("Failed");
}

} // namespace

class OwnAnswersTest : public QObject {
    Q_OBJECT
private slots:
    void measurementStaysAfterOpen_data();
    void measurementStaysAfterOpen();
    void pollErrorDuringSlowFetchKeepsTrace();
    void heartbeatStateCodeIsNoError_data();
    void heartbeatStateCodeIsNoError();
    void silentLinkDuringFetchKeepsTrace_data();
    void silentLinkDuringFetchKeepsTrace();
    void pollBeforeStartAckKeepsMeasurement();
    void damagedResultFileIsTold_data();
    void damagedResultFileIsTold();
};

void OwnAnswersTest::measurementStaysAfterOpen_data() {
    QTest::addColumn<bool>("savedBeforeOpen");
    QTest::newRow("saved before Open") << true;
    QTest::newRow("unsaved") << false;
}

// After File > Open the measurement is still the one SAVE copies, under its own settings'
// name, and the window asks before closing over it while it is unsaved.
void OwnAnswersTest::measurementStaysAfterOpen() {
    QFETCH(bool, savedBeforeOpen);
    Bench bench(0);
    QVERIFY(bench.ok);
    QPointer<QTmodule> window = bench.window.get();
    window->show();
    QVERIFY(bench.measuredOnce());
    const QByteArray measured = bench.module->lastSor();
    const SaveNames own = saveNames(bench.window.child<QTableWidget>("tableWidget_MeaParam"), 0,
                                    window->currentSettings());
    const QString tempFolder = bench.window.path() + "/Kestrane/TempFile";

    const QString opened = bench.window.path() + "/other.sor";
    QVERIFY(writeFile(opened, otherSorFile()));
    QString answer;
    QString offered;
    AppSeams::setFileChooser([&](const QString&, const QString& start, const QString&) {
        offered = start;
        return answer;
    });
    BoxAnswerer user({QMessageBox::No, QMessageBox::Yes});
    if (savedBeforeOpen) {
        answer = bench.window.path() + "/before.sor";
        bench.window.child<QPushButton>("pushButton_SaveSor")->click();
        QCOMPARE(readFile(answer), measured);
    }
    answer = opened;
    bench.window.action("actionOpenSor")->trigger();
    const SaveNames shown = saveNames(bench.window.child<QTableWidget>("tableWidget_MeaParam"), 0,
                                      window->currentSettings());
    QVERIFY2(shown.wave != own.wave && shown.pulse != own.pulse, qPrintable(shown.wave));
    QVERIFY(bench.window.action("actionSaveSor")->isEnabled());
    QVERIFY(bench.window.child<QPushButton>("pushButton_SaveSor")->isEnabled());

    if (!savedBeforeOpen) {
        QTest::keyClick(window.data(), Qt::Key_Escape);
        QCOMPARE(user.asked.size(), 1);
        QVERIFY2(user.asked.first().startsWith("The last measurement has not been saved."),
                 qPrintable(user.asked.first()));
        QCoreApplication::processEvents();
        QVERIFY(!window.isNull());
        QVERIFY(!QDir(tempFolder).entryList(QDir::Files).isEmpty());
    }
    // SAVE copies the measurement, named by its own settings, not the opened file's.
    answer = bench.window.path() + "/after.sor";
    bench.window.child<QPushButton>("pushButton_SaveSor")->click();
    QCOMPARE(readFile(answer), measured);
    QVERIFY2(offered.contains(own.wave) && offered.contains(own.pulse), qPrintable(offered));
    QVERIFY2(!offered.contains(shown.wave), qPrintable(offered));

    // Saved: nothing left to ask about.
    const int askedBefore = user.asked.size();
    QTest::keyClick(window.data(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 5000);
    QCOMPARE(user.asked.size(), askedBefore);
    QVERIFY2(user.warned.isEmpty(), qPrintable(user.warned.value(0)));
}

// Over "UART & TCP/IP" the module refuses every temperature query ("no apd data") while the
// result file comes slowly: the trace is shown, SAVE on, and the refusal is told after it, as
// it would be when idle.
void OwnAnswersTest::pollErrorDuringSlowFetchKeepsTrace() {
    Bench bench(1, [](sim::Scenario& scenario) {
        scenario.serialPty = true;
        scenario.measureMs = 3000;
        sim::FaultRule noData;
        noData.word = "apdtemp";
        noData.action = sim::FaultRule::Action::Replace;
        noData.bytes = "apdtemp:\r\n";
        scenario.faults << noData;
        scenario.faults << delayed("otdr_result.sor", 0, 80);
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(connectBothReady(bench));
    // Polls refused while the file is on its way; nothing told meanwhile.
    int boxesAtFetch = -1;
    int polledAtFetch = -1;
    int polledInFetch = 0;
    bool toldDuringFetch = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!bench.window->isFetching())
            return;
        if (boxesAtFetch < 0) {
            boxesAtFetch = boxes.boxes().size();
            polledAtFetch = requestsFor(bench, isApdtemp);
        }
        polledInFetch = requestsFor(bench, isApdtemp) - polledAtFetch;
        toldDuringFetch = toldDuringFetch || boxes.boxes().size() > boxesAtFetch;
    });
    watch.start(5);
    bench.startButton()->click();
    // Polled often from the start's acknowledgement on.
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring(), 10000);
    bench.window->setPollInterval(200);
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isFetching(), LongWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
    QVERIFY2(polledInFetch >= 2, qPrintable(QString::number(polledInFetch)));
    // Each new refusal would put the error display's short delay off again.
    bench.window->setPollInterval(10000);
    const int boxesAtTrace = boxes.boxes().size();
    QVERIFY(bench.window->trace().PointCount > 0);
    QVERIFY(bench.shownPoints() > 0);
    QVERIFY2(endedFinished(bench.window.get()), qPrintable(statusTexts(bench.window.get())));
    QVERIFY(!toldDuringFetch);
    // The refusal is told after the trace.
    QTRY_VERIFY_WITH_TIMEOUT(boxes.boxes().size() > boxesAtTrace, 5000);
    QVERIFY2(boxes.boxes().at(boxesAtTrace).text.contains("no apd data"),
             qPrintable(boxes.boxes().at(boxesAtTrace).text));
    QCOMPARE(bench.window->sessionAccount().link(), LinkState::Connected);
    QVERIFY(bench.window.action("actionSaveSor")->isEnabled());
}

void OwnAnswersTest::heartbeatStateCodeIsNoError_data() {
    QTest::addColumn<bool>("measuring");
    QTest::newRow("idle") << false;
    QTest::newRow("during a measurement") << true;
}

// A busy module answers the heartbeat with the state code 19 (busy measuring): the module is
// there. No box, and a measurement runs to its trace.
void OwnAnswersTest::heartbeatStateCodeIsNoError() {
    QFETCH(bool, measuring);
    Bench bench(1, [](sim::Scenario& scenario) {
        // No live trace: the link is quiet, the heartbeat goes out.
        scenario.measureMs = 4000;
        scenario.firstCurveMs = 60000;
        sim::FaultRule busy;
        busy.id = 0x10000003u;
        busy.action = sim::FaultRule::Action::ErrorCode;
        busy.code = 19;
        scenario.faults << busy;
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    bool failedSeen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout,
                     [&] { failedSeen = failedSeen || statusTexts(bench.window.get()).contains("Failed"); });
    watch.start(5);
    Communicator* comm = bench.window->communicator();
    comm->setHeartbeatInterval(300);
    QVERIFY(bench.connectReady());
    if (measuring) {
        bench.startButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring(), 10000);
    }
    const int beats = requestsFor(bench, isHeartbeat);
    QTRY_VERIFY_WITH_TIMEOUT(requestsFor(bench, isHeartbeat) >= beats + 3, 5000);
    if (measuring) {
        QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
        QVERIFY(bench.window->trace().PointCount > 0);
        QVERIFY2(endedFinished(bench.window.get()), qPrintable(statusTexts(bench.window.get())));
    }
    QVERIFY(!failedSeen);
    // Beats far apart: each error would put the error display's short delay off again.
    comm->setHeartbeatInterval(20000);
    QTest::qWait(1500);
    QCOMPARE(bench.window->sessionAccount().link(), LinkState::Connected);
    QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().value(0).text));
}

void OwnAnswersTest::silentLinkDuringFetchKeepsTrace_data() {
    QTest::addColumn<bool>("serial");
    QTest::addColumn<bool>("circulation");
    QTest::newRow("heartbeat over TCP/IP") << false << false;
    QTest::newRow("temperature poll over UART & TCP/IP") << true << false;
    QTest::newRow("heartbeat over TCP/IP in circulation") << false << true;
}

// The module falls silent on its command links right after it reports the result, and its file
// comes slowly over TFTP: the heartbeat or the temperature poll times out during the fetch. The
// trace is shown first, SAVE on and its file kept; then the loss is told once, as when idle, and
// the user goes on: SAVE, Connect OFF, Connect Module and the next measurement.
void OwnAnswersTest::silentLinkDuringFetchKeepsTrace() {
    QFETCH(bool, serial);
    QFETCH(bool, circulation);
    Bench bench(1, [serial](sim::Scenario& scenario) {
        scenario.serialPty = serial;
        sim::FaultRule mute;
        mute.id = 0x90000000u;
        mute.nth = 1;
        mute.action = sim::FaultRule::Action::Mute;
        scenario.faults << mute;
        scenario.faults << delayed("otdr_result.sor", 0, 80);
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    Communicator* comm = bench.window->communicator();
    comm->setAnswerTimeoutCap(300);
    if (serial) {
        QVERIFY(connectBothReady(bench));
    } else {
        comm->setHeartbeatInterval(300);
        QVERIFY(bench.connectReady());
    }
    if (circulation)
        setTestMode(bench.window.get(), 1, false, 600);
    // Unanswered sends on the muted links while the file comes, and whether the measurement
    // was ever shown as failed or without its file.
    int unansweredInFetch = 0;
    bool failedSeen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (bench.window->isFetching())
            unansweredInFetch = requestsFor(bench, unanswered);
        const QString texts = statusTexts(bench.window.get());
        failedSeen = failedSeen || texts.contains("Failed") || texts.contains("No result file");
    });
    watch.start(5);
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring(), 10000);
    if (serial)
        bench.window->setPollInterval(200);
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->sessionAccount().link() == LinkState::Lost, LongWaitMs);
    bench.window->setPollInterval(10000);
    // The command that timed out went three times during the fetch.
    QVERIFY2(unansweredInFetch >= 3, qPrintable(QString::number(unansweredInFetch)));
    QVERIFY(!failedSeen);
    QVERIFY(!bench.window->isFetching());
    QCOMPARE(bench.window->sessionAccount().activity(), Activity::Idle);
    QVERIFY(bench.window->trace().PointCount > 0);
    QVERIFY(bench.shownPoints() > 0);
    QVERIFY(bench.window.action("actionSaveSor")->isEnabled());
    const QDir tempFolder(bench.window.path() + "/Kestrane/TempFile");
    const QStringList kept = tempFolder.entryList(QDir::Files);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(readFile(tempFolder.filePath(kept.first())), bench.module->lastSor());
    // Told once, as when idle: a box, and a Log.txt line only for the run it ended.
    QTRY_VERIFY_WITH_TIMEOUT(!boxes.boxes().isEmpty(), 5000);
    QTest::qWait(1500);
    QCOMPARE(boxes.boxes().size(), 1);
    QVERIFY2(boxes.boxes().at(0).text.contains("Timeout"), qPrintable(boxes.boxes().at(0).text));
    const QString log = logText(bench.window.path());
    QCOMPARE(log.count("circulation stopped"), circulation ? 1 : 0);
    QCOMPARE(log.count("Timeout"), circulation ? 1 : 0);

    if (circulation)
        setTestMode(bench.window.get(), 0, false, 5);
    const QString saved = bench.window.path() + "/kept.sor";
    AppSeams::setFileChooser([&](const QString&, const QString&, const QString&) { return saved; });
    bench.window.child<QPushButton>("pushButton_SaveSor")->click();
    QCOMPARE(readFile(saved), bench.module->lastSor());
    bench.window.child<QPushButton>("pushButton_connectModule")->click();
    QTRY_COMPARE_WITH_TIMEOUT(bench.window->sessionAccount().link(), LinkState::Disconnected,
                              5000);
    comm->setHeartbeatInterval(20000);
    bench.connectModule();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 10000);
    bench.startButton()->click();
    QVERIFY(!bench.startButton()->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
    QCOMPARE(boxes.boxes().size(), 1);
}

// Over "UART & TCP/IP" the temperature poll falls due while START waits for its slow
// acknowledgement: the run's frames are still read as the run's, and it ends with its trace.
void OwnAnswersTest::pollBeforeStartAckKeepsMeasurement() {
    Bench bench(1, [](sim::Scenario& scenario) {
        scenario.serialPty = true;
        scenario.faults << delayed(QString(), 0x10000000u, 800);
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(connectBothReady(bench));
    Communicator* comm = bench.window->communicator();
    // START is in flight, its parameters answered: what waits in the queue is the poll's.
    bool polledWhileStarting = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        polledWhileStarting =
            polledWhileStarting ||
            (bench.window->sessionAccount().activity() == Activity::Starting &&
             comm->proto().queuedCount() > 0);
    });
    watch.start(5);
    bench.window->setPollInterval(150);
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring(), 10000);
    QVERIFY(polledWhileStarting);
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
    bench.window->setPollInterval(10000);
    QVERIFY(bench.window->trace().PointCount > 0);
    QVERIFY(bench.shownPoints() > 0);
    QVERIFY2(endedFinished(bench.window.get()), qPrintable(statusTexts(bench.window.get())));
    QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().value(0).text));
    QVERIFY2(bench.module->violations().isEmpty(), qPrintable(bench.module->violations().join('\n')));
}

void OwnAnswersTest::damagedResultFileIsTold_data() {
    QTest::addColumn<int>("family");
    QTest::newRow("BORV, in the GETFILE answer") << 0;
    QTest::newRow("TAMREK, fetched over TFTP") << 1;
}

// The module's result file matches none of the checksums the reader accepts: the trace is shown,
// and a box and one Log.txt line under the module's address say the file may be damaged.
void OwnAnswersTest::damagedResultFileIsTold() {
    QFETCH(int, family);
    const QByteArray damaged = damagedSorFile();
    Bench bench(family, [&](sim::Scenario& scenario) {
        sim::FaultRule replace;
        replace.action = sim::FaultRule::Action::Replace;
        if (family == 0) {
            replace.word = "GETFILE";
            replace.bytes = QByteArray(4, '\0');
            qToBigEndian(quint32(damaged.size()), replace.bytes.data());
            replace.bytes += damaged;
        } else {
            replace.word = "otdr_result.sor";
            replace.bytes = damaged;
        }
        scenario.faults << replace;
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    QVERIFY(bench.measuredOnce());
    QVERIFY(bench.window->trace().PointCount > 0);
    QVERIFY(bench.shownPoints() > 0);
    QVERIFY2(endedFinished(bench.window.get()), qPrintable(statusTexts(bench.window.get())));
    QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 1, 5000);
    const QString box = boxes.boxes().at(0).text;
    QVERIFY2(box.contains("result file received from the module") &&
                 box.contains("does not match its contents"),
             qPrintable(box));
    // One line, in the box's words (the interface is English here), under the module's address.
    const QStringList lines = logText(bench.window.path()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.at(0).contains("]127.0.0.1_") && lines.at(0).endsWith(box),
             qPrintable(lines.at(0)));
}

QTEST_MAIN(OwnAnswersTest)
#include "tst_ownanswers.moc"
