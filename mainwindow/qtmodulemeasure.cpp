// START and STOP, the window's timers, and the BORV sequencer's phase reports.
#include "mainwindow/qtmodule.h"

#include "app/appsettings.h"
#include "app/filestore.h"
#include "dialogs/dialog_connect.h"
#include "link/communicator.h"
#include "mainwindow/answerpreview.h"
#include "mainwindow/livecurves.h"
#include "mainwindow/parameterguard.h"
#include "mainwindow/progresscountdown.h"
#include "mainwindow/traceview.h"
#include "operations/modulecontrol.h"
#include "ui_qtmodule.h"

#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>
#include <qcustomplot.h>

#include <algorithm>
#include <memory>

void QTmodule::on_pushButton_MeaStartEnd_clicked() {
    const param::MeasureSettingTyp settings = params->settings;
    if (family() == 0) {
        if (measuring) {
            ui->pushButton_MeaStartEnd->setEnabled(false);
            borvMeasure->stopMeasure();
            stopRequested = true;
            return;
        }
        if (!parametersSet(ui->tableWidget_MeaParam, 0)) {
            warn(tr("Please set the parameters first"));
            return;
        }
        stopRequested = false;
        ui->pushButton_MeaStartEnd->setEnabled(false);
        // The sequencer refuses while its last course still runs; a button left disabled then
        // would never come back.
        if (!borvMeasure->startMeasure(settings))
            ui->pushButton_MeaStartEnd->setEnabled(true);
        return;
    }
    if (!measuring && !parametersSet(ui->tableWidget_MeaParam, family())) {
        warn(tr("Please set the parameters first"));
        return;
    }
    ui->pushButton_MeaStartEnd->setEnabled(false);
    moduleControl->startStopMeasure(!measuring, settings);
    pollTimer->start();
}

void QTmodule::on_Timer() {
    const QObject* timer = sender();
    if (timer == followUpTimer) {
        followUpTimer->stop();
        moduleControl->queryMeasureStatus();
    } else if (timer == progressTimer) {
        onProgressTick();
    } else if (timer == pollTimer) {
        moduleControl->queryTemperatures(measuring);
    } else if (timer == circulationTimer) {
        onCirculationTick();
    } else if (timer == fetchTimer) {
        onFetchTick();
    }
}

void QTmodule::onProgressTick() {
    const ProgressTick tick = progressTick(progressElapsed, progressTotal);
    if (tick.value >= 0)
        progressBar->setValue(tick.value);
    progressElapsed += 1000;
    if (tick.restartPoll)
        pollTimer->start();
    if (tick.finished) {
        progressBar->setFormat(tr("Finished"));
        progressTimer->stop();
    } else {
        progressBar->setFormat(QString::number(tick.remainingS) + "s");
    }
}

void QTmodule::progressReset(bool busy) {
    progressBar->setFormat(QString());
    progressBar->show();
    if (busy) {
        progressBar->setOrientation(Qt::Horizontal);
        progressBar->setMaximum(0);
        progressBar->setMinimum(0);
    } else {
        progressBar->setMaximum(100);
        progressBar->setMinimum(0);
        progressBar->setValue(0);
    }
}

void QTmodule::progressFinished() {
    progressElapsed = 0;
    progressTotal = 0;
    progressBar->setValue(100);
    progressBar->setFormat(tr("Finished"));
    progressTimer->stop();
}

void QTmodule::updataProgressBar(protocol::ParseResult, QByteArray) {}

void QTmodule::setStartButton(bool enabled) {
    ui->pushButton_MeaStartEnd->setText(tr("START"));
    measuring = false;
    ui->pushButton_MeaStartEnd->setEnabled(enabled);
}

void QTmodule::onFetchTick() {
    fetchTimer->stop();
    progressReset(false);
    fetchFinishedTrace();
}

void QTmodule::fetchFinishedTrace() {
    setStartButton(true);
    liveCurveSeen = 0;
    progressFinished();
    selectTestLine(quint8(newestLineIndex()));
    if (fileStore->tftpGetSor(dialogConnect->moduleAddress()) == 0) {
        fileStore->loadSorFile(traceResult());
        params->settings.lossThreshold = traceResult()->LossThreshold;
        showFetchedTrace();
        ui->actionSaveSor->setEnabled(true);
        ui->pushButton_SaveSor->setEnabled(true);
    }
    // Also after a failed fetch: the measurement is over, and the menus it disabled (test mode,
    // connection, protocol among them) would otherwise stay out of reach.
    enableActions();
}

void QTmodule::clearDisplayForMeasurement() {
    ui->actionSaveSor->setEnabled(false);
    ui->pushButton_SaveSor->setEnabled(false);
    disableActions();
    ui->tableWidget_MeaResult->clearContents();
    ui->tableWidget_event->clearContents();
    if (QCPGraph* graph = traceView->plot()->graph(0))
        graph->data()->clear();
    clearEventMarkers();
    setCursorsVisible(false);
    progressReset(params->settings.measureMode != 1);
}

void QTmodule::showFetchedTrace() {
    const quint8 newest = quint8(newestLineIndex());
    setCurveData(traceCurve(traceResult()));
    placeCursors(newest);
    fillParamTable(params->settings);
    fillResultTable();
    fillEventTable(ui->tableWidget_event, traceResult());
    addEventMarkers(traceResult());
    // The markers were added after the curve's redraw.
    traceView->plot()->replot(QCustomPlot::rpRefreshHint);
}

void QTmodule::armCirculation() {
    ui->pushButton_MeaStartEnd->setEnabled(false);
    circulationTimer->setInterval(circulationInterval * 1000);
    circulationTimer->start();
}

void QTmodule::runningSettingsShown() {
    const QList<TestLine*>& lines = traceView->testLines();
    if (lines.isEmpty())
        return;
    TestLine* newest = lines.last();
    traceView->plot()->xAxis->setRange(0, newest->xRange);
    traceView->plot()->yAxis->setRange(0, newest->yRange);
    fillParamTable(params->settings);
    newest->selected = true;
    traceView->plot()->replot(QCustomPlot::rpRefreshHint);
}

void QTmodule::ModuleResponse(BORV_ModuleMeasure::MeasurePhase phase, protocol::ParseResult result,
                              QByteArray payload) {
    appendConsoleAnswer(payload);
    if (result != protocol::ResultOK) {
        borvFailed(result, payload);
        return;
    }
    switch (phase) {
    case BORV_ModuleMeasure::measureStart:
        borvStarted();
        break;
    case BORV_ModuleMeasure::measureStop:
        borvFileReady();
        break;
    case BORV_ModuleMeasure::measureSampling:
        borvSampling();
        break;
    case BORV_ModuleMeasure::measureWaveData:
        borvLiveCurve();
        break;
    case BORV_ModuleMeasure::measureError:
        borvErrorReported(payload);
        break;
    case BORV_ModuleMeasure::measureNetwork:
        borvNetworkSet();
        break;
    default:
        break;
    }
}

void QTmodule::borvFailed(protocol::ParseResult result, const QByteArray& payload) {
    enableActions();
    setStartButton(true);
    stopRequested = false;
    warn("<font size='16'>   " + AnswerPreview::boxText(payload).toHtmlEscaped() + "   </font>");
    if (result == protocol::Timeout) {
        connectionLabel->setText(tr("Connection abnormal"));
        comm->setHeartbeat(false);
    }
}

void QTmodule::borvStarted() {
    statusLabel->setText(tr("Measuring"));
    ui->pushButton_MeaStartEnd->setText(tr("STOP"));
    measuring = true;
    clearDisplayForMeasurement();
    traceView->plot()->replot(QCustomPlot::rpRefreshHint);
}

void QTmodule::borvFileReady() {
    progressReset(false);
    setStartButton(true);
    progressFinished();
    selectTestLine(quint8(newestLineIndex()));

    const param::GETFILE_Typ& file = comm->proto().borv().checkRecords.getfile;
    const quint32 length = std::min(file.length, param::GETFILE_Typ::capacity);
    if (fileStore->writeTempSor(file.data, length) == 0) {
        warn(tr("fail to get sor"));
        return;
    }
    fileStore->loadTempSor(traceResult());
    showFetchedTrace();
    ui->actionSaveSor->setEnabled(true);
    ui->pushButton_SaveSor->setEnabled(true);
    enableActions();
    if (circulationOn && !stopRequested)
        armCirculation();
}

void QTmodule::borvSampling() {
    ui->pushButton_MeaStartEnd->setEnabled(true);
    params->settings.disRange = moduleControl->rangeDistance();
    params->settings.pulseWidth = moduleControl->pulseWidth();
    setLineSettings(params->settings);
    setLineRange(params->settings.disRange, 60);
    progressTotal = moduleControl->measureTime();
    progressElapsed = 0;
    progressReset(true);
    params->settings.measureTime = moduleControl->measureTime() / 1000;
    runningSettingsShown();
}

void QTmodule::borvLiveCurve() {
    // 128 KiB: built in place on the heap, never on the stack.
    const std::unique_ptr<TraceSamplesTyp> samples(new TraceSamplesTyp(moduleControl->traceData()));
    setCurveData(::borvLiveCurve(*samples, params->settings.disRange));
}

void QTmodule::borvErrorReported(const QByteArray& payload) {
    progressReset(false);
    setStartButton(true);
    stopRequested = false;
    progressFinished();
    warn(AnswerPreview::boxText(payload));
}

void QTmodule::borvNetworkSet() {
    QMessageBox::information(
        this, tr("TCP/IP Settings"),
        tr("IP setting is successful,the OTDR module will take effect after restarting!"),
        QMessageBox::Ok);
    appSettings->setBorvNetwork(lastIpSettings.ip, lastIpSettings.netmask, lastIpSettings.gateway);
}
