// START and STOP, the window's timers, and the BORV sequencer's phase reports.
#include "mainwindow/qtmodule.h"

#include "app/appsettings.h"
#include "app/filestore.h"
#include "dialogs/dialog_connect.h"
#include "link/communicator.h"
#include "mainwindow/answerpreview.h"
#include "mainwindow/endteller.h"
#include "mainwindow/livecurves.h"
#include "mainwindow/parameterguard.h"
#include "mainwindow/progresscountdown.h"
#include "mainwindow/savenames.h"
#include "mainwindow/sorsettings.h"
#include "mainwindow/traceview.h"
#include "operations/modulecontrol.h"
#include "ui_qtmodule.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <qcustomplot.h>

#include <QPushButton>

#include <algorithm>
#include <memory>

void QTmodule::on_pushButton_MeaStartEnd_clicked() {
    const param::MeasureSettingTyp settings = params->settings;
    const Activity now = session.activity();
    if (now == Activity::Measuring) {
        if (family() == Family::Borv) {
            borvMeasure->stopMeasure();
        } else {
            moduleControl->startStopMeasure(false, settings);
            retimePoll();
        }
        moveActivity(Activity::Stopping);
        return;
    }
    if (now != Activity::Idle && now != Activity::RestartPending)
        return;
    // START is not offered on a link that cannot carry it; the circulation restart never meets
    // one, since the link's end ends the run.
    if (!session.linkCarries())
        return;
    // A refused restart ends the circulation run; the box says why.
    const auto refuse = [this](const char* text) {
        const FailureNote refusal{Wording::window(text)};
        endCirculationRun(refusal);
        teller->show(refusal, EndTeller::Form::Lines);
    };
    // The start frames need TCP; queued on a serial-only link they would be dropped and the
    // button would wait for an answer that never comes.
    if (family() != Family::Borv && !comm->proto().carriesFrames()) {
        refuse(QT_TR_NOOP("Measuring needs TCP/IP: connect with \"TCP/IP\" or \"UART & TCP/IP\"."));
        return;
    }
    if (!parametersSet(ui->tableWidget_MeaParam, which::number(family()))) {
        refuse(QT_TR_NOOP("Please set the parameters first"));
        return;
    }
    if (family() == Family::Borv) {
        moveActivity(Activity::Starting);
        // The sequencer refuses while its last course still runs.
        if (!borvMeasure->startMeasure(settings))
            moveActivity(Activity::Idle);
        return;
    }
    // A new measurement supersedes the fetch still pending for a stopped one.
    fetchTimer->stop();
    // Range Auto goes out as 0: the module picks the range and reports it.
    liveRange = settings.disRangeMode == 1 ? 0 : settings.disRange;
    liveCurveHeld = false;
    moveActivity(Activity::Starting);
    moduleControl->startStopMeasure(true, settings);
    retimePoll();
}

void QTmodule::on_Timer() {
    const QObject* timer = sender();
    if (timer == followUpTimer) {
        followUpTimer->stop();
        moduleControl->queryMeasureStatus();
    } else if (timer == progressTimer) {
        onProgressTick();
    } else if (timer == pollTimer) {
        // From START on, the poll must not become the exchange the run's frames are read
        // against: a poll taken behind START's acknowledgement would take the run's status,
        // traces and result for temperature answers.
        moduleControl->queryTemperatures(measurementActive());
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
        retimePoll();
    if (tick.finished) {
        // The measuring time is over, the result is not here yet: the bar says the window still
        // waits, as the status text does, until the result's own end sets both.
        progressTimer->stop();
        progressReset(true);
    } else {
        progressBar->setFormat(QString::number(tick.remainingS) + "s");
    }
}

void QTmodule::progressReset(bool busy) { statusLine.running(busy); }

void QTmodule::progressFinished() {
    progressElapsed = 0;
    progressTotal = 0;
    progressTimer->stop();
    statusLine.show(StatusLine::State::Finished);
}

void QTmodule::updataProgressBar(protocol::ParseResult, QByteArray) {}

namespace {

// The status line after each end, by QTmodule::MeasureEnd.
constexpr StatusLine::State endStates[] = {
    StatusLine::State::Finished, StatusLine::State::Stopped,      StatusLine::State::Failed,
    StatusLine::State::LinkLost, StatusLine::State::Disconnected, StatusLine::State::NoFile,
};

} // namespace

bool QTmodule::measurementTimersRunning() const {
    for (const QTimer* timer : {progressTimer, followUpTimer, circulationTimer, fetchTimer}) {
        if (timer->isActive())
            return true;
    }
    return false;
}

bool QTmodule::measurementActive() const {
    switch (session.activity()) {
    case Activity::Starting:
    case Activity::Measuring:
    case Activity::Stopping:
    case Activity::Fetching:
    case Activity::RestartPending:
        return true;
    default:
        return false;
    }
}

void QTmodule::enterIdle(MeasureEnd end, const FailureNote& why) {
    const bool active = measurementActive();
    const bool broken =
        end == MeasureEnd::Failed || end == MeasureEnd::LinkLost || end == MeasureEnd::Disconnected;
    // Any end met in the wait for the restart ends the run; the run's end is never silent.
    if (session.activity() == Activity::RestartPending && !broken)
        endCirculationRun(why.what.isEmpty() ? FailureNote{Wording::verbatim(QString::fromLatin1(
                                                   StatusLine::sourceText(endStates[int(end)])))}
                                             : why);
    if (broken) {
        abortFetch();
        if (circulationOn && active)
            teller->runEnded(why);
        circulationTimer->stop();
        session.setRestartHeld(false);
        comm->clearQueues();
        if (family() == Family::Borv)
            borvMeasure->abortMeasure();
    }
    followUpTimer->stop();
    fetchTimer->stop();
    progressTimer->stop();
    progressElapsed = 0;
    progressTotal = 0;
    // The link's own word comes with the link's end (the session's move sets it): a
    // disconnection that waits for its report leaves the link Connected meanwhile. The bar
    // follows the words: a busy one left running would say the measurement still goes on.
    const bool byLink = end == MeasureEnd::LinkLost || end == MeasureEnd::Disconnected;
    if (active)
        statusLine.show(byLink && session.link() == LinkState::Connected ? StatusLine::State::Ready
                                                                         : endStates[int(end)]);
    liveCurveSeen = 0;
    liveCurveHeld = false;
    // A firmware send or a wait goes on: it ends by its own report.
    if (session.activity() == Activity::SendingFirmware ||
        session.activity() == Activity::ModuleWait)
        showSession();
    else
        moveActivity(Activity::Idle);
}

void QTmodule::endCirculationRun(const FailureNote& why) {
    if (session.activity() != Activity::RestartPending)
        return;
    circulationTimer->stop();
    session.setRestartHeld(false);
    if (circulationOn)
        teller->runEnded(why);
    moveActivity(Activity::Idle);
}

void QTmodule::offerStop() { session.setStopReady(true); }

void QTmodule::onFetchTick() {
    fetchTimer->stop();
    fetchFinishedTrace();
}

void QTmodule::fetchFinishedTrace() {
    selectTestLine(quint8(newestLineIndex()));
    startResultFetch(false);
}

bool QTmodule::showReceivedTrace(bool loaded) {
    tempSorShown = loaded;
    traceRecordShown = loaded;
    shownResultSaved = false;
    if (!loaded)
        return false;
    // The axes, the curve, the markers and the cursors change together: one replot.
    const PlotReplots::Hold oneReplot(traceView->replots());
    if (family() == Family::Borv) {
        // The view File > Open gives the same file: a run shorter than the first status poll
        // never reports its range, and the start-up view would leave the trace off-screen.
        const param::MeasureSettingTyp fromFile = settingsFromTrace(*traceResult(), 0);
        setLineSettings(fromFile);
        setLineRange(fromFile.disRange, 60);
        traceView->viewNewestLine();
    } else {
        // The file says what was measured, also when no status frame came before it; the
        // axes and the table then show the measured range instead of the last view.
        const TraceResult& trace = *traceResult();
        const param::MeasureSettingTyp measured = settingsFromTrace(trace, which::number(family()));
        params->settings.lossThreshold = measured.lossThreshold;
        // The range that was set, as a status frame gives it; the samples may reach beyond.
        const quint32 range =
            !trace.FeetUnits && trace.AcqRange > 0 ? trace.AcqRange : measured.disRange;
        if (range > 0) {
            params->settings.disRange = range;
            params->settings.pulseWidth = measured.pulseWidth;
            setLineSettings(params->settings);
            setLineRange(params->settings.disRange, 50);
            runningSettingsShown();
        }
    }
    showFetchedTrace();
    // The file's name comes from its own settings, also once an opened file or new
    // parameters fill the table.
    receivedNames = saveNames(ui->tableWidget_MeaParam, which::number(family()), params->settings);
    return true;
}

void QTmodule::clearDisplayForMeasurement() {
    tempSorShown = false;
    traceRecordShown = false;
    ui->tableWidget_MeaResult->clearContents();
    ui->tableWidget_event->clearContents();
    if (QCPGraph* graph = traceView->plot()->graph(0))
        graph->data()->clear();
    clearEventMarkers();
    setCursorsVisible(false);
    progressReset(params->settings.measureMode != 1);
    // Drawn now: until the first live curve the last trace would stay on screen, also after
    // a measurement that ends without one.
    traceView->replot();
}

void QTmodule::showFetchedTrace() {
    const PlotReplots::Hold oneReplot(traceView->replots());
    const quint8 newest = quint8(newestLineIndex());
    setCurveData(traceCurve(traceResult()));
    placeCursors(newest);
    fillParamTable(params->settings);
    fillResultTable();
    fillEventTable(ui->tableWidget_event, traceResult());
    addEventMarkers(traceResult());
    traceView->replot();
}

void QTmodule::armCirculation() {
    restartSettings.reset();
    circulationTimer->setInterval(circulationInterval * 1000);
    circulationTimer->start();
    moveActivity(Activity::RestartPending);
}

void QTmodule::runningSettingsShown() {
    const QList<TestLine*>& lines = traceView->testLines();
    if (lines.isEmpty())
        return;
    traceView->viewNewestLine();
    fillParamTable(params->settings);
    lines.last()->selected = true;
    traceView->replot();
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
    const Wording what = Wording::verbatim(AnswerPreview::boxText(payload));
    // Only the link says it ended, headed "Timeout" as in the TAMREK families however it ended
    // (the cause line tells that); a module's own error is told as one whatever its words.
    if (result == protocol::Timeout) {
        loseLink(takeLinkEnd(), Wording::window(QT_TR_NOOP("Timeout")));
        return;
    }
    // No answer of the connection's could be read, though bytes came: the baud rate.
    if (answersUnreadable()) {
        loseLink(LossCause::AnswersUnreadable, what);
        return;
    }
    // The link saw the answer end short of its declared size: the cause goes below the result.
    const FailureNote note{what, takeAnswerCut().value_or(Wording())};
    enterIdle(MeasureEnd::Failed, note);
    teller->show(note);
}

void QTmodule::borvStarted() {
    statusLine.show(StatusLine::State::Measuring);
    clearDisplayForMeasurement();
    moveActivity(Activity::Measuring);
}

void QTmodule::borvFileReady() {
    const bool stopped = session.activity() == Activity::Stopping;
    selectTestLine(quint8(newestLineIndex()));
    const param::GETFILE_Typ& file = comm->proto().borv().checkRecords.getfile;
    const quint32 length = std::min(file.length, param::GETFILE_Typ::capacity);
    const bool written = fileStore->writeTempSor(file.data, length) != 0;
    if (!written)
        teller->fileFailed("write", Wording::verbatim(fileStore->tempFolder()));
    const bool shown = showReceivedTrace(written && loadResultFile());
    enterIdle(stopped ? MeasureEnd::Stopped : shown ? MeasureEnd::Finished : MeasureEnd::NoFile);
    // In circulation a cycle without a file is logged, noted and skipped; the run goes on.
    if (circulationOn && !stopped)
        endCirculationCycle(shown     ? NoFile::None
                            : written ? NoFile::Unreadable
                                      : NoFile::Unwritable);
    else if (!shown)
        teller->show(teller->noFileNote(written ? NoFile::Unreadable : NoFile::Unwritable),
                     EndTeller::Form::Lines);
    if (shown)
        warnDamagedResult();
}

void QTmodule::borvSampling() {
    // Late, after the file was shown: the trace already set the view and the tables.
    if (session.activity() != Activity::Measuring)
        return;
    offerStop();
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
    const FailureNote error{Wording::verbatim(AnswerPreview::boxText(payload))};
    enterIdle(MeasureEnd::Failed, error);
    teller->show(error, EndTeller::Form::Lines);
}

void QTmodule::borvNetworkSet() {
    networkSettingTaken();
    appSettings->setBorvNetwork(lastIpSettings.ip, lastIpSettings.netmask, lastIpSettings.gateway);
}
