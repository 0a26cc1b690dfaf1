// SOR files from the File menu and the SAVE button, the TAMREK result fetch, and circulation
// mode.
#include "mainwindow/qtmodule.h"

#include "app/appsettings.h"
#include "app/filestore.h"
#include "app/tftpclientprocess.h"
#include "dialogs/dialog_connect.h"
#include "dialogs/dialog_testmode.h"
#include "mainwindow/customtracer.h"
#include "mainwindow/endteller.h"
#include "mainwindow/savenames.h"
#include "mainwindow/sorsettings.h"
#include "mainwindow/traceview.h"
#include "ui_qtmodule.h"

#include <QDir>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <qcustomplot.h>

#include <utility>

void QTmodule::openSorFile(bool) {
    sorFilePath = fileStore->openSor(traceResult());
    if (sorFilePath.isEmpty()) {
        // A damaged file is worth a line for whoever looks into it later; a wrong choice is not.
        if (!fileStore->openFailureText().isEmpty())
            teller->fileOpened(fileStore->openFailureText(),
                               fileStore->readFailure() == FileStore::ReadFailure::Cut);
        return;
    }
    // SAVE and the close question stay with the last measurement, whose file SAVE copies.
    traceRecordShown = true;
    showSession();
    const PlotReplots::Hold oneReplot(traceView->replots());
    sorCurve = CurveData();
    traceView->addTestLine(params->settings);
    sorCurve = traceCurve(traceResult());
    fillEventTable(ui->tableWidget_event, traceResult());
    setLineRange(params->settings.disRange, 60);

    const param::MeasureSettingTyp settings =
        settingsFromTrace(*traceResult(), which::number(family()));
    // The file's settings become the current ones; a circulation run waiting for its next
    // cycle still measures with its own.
    const std::optional<param::MeasureSettingTyp> runSettings =
        restartPending() ? std::optional(restartSettings.value_or(params->settings)) : std::nullopt;
    setLineSettings(settings);
    showMeasureParams(settings);
    restartSettings = runSettings;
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
    // The window shows a file now, not the last measurement's end.
    if (!measurementActive())
        statusLine.show(StatusLine::State::Ready);
    // Told once the trace is drawn, so the user sees what the warning speaks of.
    if (!fileStore->openWarningText().isEmpty())
        teller->fileOpened(fileStore->openWarningText(), true);
}

void QTmodule::saveSorFile(bool) {
    const SaveNames& names = receivedNames;
    int saved = 3;
    if (family() == Family::Borv)
        saved =
            fileStore->saveSorCopy(names.wave, names.range, names.pulse, names.time, circulationOn);
    else if (which::isTamrek(family()))
        saved = fileStore->saveTempSorCopy(names.wave, names.range, names.pulse, names.time,
                                           circulationOn);
    shownResultSaved = shownResultSaved || saved == 1;
    if (saved == 0)
        teller->show({Wording::verbatim(fileStore->saveFailureText())}, EndTeller::Form::Lines);
    else if (saved == 1 && !circulationOn)
        appSettings->incrementSerialNumber();
}

void QTmodule::resaveSorFile(bool) {
    if (!fileStore->saveSorAs(traceResult()))
        teller->show({Wording::verbatim(fileStore->saveFailureText())}, EndTeller::Form::Lines);
}

void QTmodule::on_pushButton_SaveSor_clicked() { saveSorFile(false); }

void QTmodule::openTestModeDialog(bool) {
    dialogTestmode->setFileName(appSettings->fileName());
    dialogTestmode->setSerialNumber(appSettings->serialNumber());
    dialogTestmode->exec();
    circulationOn = dialogTestmode->testMode() != 0;
    circulationAutoSave = dialogTestmode->autoSave();
    circulationInterval = dialogTestmode->interval();
    appSettings->setFileName(dialogTestmode->fileName());
    appSettings->setSerialNumber(dialogTestmode->serialNumber());
    updateWindowTitle();
    // The note speaks of a run's cycles; without the run it would outlive its meaning.
    if (!circulationOn)
        showCycleNote(QString());
}

void QTmodule::onCirculationTick() {
    circulationTimer->stop();
    // Nothing may reach the module while it takes the firmware: the restart waits for the
    // send's end.
    if (session.activity() == Activity::SendingFirmware) {
        session.setRestartHeld(true);
        return;
    }
    if (session.activity() != Activity::RestartPending)
        return;
    if (restartSettings)
        showMeasureParams(*restartSettings);
    // The result shown was saved when it was shown; a restart left pending when the mode was
    // switched off measures once more and that result is the user's to save.
    on_pushButton_MeaStartEnd_clicked();
}

void QTmodule::endCirculationCycle(NoFile noFile) {
    if (noFile != NoFile::None)
        showCycleNote(tr("No file for this cycle: %1").arg(teller->noFileNote(noFile).why.shown));
    else if (circulationAutoSave)
        autoSaveShownResult();
    else
        showCycleNote(QString());
    armCirculation();
}

void QTmodule::autoSaveShownResult() {
    const SaveNames& names = receivedNames;
    const QString address = dialogConnect->moduleAddress();
    int saved = 1;
    if (family() == Family::Borv)
        saved = fileStore->autoSaveSor(names.wave, names.range, names.pulse, names.time, true,
                                       address);
    else if (which::isTamrek(family()))
        saved = fileStore->autoSaveTempSor(names.wave, names.range, names.pulse, names.time, true,
                                           address);
    shownResultSaved = saved == 1;
    if (saved != 1)
        teller->fileFailed("autosave", Wording::verbatim(fileStore->autoSaveErrorText()));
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
    moveActivity(Activity::Fetching);
    // Until the file is here the record and the tables describe the last file, not this run;
    // a countdown at "Finished" would claim a result that may still not come.
    traceRecordShown = false;
    progressTimer->stop();
    statusLine.show(StatusLine::State::Fetching);
    QStringList arguments;
    QString successText;
    const int prepared =
        fileStore->prepareFetch(dialogConnect->moduleAddress(), arguments, successText);
    if (prepared != 0) {
        fetchEnded(prepared, NoFile::Unwritable);
        return;
    }
    if (!resultFetch) {
        resultFetch = new TftpClientProcess(this);
        connect(resultFetch, &TftpClientProcess::finished, this,
                [this](TftpClientProcess::Result result, const QString& output) {
                    fetchEnded(fileStore->finishFetch(result, output),
                               fetchFailure(result, output));
                });
    }
    resultFetch->start(arguments, successText);
}

QTmodule::NoFile QTmodule::fetchFailure(TftpClientProcess::Result result, const QString& output) {
    if (result == TftpClientProcess::Result::Succeeded)
        return NoFile::None;
    if (result == TftpClientProcess::Result::NotStarted)
        return NoFile::NotStarted;
    // The client's result line names the cause; a client stopped at the window's deadline
    // wrote none, which is a module that did not answer in time.
    static constexpr std::pair<const char*, NoFile> causes[] = {
        {"server error", NoFile::Refused},
        {"no answer", NoFile::NoAnswer},
        {"cannot write", NoFile::Unwritable},
        {"cannot keep", NoFile::Unwritable},
    };
    static const QString failedLine = QStringLiteral("Get failed: ");
    for (const QString& line : output.split('\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.startsWith(failedLine))
            continue;
        const QString reason = trimmed.mid(failedLine.size());
        for (const auto& [start, why] : causes) {
            if (reason.startsWith(QLatin1String(start)))
                return why;
        }
        return NoFile::Unreadable;
    }
    return NoFile::NoAnswer;
}

void QTmodule::fetchEnded(int result, NoFile failure) {
    // Read now: the session forgets it once the fetch is over.
    const std::optional<LossCause> silentLink = session.lossDuringFetch();
    const bool fetched = result == 0;
    const bool shown = fetched && showReceivedTrace(loadResultFile());
    const NoFile noFile = shown ? NoFile::None : fetched ? NoFile::Unreadable : failure;
    if (!fetched && fetchAfterStart)
        teller->log(teller->noFileNote(noFile));
    // Also after a failed fetch: menus left disabled (test mode among them) or a first-curve
    // flag left set would lock the next measurement out. A measurement that ends without its
    // trace says so: "Finished" alone would pass for a result.
    enterIdle(!fetchAfterStart ? MeasureEnd::Stopped
              : shown          ? MeasureEnd::Finished
                               : MeasureEnd::NoFile);
    // In circulation a cycle without a file is logged, noted and skipped; a failed fetch after
    // a stop is silent and the previous display stays.
    const bool cycle = fetchAfterStart && circulationOn;
    if (cycle)
        endCirculationCycle(noFile);
    // The link the module fell silent on is lost as when idle, before any box runs its loop.
    if (silentLink)
        tellLoss(*silentLink);
    if (shown)
        warnDamagedResult();
    else if (!cycle && (fetched || fetchAfterStart))
        teller->show(teller->noFileNote(noFile), EndTeller::Form::Lines);
}

void QTmodule::warnDamagedResult() {
    const Wording warning = fileStore->receivedChecksumWarning();
    if (!warning.isEmpty())
        teller->tell({warning}, EndTeller::Form::Lines);
}

bool QTmodule::loadResultFile() {
    const bool loaded = fileStore->loadSorFile(traceResult());
    if (!loaded) {
        teller->fileFailed("read", fileStore->readFailureText());
        fileStore->removeTempSor();
    }
    return loaded;
}
