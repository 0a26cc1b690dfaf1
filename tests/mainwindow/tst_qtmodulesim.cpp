// The real window against the module simulator on 127.0.0.1: measurements of both families up
// to the displayed trace, stop, disconnection, circulation and SOR files, and the error display.
#include "dialogs/customipedit.h"
#include "dialogs/dialog_aboutborv.h"
#include "dialogs/dialog_aboutmodule.h"
#include "dialogs/dialog_borv_measureparamset.h"
#include "dialogs/dialog_check.h"
#include "dialogs/dialog_connect.h"
#include "dialogs/dialog_selectmodule.h"
#include "dialogs/dialog_testmode.h"
#include "dialogs/dialog_wait.h"
#include "dialogs/ip_config.h"
#include "dialogs/measureparamsset.h"
#include "link/communicator.h"
#include "mainwindow/traceview.h"
#include "sim/simmodule.h"
#include "sor/tracestore.h"
#include "tests/dialogs/warningboxcatcher.h"
#include "tests/mainwindow/simbench.h"
#include "tests/mainwindow/windowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>
#include <qcustomplot.h>

#include <memory>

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
    void tamrekStopFetchesAfterLastTrace_data();
    void tamrekStopFetchesAfterLastTrace();
    void protocolSwitchEndsWithNewFamilysReceiver();
    void tamrekUpgradeRefusedWithoutSerialAndTcp();
    void borvUpgradeSendsFileAndReconnects();
    void serialNetworkChangeReconnectsOverTcp();
    void usbModeShowsModulesAnswer();
    void moduleInfoShowsModulesAnswers_data();
    void moduleInfoShowsModulesAnswers();
    void borvTimeoutMarksConnectionAbnormal();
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
    const QStringList violations = bench.module->violations();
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

void QTmoduleSimTest::tamrekStopFetchesAfterLastTrace_data() {
    QTest::addColumn<bool>("fetchFails");
    QTest::newRow("fetched trace shown") << false;
    QTest::newRow("failed fetch leaves the menus usable") << true;
}

void QTmoduleSimTest::tamrekStopFetchesAfterLastTrace() {
    QFETCH(bool, fetchFails);
    Bench bench(1, [fetchFails](sim::Scenario& scenario) {
        // Long enough to be stopped; the stop is followed by live traces and nothing else.
        scenario.measureMs = 120000;
        scenario.stopReply = sim::Scenario::StopReply::TracesThenSilence;
        if (fetchFails) {
            sim::FaultRule rule;
            rule.word = "otdr_result.sor";
            rule.action = sim::FaultRule::Action::ErrorCode;
            rule.code = 2;
            scenario.faults << rule;
        }
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    bench.connectModule();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
    bench.setDefaultParameters();
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isMeasuring() && bench.startButton()->isEnabled(),
                             10000);
    QVERIFY(!bench.window.action("actionTestMode")->isEnabled());

    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.window->isMeasuring(), 10000);
    // The acknowledged stop frees START at once; the fetch comes 5 s after the last trace
    // that followed the stop.
    QTRY_VERIFY_WITH_TIMEOUT(bench.startButton()->isEnabled(), 10000);
    QCOMPARE(bench.startButton()->text(), QString("START"));
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->measurementTimersRunning(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!bench.window->measurementTimersRunning(), LongWaitMs);
    for (const char* name : {"actionOpenSor", "actionConnect", "actionIP", "actionUpdate",
                             "actionSelectModule", "actionTestMode"})
        QTRY_VERIFY2_WITH_TIMEOUT(bench.window.action(name)->isEnabled(), name, LongWaitMs);
    const TraceResult& trace = bench.window->trace();
    if (fetchFails) {
        QCOMPARE(trace.PointCount, 0u);
        QVERIFY(!bench.window.action("actionSaveSor")->isEnabled());
    } else {
        QVERIFY(trace.PointCount > 0);
        QCOMPARE(bench.shownPoints(), int(trace.PointCount));
        QVERIFY(bench.window.action("actionSaveSor")->isEnabled());
        QVERIFY(!bench.resultCell(0).isEmpty());
    }
    // A failure after a stop is silent.
    QVERIFY(boxes.boxes().isEmpty());
    const QStringList violations = bench.module->violations();
    QVERIFY2(violations.isEmpty(), qPrintable(violations.join('\n')));
}

void QTmoduleSimTest::protocolSwitchEndsWithNewFamilysReceiver() {
    Bench bench(1);
    QVERIFY(bench.ok);
    sim::Scenario borvScenario;
    borvScenario.family = 0;
    borvScenario.measureMs = MeasureMs;
    sim::SimModule borvModule(borvScenario);
    QVERIFY(borvModule.start());
    WarningBoxCatcher boxes;
    bench.connectModule();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);

    whenOpen<Dialog_SelectModule>(bench.window.get(), [](Dialog_SelectModule* dialog) {
        auto* family = in<QComboBox>(dialog, "comboBox_SM");
        family->setCurrentIndex(0);
        emit family->activated(0);
        in<QPushButton>(dialog, "pushButtonOK")->click();
    });
    // The switch ends by opening the connection dialog for the new family's module.
    answerConnectDialog(bench.window.get(), borvModule.tcpPort());
    bench.window.action("actionSelectModule")->trigger();
    QVERIFY(!bench.window->isConnected());
    QVERIFY2(statusTexts(bench.window.get()).contains("Disconnected"),
             qPrintable(statusTexts(bench.window.get())));
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 10000);
    QCOMPARE(bench.window->communicator()->proto().family(), 0);
    QCOMPARE(bench.window->windowTitle(), QString("Kestrane - Protocol A"));
    QVERIFY(bench.window.child<QTableWidget>("tableWidget_MeaParam")->isRowHidden(2));
    QVERIFY(!bench.window->findChild<Dialog_Wait*>()->isVisible());

    // Only the BORV sequencer's reports end a BORV measurement with its trace.
    bench.setDefaultParameters();
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
    QVERIFY(bench.window->trace().PointCount > 0);
    QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().value(0).text));
    QVERIFY(borvModule.violations().isEmpty());
}

void QTmoduleSimTest::tamrekUpgradeRefusedWithoutSerialAndTcp() {
    Bench bench(1);
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    bench.connectModule();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
    bool chooserAsked = false;
    AppSeams::setFileChooser([&](const QString&, const QString&, const QString&) {
        chooserAsked = true;
        return QString();
    });
    bench.window.action("actionUpdate")->trigger();
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes().at(0).title, QString("Update error!"));
    QVERIFY(!chooserAsked);
    QVERIFY(bench.module->uploads().isEmpty());
    QVERIFY(bench.window->isConnected());
    QVERIFY(!bench.window->findChild<Dialog_Wait*>()->isVisible());
}

void QTmoduleSimTest::borvUpgradeSendsFileAndReconnects() {
    Bench bench(0);
    QVERIFY(bench.ok);
    auto* wait = bench.window->findChild<Dialog_Wait*>();
    Dialog_Wait::Timing timing;
    // Room for the module to take the file before it is asked for its version.
    timing.updateMs = 3000;
    timing.resultMs = 200;
    timing.reconnectPort = bench.module->tcpPort();
    wait->setTiming(timing);
    WarningBoxCatcher boxes;
    bench.connectModule();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);

    const QString firmwarePath = bench.window.path() + "/firmware.bin";
    const QByteArray firmware = QByteArray("KESTRANE-FW").repeated(300);
    QFile file(firmwarePath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(firmware);
    file.close();
    AppSeams::setFileChooser(
        [&](const QString&, const QString&, const QString&) { return firmwarePath; });
    bench.window.action("actionUpdate")->trigger();
    QVERIFY(wait->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(bench.module->uploads(), QList<QByteArray>{firmware}, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!wait->isVisible(), 15000);
    const QString waitText = wait->findChild<QLabel*>("label")->text();
    QVERIFY2(waitText.contains("update successfully") && waitText.contains("V1.3"),
             qPrintable(waitText));
    QVERIFY(bench.window->isConnected());
    QVERIFY(statusTexts(bench.window.get()).contains("Connected"));
    // Answers reach the sequencer again, not the wait dialog.
    bench.setDefaultParameters();
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(bench.finishedShown(), LongWaitMs);
    QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().value(0).text));
}

void QTmoduleSimTest::serialNetworkChangeReconnectsOverTcp() {
    Bench bench(1, [](sim::Scenario& scenario) { scenario.serialPty = true; });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    bench.connectSerial();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);

    whenOpen<IP_Config>(bench.window.get(), [](IP_Config* dialog) {
        const QStringList texts{"127.0.0.1", "255.255.255.0", "127.0.0.255"};
        const QList<CustomIpEdit*> editors = dialog->findChildren<CustomIpEdit*>();
        for (int i = 0; i < editors.size() && i < texts.size(); ++i) {
            const QList<QLineEdit*> fields =
                editors[i]->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
            const QStringList octets = texts[i].split('.');
            for (int j = 0; j < fields.size() && j < octets.size(); ++j)
                fields[j]->setText(octets[j]);
        }
        in<QPushButton>(dialog, "pushButton_ok")->click();
    });
    bench.window.action("actionIP")->trigger();
    QVERIFY(bench.module->waitForRequest(
        [](const sim::LogEntry& entry) {
            return entry.channel == sim::Channel::Serial &&
                   entry.text.startsWith("ifconfig eth0 127.0.0.1 ");
        },
        5000));
    auto* wait = bench.window->findChild<Dialog_Wait*>();
    QTRY_VERIFY_WITH_TIMEOUT(wait->isVisible(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!wait->isVisible(), 15000);
    QVERIFY(bench.window->isConnected());
    QVERIFY2(statusTexts(bench.window.get()).contains("Connected"),
             qPrintable(statusTexts(bench.window.get())));
    const QString waitText = wait->findChild<QLabel*>("label")->text();
    QVERIFY2(waitText == "Reconnect the OTDR module successfully!", qPrintable(waitText));
    QCOMPARE(QSettings(bench.window.path() + "/soft.ini", QSettings::IniFormat)
                 .value("TAMREK_Module/gateway")
                 .toString(),
             QString("127.0.0.255"));
    QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().value(0).text));
}

void QTmoduleSimTest::usbModeShowsModulesAnswer() {
    Bench bench(0);
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    bench.connectModule();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
    whenOpen<dialog_check>(bench.window.get(), [](dialog_check* dialog) {
        in<QComboBox>(dialog, "comboBox_SM")->setCurrentIndex(1);
        in<QPushButton>(dialog, "pushButtonSet")->click();
        auto* shown = in<QLabel>(dialog, "label_usbmode");
        closeWhen(
            dialog, [shown] { return !shown->text().isEmpty(); }, 10000);
    });
    bench.window.action("actionCheck_tool")->trigger();
    QCOMPARE(bench.window->findChild<dialog_check*>()->findChild<QLabel*>("label_usbmode")->text(),
             QString("COM"));
    QVERIFY(bench.module->waitForRequest(
        [](const sim::LogEntry& entry) { return entry.text == "usbmode COM"; }, 1000));
    QVERIFY(boxes.boxes().isEmpty());
}

void QTmoduleSimTest::moduleInfoShowsModulesAnswers_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("versionLabel");
    QTest::addColumn<QString>("serialLabel");
    QTest::newRow("BORV over TCP") << 0 << "label_solftver"
                                   << "label_serialnumber";
    QTest::newRow("TAMREK over the serial link") << 1 << "label_solfVer"
                                                 << "label_serialVer";
    QTest::newRow("TAMREKC over the serial link") << 2 << "label_solfVer"
                                                  << "label_serialVer";
}

void QTmoduleSimTest::moduleInfoShowsModulesAnswers() {
    QFETCH(int, family);
    QFETCH(QString, versionLabel);
    QFETCH(QString, serialLabel);
    // The TAMREK families answer version and serial number on the serial link only.
    Bench bench(family, [](sim::Scenario& scenario) { scenario.serialPty = true; });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    if (family == 0)
        bench.connectModule();
    else
        bench.connectSerial();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
    // The answers to the queries made at connection: the serial ones take an idle gap each.
    Communicator* comm = bench.window->communicator();
    QTRY_VERIFY_WITH_TIMEOUT(comm->proto().queuedCount() == 0, 10000);
    QTest::qWait(1500);
    QString version;
    QString serial;
    QPointer<QDialog> shown;
    whenOpen<QDialog>(bench.window.get(), [&](QDialog* dialog) {
        shown = dialog;
        version = in<QLabel>(dialog, versionLabel.toLatin1().constData())->text();
        serial = in<QLabel>(dialog, serialLabel.toLatin1().constData())->text();
        dialog->reject();
    });
    bench.window.action("actionAboutModule")->trigger();
    QVERIFY2(version.startsWith("V1.2"), qPrintable(version));
    QCOMPARE(serial, QString("SIM0001"));
    // Made on demand: gone once closed.
    QTRY_VERIFY_WITH_TIMEOUT(shown.isNull(), 2000);
    QVERIFY(boxes.boxes().isEmpty());
}

void QTmoduleSimTest::borvTimeoutMarksConnectionAbnormal() {
    Bench bench(0, [](sim::Scenario& scenario) {
        sim::FaultRule rule;
        rule.word = "WLS";
        rule.action = sim::FaultRule::Action::Silence;
        scenario.faults << rule;
    });
    QVERIFY(bench.ok);
    WarningBoxCatcher boxes;
    bench.connectModule();
    QTRY_VERIFY_WITH_TIMEOUT(bench.window->isConnected(), 5000);
    bench.setDefaultParameters();
    bench.startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!boxes.boxes().isEmpty(), LongWaitMs);
    QVERIFY2(boxes.boxes().at(0).text.contains("Timeout"), qPrintable(boxes.boxes().at(0).text));
    QVERIFY2(statusTexts(bench.window.get()).contains("Connection abnormal"),
             qPrintable(statusTexts(bench.window.get())));
    QVERIFY(!bench.window->isMeasuring());
    QVERIFY(bench.startButton()->isEnabled());
    QCOMPARE(bench.startButton()->text(), QString("START"));
    QVERIFY(bench.window.action("actionOpenSor")->isEnabled());
}

QTEST_MAIN(QTmoduleSimTest)
#include "tst_qtmodulesim.moc"
