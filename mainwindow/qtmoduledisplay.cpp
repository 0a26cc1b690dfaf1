// What the window forwards to its display facets, and the small helpers they share.
#include "mainwindow/qtmodule.h"

#include "dialogs/dialog_connect.h"
#include "mainwindow/commandconsole.h"
#include "mainwindow/customtracer.h"
#include "mainwindow/eventtable.h"
#include "mainwindow/paramtable.h"
#include "mainwindow/resulttable.h"
#include "mainwindow/traceview.h"
#include "ui_qtmodule.h"

#include <qcustomplot.h>

// Drops the settings held for a pending restart, so a caller that must keep them saves and
// restores them around the call, as openSorFile does. The by-value parameter matters:
// onCirculationTick passes *restartSettings, and a reference to it would dangle after the reset.
void QTmodule::showMeasureParams(param::MeasureSettingTyp settings) {
    // Parameters the user sets are what the next restart measures with.
    restartSettings.reset();
    paramTable->showMeasureParams(which::number(family()), settings);
}

void QTmodule::fillParamTable(param::MeasureSettingTyp settings) {
    paramTable->fillParamTable(which::number(family()), settings);
}

void QTmodule::fillResultTable() {
    // Selecting the line refills the table also while a result is awaited or after none came:
    // the record then still holds the last file, whose figures are not this run's.
    if (!traceRecordShown) {
        // clearContents empties the cells but keeps the rows and headers.
        ui->tableWidget_MeaResult->clearContents();
        return;
    }
    // The readings are taken from where the cursors stand at this moment, so they must be placed
    // before this runs; openSorFile calls placeCursors first.
    const TraceCursors& cursors = traceView->cursors();
    CursorReadings readings;
    readings.keyA = cursors.cursorA()->position->key();
    readings.valueA = cursors.cursorA()->position->value();
    readings.keyB = cursors.cursorB()->position->key();
    readings.valueB = cursors.cursorB()->position->value();
    resultTable->fillResultTable(*traceResult(), readings);
}

void QTmodule::fillEventTable(QTableWidget* table, const TraceResult* trace) {
    eventTable->fillEventTable(table, trace);
}

void QTmodule::fillEventTableFromLine(quint8 index) {
    eventTable->fillEventTableFromLine(ui->tableWidget_event, &traceView->testLines(), index);
}

void QTmodule::clearEventMarkers() { traceView->clearEventMarkers(); }

void QTmodule::addEventMarkers(const TraceResult* trace) { traceView->addEventMarkers(trace); }

void QTmodule::selectTestLine(quint8 index) { traceView->selectTestLine(index); }

// openSorFile passes its sorCurve member as an lvalue, so only the parameter's copy is moved from
// and the member keeps its data.
void QTmodule::setCurveData(CurveData curve) { traceView->setCurveData(std::move(curve)); }

void QTmodule::setLineRange(quint32 xRange, quint32 yRange) {
    traceView->setLineRange(xRange, yRange);
}

void QTmodule::setLineSettings(param::MeasureSettingTyp settings) {
    traceView->setLineSettings(settings);
}

void QTmodule::placeCursors(quint8 lineIndex) { traceView->placeCursors(lineIndex); }

void QTmodule::setCursorsVisible(bool visible) { traceView->setCursorsVisible(visible); }

// The name follows Qt's on_object_signal pattern, which setupUi connects by name; renaming the
// slot or the table would break the link without a compile error.
void QTmodule::on_tableWidget_event_cellClicked(int row, int column) {
    traceView->on_tableWidget_event_cellClicked(row, column);
}

// Three lines give 2, none gives -1, which a cast to quint8 turns into 255; openSorFile calls
// addTestLine before it casts.
int QTmodule::newestLineIndex() const { return traceView->testLines().size() - 1; }

// A cell has no item until one is set, nor after clearFamilyDisplay empties the table; both read
// as an empty string.
QString QTmodule::paramCell(int row) const {
    const QTableWidgetItem* item = ui->tableWidget_MeaParam->item(row, 0);
    return item ? item->text() : QString();
}

void QTmodule::appendConsoleAnswer(const QByteArray& payload) { console->appendAnswer(payload); }

void QTmodule::SendCMD(QByteArray text) { console->SendCMD(text); }

// This slot and the two below are also matched to their buttons by name.
void QTmodule::on_pushButtonClear_clicked() { console->on_pushButtonClear_clicked(); }

void QTmodule::on_pushButton_userCMD_clicked() { console->on_pushButton_userCMD_clicked(); }

void QTmodule::on_pushButton_userClear_clicked() { console->on_pushButton_userClear_clicked(); }
