// The real window against the module simulator on 127.0.0.1: measurements of both families up
// to the displayed trace, stop, disconnection, circulation and SOR files, and the error display.
#include "dialogs/dialog_borv_measureparamset.h"
#include "dialogs/dialog_connect.h"
#include "dialogs/dialog_testmode.h"
#include "dialogs/dialog_wait.h"
#include "dialogs/measureparamsset.h"
#include "link/communicator.h"
#include "mainwindow/traceview.h"
#include "sim/simmodule.h"
#include "sor/tracestore.h"
#include "tests/dialogs/warningboxcatcher.h"
#include "tests/mainwindow/windowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>
#include <qcustomplot.h>

#include <memory>

namespace {

constexpr int MeasureMs = 1500;
constexpr int LongWaitMs = 30000;

// Runs `step` on the first visible modal dialog of type T once it is open.
template <typename T> void whenOpen(QTmodule* window, std::function<void(T*)> step) {
    auto* poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, window, [window, poll, step] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        step(dialog);
    });
    poll->start(10);
}

template <typename T> T* in(QWidget* parent, const char* name) {
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// The simulator and the window with shortened waits, connected through the connection dialog.
struct Bench {
    explicit Bench(int family) : window(family) {
        sim::Scenario scenario;
        scenario.family = family;
        scenario.measureMs = MeasureMs;
        module = std::make_unique<sim::SimModule>(scenario);
        QString error;
        ok = module->start(&error);
        if (!ok)
            qWarning() << error;
        window->borvSequencer()->setTimerIntervals(200, 300);
        Dialog_Wait::Timing timing;
        timing.ipSetMs = 200;
        timing.updateMs = 200;
        timing.disconnectMs = 200;
        timing.resultMs = 200;
        timing.reconnectPort = module->tcpPort();
        window->findChild<Dialog_Wait*>()->setTiming(timing);
        // The TAMREK fetch runs the program's TFTP client against the simulator's server.
        QDir(window.path()).mkpath("tools");
        QFile::copy(MYCLIENT_PROGRAM, window.path() + "/tools/MyClient");
        AppSeams::setTftpPort(QString::number(module->tftpPort()));
        AppSeams::setTftpWaits(5000, 10000);
    }

    void connectModule() {
        const QString port = QString::number(module->tcpPort());
        whenOpen<Dialog_Connect>(window.get(), [port](Dialog_Connect* dialog) {
            in<QComboBox>(dialog, "comboBox_ConnectWay")->setCurrentIndex(1);
            in<QComboBox>(dialog, "comboBox_ip")->setEditText("127.0.0.1");
            in<QComboBox>(dialog, "comboBox_port")->setEditText(port);
            in<QPushButton>(dialog, "pushButton_connect")->click();
        });
        window.child<QPushButton>("pushButton_connectModule")->click();
    }

    // The parameter dialog of the family confirmed: BORV with its defaults, TAMREK with a
    // wavelength the module has (the link carries no serial "wavelength" query to learn them).
    void setDefaultParameters() {
        if (window->communicator()->proto().family() == 0) {
            whenOpen<Dialog_BORV_MeasureParamSet>(window.get(), [](QDialog* dialog) {
                in<QPushButton>(dialog, "pushButton_default")->click();
            });
        } else {
            whenOpen<MeasureParamsSet>(window.get(), [](QDialog* dialog) {
                auto* wave = in<QComboBox>(dialog, "comboBox_Wave");
                wave->setCurrentIndex(wave->findText("1550"));
                in<QPushButton>(dialog, "pushButton_ok")->click();
            });
        }
        window.child<QPushButton>("pushButton_MeaSettings")->click();
    }

    QPushButton* startButton() const { return window.child<QPushButton>("pushButton_MeaStartEnd"); }
    QCPGraph* graph() const { return window->traceDisplay()->plot()->graph(0); }
    int shownPoints() const { return graph()->data()->size(); }
    QString resultCell(int row) const {
        const QTableWidgetItem* item =
            window.child<QTableWidget>("tableWidget_MeaResult")->item(row, 0);
        return item ? item->text() : QString();
    }
    bool finishedShown() const {
        return !window->isMeasuring() && startButton()->isEnabled() &&
               window.action("actionSaveSor")->isEnabled();
    }

    WindowFixture window;
    std::unique_ptr<sim::SimModule> module;
    bool ok = false;
};

void setTestMode(QTmodule* window, int mode, bool autoSave, int interval) {
    whenOpen<Dialog_Testmode>(window, [=](Dialog_Testmode* dialog) {
        in<QComboBox>(dialog, "comboBox_mode")->setCurrentIndex(mode);
        in<QCheckBox>(dialog, "checkBox_Autosave")->setChecked(autoSave);
        in<QSpinBox>(dialog, "spinBox_interval")->setValue(interval);
        dialog->reject();
    });
    window->findChild<QAction*>("actionTestMode")->trigger();
}

QStringList sorFilesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, {"*.sor"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

} // namespace

class QTmoduleSimTest : public QObject {
    Q_OBJECT
private slots:
    void measurementShowsTraceAndTables_data();
    void measurementShowsTraceAndTables();
    void borvStopShowsTraceWithoutRestart();
    void circulationRepeatsAndSaves();
    void disconnectionEndsDisconnected();
    void sorSaveAndOpenRoundTrip();
    void errorsShownAfterQuietSpell();
    void timeoutShownOnceAndLinkMarkedAbnormal();
};

void QTmoduleSimTest::measurementShowsTraceAndTables_data() {
    QTest::addColumn<int>("family");
    QTest::newRow("BORV") << 0;
    QTest::newRow("TAMREK") << 1;
    QTest::newRow("TAMREKC") << 2;
}

void QTmoduleSimTest::measurementShowsTraceAndTables() {
    QFETCH(int, family);
    Bench bench(family);
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    bench.connectModule();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
    bench.setDefaultParameters();
    QTRY_VERIFY_WITH_TIMEOUT(
        !bench.window.child<QTableWidget>("tableWidget_MeaParam")->item(3, 0)->text().isEmpty(),
        5000);

    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring(), 5000);
    QVERIFY(!bench.window.action("actionOpenSor")->isEnabled());
    QVERIFY(bench.window.action("actionManual")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);

    const TraceResult& trace = bench.window->trace();
    QVERIFY(trace.PointCount > 0);
    QCOMPARE(bench.shownPoints(), int(trace.PointCount));
    QCOMPARE(bench.graph()->data()->at(0)->value, 0.0);
    QCOMPARE(bench.window.child<QTableWidget>("tableWidget_event")->rowCount(),
             int(trace.ModuleEventCount));
    QVERIFY(!bench.resultCell(0).isEmpty());
    QCOMPARE(bench.startButton()->text(), QString("START"));
    QVERIFY(bench.window.action("actionOpenSor")->isEnabled());
    QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().value(0).text));
    // The window also acknowledges the start's state code and the polled status, which the
    // simulator counts as answers rather than frames of the module's own.
    QStringList violations = bench.module->violations();
    violations.removeAll("acknowledgement without a frame to acknowledge");
    QVERIFY2(violations.isEmpty(), qPrintable(violations.join('\n')));
}

void QTmoduleSimTest::borvStopShowsTraceWithoutRestart() {
    Bench bench(0);
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    bench.connectModule();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
    bench.setDefaultParameters();
    setTestMode(bench.window.get(), 1, false, 1);
    QVERIFY(bench.window->isCirculating());

    bench.startButton()->click();
    // STOP can be pressed once the module reported its sampling parameters.
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring() && bench.startButton()->isEnabled(),
                             10000);
    QCOMPARE(bench.startButton()->text(), QString("STOP"));
    bench.startButton()->click();
    QVERIFY(!bench.startButton()->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
    QVERIFY(bench.window->trace().PointCount > 0);
    // A stopped measurement arms no restart.
    QTest::qWait(1500);
    QVERIFY(!bench.window->isMeasuring());
    QVERIFY(bench.startButton()->isEnabled());
    QVERIFY(boxes.boxes().isEmpty());
}

void QTmoduleSimTest::circulationRepeatsAndSaves() {
    Bench bench(0);
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    bench.connectModule();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
    bench.setDefaultParameters();
    setTestMode(bench.window.get(), 1, true, 1);
    QCOMPARE(bench.window->windowTitle(), QString("Kestrane - Protocol A(Circulation mode)"));

    const QString saveFolder = bench.window.path() + "/Kestrane/save";
    bench.startButton()->click();
    // Each restart saves the last result and starts the next measurement by itself.
    QTRY_VERIFY_WITH_TIMEOUT(sorFilesUnder(saveFolder).size() >= 1, LongWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring(), 10000);
    // Leaving circulation: the pending cycle ends with a trace and no further restart.
    setTestMode(bench.window.get(), 0, true, 1);
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
    QVERIFY(boxes.boxes().isEmpty());
    QVERIFY(sorFilesUnder(saveFolder).first().contains("["));
}

void QTmoduleSimTest::disconnectionEndsDisconnected() {
    Bench bench(1);
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    auto* connectButton = bench.window.child<QPushButton>("pushButton_connectModule");
    bench.connectModule();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
    QCOMPARE(connectButton->text(), QString("Connect\nOFF"));

    connectButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.window->isConnected(), 10000);
    QCOMPARE(connectButton->text(), QString("Connect\nModule"));
    const QString labels = [&] {
        QStringList texts;
        for (const QLabel* label : bench.window->statusBar()->findChildren<QLabel*>())
            texts << label->text();
        return texts.join('|');
    }();
    QVERIFY2(labels.contains("Disconnected"), qPrintable(labels));
    // Answers go to the window again, not to the wait dialog.
    const int before = bench.window.consoleAnswers();
    emit bench.window->communicator()->Com_Result(protocol::ParseError, "ParseError");
    QCOMPARE(bench.window.consoleAnswers(), before + 1);
    QVERIFY(boxes.boxes().isEmpty());
}

void QTmoduleSimTest::sorSaveAndOpenRoundTrip() {
    Bench bench(0);
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    bench.connectModule();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
    bench.setDefaultParameters();
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);

    const QString copyPath = bench.window.path() + "/copy.sor";
    const QString writtenPath = bench.window.path() + "/written.sor";
    QString offered;
    AppSeams::setFileChooser([&](const QString&, const QString& start, const QString&) {
        offered = start;
        return offered.endsWith(".sor") && !QFile::exists(copyPath) ? copyPath : writtenPath;
    });
    // "Save" copies the received file under a name built from the parameter table.
    bench.window.action("actionSaveSor")->trigger();
    QCOMPARE(QFileInfo(copyPath).size(), qint64(bench.module->lastSor().size()));
    QVERIFY2(offered.contains("[") && offered.endsWith("].sor"), qPrintable(offered));
    // "Save as" writes the shown record; opening it shows the same trace.
    bench.window->resaveSorFile(false);
    QVERIFY(QFile::exists(writtenPath));
    const quint32 points = bench.window->trace().PointCount;
    const QVector<double> shown = [&] {
        QVector<double> values;
        for (auto it = bench.graph()->data()->constBegin(); it != bench.graph()->data()->constEnd();
             ++it)
            values << it->value;
        return values;
    }();

    WindowFixture reader(0);
    AppSeams::setFileChooser(
        [&](const QString&, const QString&, const QString&) { return writtenPath; });
    reader.action("actionOpenSor")->trigger();
    QCOMPARE(reader->trace().PointCount, points);
    QCPGraph* graph = reader->traceDisplay()->plot()->graph(0);
    QCOMPARE(graph->data()->size(), shown.size());
    for (int i = 0; i < shown.size(); ++i)
        QCOMPARE(graph->data()->at(i)->value, shown.at(i));
    // Opened settings leave ghost and accuracy unknown: START asks for parameters again.
    QCOMPARE(reader.child<QTableWidget>("tableWidget_MeaParam")->item(10, 0)->text(),
             QString("- -"));
    QVERIFY(boxes.boxes().isEmpty());
}

void QTmoduleSimTest::errorsShownAfterQuietSpell() {
    WindowFixture window(1);
    WarningBoxCatcher boxes;
    Communicator* comm = window->communicator();
    QElapsedTimer clock;
    clock.start();
    emit comm->Com_Result(protocol::DeviceError, "Code:1 first");
    QTest::qWait(400);
    emit comm->Com_Result(protocol::DeviceError, "Code:2 second");
    QTest::qWait(400);
    // Still within 888 ms of the last error: nothing shown yet.
    QCOMPARE(boxes.boxes().size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 2, 3000);
    QVERIFY(clock.elapsed() >= 400 + 888);
    QVERIFY(boxes.boxes().at(0).text.contains("Code:1 first"));
    QVERIFY(boxes.boxes().at(1).text.contains("Code:2 second"));
}

void QTmoduleSimTest::timeoutShownOnceAndLinkMarkedAbnormal() {
    WindowFixture window(2);
    WarningBoxCatcher boxes;
    Communicator* comm = window->communicator();
    emit comm->Com_Result(protocol::DeviceError, "Code:3 before");
    emit comm->Com_Result(protocol::Timeout, "Timeout");
    emit comm->Com_Result(protocol::DeviceError, "Code:4 after");
    QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 2, 3000);
    QTest::qWait(300);
    QCOMPARE(boxes.boxes().size(), 2);
    QVERIFY(boxes.boxes().at(1).text.contains("Timeout"));
    bool abnormal = false;
    for (const QLabel* label : window->statusBar()->findChildren<QLabel*>())
        abnormal = abnormal || label->text() == "Connection abnormal";
    QVERIFY(abnormal);
}

QTEST_MAIN(QTmoduleSimTest)
#include "tst_qtmodulesim.moc"
