// SOR files from the File menu and the SAVE button, and circulation mode.
#include "mainwindow/qtmodule.h"

#include "app/appsettings.h"
#include "app/filestore.h"
#include "dialogs/dialog_connect.h"
#include "dialogs/dialog_testmode.h"
#include "mainwindow/customtracer.h"
#include "mainwindow/savenames.h"
#include "mainwindow/sorsettings.h"
#include "mainwindow/traceview.h"
#include "ui_qtmodule.h"

#include <QTimer>
#include <qcustomplot.h>

void QTmodule::openSorFile(bool) {
    sorFilePath = fileStore->openSor(traceResult());
    if (sorFilePath.isEmpty())
        return;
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
    if (const QList<TestLine*>& lines = traceView->testLines(); !lines.isEmpty()) {
        plot->xAxis->setRange(0, lines.last()->xRange);
        plot->yAxis->setRange(0, lines.last()->yRange);
    }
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
    if (saved != 3 && !circulationOn)
        appSettings->incrementSerialNumber();
}

void QTmodule::resaveSorFile(bool) { fileStore->saveSorAs(traceResult()); }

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
    const SaveNames names = saveNames(ui->tableWidget_MeaParam, family(), params->settings);
    if (circulationAutoSave) {
        const QString address = dialogConnect->moduleAddress();
        if (family() == 0)
            fileStore->autoSaveSor(names.wave, names.range, names.pulse, names.time, circulationOn,
                                   address);
        else if (family() == 1 || family() == 2)
            fileStore->autoSaveTempSor(names.wave, names.range, names.pulse, names.time,
                                       circulationOn, address);
    }
    on_pushButton_MeaStartEnd_clicked();
}
