// SOR files from the File menu and the SAVE button, the TAMREK result fetch, and circulation
// mode.
#include "mainwindow/qtmodule.h"

#include "app/appsettings.h"
#include "app/filestore.h"
#include "app/tftpclientprocess.h"
#include "dialogs/dialog_connect.h"
#include "dialogs/dialog_testmode.h"
#include "mainwindow/customtracer.h"
#include "mainwindow/savenames.h"
#include "mainwindow/sorsettings.h"
#include "mainwindow/traceview.h"
#include "ui_qtmodule.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <qcustomplot.h>

void QTmodule::openSorFile(bool) {
    sorFilePath = fileStore->openSor(traceResult());
    if (sorFilePath.isEmpty()) {
        if (!fileStore->openFailureText().isEmpty())
            warn(fileStore->openFailureText());
        return;
    }
    // SAVE copies the last measurement's file, which no longer matches what the tables show.
    ui->actionSaveSor->setEnabled(false);
    ui->pushButton_SaveSor->setEnabled(false);
    tempSorShown = false;
    const PlotReplots::Hold oneReplot(traceView->replots());
    sorCurve = CurveData();
    traceView->addTestLine(params->settings);
    sorCurve = traceCurve(traceResult());
    fillEventTable(ui->tableWidget_event, traceResult());
    setLineRange(params->settings.disRange, 60);

    const param::MeasureSettingTyp settings = settingsFromTrace(*traceResult(), family());
    setLineSettings(settings);
    showMeasureParams(settings);
    const quint8 newest = quint8(newestLineIndex());
    selectTestLine(newest);

    QCustomPlot* plot = traceView->plot();
    if (QCPGraph* graph = plot->graph(0); graph && !graph->data()->isEmpty()) {
        graph->data()->clear();
        clearEventMarkers();
    }
    traceView->viewNewestLine();
    setCurveData(sorCurve);
    addEventMarkers(traceResult());
    const TraceCursors& cursors = traceView->cursors();
    cursors.cursorA()->setVisible(true);
    cursors.cursorALabel()->setVisible(true);
    cursors.cursorB()->setVisible(true);
    cursors.cursorBLabel()->setVisible(true);
    placeCursors(newest);
    traceView->replot();
    fillResultTable();
}

void QTmodule::saveSorFile(bool) {
    const SaveNames names = saveNames(ui->tableWidget_MeaParam, family(), params->settings);
    int saved = 3;
    if (family() == 0)
        saved =
            fileStore->saveSorCopy(names.wave, names.range, names.pulse, names.time, circulationOn);
    else if (family() == 1 || family() == 2)
        saved = fileStore->saveTempSorCopy(names.wave, names.range, names.pulse, names.time,
                                           circulationOn);
    if (saved == 0)
        warn(fileStore->saveFailureText());
    else if (saved == 1 && !circulationOn)
        appSettings->incrementSerialNumber();
}

void QTmodule::resaveSorFile(bool) {
    if (!fileStore->saveSorAs(traceResult()))
        warn(fileStore->saveFailureText());
}

void QTmodule::on_pushButton_SaveSor_clicked() { saveSorFile(false); }

void QTmodule::openTestModeDialog(bool) {
    stopRequested = false;
    dialogTestmode->setFileName(appSettings->fileName());
    dialogTestmode->setSerialNumber(appSettings->serialNumber());
    dialogTestmode->exec();
    circulationOn = dialogTestmode->testMode() != 0;
    circulationAutoSave = dialogTestmode->autoSave();
    circulationInterval = dialogTestmode->interval();
    appSettings->setFileName(dialogTestmode->fileName());
    appSettings->setSerialNumber(dialogTestmode->serialNumber());
    updateWindowTitle();
}

void QTmodule::onCirculationTick() {
    circulationTimer->stop();
    // The wait for the restart is over: a START refused by the guard leaves the button usable.
    ui->pushButton_MeaStartEnd->setEnabled(true);
    // The result shown was saved when it was shown; a restart left pending when the mode was
    // switched off measures once more and that result is the user's to save.
    on_pushButton_MeaStartEnd_clicked();
}

void QTmodule::endCirculationCycle(const QString& noFile) {
    if (!noFile.isEmpty())
        showCycleNote(tr("No file for this cycle: %1").arg(noFile));
    else if (circulationAutoSave)
        autoSaveShownResult();
    else
        showCycleNote(QString());
    armCirculation();
}

void QTmodule::autoSaveShownResult() {
    const SaveNames names = saveNames(ui->tableWidget_MeaParam, family(), params->settings);
    const QString address = dialogConnect->moduleAddress();
    int saved = 1;
    if (family() == 0)
        saved = fileStore->autoSaveSor(names.wave, names.range, names.pulse, names.time, true,
                                       address);
    else if (family() == 1 || family() == 2)
        saved = fileStore->autoSaveTempSor(names.wave, names.range, names.pulse, names.time, true,
                                           address);
    showCycleNote(saved == 1 ? QString()
                             : tr("Auto-save failed: %1").arg(fileStore->autoSaveErrorText()));
}

void QTmodule::showCycleNote(const QString& text) {
    if (!cycleNote) {
        if (text.isEmpty())
            return;
        cycleNote = new QLabel(ui->statusBar);
        cycleNote->setStyleSheet("color:rgb(180,0,0);");
        ui->statusBar->addPermanentWidget(cycleNote);
    }
    // Stays until a cycle keeps its file, so it is still there when the user comes back.
    cycleNote->setText(text);
    cycleNote->setVisible(!text.isEmpty());
}

bool QTmodule::isFetching() const { return resultFetch && resultFetch->isRunning(); }

void QTmodule::abortFetch() {
    if (!isFetching())
        return;
    resultFetch->abort();
    fileStore->discardFetch();
}

void QTmodule::startResultFetch(bool afterStart) {
    abortFetch();
    fetchAfterStart = afterStart;
    // START stays disabled until the fetch ends.
    ui->pushButton_MeaStartEnd->setEnabled(false);
    QStringList arguments;
    QString successText;
    const int prepared =
        fileStore->prepareFetch(dialogConnect->moduleAddress(), arguments, successText);
    if (prepared != 0) {
        fetchEnded(prepared);
        return;
    }
    if (!resultFetch) {
        resultFetch = new TftpClientProcess(this);
        connect(resultFetch, &TftpClientProcess::finished, this,
                [this](TftpClientProcess::Result result, const QString& output) {
                    fetchEnded(fileStore->finishFetch(result, output));
                });
    }
    resultFetch->start(arguments, successText);
}

void QTmodule::fetchEnded(int result) {
    const bool fetched = result == 0;
    if (!fetched && fetchAfterStart)
        fileStore->appendLog(fileStore->tftpErrorText(), dialogConnect->moduleAddress());
    const bool shown = fetched && showReceivedTrace(loadResultFile());
    // Also after a failed fetch: menus left disabled (test mode among them) or a first-curve
    // flag left set would lock the next measurement out.
    enterIdle(fetchAfterStart ? MeasureEnd::Finished : MeasureEnd::Stopped);
    // In circulation a cycle without a file is logged, noted and skipped; a failed fetch after
    // a stop is silent and the previous display stays. A measurement that ends without its
    // trace says so: "Finished" alone would pass for a result.
    if (fetchAfterStart && circulationOn)
        endCirculationCycle(shown     ? QString()
                            : fetched ? fileStore->readFailureText()
                                      : fileStore->tftpErrorText());
    else if (!shown && (fetched || fetchAfterStart))
        warn(tr("fail to get sor"));
}

bool QTmodule::loadResultFile() {
    const bool loaded = fileStore->loadSorFile(traceResult());
    if (!loaded) {
        fileStore->appendLog("sor:read fail " + fileStore->readFailureText(false),
                             dialogConnect->moduleAddress());
        fileStore->removeTempSor();
    }
    return loaded;
}
