/*
 * Runs a measurement as a chain of commands and answers. startMeasure or stopMeasure sends the
 * first command; Show_Com_Result takes each answer and hands it to a handler, which asks for the
 * next thing or reports through ModuleResponse. While the module is busy, pollTimer keeps asking
 * for its status and for new curve data; once it has stopped, the error query decides between
 * fetching the file and reporting a failure. courseRunning refuses a second start, started marks a
 * start whose sampling settings are still to be asked for, and phase labels the failure reports.
 */
#include "operations/borv_modulemeasure.h"

#include "link/communicator.h"
#include "operations/opslog.h"
#include "protocols/borv/commandwords.h"

#include <QTimer>

namespace {

using W = CommandWords::Index;

// Compared with Command::query; an answer with another value is dropped in Show_Com_Result.
constexpr quint32 setting = 0;
constexpr quint32 query = 1;
constexpr int pollDefaultMs = 1000;
constexpr int fileDefaultMs = 3000;

// Words whose answers mean nothing to a measurement: not even a debug line.
bool ignored(quint32 code) {
    // Depends on the order of the Index enum: a word added between SPLICE and TLOS or after RST is
    // ignored as well.
    return code > W::RST || code == W::APR || (code >= W::SPLICE && code <= W::TLOS);
}

const QByteArray startText("Phase:start measuring...");
const QByteArray stopText("Phase:stop measuring...");
const QByteArray waveText("Wave data receiving...");

} // namespace

BORV_ModuleMeasure::BORV_ModuleMeasure(QObject* parent, Communicator* comm)
    : QObject(parent), comm(comm), control(comm), pollTimer(new QTimer(this)),
      fileTimer(new QTimer(this)) {
    // The window connects ModuleResponse by a signature that spells the types this way.
    qRegisterMetaType<BORV_ModuleMeasure::MeasurePhase>("BORV_ModuleMeasure::MeasurePhase");
    // Registration by name lets a queued connection carry these arguments.
    qRegisterMetaType<protocol::ParseResult>("protocol::ParseResult");
    pollTimer->setInterval(pollDefaultMs);
    fileTimer->setInterval(fileDefaultMs);
    connect(pollTimer, &QTimer::timeout, this, &BORV_ModuleMeasure::on_timer);
    connect(fileTimer, &QTimer::timeout, this, &BORV_ModuleMeasure::on_timer);
}

BORV_ModuleMeasure::~BORV_ModuleMeasure() = default;

void BORV_ModuleMeasure::setTimerIntervals(int pollMs, int fileMs) {
    pollTimer->setInterval(pollMs);
    fileTimer->setInterval(fileMs);
}

// Handlers find the answered command and its parsed values here; only netSet uses the payload.
BORV_Protocol& BORV_ModuleMeasure::borv() const { return comm->proto().borv(); }

// Returns false and sends nothing while a course is running.
bool BORV_ModuleMeasure::startMeasure(param::MeasureSettingTyp settings) {
    if (courseRunning)
        return false;
    courseRunning = true;
    phase = measureStart;
    control.startStopMeasure(true, settings);
    return true;
}

// Works without a running course too, and then also blocks startMeasure until the stop has run its
// course, failed or been aborted.
void BORV_ModuleMeasure::stopMeasure() {
    courseRunning = true;
    phase = measureStop;
    control.startStopMeasure(false, param::MeasureSettingTyp{});
}

// Purely local: nothing is sent to the module and no ModuleResponse is emitted.
void BORV_ModuleMeasure::abortMeasure() {
    pollTimer->stop();
    fileTimer->stop();
    started = false;
    courseRunning = false;
}

// Leaves the timers alone; stopping them is up to the caller.
void BORV_ModuleMeasure::endCourse() {
    started = false;
    courseRunning = false;
}

// Looks up the pair of word and form, since a word may be answered as a setting or as a query.
// Null means there is no handler, and then only the debug line is written.
const BORV_ModuleMeasure::Action* BORV_ModuleMeasure::actionFor(quint32 code, quint32 form) {
    static const Action table[] = {
        {W::LD, setting, &BORV_ModuleMeasure::ldSet},
        {W::STP, query, &BORV_ModuleMeasure::stpChecked},
        {W::GETFILE, query, &BORV_ModuleMeasure::getfileChecked},
        {W::NET, setting, &BORV_ModuleMeasure::netSet},
        {W::DAT, query, &BORV_ModuleMeasure::datChecked},
        {W::STATUS, query, &BORV_ModuleMeasure::statusChecked},
        {W::ERR, query, &BORV_ModuleMeasure::errChecked},
        {W::WAV, query, &BORV_ModuleMeasure::wavChecked},
    };
    for (const Action& action : table) {
        if (action.code == code && action.query == form)
            return &action;
    }
    return nullptr;
}

void BORV_ModuleMeasure::Show_Com_Result(protocol::ParseResult result, QByteArray payload) {
    if (result != protocol::ResultOK) {
        // All of this comes before the signal, so a slot may call startMeasure at once: it is not
        // refused, and its command is not cleared from the queue.
        pollTimer->stop();
        endCourse();
        comm->clearQueues();
        emit ModuleResponse(phase, result, payload);
        return;
    }
    const Command& answered = borv().current;
    if (ignored(answered.code) || (answered.query != setting && answered.query != query))
        return;
    // A handler returns false to suppress the debug line.
    bool debugLine = true;
    if (const Action* action = actionFor(answered.code, answered.query))
        debugLine = (this->*action->handle)(payload);
    if (debugLine)
        qCDebug(lcOps).noquote() << borv().commandWords.value(int(answered.code)) +
                                  (answered.query == setting ? " set ok" : " check ok");
}

bool BORV_ModuleMeasure::ldSet(const QByteArray&) {
    // The acknowledged frame says what was asked; the setting record may already hold a later
    // stop's value.
    const QByteArray& frame = borv().current.frame;
    // If the part after the first blank is "1" once trimmed, as in "1\r\n", the frame was a start;
    // anything else, or no blank at all, counts as a stop.
    const int blank = frame.indexOf(' ');
    const bool start = blank >= 0 && frame.mid(blank + 1).trimmed() == "1";
    pollTimer->start();
    if (start) {
        started = true;
        emit ModuleResponse(measureStart, protocol::ResultOK, startText);
        return true;
    }
    // After a stop the status is asked for at once instead of waiting for the poll timer.
    started = false;
    phase = measureStatus;
    control.queryStatus();
    control.queryWaveReady();
    return false;
}

// Names measureSampling itself because wavChecked sets phase to measureWaveData right after
// sending its query.
bool BORV_ModuleMeasure::stpChecked(const QByteArray&) {
    const param::STP_Typ& stp = borv().checkRecords.stp;
    const QString text =
        "DisRangeMode:" + stp.disRangeMode.text + "\nDisRange:" + stp.disRange.text +
        "\nPulseWidthMode:" + stp.pulseWidthMode.text + "\nPulseWidth:" + stp.pulseWidth.text +
        "\nSamplingMode:" + stp.samplingMode.text + '\n';
    emit ModuleResponse(measureSampling, protocol::ResultOK, text.toUtf8());
    return false;
}

// The course is not over yet: on_timer reports the stop when fileTimer runs out, 3000 ms by
// default.
bool BORV_ModuleMeasure::getfileChecked(const QByteArray&) {
    fileTimer->start();
    return true;
}

bool BORV_ModuleMeasure::netSet(const QByteArray& payload) {
    emit ModuleResponse(measureNetwork, protocol::ResultOK, payload);
    return true;
}

bool BORV_ModuleMeasure::datChecked(const QByteArray&) {
    emit ModuleResponse(measureWaveData, protocol::ResultOK, waveText);
    return true;
}

// Any value but 0 means still busy, so the next poll is armed. At 0 the polling ends and
// errChecked carries on.
bool BORV_ModuleMeasure::statusChecked(const QByteArray&) {
    if (borv().checkRecords.status.moduleStatus.value != 0) {
        pollTimer->start();
        return true;
    }
    // The module has stopped: a pending curve request would only delay the error query.
    pollTimer->stop();
    comm->clearQueues();
    started = false;
    phase = measureError;
    control.queryError();
    return true;
}

// Code 0 requests the file and keeps the course running until fileTimer ends it. Any other code
// ends it here, with a text such as "ERROR:3" and the error's name on the next line.
bool BORV_ModuleMeasure::errChecked(const QByteArray&) {
    const quint8 code = borv().checkRecords.err.errorCode.value;
    if (code == 0) {
        pollTimer->stop();
        comm->clearQueues();
        control.getSorFile();
        return true;
    }
    pollTimer->stop();
    fileTimer->stop();
    comm->clearQueues();
    endCourse();
    const QByteArray text =
        "ERROR:" + QByteArray::number(code) + '\n' + borv().errorNames.value(code).toLatin1();
    emit ModuleResponse(phase, protocol::DeviceError, text);
    return true;
}

// Wave status 0 means no curve to fetch; a later poll asks again. The first ready curve after a
// start also triggers one query for the sampling settings, sent ahead of the curve request.
bool BORV_ModuleMeasure::wavChecked(const QByteArray&) {
    if (borv().checkRecords.wav.waveStatus.value == 0)
        return true;
    if (started) {
        started = false;
        phase = measureSampling;
        control.queryMeasureStatus();
    }
    phase = measureWaveData;
    control.queryTraceData();
    return true;
}

// Stopping the timer makes each timeout a single shot. Polling resumes only when statusChecked
// arms it again, so a slow link does not collect unanswered queries.
void BORV_ModuleMeasure::on_timer() {
    if (sender() == pollTimer) {
        pollTimer->stop();
        phase = measureStatus;
        control.queryStatus();
        control.queryWaveReady();
    } else if (sender() == fileTimer) {
        fileTimer->stop();
        BORV_MeasureHandle(measureStop);
    }
}

// Only measureStop does more than set the phase. courseRunning is cleared before the signal, so a
// slot can start the next measurement directly.
void BORV_ModuleMeasure::BORV_MeasureHandle(BORV_ModuleMeasure::MeasurePhase next) {
    phase = next;
    if (next != measureStop)
        return;
    courseRunning = false;
    emit ModuleResponse(measureStop, protocol::ResultOK, stopText);
}
