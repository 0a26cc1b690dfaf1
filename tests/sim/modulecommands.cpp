/*
 * Builds ready-to-send commands for both protocol families, without sending them. The BORV
 * functions write their values into the protocol object's own `setRecords` and build frames from
 * there, so a value set by one call is still in the record when a later query is built from it.
 * The TAMREK functions fill a local struct per call and leave no such state behind. Each frame is
 * wrapped by `makeCommand` or `frameCommand`, and the caller passes the result to
 * `ProgramSide::send`, one command at a time and in list order.
 */
#include "modulecommands.h"

#include "programside.h"
#include "protocols/tamrek/commandids.h"

namespace ModuleCommands {

namespace {

using W = CommandWords::Index;

// These values feed two different fields: `settingFlag` and `queryFlag` go to the builders and
// into `query`, while `answered`, `readByOwnId` and `unanswered` go into `mode`. 0 and 1 occur in
// both sets, so a mix-up still compiles.
constexpr quint32 settingFlag = 0;
constexpr quint32 queryFlag = 1;
constexpr quint32 answered = 1;
constexpr quint32 readByOwnId = 0;
constexpr quint32 unanswered = 2;
constexpr quint32 longWaitMs = 20000;
constexpr quint32 binaryGapMs = 1000;

// The time-out and idle gap each query gets from the operations; 0 leaves the link's default.
struct QueryTiming {
    W word;
    quint32 timeout;
    quint32 interval;
};
// A word without a row gets 0 for both values. The two columns are independent: STATUS waits 20000
// ms with the default gap, GETFILE keeps the default time-out with a 1000 ms gap, and DAT sets
// both.
constexpr QueryTiming queryTimings[] = {
    {W::STATUS, longWaitMs, 0},
    {W::WAV, longWaitMs, 0},
    {W::DAT, longWaitMs, binaryGapMs},
    {W::GETFILE, 0, binaryGapMs},
};

} // namespace

Command borvQuery(BORV_Protocol& borv, CommandWords::Index word) {
    param::CmdRecordsTyp& r = borv.setRecords;
    QByteArray frame;
    // A word without a case leaves the frame empty, and the command is still returned with that
    // word as its code. A new query word needs a case here, and a row in `queryTimings` only if
    // the defaults do not suit it.
    switch (word) {
    case W::WLS:
        frame = borv.buildWls(queryFlag, r.wls);
        break;
    case W::NET:
        frame = borv.buildNet(queryFlag, r.net);
        break;
    case W::MINF:
        frame = borv.buildMinf(queryFlag, r.minf);
        break;
    case W::STATUS:
        frame = borv.buildStatus(queryFlag, r.status);
        break;
    case W::WAV:
        frame = borv.buildWav(queryFlag, r.wav);
        break;
    case W::AVE:
        frame = borv.buildAve(queryFlag, r.ave);
        break;
    case W::STP:
        frame = borv.buildStp(queryFlag, r.stp);
        break;
    case W::DAT:
        frame = borv.buildDat(queryFlag, r.dat);
        break;
    case W::ERR:
        frame = borv.buildErr(queryFlag, r.err);
        break;
    case W::GETFILE:
        frame = borv.buildGetfile(queryFlag, r.getfile);
        break;
    default:
        break;
    }
    quint32 timeout = 0;
    quint32 interval = 0;
    for (const QueryTiming& timing : queryTimings) {
        if (timing.word == word) {
            timeout = timing.timeout;
            interval = timing.interval;
        }
    }
    return makeCommand(word, frame, queryFlag, answered, timeout, interval);
}

QList<Command> borvStart(BORV_Protocol& borv, const param::MeasureSettingTyp& s) {
    param::CmdRecordsTyp& r = borv.setRecords;
    // The record holds the setting divided by 1000 as a float: 1550500 becomes 1550.5.
    r.wls.wave.value = float(s.wave) / 1000.0f;
    r.srlv.level.value = 3;
    r.ala.mode.value = s.aveMode;
    r.ala.count.value = s.aveCount;
    r.ala.sec.value = s.aveTime;
    r.stp.disRangeMode.value = s.disRangeMode;
    r.stp.disRange.value = s.disRange;
    r.stp.pulseWidthMode.value = s.pulseWidthMode;
    r.stp.pulseWidth.value = s.pulseWidth;
    // Narrowed to one byte, as is `endThreshold` below, so both settings must lie within 0 to 255.
    r.stp.samplingMode.value = quint8(s.samplingMode);
    r.ths.threshold.value = s.lossThreshold;
    r.thr2.threshold.value = s.reflectThreshold;
    r.ior.threshold.value = s.ior;
    r.bsl2.threshold.value = s.backscatter;
    r.thf.threshold.value = quint8(s.endThreshold);
    r.ld.startEnd.value = 1;
    // Every frame is built here, after all records are filled, so a later change to `setRecords`
    // does not alter a command already in the list. Only SRLV names its own time-out, 600 ms; the
    // rest take the defaults of `makeCommand`: setting, answered, no time-out or gap of their own.
    return {
        makeCommand(W::WLS, borv.buildWls(settingFlag, r.wls)),
        makeCommand(W::SRLV, borv.buildSrlv(settingFlag, r.srlv), settingFlag, answered, 600),
        makeCommand(W::ALA, borv.buildAla(settingFlag, r.ala)),
        makeCommand(W::STP, borv.buildStp(settingFlag, r.stp)),
        makeCommand(W::THS, borv.buildThs(settingFlag, r.ths)),
        makeCommand(W::THR2, borv.buildThr2(settingFlag, r.thr2)),
        makeCommand(W::IOR, borv.buildIor(settingFlag, r.ior)),
        makeCommand(W::BSL2, borv.buildBsl2(settingFlag, r.bsl2)),
        makeCommand(W::THF, borv.buildThf(settingFlag, r.thf)),
        makeCommand(W::LD, borv.buildLd(settingFlag, r.ld)),
    };
}

Command borvStop(BORV_Protocol& borv) {
    // Overwrites the 1 that `borvStart` left in the same record; the next `borvStart` sets it
    // again.
    borv.setRecords.ld.startEnd.value = 0;
    return makeCommand(W::LD, borv.buildLd(settingFlag, borv.setRecords.ld), settingFlag, answered,
                       2000);
}

QList<Command> tamrekStart(TAMREK_Protocol& tamrek, int family, quint32 mode, quint32 wavelength,
                           quint32 averageMs) {
    // Both families fill this one struct, and the builder chosen below decides which form is sent.
    // The thresholds match the ones `raw::startLong` writes by hand, so a change here has to be
    // made there too if the two are to stay equal.
    TK_param::StartMeasureLongTyp start;
    start.otdrMode = mode;
    start.dataRefresh = 1;
    start.refreshPeriod = 1000;
    start.wavelength = wavelength;
    start.measureTime = averageMs;
    start.ior = 1.4683f;
    start.endThreshold = 5.0f;
    start.lossThreshold = 0.2f;
    start.reflectThreshold = -65.0f;
    start.backscatter = -82.1f;
    // Any family other than 2 takes the two-command path below, not just family 1.
    if (family == 2)
        return {frameCommand(TamrekIds::StartMeasure, tamrek.buildStartMeasureLong(start),
                             readByOwnId, 2000)};
    // The parameters go first so that they are sent before the measurement starts. They take their
    // reflectance from `start`, which keeps both frames at -65.
    return {
        tamrekParameters(tamrek, start.reflectThreshold, 1, 0),
        frameCommand(TamrekIds::StartMeasure, tamrek.buildStartMeasure(start), readByOwnId, 2000)};
}

// The backscatter is fixed at -82.1, the value `tamrekStart` uses; a caller can vary only the
// other three. The mode is `answered`, unlike the start and stop frames, which use `readByOwnId`.
Command tamrekParameters(TAMREK_Protocol& tamrek, float reflectance, quint32 accuracy,
                         quint32 ghost) {
    TK_param::MeasureParamsTyp params;
    params.reflectThreshold = reflectance;
    params.samplingAccuracy = accuracy;
    params.ghost = ghost;
    params.backscatter = -82.1f;
    return frameCommand(TamrekIds::SetMeasureParams, tamrek.buildSetMeasureParams(params), answered,
                        1000);
}

// The stop may take up to 20000 ms to be answered, ten times the time-out of the start.
Command tamrekStop(TAMREK_Protocol& tamrek, quint32 kind) {
    return frameCommand(TamrekIds::CancelMeasure, tamrek.buildCancelMeasure(kind), readByOwnId,
                        longWaitMs);
}

Command tamrekStatus(TAMREK_Protocol& tamrek) {
    return frameCommand(TamrekIds::CheckMeaStatus, tamrek.buildCheckMeaStatus(), readByOwnId);
}

// The mode marks a command without an answer, so this belongs with `ProgramSide::send`; `ask`
// would go on to wait for one.
Command tamrekAck(TAMREK_Protocol& tamrek) {
    return frameCommand(TamrekIds::AckFrame, tamrek.buildAckFrame(), unanswered);
}

Command tamrekResetPeriod(TAMREK_Protocol& tamrek) {
    return frameCommand(TamrekIds::SetResetPeriod, tamrek.buildSetResetPeriod(5), answered);
}

Command tamrekSetIp(TAMREK_Protocol& tamrek, const QString& ip, const QString& netmask,
                    const QString& gateway) {
    TK_param::SetIpTyp texts;
    // Texts that do not fit still give a command with the SetIP code, so the caller has to look at
    // the frame to notice the refusal.
    if (!texts.setTexts(ip, netmask, gateway))
        return frameCommand(TamrekIds::SetIP, QByteArray(), answered);
    return frameCommand(TamrekIds::SetIP, tamrek.buildSetIP(texts), answered);
}

} // namespace ModuleCommands
