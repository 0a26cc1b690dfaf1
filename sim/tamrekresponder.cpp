/*
 * Answers TAMREK requests and schedules the frames the module sends by itself. answer() checks a
 * request, dispatches on its id and returns the reply; start() and stop() also set the schedule
 * held in nextTraceMs, resultMs and tracesLeft, where -1 means nothing is set. nextPushMs() tells
 * when something falls due, duePush() tells which frame it is, and takePush() builds that frame
 * and moves the schedule on. The measurement itself lives in the shared ModuleState, and kind
 * selects between two frame layouts and sample codings.
 */
#include "sim/tamrekresponder.h"

#include "sim/dottedipv4.h"

#include "sim/autotables.h"
#include "sim/faultrule.h"
#include "sim/modulestate.h"
#include "sim/tamrekframe.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace sim {

using namespace tamrek;

namespace {

constexpr quint32 HeartbeatId = 0x10000003;
constexpr quint32 StartId = 0x10000000;
constexpr quint32 StopId = 0x10000001;
constexpr quint32 SetIpId = 0x10000002;
constexpr quint32 ParametersId = 0x10000006;
constexpr quint32 ResetPeriodId = 0x1000000a;
constexpr quint32 WorkReportId = 0x90000002;
constexpr quint32 LateResultId = 0x20000000;

constexpr int ShortStartSize = 104;
constexpr int LongStartSize = 120;
constexpr int ParametersSize = 88;
constexpr int SetIpSize = 104;
constexpr int OneWordSize = 60;
constexpr int IpTextSize = 16;
// Lower limit for the time between traces, applied after the scenario's time scale, so a fast
// scenario can't push traces closer together than this.
constexpr qint64 minimumRefreshMs = 350;
constexpr double lightSpeed = 299792458.0;

// State codes the module answers with.
enum Code : quint32 {
    Ok = 0,
    UnknownName = 1,
    UnknownId = 4,
    WrongLength = 5,
    Busy = 19,
    BadIp = 20,
    NoWavelength = 33,
    BadReflectance = 34,
    BadAccuracy = 35,
    BadGhost = 36,
};

constexpr const char* acceptedNames[] = {"NavroOtdr-5200X", "PD-OTDR-MODULE", "QEX-OTDR-MODULE"};

// The fixed length each request of the program has.
struct RequestSize {
    quint32 id;
    int size;
};
// The start request is absent because its length depends on kind; start() checks it.
constexpr RequestSize requestSizes[] = {
    {HeartbeatId, EmptyFrameSize},
    {TamrekResponder::AcknowledgeId, EmptyFrameSize},
    {TamrekResponder::StatusRequestId, EmptyFrameSize},
    {StopId, OneWordSize},
    {ResetPeriodId, OneWordSize},
    {ParametersId, ParametersSize},
    {SetIpId, SetIpSize},
};

} // namespace

// The model name and kind are taken from the scenario once, here; family 2 is kind 1 and every
// other family kind 0.
TamrekResponder::TamrekResponder(ModuleState& state)
    : state(state), modelName(state.scenario().effectiveModelName().toLatin1()),
      kind(state.scenario().family == 2 ? 1 : 0) {}

quint32 TamrekResponder::requestId(const QByteArray& frame) { return readU32(frame, IdOffset); }

QByteArray TamrekResponder::frame(quint32 id, const QByteArray& params,
                                  const FaultRule* rule) const {
    const bool wrongLength = rule && rule->action == FaultRule::Action::WrongLength;
    return buildFrame(modelName, id, params, wrongLength);
}

// An error-code fault replaces whatever code the caller worked out. The scenario decides whether
// the answer carries the request's own id or the common AckId.
QByteArray TamrekResponder::stateCode(quint32 ownId, quint32 code, const FaultRule* rule) const {
    if (rule && rule->action == FaultRule::Action::ErrorCode)
        code = quint32(rule->code);
    const quint32 id = state.scenario().stateCodesUnderA0 ? AckId : ownId;
    return frame(id, ParamWriter().u32(code).data(), rule);
}

// Without a usable length there is no request id to answer under, so the reply goes out under
// AckId.
Reply TamrekResponder::answerGarbage(const QByteArray& bytes) {
    Reply reply;
    reply.violations << QString("TAMREK bytes without a frame length (%1 bytes)").arg(bytes.size());
    reply.writes << frame(AckId, ParamWriter().u32(WrongLength).data());
    return reply;
}

// Violations are recorded for the log and don't by themselves change the answer. The name is
// judged first, then the length, then the id, so a frame with several faults is answered with the
// code of the first.
Reply TamrekResponder::answer(const QByteArray& request, qint64 now, const FaultRule* rule) {
    Reply reply;
    const quint32 id = requestId(request);
    const quint32 n = readU32(request, CountOffset);
    // The real size has to agree with both the parameter count and the length field: 48 parameter
    // bytes need a frame of 104 and a length field of 104.
    const bool lengthOk = quint32(request.size()) == quint32(EmptyFrameSize) + n &&
                          readU32(request, LengthOffset) == quint32(request.size());
    if (!lengthOk)
        reply.violations << QString("TAMREK length %1 is not 56 + %2").arg(request.size()).arg(n);
    if (request.mid(ReservedOffset, ReservedSize).count('\0') != ReservedSize)
        reply.violations << "TAMREK reserved word not zero";
    // The count locates the trailer, so it is looked at only once the length is known to fit: with
    // 4 parameter bytes it sits at offset 56.
    if (lengthOk && readU32(request, ParamsOffset + int(n)) != 0)
        reply.violations << "TAMREK trailer not zero";
    for (const RequestSize& expected : requestSizes) {
        if (expected.id == id && expected.size != request.size())
            reply.violations << QString("TAMREK 0x%1 of %2 bytes, not %3")
                                    .arg(id, 8, 16, QChar('0'))
                                    .arg(request.size())
                                    .arg(expected.size);
    }

    bool terminated = false;
    const QByteArray name = readText(request, 0, NameSize, &terminated);
    // The match is exact, and a name that fills all 16 bytes without a NUL is refused.
    const bool nameOk =
        terminated && std::any_of(std::begin(acceptedNames), std::end(acceptedNames),
                                  [&](const char* accepted) { return name == accepted; });
    Reply answered;
    if (!nameOk) {
        answered.writes << stateCode(AckId, UnknownName, rule);
    } else if (!lengthOk) {
        answered.writes << stateCode(AckId, WrongLength, rule);
    } else if (id == HeartbeatId) {
        // A busy module may answer the heartbeat with its state code instead of an echo.
        if (rule && rule->action == FaultRule::Action::ErrorCode)
            answered.writes << frame(AckId, ParamWriter().u32(quint32(rule->code)).data(), rule);
        else
            answered.writes << frame(HeartbeatId, QByteArray(), rule);
    } else if (id == AcknowledgeId) {
        // An acknowledgement gets a note but no write; answering it would put a frame on the wire
        // that the program has no request for.
        answered.note = "acknowledgement";
    } else if (id == StatusRequestId) {
        state.advance(now);
        const quint32 answerId = state.scenario().statusUnderOwnId ? StatusRequestId : WorkStatusId;
        answered.writes << workStatus(answerId, now);
    } else if (id == ResetPeriodId) {
        state.resetPeriodMin = readU32(request, ParamsOffset);
        answered.writes << stateCode(ResetPeriodId, Ok, rule);
    } else if (id == ParametersId) {
        answered = setParameters(request, rule);
        answered.timeoutMs = 1000;
    } else if (id == StartId) {
        answered = start(request, now, rule);
    } else if (id == StopId) {
        answered = stop(request, now, rule);
    } else if (id == SetIpId) {
        answered = setIp(request, rule);
    } else {
        answered.writes << stateCode(AckId, UnknownId, rule);
    }
    // The handlers return a fresh Reply, so the violations found above are joined in here, ahead
    // of their own.
    answered.violations = reply.violations + answered.violations;
    return answered;
}

Reply TamrekResponder::setParameters(const QByteArray& request, const FaultRule* rule) {
    Reply reply;
    const float reflectance = readF32(request, ParamsOffset);
    const quint32 accuracy = readU32(request, ParamsOffset + 4);
    const quint32 ghost = readU32(request, ParamsOffset + 8);
    // The first failing check decides the code. The reflectance test is written as a negated range
    // so that a NaN, for which both comparisons are false, is refused too.
    quint32 code = Ok;
    if (state.measurement().running)
        code = Busy;
    else if (!(reflectance >= -80.0f && reflectance <= -10.0f))
        code = BadReflectance;
    else if (accuracy > 1)
        code = BadAccuracy;
    else if (ghost > 1)
        code = BadGhost;
    // The values are stored together or not at all. An injected error also keeps them out, so the
    // module's state agrees with the refusal the program receives.
    if (code == Ok && !(rule && rule->action == FaultRule::Action::ErrorCode)) {
        state.reflectanceDb = reflectance;
        state.accuracy = accuracy;
        state.ghost = ghost;
        state.backscatterDb = readF32(request, ParamsOffset + 12);
    }
    reply.writes << stateCode(ParametersId, code, rule);
    return reply;
}

// Checks the request, answers it, and starts the measurement only if the final code is Ok. A
// refused start leaves the schedule as it was.
Reply TamrekResponder::start(const QByteArray& request, qint64 now, const FaultRule* rule) {
    Reply reply;
    reply.timeoutMs = 2000;
    // Kind 0 carries 48 parameter bytes and kind 1 carries 64; the extra ones hold the thresholds
    // read further down.
    const int expected = kind == 0 ? ShortStartSize : LongStartSize;
    const quint32 wavelength = readU32(request, ParamsOffset + 20);
    quint32 code = Ok;
    if (request.size() != expected) {
        reply.violations << QString("start frame of %1 bytes for family %2")
                                .arg(request.size())
                                .arg(state.scenario().family);
        code = WrongLength;
    } else if (state.measurement().running) {
        code = Busy;
    } else if (!state.scenario().hasWavelength(wavelength)) {
        code = NoWavelength;
    }
    // Applied after the checks, so the injected code wins over a real one and also decides whether
    // the measurement starts.
    if (rule && rule->action == FaultRule::Action::ErrorCode)
        code = quint32(rule->code);
    // The echo repeats the request's parameters and goes out before the state code, only for an
    // accepted start.
    if (state.scenario().startEcho && code == Ok)
        reply.writes << frame(StartId, request.mid(ParamsOffset, request.size() - EmptyFrameSize));
    reply.writes << frame(AckId, ParamWriter().u32(code).data(), rule);
    if (code != Ok)
        return reply;

    const double scale = state.scenario().timeScale;
    Measurement m;
    // Only 2 selects the second work mode; other values fall back to 1.
    m.workMode = readU32(request, ParamsOffset) == 2 ? 2 : 1;
    m.refresh = readU32(request, ParamsOffset + 12) == 1;
    // A period of 0 stands for 1000 ms. With a time scale of 0.1 that becomes 100 ms, which the
    // lower limit then raises to 350.
    const quint32 period = readU32(request, ParamsOffset + 16);
    m.refreshMs = std::max<qint64>(qint64((period ? period : 1000) * scale), minimumRefreshMs);
    m.params.wavelengthNm = wavelength;
    // The range has to be resolved first, because the pulse is chosen from the resolved range and
    // not from the requested word.
    m.params.rangeM = resolveRange(readU32(request, ParamsOffset + 24), state.synth().fibreEndM());
    m.params.pulseNs = resolvePulse(readU32(request, ParamsOffset + 28), m.params.rangeM);
    // An index outside 1 to 2, or a NaN, is replaced by 1.46832; spacing and sample rate are later
    // figured from this value.
    const float ior = readF32(request, ParamsOffset + 36);
    m.params.ior = ior >= 1.0f && ior <= 2.0f ? double(ior) : 1.46832;
    m.thresholds.endDb = readF32(request, ParamsOffset + 40);
    m.thresholds.lossDb = readF32(request, ParamsOffset + 44);
    // Kind 0 has no room for these two in its start frame and takes what setParameters() stored
    // last.
    m.thresholds.reflectanceDb =
        kind == 1 ? readF32(request, ParamsOffset + 48) : state.reflectanceDb;
    m.thresholds.backscatterDb =
        kind == 1 ? readF32(request, ParamsOffset + 56) : state.backscatterDb;
    // A fixed measureMs is used unscaled. Otherwise the requested time is scaled, 5000 ms at 0.1
    // giving 500, and kept at 1 or more because nextPushMs() ignores a duration of 0.
    if (m.workMode == 1) {
        const int measureMs = state.scenario().measureMs;
        m.durationMs =
            measureMs > 0
                ? measureMs
                : std::max<qint64>(1, qint64(readU32(request, ParamsOffset + 32) * scale));
    }
    state.startMeasurement(m, now);
    measuredMode = m.workMode;
    const int firstCurveMs = state.scenario().firstCurveMs;
    // At time 2000 with a refresh of 1000 ms the first trace is due at 3000, unless the scenario
    // sets its own delay for it. Without refresh no trace is scheduled.
    nextTraceMs = m.refresh ? now + (firstCurveMs > 0 ? firstCurveMs : m.refreshMs) : -1;
    // Clears what an earlier measurement still owed, so its result can't be sent as this one's.
    resultMs = -1;
    tracesLeft = -1;
    reply.note = QString("measurement started, %1 ms").arg(m.durationMs);
    return reply;
}

Reply TamrekResponder::stop(const QByteArray& request, qint64 now, const FaultRule* rule) {
    Reply reply;
    reply.timeoutMs = 20000;
    const quint32 stopKind = readU32(request, ParamsOffset);
    reply.writes << stateCode(AckId, Ok, rule);
    state.advance(now);
    // With nothing running the stop is still answered with Ok, but no result is scheduled.
    if (!state.measurement().running)
        return reply;
    // Kind 0 throws the measurement away: neither a trace nor a result follows.
    if (stopKind == 0) {
        state.stop(now, false);
        nextTraceMs = -1;
        reply.note = "measurement discarded";
        return reply;
    }
    // Taken before state.stop() ends the measurement; result() reports it as the time really
    // measured.
    measuredMs = state.measurement().elapsed(now);
    state.stop(now, true);
    nextTraceMs = -1;
    // Only a stop of kind 2 follows the scenario's choice; other nonzero kinds lead to a result.
    const Scenario::StopReply mode =
        stopKind == 2 ? state.scenario().stopReply : Scenario::StopReply::Result;
    if (mode == Scenario::StopReply::Result) {
        // Due at once, but not part of this reply: it goes out through duePush() and takePush(),
        // after the state code.
        resultMs = now;
        reply.note = "stopped, result follows";
    } else if (mode == Scenario::StopReply::TracesThenSilence) {
        // The measurement has ended, so tracesLeft is what lets duePush() still offer traces.
        // takePush() counts the two down and then clears the schedule; resultMs is left alone.
        nextTraceMs = now;
        tracesLeft = 2;
        reply.note = "stopped, traces follow";
    } else {
        reply.note = "stopped, nothing follows";
    }
    return reply;
}

Reply TamrekResponder::setIp(const QByteArray& request, const FaultRule* rule) {
    Reply reply;
    bool ipEnded = false;
    bool maskEnded = false;
    bool gatewayEnded = false;
    const QByteArray ip = readText(request, ParamsOffset, IpTextSize, &ipEnded);
    const QByteArray mask = readText(request, ParamsOffset + IpTextSize, IpTextSize, &maskEnded);
    const QByteArray gateway =
        readText(request, ParamsOffset + 2 * IpTextSize, IpTextSize, &gatewayEnded);
    const bool wellFormed = request.size() == SetIpSize && ipEnded && maskEnded && gatewayEnded &&
                            isDottedIpv4(ip) && isDottedIpv4(mask) && isDottedIpv4(gateway);
    if (wellFormed && !(rule && rule->action == FaultRule::Action::ErrorCode)) {
        state.network.ip = QString::fromLatin1(ip);
        state.network.mask = QString::fromLatin1(mask);
        state.network.gateway = QString::fromLatin1(gateway);
        reply.note = "network stored";
    }
    reply.writes << stateCode(SetIpId, wellFormed ? Ok : BadIp, rule);
    return reply;
}

// An idle module answers with the same six words, all zero, so the frame length doesn't depend on
// the state.
QByteArray TamrekResponder::workStatus(quint32 id, qint64 now) const {
    const Measurement& m = state.measurement();
    if (!m.running)
        return frame(id, ParamWriter().zeros(24).data());
    return workStatusAt(id, m.elapsed(now));
}

// Elapsed time is a parameter so that unsolicited() can report a moment of a measurement that has
// already ended.
QByteArray TamrekResponder::workStatusAt(quint32 id, qint64 elapsedMs) const {
    const Measurement& m = state.measurement();
    return frame(id, ParamWriter()
                         .u32(m.workMode)
                         .u32(m.params.wavelengthNm)
                         .u32(m.params.rangeM)
                         .u32(m.params.pulseNs)
                         .u32(quint32(m.durationMs))
                         .u32(quint32(elapsedMs))
                         .data());
}

// Thirteen words, 52 bytes, in a fixed order. The fibre length and total loss come from the last
// event, so the event list must not be empty.
QByteArray TamrekResponder::traceHeader(qint64 measureTimeMs) const {
    const Measurement& m = state.measurement();
    const QVector<TraceEvent> events = state.synth().traceEvents(m.params);
    const double spacing = TraceSynth::spacingM(m.params);
    ParamWriter header;
    // The sample rate in Hz, with the factor 2 for light going out and back: an index of 1.5 and a
    // spacing of 1 m give 99930819.
    header.u32(quint32(std::lround(lightSpeed / (2.0 * m.params.ior * spacing))))
        .u32(m.params.rangeM)
        .u32(m.params.pulseNs)
        .u32(m.params.wavelengthNm)
        .u32(quint32(measureTimeMs))
        .f32(float(m.params.ior))
        .f32(float(events.last().fibre.positionM))
        .f32(float(events.last().cumulativeLossDb))
        .f32(float(TraceSynth::attenuationDbPerKm(m.params.wavelengthNm)))
        .f32(m.thresholds.lossDb)
        .f32(m.thresholds.endDb)
        .u32(measuredMode)
        .u32(state.accuracy);
    return header.data();
}

QByteArray TamrekResponder::samples(const std::vector<float>& levels, int count) const {
    ParamWriter out;
    out.u32(quint32(count));
    for (int i = 0; i < count; ++i) {
        // The count may exceed the levels, as when a fault asks for too many samples; the last
        // level is then repeated, or 0 dB used if there are none.
        const float level = levels.empty() ? 0.0f : levels[std::min(size_t(i), levels.size() - 1)];
        // Kind 0 reads level = s/1000 - 5, kind 1 level = (65535 - s)/1000.
        const long s =
            kind == 0 ? std::lround((level + 5.0) * 1000.0) : 65535 - std::lround(level * 1000.0);
        // A level of 20 dB is sent as 25000 by kind 0 and as 45535 by kind 1. The clamp pins
        // levels outside the coding to its ends instead of letting them wrap into a plausible
        // value.
        out.u16(quint16(std::clamp(s, 0L, 65535L)));
    }
    return out.data();
}

QByteArray TamrekResponder::trace(qint64 now, const FaultRule* rule) {
    const Measurement& m = state.measurement();
    const std::vector<float> levels = state.curve(now);
    // The fault sends one sample more than the capacity, the smallest count that breaks the limit.
    // Otherwise the smallest of the three bounds applies.
    const bool over = rule && rule->action == FaultRule::Action::OverCapacity;
    const int count =
        over ? TraceCapacity + 1
             : std::min({int(levels.size()), TraceSynth::RangePointCount, int(TraceCapacity)});
    // A kind 0 trace is just the sample count and samples. Kind 1 puts the header and 12 zero
    // bytes in front, with the refresh interval as measuring time in work mode 2 and the full
    // duration otherwise.
    QByteArray params;
    if (kind == 1)
        params = traceHeader(m.workMode == 2 ? m.refreshMs : m.durationMs) + QByteArray(12, '\0');
    params += samples(levels, count);
    return frame(TraceId, params, rule);
}

QByteArray TamrekResponder::result(quint32 id, const FaultRule* rule) {
    const std::vector<float> levels = state.curve(0);
    const bool over = rule && rule->action == FaultRule::Action::OverCapacity;
    const int count = over ? ResultCapacity + 1 : std::min(int(levels.size()), int(ResultCapacity));
    const Measurement& m = state.measurement();
    // Unlike a trace, a result carries the header for both kinds. A measurement stopped early
    // reports the time it really took rather than the planned one.
    QByteArray params = traceHeader(measuredMs > 0 ? measuredMs : m.durationMs);
    if (kind == 1)
        params += QByteArray(12, '\0');
    params += samples(levels, count);
    return frame(id, params, rule);
}

// Returns the id of the frame due now, or 0. It also moves the state on, so it is more than a
// query: a measurement found to have just ended drops its pending trace and owes its result at
// once.
quint32 TamrekResponder::duePush(qint64 now) {
    if (state.advance(now)) {
        measuredMs = state.measurement().durationMs;
        nextTraceMs = -1;
        resultMs = now;
    }
    // The result is tested before the trace, so it goes first when both are due.
    if (resultMs >= 0 && now >= resultMs)
        return ResultId;
    if (nextTraceMs >= 0 && now >= nextTraceMs && (state.measurement().running || tracesLeft > 0))
        return TraceId;
    return 0;
}

void TamrekResponder::dropOwedPushes(qint64 now) {
    // A measurement that ended meanwhile owes its result from now on: dropped with the rest.
    duePush(now);
    resultMs = -1;
    // A running measurement keeps its trace schedule and goes on sending; only the leftovers of an
    // ended one are cleared.
    if (!state.measurement().running) {
        nextTraceMs = -1;
        tracesLeft = -1;
    }
}

// The earliest time at which duePush() may have something to do, or -1 for none.
qint64 TamrekResponder::nextPushMs() const {
    qint64 next = -1;
    auto consider = [&next](qint64 at) {
        if (at >= 0 && (next < 0 || at < next))
            next = at;
    };
    consider(resultMs);
    consider(nextTraceMs);
    const Measurement& m = state.measurement();
    // The end of the measurement counts too, because duePush() schedules the result only when it
    // is called after it. Started at 1000 for 5000 ms with a trace due at 3000, the answer is
    // 3000; without traces it is 6000.
    if (m.running && m.durationMs > 0)
        consider(m.startMs + m.durationMs);
    return next;
}

// Expects the id that duePush() returned; one other than ResultId is taken as a trace.
QByteArray TamrekResponder::takePush(quint32 id, qint64 now, const FaultRule* rule) {
    if (id == ResultId) {
        resultMs = -1;
        return result(ResultId, rule);
    }
    const QByteArray made = trace(now, rule);
    // After a stop, 2 drops to 1 and the second trace is scheduled; then 1 drops to 0 and the
    // schedule is cleared. During a measurement tracesLeft is -1 and this branch is skipped.
    if (tracesLeft > 0 && --tracesLeft == 0)
        nextTraceMs = -1;
    else if (nextTraceMs >= 0)
        nextTraceMs = now + std::max<qint64>(state.measurement().refreshMs, minimumRefreshMs);
    return made;
}

// Builds a frame the program didn't ask for, without touching the push schedule, so frames already
// owed still come. An id without a case of its own gets an empty frame.
QByteArray TamrekResponder::unsolicited(quint32 id, qint64 now) {
    if (id == WorkReportId)
        return workStatus(WorkReportId, now);
    // Late: the status as it stood just before the last measurement ended.
    if (id == WorkStatusId && !state.measurement().running)
        return workStatusAt(id, std::max<qint64>(0, state.measurement().durationMs - 1));
    if (id == WorkStatusId)
        return workStatus(id, now);
    if (id == LateResultId)
        return result(LateResultId, nullptr);
    return frame(id, QByteArray());
}

// Discards the measurement and clears all three schedule fields, so neither a trace nor a result
// follows the failure code.
QByteArray TamrekResponder::measurementFailed(quint32 code, qint64 now) {
    state.stop(now, false);
    nextTraceMs = -1;
    resultMs = -1;
    tracesLeft = -1;
    return frame(AckId, ParamWriter().u32(code).data());
}

} // namespace sim
