/*
 * Turns one request line into a Reply. The line is split into a word and its arguments, an
 * injected error code may take the place of the outcome, and otherwise the word goes to its own
 * handler or to the table of stored fields. answer() calls advance(now) on the module state before
 * anything reads it. Settings come back as a number that answer() writes as ANSn, while queries
 * come back as text or raw bytes, with refusals passed through a code parameter. The handlers keep
 * nothing themselves: they read and change ModuleState, so one request's setting shapes later
 * queries and measurements.
 */
#include "sim/borvresponder.h"

#include "sim/dottedipv4.h"

#include "sim/autotables.h"
#include "sim/borvwords.h"
#include "sim/faultrule.h"
#include "sim/modulestate.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// Milliseconds copied into Reply::timeoutMs. The responder only reports them and waits for nothing
// itself.
constexpr int slowTimeoutMs = 20000;
constexpr int stopTimeoutMs = 2000;
constexpr int srlvTimeoutMs = 600;
// The narrow trace answer writes its count in 16 bits, so 65535 is the most it can announce. The
// wide one has a 32-bit count.
constexpr int maxSamples16 = 65535;
constexpr int maxSamples32 = 65536;

QByteArray ans(int code) { return "ANS" + QByteArray::number(code) + "\r\n"; }

QByteArray fixed(double value, int decimals = 2) {
    return QByteArray::number(value, 'f', decimals);
}

// Whole numbers only: "1.5" and an empty text fail, and value is then 0.
bool readInt(const QByteArray& text, qint64& value) {
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok;
}

bool readDouble(const QByteArray& text, double& value) {
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

// High byte first: 0x1234 is written as 12 34.
void appendBe16(QByteArray& out, quint16 value) {
    out.append(char(value >> 8));
    out.append(char(value & 0xff));
}

void appendBe32(QByteArray& out, quint32 value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xff));
}

} // namespace

// A word that needs code of its own. Where query or set is null, the caller falls back to the
// stored table, so ALA is set by code but read back as plain fields.
struct BorvResponder::Computed {
    const char* word;
    QByteArray (BorvResponder::*query)(const Args&, qint64, int&);
    int (BorvResponder::*set)(const Args&, qint64, Reply&);
    int timeoutMs;
};

// The match is exact and case-sensitive. The returned row lives in a static table, so the pointer
// stays valid.
const BorvResponder::Computed* BorvResponder::findComputed(const QByteArray& word) {
    // GETFILE and DAT have no handlers because query() answers them before it looks here. Their
    // rows make the words known and give them a timeout.
    static const Computed table[] = {
        {"LD", &BorvResponder::queryLd, &BorvResponder::setLd, 500},
        {"ALA", nullptr, &BorvResponder::setAla, 500},
        {"STP", &BorvResponder::queryStp, nullptr, 500},
        {"SMPINF", &BorvResponder::querySmpinf, nullptr, 500},
        {"AVE", &BorvResponder::queryAve, nullptr, 500},
        {"DATE2", &BorvResponder::queryDate2, &BorvResponder::setDate2, 500},
        {"NET", &BorvResponder::queryNet, &BorvResponder::setNet, 500},
        {"MINF", &BorvResponder::queryMinf, nullptr, 500},
        {"AUT", &BorvResponder::queryAut, nullptr, 500},
        {"EVN2", &BorvResponder::queryEvn2, nullptr, 500},
        {"SPLICE", &BorvResponder::querySplice, nullptr, 500},
        {"REFLCT", &BorvResponder::queryReflct, nullptr, 500},
        {"LOS2", &BorvResponder::queryLos2, nullptr, 500},
        {"TLOS", &BorvResponder::queryTlos, nullptr, 500},
        {"STATUS", &BorvResponder::queryStatus, nullptr, slowTimeoutMs},
        {"WAV", &BorvResponder::queryWav, nullptr, slowTimeoutMs},
        {"ERR", &BorvResponder::queryErr, nullptr, 500},
        {"GETFILE", nullptr, nullptr, 500},
        {"DAT", nullptr, nullptr, slowTimeoutMs},
    };
    for (const Computed& row : table) {
        if (word == row.word)
            return &row;
    }
    return nullptr;
}

// The state is held by reference and must outlive the responder.
BorvResponder::BorvResponder(ModuleState& state, quint16 listeningPort)
    : state(state), listeningPort(listeningPort) {}

// RST, INI and usbmode are matched on the whole line before it is split. An injected error code
// skips query() and set(), so a faulted setting changes nothing, but RST still resets and closes
// whatever code it is told to send.
Reply BorvResponder::answer(const QByteArray& line, qint64 now, const FaultRule* rule) {
    Reply reply;
    state.advance(now);
    if (line.contains('\r') || line.contains('\n'))
        reply.violations << "BORV line without CR LF";
    // -1 means no injected code. A rule with code 0 still counts: it forces ANS0 without carrying
    // out the setting.
    const int faultCode = rule && rule->action == FaultRule::Action::ErrorCode ? rule->code : -1;

    if (line == "RST") {
        // The module resets without a word, unless told to acknowledge first.
        if (state.scenario().rstAnswers)
            reply.writes << ans(faultCode >= 0 ? faultCode : 0);
        // A running measurement is ended with false here, where LD 0 passes true and notes that a
        // SOR was made.
        state.stop(now, false);
        state.restoreDefaults();
        // Set in both cases, so with rstAnswers off the reply is a close without writes.
        reply.close = true;
        reply.note = "reset";
        return reply;
    }
    // Unlike RST, this neither calls stop() nor closes. With an injected code the defaults are not
    // applied.
    if (line == "INI") {
        if (faultCode < 0) {
            state.restoreDefaults();
            reply.note = "defaults restored";
        }
        reply.writes << ans(faultCode >= 0 ? faultCode : 0);
        return reply;
    }
    if (line == "usbmode") {
        reply.writes << (faultCode >= 0 ? ans(faultCode)
                                        : "usbmode " + state.usbmode.toLatin1() + "\r\n");
        return reply;
    }
    // Without a fault, only TMC and COM in capitals are taken; "usbmode tmc" gives ANS20 and keeps
    // the old mode.
    if (line.startsWith("usbmode ")) {
        const QByteArray mode = line.mid(8);
        int code = faultCode;
        if (code < 0)
            code = mode == "TMC" || mode == "COM" ? 0 : 20;
        if (code == 0)
            state.usbmode = QString::fromLatin1(mode);
        reply.writes << ans(code);
        return reply;
    }

    // A question mark makes a query only when it stands before the first blank: "EVN2?3" is a
    // query, while "WLS 1?" is a setting with a malformed argument.
    const int questionAt = line.indexOf('?');
    const int blankAt = line.indexOf(' ');
    const bool isQuery = questionAt >= 0 && (blankAt < 0 || questionAt < blankAt);
    QByteArray word;
    Args args;
    if (isQuery) {
        word = line.left(questionAt);
        // An empty rest must leave args empty, because split() on it would give one empty argument
        // and upset the handlers' size checks.
        const QByteArray rest = line.mid(questionAt + 1).trimmed();
        if (!rest.isEmpty())
            args = rest.split(',');
    } else if (blankAt >= 0) {
        // "LD 1" gives the word LD and one argument "1". Nothing is trimmed here, and "LD " gives
        // one empty argument, which the integer read refuses.
        word = line.left(blankAt);
        args = line.mid(blankAt + 1).split(',');
    } else {
        word = line;
    }

    // Being in either table is enough. An unknown word gets ANS21 even when a fault code is set.
    const bool known = findBorvWord(word) || findComputed(word);
    if (!known) {
        reply.writes << ans(21);
        return reply;
    }
    // Words found only in the stored table keep the timeout that Reply starts with.
    if (const Computed* row = findComputed(word))
        reply.timeoutMs = row->timeoutMs;
    // SRLV has no computed row to carry its timeout, so it is set by name.
    if (word == "SRLV")
        reply.timeoutMs = srlvTimeoutMs;

    if (isQuery) {
        // An injected error on ERR? takes the form of that word's own answer, "ERR 41" instead of
        // "ANS41".
        if (faultCode >= 0) {
            reply.writes << (word == "ERR" ? "ERR " + QByteArray::number(faultCode) + "\r\n"
                                           : ans(faultCode));
            return reply;
        }
        reply.writes << query(word, args, now, reply, rule);
        return reply;
    }
    if (blankAt < 0) {
        reply.writes << ans(20); // a bare word that is neither query nor setting
        return reply;
    }
    if (faultCode >= 0) {
        // setLd() is not reached on this path, so the timeout for a stop has to be set here too.
        if (word == "LD" && args.value(0) == "0")
            reply.timeoutMs = stopTimeoutMs;
        reply.writes << ans(faultCode);
        return reply;
    }
    reply.writes << ans(set(word, args, now, reply));
    return reply;
}

// Tries the two binary answers first, then a computed handler, then the stored fields. Text gets
// its CR LF here, while the binary answers go out without one. When a handler sets code, its text
// is dropped and ANSn is sent instead.
QByteArray BorvResponder::query(const QByteArray& word, const Args& args, qint64 now, Reply& reply,
                                const FaultRule* rule) {
    if (word == "GETFILE")
        return getFile(rule);
    if (word == "DAT")
        return traceData(now, rule);
    int code = 0;
    if (const Computed* row = findComputed(word)) {
        if (row->query) {
            const QByteArray text = (this->*row->query)(args, now, code);
            if (code != 0)
                return ans(code);
            return text + "\r\n";
        }
    }
    const BorvWord* stored = findBorvWord(word);
    if (!stored) {
        reply.note = "no query form";
        return ans(20);
    }
    return formatBorvFields(*stored, state.values(QString::fromLatin1(word))) + "\r\n";
}

int BorvResponder::set(const QByteArray& word, const Args& args, qint64 now, Reply& reply) {
    const BorvWord* stored = findBorvWord(word);
    // Checked before any handler runs, so ALA is refused with 60 while measuring even if its
    // arguments are wrong. LD has the flag off, which lets LD 0 stop a measurement.
    const bool measureSetting = stored && stored->measureSetting;
    if (measureSetting && state.measurement().running)
        return 60;
    if (const Computed* row = findComputed(word)) {
        if (row->set)
            return (this->*row->set)(args, now, reply);
    }
    // Words that are only computed and have no set handler, such as STATUS, also end here, as they
    // have no stored row.
    if (!stored || !stored->settable)
        return 20;
    return storeFields(*stored, args, reply);
}

// Every field is checked before the list is stored, so a refused setting leaves the old values
// whole.
int BorvResponder::storeFields(const BorvWord& row, const Args& args, Reply& reply) {
    const QByteArray format(row.format);
    if (args.size() != format.size()) {
        // A decimal comma cuts one number in two. "WLS 1,55" gives two arguments where the format
        // has one field, itself a float, and 1 + 1 = 2 marks the violation. The answer is 20 with
        // or without it.
        const int floats =
            int(std::count_if(format.begin(), format.end(), [](char c) { return c != '0'; }));
        if (floats > 0 && args.size() == format.size() + floats)
            reply.violations << "decimal comma in " + QString::fromLatin1(row.word);
        return 20;
    }
    QVector<double> values;
    for (int i = 0; i < args.size(); ++i) {
        double value = 0;
        qint64 whole = 0;
        // An integer field refuses even "1.0", so the text must match the format as well as the
        // range.
        if (format[i] == '0') {
            if (!readInt(args[i], whole))
                return 20;
            value = double(whole);
        } else if (!readDouble(args[i], value)) {
            return 20;
        }
        // One inclusive range serves all fields of a word. WLS 1.8 lies above 1.7 and gives 115.
        if (value < row.min || value > row.max)
            return row.rangeCode;
        values.append(value);
    }
    state.values(QString::fromLatin1(row.word)) = values;
    return 0;
}

// Reads the running flag, not the stored LD field.
QByteArray BorvResponder::queryLd(const Args&, qint64, int&) {
    return state.measurement().running ? "LD 1" : "LD 0";
}

// LD 0 gives 0 even when nothing is running, and LD 1 during a measurement gives 0 without
// starting another. Other whole numbers give 41.
int BorvResponder::setLd(const Args& args, qint64 now, Reply& reply) {
    qint64 value = 0;
    if (args.size() != 1 || !readInt(args[0], value))
        return 20;
    if (value == 0) {
        reply.timeoutMs = stopTimeoutMs;
        if (state.measurement().running) {
            state.stop(now, true);
            reply.note = "stopped, SOR made";
        }
        return 0;
    }
    if (value != 1)
        return 41;
    if (state.measurement().running) {
        reply.note = "ignored: measuring";
        return 0;
    }
    const QVector<double>& stp = state.values("STP");
    // The settings are copied into the measurement here. AUT, EVN2 and the loss queries read
    // measurement().params, not the stored words.
    Measurement m;
    m.workMode = 1;
    // Micrometres to nanometres, 1.55 to 1550. Rounding matters because a product just below a
    // whole number would lose 1 in a plain cast.
    m.params.wavelengthNm = quint32(std::lround(state.values("WLS").value(0) * 1000.0));
    // The first two STP fields are the range's auto flag and value, the next two the same for the
    // pulse. A flag of 1 or a value of 0 means automatic and passes 0 on, so the default 1,0,1,0,1
    // leaves both automatic.
    const bool autoRange = stp.value(0) == 1 || stp.value(1) == 0;
    const bool autoPulse = stp.value(2) == 1 || stp.value(3) == 0;
    m.params.rangeM =
        resolveRange(autoRange ? 0 : quint32(stp.value(1)), state.synth().fibreEndM());
    // Needs the resolved range, so the range has to be settled first.
    m.params.pulseNs = resolvePulse(autoPulse ? 0 : quint32(stp.value(3)), m.params.rangeM);
    m.params.ior = state.values("IOR").value(0);
    m.thresholds.lossDb = float(state.values("THS").value(0));
    m.thresholds.reflectanceDb = float(state.values("THR2").value(0));
    m.thresholds.endDb = float(state.values("THF").value(0));
    m.thresholds.backscatterDb = float(state.values("BSL2").value(0));
    // At least 1 ms, so a small timeScale cannot round the duration down to zero.
    m.durationMs = qint64(std::max(1.0, measureDurationMs()));
    state.startMeasurement(m, now);
    reply.note = QString("measurement started for %1 ms").arg(m.durationMs);
    return 0;
}

// A positive measureMs wins and is not scaled. Otherwise mode 0 takes 10 ms per average, mode 1
// its seconds, and mode 2 a flat 15 s, all times timeScale: "ALA 0,500" is 5000 ms, or 500 ms at a
// scale of 0.1.
double BorvResponder::measureDurationMs() const {
    const Scenario& scenario = state.scenario();
    if (scenario.measureMs > 0)
        return scenario.measureMs;
    const QVector<double>& ala = state.values("ALA");
    const int mode = int(ala.value(0));
    const double realMs = mode == 0   ? ala.value(1) * 10.0
                          : mode == 1 ? ala.value(2) * 1000.0
                                      : 15000.0;
    return realMs * scenario.timeScale;
}

// The setting has two arguments but the stored word three fields, and the field not addressed
// keeps its value. From 2,0,0, "ALA 0,500" gives 0,500,0 and then "ALA 1,30" gives 1,500,30.
int BorvResponder::setAla(const Args& args, qint64, Reply& reply) {
    qint64 mode = 0;
    qint64 value = 0;
    if (args.size() != 2 || !readInt(args[0], mode) || !readInt(args[1], value))
        return 20;
    if (mode < 0 || mode > 2 || value < 0)
        return 41;
    QVector<double>& ala = state.values("ALA");
    // Makes the indexed writes below valid even if the stored list is shorter.
    ala.resize(3);
    ala[0] = double(mode);
    // The count is kept for mode 0, the seconds for the others.
    ala[mode == 0 ? 1 : 2] = double(value);
    reply.note = QString("averaging mode %1").arg(mode);
    return 0;
}

// Shows the range and pulse that LD 1 would use now, with the flags as stored. The steps mirror
// those in setLd(), so change both together.
QByteArray BorvResponder::queryStp(const Args&, qint64, int&) {
    const QVector<double>& stp = state.values("STP");
    const bool autoRange = stp.value(0) == 1 || stp.value(1) == 0;
    const bool autoPulse = stp.value(2) == 1 || stp.value(3) == 0;
    const quint32 range =
        resolveRange(autoRange ? 0 : quint32(stp.value(1)), state.synth().fibreEndM());
    const quint32 pulse = resolvePulse(autoPulse ? 0 : quint32(stp.value(3)), range);
    return "STP " + QByteArray::number(qint64(stp.value(0))) + ',' + QByteArray::number(range) +
           ',' + QByteArray::number(qint64(stp.value(2))) + ',' + QByteArray::number(pulse) + ',' +
           QByteArray::number(qint64(stp.value(4)));
}

QByteArray BorvResponder::querySmpinf(const Args&, qint64, int&) {
    return "SMPINF " + QByteArray::number(qint64(state.values("STP").value(4))) + ',' +
           QByteArray::number(TraceSynth::PointCount);
}

// Dividing by timeScale undoes the scaling in measureDurationMs(). At a scale of 0.1, 500 ms
// elapsed count as 5000 ms and are reported as 500 averages and 5 seconds.
QByteArray BorvResponder::queryAve(const Args&, qint64 now, int&) {
    const Measurement& m = state.measurement();
    const double realMs =
        (m.running ? m.elapsed(now) : state.lastDurationMs()) / state.scenario().timeScale;
    return "AVE " + QByteArray::number(qint64(state.values("ALA").value(0))) + ',' +
           QByteArray::number(qint64(realMs / 10.0)) + ',' +
           QByteArray::number(qint64(realMs / 1000.0));
}

// The module clock is the host's UTC time plus a stored offset and the zone's hours, so it runs on
// without being ticked.
QByteArray BorvResponder::queryDate2(const Args&, qint64, int&) {
    const QDateTime at =
        QDateTime::currentDateTimeUtc().addSecs(state.clockOffsetS + qint64(state.timeZone) * 3600);
    const QDate d = at.date();
    const QTime t = at.time();
    return "DATE2 " + QByteArray::number(d.year()) + ',' + QByteArray::number(d.month()) + ',' +
           QByteArray::number(d.day()) + ',' + QByteArray::number(t.hour()) + ',' +
           QByteArray::number(t.minute()) + ',' + QByteArray::number(t.second()) + ',' +
           QByteArray::number(state.timeZone);
}

// A field that is no integer gives 20, an impossible date, time or zone 41. Nothing is stored
// until all seven have passed.
int BorvResponder::setDate2(const Args& args, qint64, Reply& reply) {
    if (args.size() != 7)
        return 20;
    qint64 v[7] = {};
    for (int i = 0; i < 7; ++i) {
        if (!readInt(args[i], v[i]))
            return 20;
    }
    const QDate date{int(v[0]), int(v[1]), int(v[2])};
    const QTime time{int(v[3]), int(v[4]), int(v[5])};
    if (!date.isValid() || !time.isValid() || v[6] < -12 || v[6] > 14)
        return 41;
    // Marked as UTC so that secsTo() compares plain clock figures, free of the host's own zone and
    // daylight saving.
    const QDateTime local(date, time, Qt::UTC);
    state.timeZone = int(v[6]);
    // The zone hours come off because queryDate2() adds them again. With UTC at 10:00, setting
    // 12:00 in zone 2 gives 7200 - 7200 = 0.
    state.clockOffsetS = QDateTime::currentDateTimeUtc().secsTo(local) - v[6] * 3600;
    reply.note = "clock set";
    return 0;
}

QByteArray BorvResponder::queryNet(const Args&, qint64, int&) {
    const NetworkState& n = state.network;
    // Port 0 means none has been stored. setNet() refuses 0, so a setting cannot bring that state
    // back.
    const quint32 port = n.port != 0 ? n.port : listeningPort;
    return "NET " + n.ip.toLatin1() + ',' + QByteArray::number(port) + ',' + n.mask.toLatin1() +
           ',' + n.gateway.toLatin1();
}

// Checked in the order form (20), addresses (40), port (41), and nothing is stored unless all
// pass.
int BorvResponder::setNet(const Args& args, qint64, Reply& reply) {
    qint64 port = 0;
    if (args.size() != 4 || !readInt(args[1], port))
        return 20;
    if (!isDottedIpv4(args[0]) || !isDottedIpv4(args[2]) || !isDottedIpv4(args[3]))
        return 40;
    if (port <= 0 || port > 65535)
        return 41;
    // Stored only: the simulator keeps listening where it was started.
    state.network.ip = QString::fromLatin1(args[0]);
    state.network.port = quint32(port);
    state.network.mask = QString::fromLatin1(args[2]);
    state.network.gateway = QString::fromLatin1(args[3]);
    reply.note = "network stored";
    return 0;
}

// The scenario picks between 8, 10 and, by default, 6 fields. The short form has its own order,
// with the serial fourth and the version last. A minfFields of 6 also selects the 16-bit count in
// traceData().
QByteArray BorvResponder::queryMinf(const Args&, qint64, int&) {
    const QByteArray version = state.version.toLatin1();
    const QByteArray serial = state.serial.toLatin1();
    switch (state.scenario().minfFields) {
    case 8:
        return "MINF Kestrane,OTDR-SIM,HW1.0,FPGA1.0," + version + ",2024-01-01,2024-01-02," +
               serial;
    case 10:
        return "MINF Kestrane,OTDR-SIM,HW1.0,FPGA1.0," + version + ",2024-01-01,2024-01-02," +
               serial + ",UP1.0,MCU1.0";
    default:
        return "MINF Kestrane,OTDR-SIM,simulated," + serial + ",02:00:00:00:00:01," + version;
    }
}

// The event list is built anew from the measurement's parameters. The position and total loss come
// from its last event, so the list must not be empty.
QByteArray BorvResponder::queryAut(const Args&, qint64, int&) {
    const QVector<TraceEvent> events = state.synth().traceEvents(state.measurement().params);
    const TraceEvent& end = events.last();
    return "AUT " + QByteArray::number(events.size()) + ',' + fixed(end.fibre.positionM) + ',' +
           fixed(end.cumulativeLossDb) + ',' + fixed(35.0);
}

// Indexes start at 0 and stay below the count AUT reports: with 4 events, 3 is the last valid one
// and 4 gives 41.
QByteArray BorvResponder::queryEvn2(const Args& args, qint64, int& code) {
    const QVector<TraceEvent> events = state.synth().traceEvents(state.measurement().params);
    qint64 index = 0;
    if (args.size() != 1 || !readInt(args[0], index)) {
        code = 20;
        return QByteArray();
    }
    if (index < 0 || index >= events.size()) {
        code = 41;
        return QByteArray();
    }
    const TraceEvent& e = events[int(index)];
    return "EVN2 " + QByteArray::number(index) + ',' + fixed(e.fibre.positionM) + ',' +
           fixed(e.fibre.lossDb) + ',' + fixed(e.fibre.reflectanceDb) + ',' +
           fixed(e.cumulativeLossDb) + ',' + QByteArray::number(e.fibre.type);
}

// Echoes the five numbers and adds the loss of the event nearest to the first. With events at 1000
// and 2000 m, 1600 picks the second; on a tie the earlier event stays.
QByteArray BorvResponder::querySplice(const Args& args, qint64, int& code) {
    double values[5] = {};
    for (int i = 0; i < 5; ++i) {
        if (args.size() != 5 || !readDouble(args[i], values[i])) {
            code = 20;
            return QByteArray();
        }
    }
    const QVector<TraceEvent> events = state.synth().traceEvents(state.measurement().params);
    const TraceEvent* nearest = &events.first();
    for (const TraceEvent& e : events) {
        if (std::abs(e.fibre.positionM - values[0]) <
            std::abs(nearest->fibre.positionM - values[0]))
            nearest = &e;
    }
    return "SPLICE " + fixed(values[0]) + ',' + fixed(values[1]) + ',' + fixed(values[2]) + ',' +
           fixed(values[3]) + ',' + fixed(values[4]) + ',' + fixed(nearest->fibre.lossDb);
}

// Events with a reflectance of 0 are passed over, but the number reported still counts them, so it
// is the index EVN2 takes. The second argument must be a number and has no effect on the result.
QByteArray BorvResponder::queryReflct(const Args& args, qint64, int& code) {
    double at = 0;
    double unused = 0;
    if (args.size() != 2 || !readDouble(args[0], at) || !readDouble(args[1], unused)) {
        code = 20;
        return QByteArray();
    }
    const QVector<TraceEvent> events = state.synth().traceEvents(state.measurement().params);
    int nearest = -1;
    for (int i = 0; i < events.size(); ++i) {
        if (events[i].fibre.reflectanceDb == 0)
            continue;
        if (nearest < 0 || std::abs(events[i].fibre.positionM - at) <
                               std::abs(events[nearest].fibre.positionM - at))
            nearest = i;
    }
    const TraceEvent& e = events[nearest];
    return "REFLCT " + QByteArray::number(nearest) + ',' + fixed(e.fibre.positionM) + ',' +
           fixed(e.fibre.reflectanceDb);
}

// Adds the fibre's attenuation over the distance to the loss of each event after the nearer point,
// up to and including the farther one. An event on the border of two adjoining spans is thus
// counted once. At 0.2 dB/km, 1000 to 6000 m gives 1.0, and a 0.1 dB event between them makes
// 1.100. The points may come in either order and are echoed as given.
QByteArray BorvResponder::lossBetween(const char* word, const Args& args, int& code) const {
    double x1 = 0;
    double x2 = 0;
    if (args.size() != 2 || !readDouble(args[0], x1) || !readDouble(args[1], x2)) {
        code = 20;
        return QByteArray();
    }
    const TraceParams& params = state.measurement().params;
    const double from = std::min(x1, x2);
    const double to = std::max(x1, x2);
    double loss = TraceSynth::attenuationDbPerKm(params.wavelengthNm) * (to - from) / 1000.0;
    for (const FibreEvent& e : state.synth().fibre()) {
        if (e.positionM > from && e.positionM <= to)
            loss += e.lossDb;
    }
    return QByteArray(word) + ' ' + fixed(x1) + ',' + fixed(x2) + ',' + fixed(loss, 3);
}

// LOS2 and TLOS share one calculation and differ only in the word echoed.
QByteArray BorvResponder::queryLos2(const Args& args, qint64, int& code) {
    return lossBetween("LOS2", args, code);
}

QByteArray BorvResponder::queryTlos(const Args& args, qint64, int& code) {
    return lossBetween("TLOS", args, code);
}

QByteArray BorvResponder::queryStatus(const Args&, qint64, int&) {
    return state.measurement().running ? "STATUS 1" : "STATUS 0";
}

// During a measurement the wave is ready once the scenario's first-curve delay has passed;
// otherwise it depends on measuredSor().
bool BorvResponder::waveReady(qint64 now) const {
    const Measurement& m = state.measurement();
    if (m.running)
        return m.elapsed(now) >= state.scenario().firstCurveDelayMs();
    return state.measuredSor();
}

QByteArray BorvResponder::queryWav(const Args&, qint64 now, int&) {
    return waveReady(now) ? "WAV 1" : "WAV 0";
}

// A number other than 0 comes only from a fault code, which answer() handles before this is
// called.
QByteArray BorvResponder::queryErr(const Args&, qint64, int&) { return "ERR 0"; }

// Sends a 4-byte length, high byte first, and then the file. Under LengthMismatch the length says
// one more than follows: 1001 for 1000 bytes.
QByteArray BorvResponder::getFile(const FaultRule* rule) {
    const QByteArray sor = state.sor();
    const bool mismatch = rule && rule->action == FaultRule::Action::LengthMismatch;
    QByteArray out;
    out.reserve(sor.size() + 4);
    appendBe32(out, quint32(sor.size()) + (mismatch ? 1u : 0u));
    out += sor;
    return out;
}

// Sends the point count and then one 16-bit value per point, all high byte first.
QByteArray BorvResponder::traceData(qint64 now, const FaultRule* rule) {
    const std::vector<float> levels = state.curve(now);
    const bool narrow = state.scenario().minfFields == 6;
    const bool over = rule && rule->action == FaultRule::Action::OverCapacity;
    int count = std::min({int(levels.size()), TraceSynth::RangePointCount,
                          int(narrow ? maxSamples16 : maxSamples32)});
    // Announces 65537 points, one above the wide limit. The narrow form is left alone because its
    // 16-bit count cannot hold that number.
    if (over && !narrow)
        count = maxSamples32 + 1;
    QByteArray out;
    out.reserve(4 + 2 * count);
    if (narrow)
        appendBe16(out, quint16(count));
    else
        appendBe32(out, quint32(count));
    for (int i = 0; i < count; ++i) {
        // Past the end of the curve the last level is repeated, so the values sent still match the
        // announced count. An empty curve gives zeros.
        const float level = levels.empty() ? 0.0f : levels[std::min(size_t(i), levels.size() - 1)];
        // Thousandths, so 12.345 becomes 12345. Clamping comes before the cast, which would
        // otherwise wrap a negative level round to a large value.
        appendBe16(out, quint16(std::clamp(std::lround(level * 1000.0), 0L, 65535L)));
    }
    return out;
}

} // namespace sim
