/*
 * Builds named answers for the TAMREK harness, each packed with the request state under which it
 * is to be read. Small helpers make binary frames and text lines, and the results are stored with
 * the number of frames they hold. One function gives short cases: replies, unasked frames, glued
 * frames and serial lines. The other gives answers of about 3 MiB, one made of full result frames
 * and one mostly of broken frames.
 */
#include "tamrekanswerseeds.h"

#include "protocols/tamrek/commandids.h"
#include "protocols/tamrek/serialwords.h"
#include "protocols/tamrek/tk_param.h"
#include "tamrekanswerharness.h"
#include "tests/protocols/tamrek/tkframe.h"

namespace {

namespace Id = TamrekIds;
using K = SerialWords::Key;

// Modes have to stay below 4, or tamrekAnswerInput() returns empty bytes and the seed is lost.
constexpr quint32 nothingInFlight = 0;
constexpr quint32 waiting = 1;
constexpr quint32 heartbeatMode = 3;
// These two are intervals, and only 0, 1 and 5 are accepted by tamrekAnswerInput().
constexpr quint32 serial = 0;
constexpr quint32 frame = 1;
constexpr quint32 setting = 0;
constexpr quint32 query = 1;

// Indexed by module kind. The harness also accepts kind 2, but there is no name for it here, so
// the frame helpers take only 0 and 1.
const QByteArray kindNames[] = {"NavroOtdr-5200X", "PD-OTDR-MODULE"};
const QByteArray qex("QEX-OTDR-MODULE");

const QVector<quint32> statusWords{2, 1550, 30000, 640, 15, 7};

// Fields in front of the sample count: 13 words for kind 0 and 16 for kind 1. The count itself is
// left to the caller, who must append it.
QVector<quint32> resultHead(int kind) {
    QVector<quint32> head{100000000,
                          30000,
                          640,
                          1550,
                          15000,
                          tkReal(1.4677f),
                          tkReal(25.3f),
                          tkReal(5.1f),
                          tkReal(0.2f),
                          tkReal(0.05f),
                          tkReal(3.0f),
                          1,
                          0};
    if (kind == 1)
        head += QVector<quint32>{0, 0, 0};
    return head;
}

// Falls from 40000 to 10001 and starts again: sample 29999 is 10001 and sample 30000 is 40000.
// Values therefore stay within quint16 for any length, and neighbouring samples differ.
QVector<quint16> ramp(int count) {
    QVector<quint16> samples(count);
    for (int i = 0; i < count; ++i)
        samples[i] = quint16(40000 - i % 30000);
    return samples;
}

// One count gives both the declared number and the samples made, so the two agree.
QByteArray resultFrame(int kind, quint32 id, int count) {
    return tkFrame(kindNames[kind], id, resultHead(kind) + QVector<quint32>{quint32(count)},
                   ramp(count));
}

// The layouts differ by kind: kind 1 repeats the whole result head before the count, while for
// kind 0 the count is the first word.
QByteArray traceFrame(int kind, int count) {
    const QVector<quint32> head = kind == 1 ? resultHead(kind) : QVector<quint32>();
    return tkFrame(kindNames[kind], Id::TraceData, head + QVector<quint32>{quint32(count)},
                   ramp(count));
}

QByteArray line(const QByteArray& text) { return text + "\r\n"; }

} // namespace

QVector<TamrekAnswerSeed> tamrekAnswerSeeds() {
    QVector<TamrekAnswerSeed> seeds;
    // Most seeds hold one frame, so only glued ones pass a frame count. That number must match the
    // answer, as nothing here works it out.
    auto add = [&](const QString& name, quint32 mode, quint32 interval, int kind, quint32 code,
                   quint32 flag, const QByteArray& answer, int frames = 1) {
        seeds.append({name, tamrekAnswerInput(mode, interval, kind, code, flag, answer), frames});
    };

    for (int kind = 0; kind < 2; ++kind) {
        const QString suffix = "_kind" + QString::number(kind);
        const QByteArray& name = kindNames[kind];
        // Answers to the command in flight, read by the code sent.
        add("set_ip" + suffix, waiting, frame, kind, Id::SetIP, setting,
            tkFrame(name, Id::SetIP, {0}));
        add("set_measure_params" + suffix, waiting, frame, kind, Id::SetMeasureParams, setting,
            tkFrame(name, Id::SetMeasureParams, {0}));
        add("set_reset_period" + suffix, waiting, frame, kind, Id::SetResetPeriod, setting,
            tkFrame(name, Id::SetResetPeriod, {0}));
        add("check_mea_status" + suffix, waiting, frame, kind, Id::CheckMeaStatus, query,
            tkFrame(name, Id::CheckMeaStatus, statusWords));
        add("start_measure" + suffix, waiting, frame, kind, Id::StartMeasure, setting,
            tkFrame(name, Id::StartMeasure, {1, 0}));
        add("cancel_measure" + suffix, waiting, frame, kind, Id::CancelMeasure, setting,
            tkFrame(name, Id::CancelMeasure, {1}));
        add("ack_frame" + suffix, waiting, frame, kind, Id::AckFrame, setting,
            tkFrame(name, Id::AckFrame));
        add("heartbeat" + suffix, heartbeatMode, frame, kind, Id::Heartbeat, query,
            tkFrame(name, Id::Heartbeat));

        // Frames the module sends on its own, read by their id.
        add("state_ack" + suffix, nothingInFlight, frame, kind, Id::StartMeasure, setting,
            tkFrame(name, Id::StateAck, {0}));
        add("work_status" + suffix, nothingInFlight, frame, kind, Id::StartMeasure, setting,
            tkFrame(name, Id::WorkStatus, statusWords));
        add("work_status_measuring" + suffix, nothingInFlight, frame, kind, Id::StartMeasure,
            setting, tkFrame(name, Id::WorkStatusMeasuring, statusWords));
        add("result" + suffix, nothingInFlight, frame, kind, Id::StartMeasure, setting,
            resultFrame(kind, Id::Result, 16));
        // The same payload as the seed above under the second result id.
        add("result_in_header" + suffix, nothingInFlight, frame, kind, Id::StartMeasure, setting,
            resultFrame(kind, Id::ResultInHeader, 16));
        add("trace" + suffix, nothingInFlight, frame, kind, Id::StartMeasure, setting,
            traceFrame(kind, 16));
        add("unread_11000001" + suffix, nothingInFlight, frame, kind, Id::StartMeasure, setting,
            tkFrame(name, Id::Unread11000001));
        add("unread_91000000" + suffix, nothingInFlight, frame, kind, Id::StartMeasure, setting,
            tkFrame(name, Id::Unread91000000, {1}));

        // Two frames without a gap. The first is not the reply to the CheckMeaStatus in flight, so
        // a waiting request does not mean that its answer comes next.
        add("glued_status_result" + suffix, waiting, frame, kind, Id::CheckMeaStatus, query,
            tkFrame(name, Id::WorkStatusMeasuring, statusWords) + resultFrame(kind, Id::Result, 8),
            2);
        // The traces have 4 and 6 samples, so their lengths differ and each frame's end has to be
        // found from that frame itself.
        add("glued_traces_status" + suffix, nothingInFlight, frame, kind, Id::StartMeasure, setting,
            traceFrame(kind, 4) + traceFrame(kind, 6) + tkFrame(name, Id::WorkStatus, statusWords),
            3);
    }
    // The header says kind 0, but the frame carries a name that belongs to neither entry of
    // kindNames.
    add("status_other_model", nothingInFlight, frame, 0, Id::StartMeasure, setting,
        tkFrame(qex, Id::WorkStatus, statusWords));
    // Two different names in one answer: a split that looks only for the first frame's name would
    // miss the second frame.
    add("models_glued", waiting, frame, 0, Id::CheckMeaStatus, query,
        tkFrame(qex, Id::CheckMeaStatus, statusWords) + tkFrame(kindNames[1], Id::StateAck, {0}),
        2);
    // A full result buffer: read as a kind 0 trace it holds more samples than the trace buffer.
    add("result_full_kind0", nothingInFlight, frame, 0, Id::StartMeasure, setting,
        resultFrame(0, Id::Result, int(TK_param::ResultTyp::capacity)));

    const QByteArray ipFields("192.168.1.10 255.255.255.0 192.168.1.1");
    add("ifconfig_query", waiting, serial, 0, K::Ifconfig, query, line(ipFields + " vlanid=100"));
    add("ifconfig_setting", waiting, serial, 0, K::Ifconfig, setting, line("ok"));
    // Here blanks surround the equals sign, while the ifconfig line above has none; both spellings
    // are kept.
    add("vlanid_query", waiting, serial, 0, K::Vlanid, query, line("vlanid = 100"));
    add("vlanid_setting", waiting, serial, 0, K::Vlanid, setting, line("ok"));
    add("ipreset", waiting, serial, 0, K::Ipreset, setting, line("ipreset ok"));
    add("reboot", waiting, serial, 0, K::Reboot, setting, line("rebooting"));
    add("version", waiting, serial, 0, K::Version, query, line("version:1.2 0503"));
    // The key does not start the line, as it does in the seed before.
    add("version_key_inside", waiting, serial, 0, K::Version, query, line("fw version:1.2 0503"));
    add("apdtemp", waiting, serial, 0, K::Apdtemp, query, line("apdtemp:35.5"));
    // A number without a decimal point, unlike the apdtemp line.
    add("cputemp", waiting, serial, 0, K::Cputemp, query, line("cputemp:455"));
    add("wavelength_query", waiting, serial, 0, K::Wavelength, query, line("wavelength:1310 1550"));
    add("wavelength_setting", waiting, serial, 0, K::Wavelength, setting, line("wavelength:1310"));
    // The line holds no key at all, so only the code in flight tells what it is.
    add("modulesn", waiting, serial, 0, K::Modulesn, query, line("SN1"));
    add("ldapdcfg", waiting, serial, 0, K::Ldapdcfg, setting, line("ldapdcfg ok"));
    add("savemerge", waiting, serial, 0, K::Savemerge, setting, line("savemerge ok"));
    add("rs232cali", waiting, serial, 0, K::Rs232cali, setting, line("rs232cali ok"));
    // A text line where a frame is set up: the interval is not the serial one, the code is a frame
    // id and nothing is in flight.
    add("apdtemp_unasked", nothingInFlight, frame, 0, Id::CheckMeaStatus, query,
        line("apdtemp:30"));
    return seeds;
}

QVector<TamrekAnswerSeed> tamrekLargeAnswerSeeds() {
    constexpr int answerBytes = 3 * 1024 * 1024;
    const QByteArray full = resultFrame(0, Id::Result, int(TK_param::ResultTyp::capacity));
    QByteArray results;
    int resultCount = 0;
    // Adds a frame only while it still fits whole, so the last one is never cut and resultCount is
    // exact.
    for (; results.size() + full.size() <= answerBytes; ++resultCount)
        results += full;

    // Every fourth frame is sound, the others claim no length, so most pieces end at the next
    // model name.
    const QByteArray broken = tkFrame(kindNames[0], Id::TraceData, {2}, {10, 20}, 0u);
    const QByteArray sound = tkFrame(kindNames[1], Id::WorkStatus, statusWords);
    QByteArray glued;
    // Frames 3, 7, 11 and so on are the sound ones. The size is tested before a frame is added, so
    // the answer ends on a whole frame, at or slightly past 3 MiB.
    for (int i = 0; glued.size() < answerBytes; ++i)
        glued += i % 4 == 3 ? sound : broken;

    // The first seed carries its true frame count; -1 can be no count, so code that compares the
    // number has to leave out the second seed.
    return {
        {"results_3mb", tamrekAnswerInput(nothingInFlight, frame, 0, Id::StartMeasure, setting,
                                          results),
         resultCount},
        {"broken_glued_3mb", tamrekAnswerInput(nothingInFlight, frame, 0, Id::StartMeasure,
                                               setting, glued),
         -1},
    };
}
