// The TAMREK families' answers: the error display, the dispatch on the running exchange and
// the received frame, and the temperature read-out.
#include "mainwindow/qtmodule.h"

#include "app/appsettings.h"
#include "app/filestore.h"
#include "dialogs/dialog_connect.h"
#include "dialogs/uilog.h"
#include "link/communicator.h"
#include "mainwindow/answerpreview.h"
#include "mainwindow/endteller.h"
#include "mainwindow/livecurves.h"
#include "mainwindow/temperaturereadout.h"
#include "mainwindow/traceview.h"
#include "operations/modulecontrol.h"
#include "protocols/tamrek/commandids.h"
#include "ui_qtmodule.h"

#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace {

using namespace TamrekIds;
constexpr quint32 IfconfigKey = 0;
constexpr quint32 ApdKey = 5;
constexpr quint32 CpuKey = 6;
constexpr quint32 AnyId = 0xffffffffu;

// What an answer must be for a row to take it.
enum class Need { Any, Ok, OkAckOk, OkAckFailed, NotOk, OkSetting, OkQuery };

} // namespace

struct QTmodule::TamrekRow {
    quint32 lastId;
    quint32 receivedId;
    Need need;
    // Null: the answer is taken and nothing is done.
    void (QTmodule::*handle)(protocol::ParseResult);
};

const QTmodule::TamrekRow* QTmodule::tamrekRowFor(quint32 lastId, quint32 receivedId,
                                                  protocol::ParseResult result, bool ackOk,
                                                  quint32 query) {
    // First match wins; the rows of one exchange go from the narrowest need to the widest.
    static const TamrekRow rows[] = {
        {StartMeasure, StateAck, Need::OkAckOk, &QTmodule::tkStartAcknowledged},
        {StartMeasure, StateAck, Need::OkAckFailed, &QTmodule::tkStartAckFailed},
        {StartMeasure, StateAck, Need::NotOk, &QTmodule::tkStartRefused},
        {StartMeasure, WorkStatusMeasuring, Need::Any, &QTmodule::tkWorkStatus},
        {StartMeasure, TraceData, Need::Ok, &QTmodule::tkLiveTrace},
        {StartMeasure, Result, Need::Ok, &QTmodule::tkFinishedAfterStart},
        {StartMeasure, ApdKey, Need::Any, &QTmodule::tkStoredTemperatures},
        {StartMeasure, CpuKey, Need::Any, &QTmodule::tkStoredTemperatures},
        {CancelMeasure, StateAck, Need::Any, &QTmodule::tkStopAcknowledged},
        {CancelMeasure, Result, Need::Any, &QTmodule::tkResultAfterStop},
        {CancelMeasure, TraceData, Need::Any, &QTmodule::tkTraceAfterStop},
        {CancelMeasure, ApdKey, Need::Any, &QTmodule::tkStoredTemperatures},
        {CancelMeasure, CpuKey, Need::Any, &QTmodule::tkStoredTemperatures},
        {SetIP, AnyId, Need::OkSetting, &QTmodule::tkNetworkFrameSet},
        {SetIP, AnyId, Need::OkQuery, nullptr},
        {SetIP, AnyId, Need::Any, &QTmodule::tkNetworkSetFailed},
        {IfconfigKey, AnyId, Need::OkSetting, &QTmodule::tkNetworkSerialSet},
        {IfconfigKey, AnyId, Need::OkQuery, nullptr},
        {IfconfigKey, AnyId, Need::Any, &QTmodule::tkNetworkSetFailed},
        {ApdKey, AnyId, Need::Any, &QTmodule::tkStoredTemperatures},
        {CpuKey, AnyId, Need::Any, &QTmodule::tkStoredTemperatures},
    };
    const bool ok = result == protocol::ResultOK;
    const auto met = [&](Need need) {
        switch (need) {
        case Need::Any:
            return true;
        case Need::Ok:
            return ok;
        case Need::OkAckOk:
            return ok && ackOk;
        case Need::OkAckFailed:
            return ok && !ackOk;
        case Need::NotOk:
            return !ok;
        case Need::OkSetting:
            return ok && query == 0;
        case Need::OkQuery:
            return ok && query == 1;
        }
        return false;
    };
    for (const TamrekRow& row : rows) {
        if (row.lastId == lastId && (row.receivedId == AnyId || row.receivedId == receivedId) &&
            met(row.need))
            return &row;
    }
    return nullptr;
}

bool QTmodule::answersMeasurement() const {
    if (!which::isTamrek(family()))
        return true;
    const TAMREK_Protocol& tamrek = comm->proto().tamrek();
    // A state code names no command; it answers the exchange running.
    const quint32 answered =
        tamrek.current.code == StateAck ? tamrek.previous.code : tamrek.current.code;
    return std::find(std::begin(measurementExchanges), std::end(measurementExchanges), answered) !=
           std::end(measurementExchanges);
}

void QTmodule::tellLoss(LossCause cause) {
    // The result file comes over TFTP, apart from the command link: a module silent there may
    // still serve it. Its trace comes first; the fetch's end tells the loss. A closed link or
    // a lost port is told at once.
    if (session.activity() == Activity::Fetching &&
        (cause == LossCause::NoAnswer || cause == LossCause::HeartbeatSilence)) {
        session.noteLossDuringFetch(cause);
        return;
    }
    const FailureNote note =
        lossNote(Wording::window(QT_TR_NOOP("Timeout")), cause, awaitingFirstAnswer);
    if (loseLink(cause, note.what, LossTold::Later)) {
        teller->queue(note, EndTeller::Queued::Loss);
        showResTimer->start();
    }
}

void QTmodule::Show_Com_Result(protocol::ParseResult result, QByteArray payload) {
    appendConsoleAnswer(payload);

    // Only the link says it ended; a module error is told as one, whatever its words. Also a
    // STOP pressed on the lost link comes back here: the button must not stay disabled.
    if (result == protocol::Timeout) {
        tellLoss(takeLinkEnd());
        return;
    }
    if (result == protocol::DeviceError) {
        // Garbled bytes on a serial link parse as a module error: no answer of the
        // connection's was read yet, so they were not the module's words at this baud rate.
        if (answersUnreadable()) {
            tellLoss(LossCause::AnswersUnreadable);
            return;
        }
        const FailureNote error{Wording::verbatim(AnswerPreview::boxText(payload))};
        showResTimer->start();
        if (measurementActive() && !answersMeasurement()) {
            // A refused temperature query, say: told in the box (after the trace when its
            // file is on the way), and the measurement goes on.
            teller->queue(error, EndTeller::Queued::ModuleError);
        } else {
            // As enterIdle decides the run's Log.txt line, so the box: one of each.
            const bool endsRun = circulationOn && measurementActive();
            comm->clearQueues();
            teller->queue(error,
                          endsRun ? EndTeller::Queued::RunEnd : EndTeller::Queued::ModuleError);
            enterIdle(MeasureEnd::Failed, error);
        }
    }

    if (!which::isTamrek(family()))
        return;
    dispatchTamrek(result);
}

void QTmodule::dispatchTamrek(protocol::ParseResult result) {
    const TAMREK_Protocol& tamrek = comm->proto().tamrek();
    // The heartbeat's answer belongs to no exchange the rows stand for; read under the last
    // command it would repeat that command's outcome (a network setting's box, say).
    if (tamrek.current.code == TamrekIds::Heartbeat)
        return;
    const TamrekRow* row = tamrekRowFor(tamrek.previous.code, tamrek.current.code, result,
                                        comm->proto().lastAckOk(), tamrek.current.query);
    if (row && row->handle)
        (this->*row->handle)(result);
}

void QTmodule::tkStartAcknowledged(protocol::ParseResult) {
    moduleControl->acknowledgeFrame();
    statusLine.show(StatusLine::State::Measuring);
    followUpTimer->start();
    clearDisplayForMeasurement();
    moveActivity(Activity::Measuring);
}

void QTmodule::tkStartAckFailed(protocol::ParseResult) {
    enterIdle(MeasureEnd::Failed, {Wording::verbatim("start refused")});
}

void QTmodule::tkStartRefused(protocol::ParseResult) {
    enterIdle(MeasureEnd::Failed, {Wording::verbatim("start refused")});
}

void QTmodule::tkWorkStatus(protocol::ParseResult result) {
    // A status frame late behind the result changes nothing: START belongs to Idle or the
    // circulation wait then, and a countdown would run again after "Finished".
    // Nor may it free START while the result file is fetched or STOP was sent.
    if (session.activity() != Activity::Measuring) {
        if (result == protocol::ResultOK)
            moduleControl->acknowledgeFrame();
        return;
    }
    offerStop();
    if (result != protocol::ResultOK)
        return;
    moduleControl->acknowledgeFrame();
    const std::array<quint32, 6>& status = comm->proto().tamrek().workStatus;
    params->settings.disRange = status[2];
    params->settings.pulseWidth = status[3];
    setLineSettings(params->settings);
    setLineRange(params->settings.disRange, 50);
    progressTotal = status[4];
    progressElapsed = status[5];
    progressTimer->start();
    runningSettingsShown();
    liveRange = status[2];
    if (liveCurveHeld)
        drawLiveCurve();
}

void QTmodule::tkLiveTrace(protocol::ParseResult) {
    moduleControl->acknowledgeFrame();
    const TAMREK_Protocol& tamrek = comm->proto().tamrek();
    if (family() == Family::TamrekC && liveCurveSeen == 0) {
        liveCurveSeen = 1;
        if (session.activity() == Activity::Measuring)
            offerStop();
        params->settings.disRange = tamrek.traceKind1.MeasureLength_m;
        params->settings.pulseWidth = tamrek.traceKind1.PulseWidth_ns;
        setLineSettings(params->settings);
        setLineRange(params->settings.disRange, 50);
        progressTotal = tamrek.traceKind1.MeasureTime_ms;
        progressElapsed = 0;
        progressTimer->start();
        runningSettingsShown();
        liveRange = tamrek.traceKind1.MeasureLength_m;
    }
    drawLiveCurve();
}

void QTmodule::drawLiveCurve() {
    // A kind 0 trace carries no range: spread over 0 m its points would pile up at the origin.
    liveCurveHeld = liveRange == 0;
    if (liveCurveHeld)
        return;
    const TAMREK_Protocol& tamrek = comm->proto().tamrek();
    if (family() == Family::TamrekC)
        setCurveData(tamrekLiveCurve(tamrek.traceKind1.samples, tamrek.traceKind1.sampleCount,
                                     TAMREK_Protocol::TraceKind1Typ::capacity, liveRange, true));
    else
        setCurveData(tamrekLiveCurve(tamrek.trace.samples, tamrek.trace.sampleCount,
                                     TAMREK_Protocol::TraceTyp::capacity, liveRange, false));
}

void QTmodule::tkFinishedAfterStart(protocol::ParseResult) {
    moduleControl->acknowledgeFrame();
    selectTestLine(quint8(newestLineIndex()));
    startResultFetch(true);
}

void QTmodule::tkStoredTemperatures(protocol::ParseResult) {
    const TAMREK_Protocol& tamrek = comm->proto().tamrek();
    showTemperatures(tamrek.apdTemperature, tamrek.cpuTemperature);
}

void QTmodule::tkStopAcknowledged(protocol::ParseResult) {
    // Traces that came before the acknowledgement still bring their result file.
    const bool fetchPending = fetchTimer->isActive();
    enterIdle(MeasureEnd::Stopped);
    if (fetchPending)
        fetchTimer->start();
    retimePoll();
}

void QTmodule::tkResultAfterStop(protocol::ParseResult result) {
    fetchTimer->stop();
    if (result != protocol::ResultOK) {
        enterIdle(MeasureEnd::Stopped);
        return;
    }
    moduleControl->acknowledgeFrame();
    fetchFinishedTrace();
}

void QTmodule::tkTraceAfterStop(protocol::ParseResult) { fetchTimer->start(); }

void QTmodule::tkNetworkFrameSet(protocol::ParseResult) {
    networkSettingTaken();
    appSettings->setTamrekNetwork(lastIpSettings.ip, lastIpSettings.netmask,
                                  lastIpSettings.gateway);
}

void QTmodule::tkNetworkSetFailed(protocol::ParseResult) { qCDebug(lcUi) << "ip set failed"; }

void QTmodule::showTemperatures(float apd, float cpu) {
    for (const auto& [label, value] :
         {std::make_pair(apdTempLabel, apd), std::make_pair(cpuTempLabel, cpu)}) {
        const TemperatureReadout readout = temperatureReadout(value);
        label->setStyleSheet(readout.style);
        label->setText(readout.text);
    }
}

void QTmodule::dropUnboxedErrors() {
    if (teller->dropUnboxed())
        showResTimer->stop();
}

void QTmodule::on_showResTimer() {
    // The result file is on its way: its trace comes first; the timer asks again.
    if (session.activity() == Activity::Fetching)
        return;
    showResTimer->stop();
    showSession();
    teller->showQueued([this](const QString& text) {
        return family() == Family::Tamrek ||
               (family() == Family::TamrekC && !text.contains("STATE_CODE_FRAME_SYNC_ERROR"));
    });
}
