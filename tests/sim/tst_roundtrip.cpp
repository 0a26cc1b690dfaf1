// The program's builders and parsers against the simulator, over the program's own links: two
// implementations written apart from each other, each checking the other on every BORV word,
// every TAMREK frame the program builds and every serial text.

#include "modulecommands.h"
#include "programside.h"
#include "protocols/borv/commandwords.h"
#include "protocols/tamrek/commandids.h"
#include "protocols/tamrek/serialwords.h"
#include "simstart.h"

#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using Result = ProtocolBase::ParseResult;
using Build = std::function<Command(ProgramSide&)>;
// Empty when everything the parser stored is what the module holds; else what differs.
using Check = std::function<QString(ProgramSide&, sim::SimModule&)>;

// One exchange: a command and the result its answer must parse to. A step without a command
// takes the next frame the module sends by itself; a result of noAnswer expects silence.
struct Step {
    // Called when its step is due, not when the row is made, so the command is built from the
    // records and protocol state that the earlier steps left behind.
    Build build;
    // Holds a parser result or the noAnswer marker, which is why it is a plain int and not the
    // enumeration.
    int result = ProtocolBase::ResultOK;
    // May be empty. It runs only after the result has matched, and also after a silent step, where
    // it can ask the module what it received.
    Check check;
};
// A marker and not a parser result, so it must stay different from every value of ParseResult.
// runSteps tests for it before it compares results.
constexpr int noAnswer = -1;
// Room for a frame the module sends by itself, or for silence to show.
constexpr int unaskedWaitMs = 5000;
// A silent step always costs this whole time, because only waiting to the end shows that nothing
// came.
constexpr int silenceMs = 800;
using Steps = QList<Step>;

// The texts must match exactly. The closing "; " lets a check join several comparisons with +, and
// the sum is empty only when each part is. All three values go into one arg call, so a percent
// sign inside a text is not taken for a place marker.
QString differs(const char* what, const QString& actual, const QString& expected) {
    return actual == expected ? QString()
                              : QString("%1 is \"%2\", not \"%3\"; ").arg(what, actual, expected);
}

// Integers, bools and floats come through here as doubles. The tolerance is needed because records
// hold floats: -79.6f is about 1.5e-6 away from the double -79.6 and would fail an exact
// comparison, while a difference of 0.001 is still reported. A NaN is below no tolerance, so it is
// reported too.
QString differs(const char* what, double actual, double expected) {
    return std::abs(actual - expected) < 1e-4
               ? QString()
               : QString("%1 is %2, not %3; ").arg(what).arg(actual).arg(expected);
}

} // namespace

// The macro specializes a template of Qt's at global scope, so the unnamed namespace is closed
// before it and opened again after it. A test column can hold Steps only once the type is declared
// here.
Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(Check)

namespace {

using Records = param::CmdRecordsTyp;

// A query through the word's builder, from the program's setting record.
template <typename Record>
Build query(CommandWords::Index code,
            QByteArray (BORV_Protocol::*builder)(quint32, const Record&) const,
            Record Records::*record, quint32 timeout = 0, quint32 interval = 0) {
    // The pointers to the builder and to the record are copied into the lambda, while the record
    // itself is looked up in the running side when the step is due.
    return [=](ProgramSide& side) {
        BORV_Protocol& p = side.borv();
        // The 1 passed to the builder selects the query form. The builder still gets the setting
        // record, since some words send an argument with their query; the checks look in
        // checkRecords instead, so a value left over from a setting cannot pass for an answer.
        return makeCommand(code, (p.*builder)(1, p.setRecords.*record), 1, 1, timeout, interval);
    };
}

// A setting through the word's builder, after `fill` put the values into the setting record.
template <typename Record>
Build setting(CommandWords::Index code,
              QByteArray (BORV_Protocol::*builder)(quint32, const Record&) const,
              Record Records::*record, std::function<void(Record&)> fill, quint32 timeout = 0) {
    // The record outlives the step. Fields that `fill` does not touch keep what an earlier step of
    // the same row put there, and go out again with the next setting of that word.
    return [=](ProgramSide& side) {
        BORV_Protocol& p = side.borv();
        // Must come before the builder call, which reads the same record.
        fill(p.setRecords.*record);
        return makeCommand(code, (p.*builder)(0, p.setRecords.*record), 0, 1, timeout);
    };
}

// A text the command panel sends as it stands.
Build panelText(CommandWords::Index code, const QByteArray& text, quint32 queryFlag) {
    // No builder takes part, so the bytes reach the link exactly as written in the row. The query
    // flag has to be given by hand, because nothing derives it from a question mark in the text.
    return [=](ProgramSide&) { return makeCommand(code, text, queryFlag); };
}

// Shortens the usual case. A row that expects an error, a time-out or silence writes its step out
// in braces instead.
Step ok(const Build& build, const Check& check = Check()) {
    return {build, ProtocolBase::ResultOK, check};
}

// What the checks compare. It is kept apart from setRecords, which the settings fill, so a value
// found here did not come straight from the row's own `fill`.
const Records& read(ProgramSide& side) { return side.borv().checkRecords; }

// Goes with a step that expects DeviceError. The result shows only that the module refused, and
// this shows that it refused for the intended reason.
Check errorCodeIs(int code) {
    return [code](ProgramSide& side, sim::SimModule&) {
        return side.borv().lastErrorCode() == code
                   ? QString()
                   : QString("error code %1, not %2").arg(side.borv().lastErrorCode()).arg(code);
    };
}

} // namespace

// Qt Test calls each function ending in _data first and then runs its partner once for every row.
// Each run starts its own simulator and its own ProgramSide, so rows share no settings and can be
// run alone or in any order, whereas the steps inside a row build on one another. The three pairs
// differ in the link and the protocol they use: BORV words over TCP, TAMREK frames over TCP, and
// TAMREK texts over a serial port.
class RoundTripTest : public QObject {
    Q_OBJECT

private slots:
    // The column names and types set up here must be the ones borvWords fetches, or the fetch
    // fails when the test runs.
    void borvWords_data();
    void borvWords();
    void tamrekFrames_data();
    void tamrekFrames();
    // Has no scenario column, because every serial row runs against the simulator's default
    // scenario.
    void serialTexts_data();
    void serialTexts();
};

void RoundTripTest::borvWords_data() {
    QTest::addColumn<QByteArray>("scenario");
    QTest::addColumn<Steps>("steps");
    using W = CommandWords::Index;
    using B = BORV_Protocol;
    // An empty JSON object leaves the simulator at its defaults. Rows that need another module
    // behaviour pass their own object as the last argument.
    auto row = [](const char* name, const Steps& steps, const QByteArray& json = "{}") {
        QTest::newRow(name) << json << steps;
    };

    // Reads the state back after the start and again after the stop. A module that merely
    // acknowledged LD would fail one of the two, since they expect 1 and then 0.
    row("LD start, read back, stop",
        {ok(setting<param::LD_Typ>(W::LD, &B::buildLd, &Records::ld,
                                   [](param::LD_Typ& r) { r.startEnd.value = 1; })),
         ok(query(W::LD, &B::buildLd, &Records::ld),
            [](ProgramSide& s, sim::SimModule&) {
                return differs("LD", read(s).ld.startEnd.value, 1);
            }),
         ok(setting<param::LD_Typ>(
             W::LD, &B::buildLd, &Records::ld, [](param::LD_Typ& r) { r.startEnd.value = 0; },
             2000)),
         ok(query(W::LD, &B::buildLd, &Records::ld), [](ProgramSide& s, sim::SimModule&) {
             return differs("LD", read(s).ld.startEnd.value, 0);
         })});
    // The first query comes before any setting and fixes the default of 1.55, which the INI row
    // further down relies on when it expects the defaults back.
    row("WLS default, set, read back",
        {ok(query(W::WLS, &B::buildWls, &Records::wls),
            [](ProgramSide& s, sim::SimModule&) {
                // The value is held as a float, so it equals 1.55 only within the tolerance of
                // differs.
                return differs("WLS", read(s).wls.wave.value, 1.55);
            }),
         ok(setting<param::WLS_Typ>(W::WLS, &B::buildWls, &Records::wls,
                                    [](param::WLS_Typ& r) { r.wave.value = 1.31f; })),
         ok(query(W::WLS, &B::buildWls, &Records::wls), [](ProgramSide& s, sim::SimModule&) {
             return differs("WLS", read(s).wls.wave.value, 1.31);
         })});
    // 1.8 must be turned down with code 115. The step fails if the module accepts the value, and
    // also if it refuses with another code.
    row("WLS out of range gives CODE_SET_NOWAVE",
        {{setting<param::WLS_Typ>(W::WLS, &B::buildWls, &Records::wls,
                                  [](param::WLS_Typ& r) { r.wave.value = 1.8f; }),
          ProtocolBase::DeviceError, errorCodeIs(115)}});
    // Two settings of one word, where the second changes only the mode. The seconds value goes
    // into the record with the first setting and is checked after the second.
    row("ALA count and seconds modes",
        {ok(setting<param::ALA_Typ>(W::ALA, &B::buildAla, &Records::ala,
                                    [](param::ALA_Typ& r) {
                                        r.mode.value = 0;
                                        // Checked while the mode is 0. The seconds set beside it
                                        // are not looked at until the mode is 1.
                                        r.count.value = 100;
                                        r.sec.value = 30;
                                    })),
         ok(query(W::ALA, &B::buildAla, &Records::ala),
            [](ProgramSide& s, sim::SimModule&) {
                return differs("mode", read(s).ala.mode.value, 0) +
                       differs("count", read(s).ala.count.value, 100);
            }),
         ok(setting<param::ALA_Typ>(W::ALA, &B::buildAla, &Records::ala,
                                    [](param::ALA_Typ& r) { r.mode.value = 1; })),
         ok(query(W::ALA, &B::buildAla, &Records::ala), [](ProgramSide& s, sim::SimModule&) {
             // The second setting filled in only the mode. The 30 was put into the record by the
             // first setting and went out again with the second, so this also shows that
             // setRecords lasts from step to step.
             return differs("mode", read(s).ala.mode.value, 1) +
                    differs("seconds", read(s).ala.sec.value, 30);
         })});
    // With the mode flags at 1 the answer carries the values the module chose, 20000 and 250, and
    // not placeholders. With the flags at 0 it has to return the 5000 and 100 that were set.
    row("STP automatic resolved, then set",
        {ok(query(W::STP, &B::buildStp, &Records::stp),
            [](ProgramSide& s, sim::SimModule&) {
                const param::STP_Typ& r = read(s).stp;
                return differs("range mode", r.disRangeMode.value, 1) +
                       differs("range", r.disRange.value, 20000) +
                       differs("pulse mode", r.pulseWidthMode.value, 1) +
                       differs("pulse", r.pulseWidth.value, 250) +
                       differs("sampling", r.samplingMode.value, 1);
            }),
         ok(setting<param::STP_Typ>(W::STP, &B::buildStp, &Records::stp,
                                    [](param::STP_Typ& r) {
                                        // The flags go to 0 together with the values; the range
                                        // and pulse belong to the manual modes that these flags
                                        // select.
                                        r.disRangeMode.value = 0;
                                        r.disRange.value = 5000;
                                        r.pulseWidthMode.value = 0;
                                        r.pulseWidth.value = 100;
                                        r.samplingMode.value = 0;
                                    })),
         ok(query(W::STP, &B::buildStp, &Records::stp), [](ProgramSide& s, sim::SimModule&) {
             const param::STP_Typ& r = read(s).stp;
             return differs("range mode", r.disRangeMode.value, 0) +
                    differs("range", r.disRange.value, 5000) +
                    differs("pulse", r.pulseWidth.value, 100) +
                    differs("range text", r.disRange.text, "5000");
         })});
    row("APR", {ok(setting<param::APR_Typ>(W::APR, &B::buildApr, &Records::apr,
                                           [](param::APR_Typ& r) { r.mode.value = 1; })),
                ok(query(W::APR, &B::buildApr, &Records::apr), [](ProgramSide& s, sim::SimModule&) {
                    return differs("APR", read(s).apr.mode.value, 1);
                })});
    row("THS", {ok(setting<param::THS_Typ>(W::THS, &B::buildThs, &Records::ths,
                                           [](param::THS_Typ& r) { r.threshold.value = 0.5f; })),
                ok(query(W::THS, &B::buildThs, &Records::ths), [](ProgramSide& s, sim::SimModule&) {
                    return differs("THS", read(s).ths.threshold.value, 0.5);
                })});
    // A negative threshold, so the sign has to survive the builder, the module and the parser.
    row("THR2 negative",
        {ok(setting<param::THR2_Typ>(W::THR2, &B::buildThr2, &Records::thr2,
                                     [](param::THR2_Typ& r) { r.threshold.value = -40.0f; })),
         ok(query(W::THR2, &B::buildThr2, &Records::thr2), [](ProgramSide& s, sim::SimModule&) {
             return differs("THR2", read(s).thr2.threshold.value, -40.0);
         })});
    row("THF", {ok(setting<param::THF_Typ>(W::THF, &B::buildThf, &Records::thf,
                                           [](param::THF_Typ& r) { r.threshold.value = 7; })),
                ok(query(W::THF, &B::buildThf, &Records::thf), [](ProgramSide& s, sim::SimModule&) {
                    return differs("THF", read(s).thf.threshold.value, 7);
                })});
    // 1.4677f is not exactly 1.4677, but rounded to six decimals it is written as "1.467700". The
    // text check fails if either side uses fewer digits, which the numeric check with its
    // tolerance could miss.
    row("IOR six decimals",
        {ok(setting<param::IOR_Typ>(W::IOR, &B::buildIor, &Records::ior,
                                    [](param::IOR_Typ& r) { r.threshold.value = 1.4677f; })),
         ok(query(W::IOR, &B::buildIor, &Records::ior), [](ProgramSide& s, sim::SimModule&) {
             return differs("IOR", read(s).ior.threshold.value, 1.4677) +
                    differs("IOR text", read(s).ior.threshold.text, "1.467700");
         })});
    // The same 1.8 that WLS refuses with 115 is refused here with 41, so the code depends on the
    // word and not on the value alone.
    row("IOR out of range gives CODE_EXECUT_OUTOFRANGE",
        {{setting<param::IOR_Typ>(W::IOR, &B::buildIor, &Records::ior,
                                  [](param::IOR_Typ& r) { r.threshold.value = 1.8f; }),
          ProtocolBase::DeviceError, errorCodeIs(41)}});
    // A negative value with a decimal that a float cannot hold exactly; the numeric comparison has
    // to allow for the rounding.
    row("BSL2",
        {ok(setting<param::BSL2_Typ>(W::BSL2, &B::buildBsl2, &Records::bsl2,
                                     [](param::BSL2_Typ& r) { r.threshold.value = -79.6f; })),
         ok(query(W::BSL2, &B::buildBsl2, &Records::bsl2), [](ProgramSide& s, sim::SimModule&) {
             return differs("BSL2", read(s).bsl2.threshold.value, -79.6);
         })});
    // No setting comes first, so both expected values are the module's defaults.
    row("SMPINF", {ok(query(W::SMPINF, &B::buildSmpinf, &Records::smpinf),
                      [](ProgramSide& s, sim::SimModule&) {
                          return differs("mode", read(s).smpinf.mode.value, 1) +
                                 differs("count", read(s).smpinf.count.value, 16000);
                      })});
    row("SRLV",
        {ok(setting<param::SRLV_Typ>(
             W::SRLV, &B::buildSrlv, &Records::srlv, [](param::SRLV_Typ& r) { r.level.value = 3; },
             600)),
         ok(query(W::SRLV, &B::buildSrlv, &Records::srlv), [](ProgramSide& s, sim::SimModule&) {
             return differs("SRLV", read(s).srlv.level.value, 3);
         })});
    // No LD step comes first, so the module has measured nothing in this row and must still answer
    // with a file that the parser can store.
    row("GETFILE before any measurement: the default file",
        {ok(query(W::GETFILE, &B::buildGetfile, &Records::getfile, 0, 1000),
            [](ProgramSide& s, sim::SimModule&) {
                const param::GETFILE_Typ& r = read(s).getfile;
                // The length is tested first, so the three bytes are read only when the parser
                // stored more than four. An SOR file of the second format version begins with a
                // block named Map.
                return r.length > 4 && QByteArray(r.data, 3) == "Map"
                           ? QString()
                           : QString("file of %1 bytes, not an SOR file").arg(r.length);
            })});
    row("HDFG",
        {ok(setting<param::HDFG_Typ>(W::HDFG, &B::buildHdfg, &Records::hdfg,
                                     [](param::HDFG_Typ& r) { r.value.value = 1; })),
         ok(query(W::HDFG, &B::buildHdfg, &Records::hdfg), [](ProgramSide& s, sim::SimModule&) {
             return differs("HDFG", read(s).hdfg.value.value, 1);
         })});
    // -8 tests the sign of the time difference beside fields that are otherwise positive.
    row("DATE2 with a negative time difference",
        {ok(setting<param::DATE2_Typ>(W::DATE2, &B::buildDate2, &Records::date2,
                                      [](param::DATE2_Typ& r) {
                                          r.year.value = 2024;
                                          r.month.value = 3;
                                          r.day.value = 9;
                                          r.hour.value = 14;
                                          // The minute and second are set but not compared. The
                                          // hour is, and from 14:05:00 it stays 14 for another 55
                                          // minutes, so a clock that runs on between the steps
                                          // does not upset the row.
                                          r.minute.value = 5;
                                          r.second.value = 0;
                                          r.timeDifference.value = -8;
                                      })),
         ok(query(W::DATE2, &B::buildDate2, &Records::date2), [](ProgramSide& s, sim::SimModule&) {
             const param::DATE2_Typ& r = read(s).date2;
             return differs("year", r.year.value, 2024) + differs("month", r.month.value, 3) +
                    differs("day", r.day.value, 9) + differs("hour", r.hour.value, 14) +
                    differs("difference", r.timeDifference.value, -8);
         })});
    // Both queries and the setting travel over the one connection opened at the start of the row.
    // The new address must therefore be stored and reported without cutting the link that is in
    // use.
    row("NET listening address, then set",
        {ok(query(W::NET, &B::buildNet, &Records::net),
            [](ProgramSide& s, sim::SimModule& m) {
                return differs("ip", read(s).net.ip, "127.0.0.1") +
                       differs("port", read(s).net.portValue, m.tcpPort());
            }),
         ok(setting<param::IP_SettingTyp>(W::NET, &B::buildNet, &Records::net,
                                          [](param::IP_SettingTyp& r) {
                                              r.ip = "192.168.1.10";
                                              r.portValue = 6000;
                                              r.netmask = "255.255.255.0";
                                              r.gateway = "192.168.1.1";
                                          })),
         ok(query(W::NET, &B::buildNet, &Records::net), [](ProgramSide& s, sim::SimModule&) {
             const param::IP_SettingTyp& r = read(s).net;
             return differs("ip", r.ip, "192.168.1.10") + differs("port", r.portValue, 6000) +
                    differs("netmask", r.netmask, "255.255.255.0") +
                    differs("gateway", r.gateway, "192.168.1.1");
         })});
    // The scenario names no field count, so six is the default form of the answer. The two rows
    // after it ask for the longer forms, and the parser must tell all three apart by itself.
    row("MINF six fields",
        {ok(query(W::MINF, &B::buildMinf, &Records::minf), [](ProgramSide& s, sim::SimModule&) {
            return differs("code", read(s).minf.code, 6) +
                   differs("version", read(s).minf.softVer.isEmpty(), false);
        })});
    row("MINF eight fields",
        {ok(query(W::MINF, &B::buildMinf, &Records::minf),
            [](ProgramSide& s, sim::SimModule&) { return differs("code", read(s).minf.code, 8); })},
        R"({"minfFields":8})");
    row("MINF ten fields",
        {ok(query(W::MINF, &B::buildMinf, &Records::minf),
            [](ProgramSide& s, sim::SimModule&) {
                return differs("code", read(s).minf.code, 10);
            })},
        R"({"minfFields":10})");
    row("CONNTM", {ok(setting<param::CONNTM_Typ>(W::CONNTM, &B::buildConntm, &Records::conntm,
                                                 [](param::CONNTM_Typ& r) { r.sec.value = 30; })),
                   ok(query(W::CONNTM, &B::buildConntm, &Records::conntm),
                      [](ProgramSide& s, sim::SimModule&) {
                          return differs("CONNTM", read(s).conntm.sec.value, 30);
                      })});
    // The event count and the length describe the simulated fibre that the rows from EVN2 to TLOS
    // also measure. Changing that fibre means changing all of them together.
    row("AUT from the fibre",
        {ok(query(W::AUT, &B::buildAut, &Records::aut), [](ProgramSide& s, sim::SimModule&) {
            return differs("events", read(s).aut.eventNum, "4") +
                   differs("length", read(s).aut.fiberLen, "10000.00");
        })});
    // The curve is asked for only after a start and a stop, and the MINF query between them and
    // DAT has to succeed as well. DAT gets a longer time-out of its own, 20000.
    row("DAT after a measurement, 16-bit count",
        {ok(setting<param::LD_Typ>(W::LD, &B::buildLd, &Records::ld,
                                   [](param::LD_Typ& r) { r.startEnd.value = 1; })),
         ok(setting<param::LD_Typ>(
             W::LD, &B::buildLd, &Records::ld, [](param::LD_Typ& r) { r.startEnd.value = 0; },
             2000)),
         ok(query(W::MINF, &B::buildMinf, &Records::minf)),
         ok(query(W::DAT, &B::buildDat, &Records::dat, 20000, 1000),
            [](ProgramSide& s, sim::SimModule&) {
                // The TAMREK trace rows expect the same 12800 samples, so both protocols deliver
                // curves of one size.
                return differs("count", read(s).dat.trace16.count, 12800);
            })},
        R"({"measureMs":100})");
    // Nothing has been started in this row, so the average count must be 0 and the query must
    // still be answered without an error.
    row("AVE idle",
        {ok(query(W::AVE, &B::buildAve, &Records::ave), [](ProgramSide& s, sim::SimModule&) {
            return differs("count", read(s).ave.aveCount.value, 0);
        })});
    // Written out by hand because query() sends the setting record as it stands, and here the
    // event number must be put into it first. Event 1 is the splice at 2500.00 with a loss of
    // 0.10.
    row("EVN2 splice", {{[](ProgramSide& side) {
                             BORV_Protocol& p = side.borv();
                             p.setRecords.evn2.eventNum.value = 1;
                             return makeCommand(CommandWords::EVN2,
                                                p.buildEvn2(1, p.setRecords.evn2), 1);
                         },
                         ProtocolBase::ResultOK,
                         [](ProgramSide& s, sim::SimModule&) {
                             return differs("location", read(s).evn2.location.text, "2500.00") +
                                    differs("loss", read(s).evn2.spliceLoss.text, "0.10");
                         }}});
    // The fibre reports four events, and number 1 is the one at 2500. Number 4 is refused, so the
    // numbers start at 0 and the last valid one is 3.
    row("EVN2 past the last event", {{[](ProgramSide& side) {
                                          BORV_Protocol& p = side.borv();
                                          p.setRecords.evn2.eventNum.value = 4;
                                          return makeCommand(CommandWords::EVN2,
                                                             p.buildEvn2(1, p.setRecords.evn2), 1);
                                      },
                                      ProtocolBase::DeviceError, errorCodeIs(41)}});
    // Here the event is named by its location and not by its number. The value 5000 must lead to
    // the connector and its loss of 0.40, not to the splice at 2500 with 0.10.
    row("SPLICE connector loss",
        {{[](ProgramSide& side) {
              BORV_Protocol& p = side.borv();
              p.setRecords.splice.eventLocation.value = 5000;
              return makeCommand(CommandWords::SPLICE, p.buildSplice(1, p.setRecords.splice), 1);
          },
          ProtocolBase::ResultOK,
          [](ProgramSide& s, sim::SimModule&) {
              return differs("loss", read(s).splice.spliceLoss.text, "0.40");
          }}});
    // The fibre has only four events, so the 9990 in eventNum acts as a position. It lies 10 short
    // of the end, and the answer must still give the peak at 10000.00, so an exact hit is not
    // required.
    row("REFLCT end",
        {{[](ProgramSide& side) {
              BORV_Protocol& p = side.borv();
              p.setRecords.reflct.eventNum.value = 9990;
              return makeCommand(CommandWords::REFLCT, p.buildReflct(1, p.setRecords.reflct), 1);
          },
          ProtocolBase::ResultOK,
          [](ProgramSide& s, sim::SimModule&) {
              return differs("peak", read(s).reflct.peakLocation.text, "10000.00") +
                     differs("reflectance", read(s).reflct.reflectance.text, "-14.00");
          }}});
    // Only x2 is set. The stretch from 0 to 2000 ends before the splice at 2500, so 0.380 is the
    // loss of the plain fibre: 0.190 for each 1000.
    row("LOS2 between two points", {{[](ProgramSide& side) {
                                         BORV_Protocol& p = side.borv();
                                         p.setRecords.los2.x2.value = 2000;
                                         return makeCommand(CommandWords::LOS2,
                                                            p.buildLos2(1, p.setRecords.los2), 1);
                                     },
                                     ProtocolBase::ResultOK,
                                     [](ProgramSide& s, sim::SimModule&) {
                                         return differs("loss", read(s).los2.loss.text, "0.380");
                                     }}});
    // From 0 to 3000 the fibre alone loses 3 times 0.190, which is 0.570. The splice at 2500 adds
    // 0.10, which gives the expected 0.670; leaving the splice out would show as 0.570.
    row("TLOS over the splice", {{[](ProgramSide& side) {
                                      BORV_Protocol& p = side.borv();
                                      p.setRecords.tlos.x2.value = 3000;
                                      return makeCommand(CommandWords::TLOS,
                                                         p.buildTlos(1, p.setRecords.tlos), 1);
                                  },
                                  ProtocolBase::ResultOK,
                                  [](ProgramSide& s, sim::SimModule&) {
                                      return differs("loss", read(s).tlos.loss.text, "0.670");
                                  }}});
    // Compared as text, so the answer must carry two decimals: 12.5 goes out and "12.50" comes
    // back.
    row("OFS", {ok(setting<param::OFS_Typ>(W::OFS, &B::buildOfs, &Records::ofs,
                                           [](param::OFS_Typ& r) { r.relativeDis.value = 12.5f; })),
                ok(query(W::OFS, &B::buildOfs, &Records::ofs), [](ProgramSide& s, sim::SimModule&) {
                    return differs("OFS", read(s).ofs.relativeDis.text, "12.50");
                })});
    // No measurement has been started, so 0 stands for the idle state here.
    row("STATUS idle", {ok(query(W::STATUS, &B::buildStatus, &Records::status, 20000),
                           [](ProgramSide& s, sim::SimModule&) {
                               return differs("STATUS", read(s).status.moduleStatus.value, 0);
                           })});
    row("ERR", {ok(query(W::ERR, &B::buildErr, &Records::err), [](ProgramSide& s, sim::SimModule&) {
            return differs("ERR", read(s).err.errorCode.value, 0);
        })});
    // The 0 holds because nothing was measured in this row; a start placed before this query could
    // change the answer.
    row("WAV before a curve",
        {ok(query(W::WAV, &B::buildWav, &Records::wav, 20000), [](ProgramSide& s, sim::SimModule&) {
            return differs("WAV", read(s).wav.waveStatus.value, 0);
        })});
    // Six different values, so that fields exchanged or shifted between the builder, the module
    // and the parser would show. The first and the last are compared, and a shift along the list
    // moves at least one of them.
    row("SMPPRM", {ok(setting<param::SMPPRM_Typ>(W::SMPPRM, &B::buildSmpprm, &Records::smpprm,
                                                 [](param::SMPPRM_Typ& r) {
                                                     r.samplingPoint.value = 1;
                                                     r.samplingGap.value = 2;
                                                     r.samplingAdd.value = 3;
                                                     r.samplingMul.value = 4;
                                                     r.intervalPoint.value = 5;
                                                     r.pulse.value = 6;
                                                 })),
                   ok(query(W::SMPPRM, &B::buildSmpprm, &Records::smpprm),
                      [](ProgramSide& s, sim::SimModule&) {
                          return differs("point", read(s).smpprm.samplingPoint.value, 1) +
                                 differs("pulse", read(s).smpprm.pulse.value, 6);
                      })});
    // 40.5 and 2.5 differ from the defaults 38.5 and 2.1, so the second read-back cannot pass on
    // values that were never changed. Both need their decimal to survive.
    row("APDLD default and decimals read back",
        {ok(query(W::APDLD, &B::buildApdld, &Records::apdld),
            [](ProgramSide& s, sim::SimModule&) {
                return differs("APD", read(s).apdld.apdVolt.value, 38.5) +
                       differs("LD", read(s).apdld.ldVolt.value, 2.1);
            }),
         ok(setting<param::APDLD_Typ>(W::APDLD, &B::buildApdld, &Records::apdld,
                                      [](param::APDLD_Typ& r) {
                                          r.apdVolt.value = 40.5f;
                                          r.ldVolt.value = 2.5f;
                                      })),
         ok(query(W::APDLD, &B::buildApdld, &Records::apdld), [](ProgramSide& s, sim::SimModule&) {
             return differs("APD", read(s).apdld.apdVolt.value, 40.5) +
                    differs("LD", read(s).apdld.ldVolt.value, 2.5);
         })});
    // The two compared fields hold different numbers, 200 and 3, so an answer with its fields
    // exchanged fails.
    row("SGLNK",
        {ok(setting<param::SGLNK_Typ>(W::SGLNK, &B::buildSglnk, &Records::sglnk,
                                      [](param::SGLNK_Typ& r) {
                                          r.selAmp.value = 1;
                                          r.firstRef.value = 200;
                                          r.secondGain.value = 3;
                                      })),
         ok(query(W::SGLNK, &B::buildSglnk, &Records::sglnk), [](ProgramSide& s, sim::SimModule&) {
             return differs("first", read(s).sglnk.firstRef.value, 200) +
                    differs("gain", read(s).sglnk.secondGain.value, 3);
         })});
    // The program does not read RDMV answers at all.
    row("RDMV", {{query(W::RDMV, &B::buildRdmv, &Records::rdmv), ProtocolBase::Unkonwn, {}}});
    // The wavelength is moved to 1.31 first. Without that step the last query would find 1.55
    // whether or not INI did anything.
    row("INI panel text restores defaults",
        {ok(setting<param::WLS_Typ>(W::WLS, &B::buildWls, &Records::wls,
                                    [](param::WLS_Typ& r) { r.wave.value = 1.31f; })),
         ok(panelText(W::INI, "INI", 0)),
         ok(query(W::WLS, &B::buildWls, &Records::wls), [](ProgramSide& s, sim::SimModule&) {
             return differs("WLS", read(s).wls.wave.value, 1.55);
         })});
    // The module resets without a word: the link's time-out, and the connection is gone.
    row("RST panel text: no answer, connection closed",
        {{panelText(W::RST, "RST", 0), ProtocolBase::Timeout, [](ProgramSide& s, sim::SimModule&) {
              // The check runs after the time-out has been parsed and allows another three seconds
              // for the connection to close.
              return s.waitForClose(3000) ? QString() : QString("still connected");
          }}});
    // The same text as in the row above, but this scenario makes the module answer. The step
    // therefore expects an ordinary good result and does not look at the connection.
    row("RST panel text answered when the scenario says so", {ok(panelText(W::RST, "RST", 0))},
        R"({"rstAnswers":true})");
    row("SLFTST", {ok(query(W::SLFTST, &B::buildSlftst, &Records::slftst),
                      [](ProgramSide& s, sim::SimModule&) {
                          return differs("SLFTST", read(s).slftst.code.value, 0);
                      })});
    row("DLMODE", {ok(setting<param::DLMODE_Typ>(W::DLMODE, &B::buildDlmode, &Records::dlmode,
                                                 [](param::DLMODE_Typ& r) { r.value.value = 1; })),
                   ok(query(W::DLMODE, &B::buildDlmode, &Records::dlmode),
                      [](ProgramSide& s, sim::SimModule&) {
                          return differs("DLMODE", read(s).dlmode.value.value, 1);
                      })});
    // The text ends in a question mark, so the query flag is 1 here, unlike the INI and RST texts,
    // which pass 0.
    row("DWNLD panel text",
        {ok(panelText(W::DWNLD, "DWNLD?", 1), [](ProgramSide& s, sim::SimModule&) {
            return differs("DWNLD", read(s).dwnld.value.text, "0");
        })});
    // The first query proves that the mode starts at 0, so the 1 read back at the end must come
    // from the setting.
    row("usbmode query, setting, read back",
        {ok(query(W::USBMODE, &B::buildUsbmode, &Records::usbmode),
            [](ProgramSide& s, sim::SimModule&) {
                return differs("usbmode", read(s).usbmode.status.value, 0);
            }),
         ok(setting<param::USBMODE_Typ>(W::USBMODE, &B::buildUsbmode, &Records::usbmode,
                                        [](param::USBMODE_Typ& r) { r.status.value = 1; })),
         ok(query(W::USBMODE, &B::buildUsbmode, &Records::usbmode),
            [](ProgramSide& s, sim::SimModule&) {
                return differs("usbmode", read(s).usbmode.status.value, 1);
            })});
}

namespace {

// The size of the frame the module sent by itself that `bytes` begin with, or that begins with
// `bytes` (the link cut it short); 0 when none does. The module logs a frame before it writes
// it, so one that arrived is in the log already.
int pushedAtFront(sim::SimModule& module, const QByteArray& bytes) {
    // Written by the lambda below through a reference. What waitForRequest itself returns is not
    // used.
    int size = 0;
    module.waitForRequest(
        [&](const sim::LogEntry& e) {
            // Ordinary requests are logged too, and their answers must not be removed, so only
            // entries marked as a push count. An entry without bytes is passed over because an
            // empty array is a prefix of everything.
            if (!e.text.startsWith("push") || e.answer.isEmpty())
                return false;
            // The first test finds a whole frame with more bytes behind it, the second a frame of
            // which only the beginning has arrived. In both cases the full size is kept, so the
            // caller can tell them apart by comparing it with what it holds.
            if (bytes.startsWith(e.answer) || e.answer.startsWith(bytes))
                size = e.answer.size();
            return size > 0;
        },
        0);
    return size;
}

// `received` less the frames at its front that the module sent by itself (a real-time trace is
// not an answer). A frame cut short is completed from the next answers first, so that its rest
// reaches no later step.
QByteArray withoutPushes(ProgramSide& side, sim::SimModule& module, QByteArray received) {
    // Several frames may stand before the answer, so the front is examined again after each
    // removal. With a frame of 100 bytes and 120 received, 100 are removed and the remaining 20
    // match no frame and are returned. The emptiness test matters: empty bytes would count as the
    // beginning of any pushed frame.
    while (!received.isEmpty()) {
        const int pushed = pushedAtFront(module, received);
        if (pushed == 0)
            break;
        // With 60 of 100 bytes here, the next piece is added and the whole is examined afresh,
        // since that piece may hold the rest of the frame and the start of an answer as well.
        if (received.size() < pushed) {
            const QByteArray rest = side.nextAnswer(unaskedWaitMs).bytes;
            // Nothing more came, so the fragment is handed back as it is. The caller then sees
            // unexpected bytes, and the step fails instead of waiting for ever.
            if (rest.isEmpty())
                break;
            received += rest;
            continue;
        }
        received.remove(0, pushed);
    }
    return received;
}

// What arrived in the silence after a command that gets no answer, less the frames the module
// sent by itself meanwhile.
QByteArray answerInSilence(ProgramSide& side, sim::SimModule& module) {
    QByteArray received;
    QElapsedTimer waited;
    waited.start();
    // One call of nextAnswer returns as soon as something arrives, so it is repeated for the time
    // left: after a piece at 300 ms, another 500 ms are waited.
    for (qint64 left = silenceMs; left > 0; left = silenceMs - waited.elapsed())
        received += side.nextAnswer(int(left)).bytes;
    // Done once, after everything is collected, so a pushed frame that arrived in several pieces
    // is whole before it is compared with the log. Completing a frame that is still cut short can
    // take longer than the silence itself.
    return withoutPushes(side, module, received);
}

// The answer to a command just sent, after the frames the module sent by itself before it.
QByteArray answerAfterPushes(ProgramSide& side, sim::SimModule& module) {
    // Read once, so that all passes of the loop share one limit. With 3000 ms, a trace that
    // arrives after 1000 leaves 2000 for the answer and does not start the wait again.
    const int waitMs = side.answerWaitMs();
    QElapsedTimer waited;
    waited.start();
    for (qint64 left = waitMs; left > 0; left = waitMs - waited.elapsed()) {
        const QByteArray answer = withoutPushes(side, module, side.nextAnswer(int(left)).bytes);
        // Empty means that only pushed frames came, or nothing at all; the loop then goes on until
        // the time is used up.
        if (!answer.isEmpty())
            return answer;
    }
    return QByteArray();
}

// Runs the steps in order on one connection; empty when every result and value is right.
QString runSteps(ProgramSide& side, sim::SimModule& module, const Steps& steps) {
    // Stops at the first wrong step, because the later ones rely on the settings and the module
    // state that it should have left.
    for (int i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        QList<ProgramSide::Piece> pieces;
        QByteArray sent = "(unasked)";
        // Only a step about the time-out keeps the command's own.
        side.setAnswerTimeoutFloor(step.result == ProtocolBase::Timeout ? 0
                                                                        : ProgramSide::roomyTimeoutMs);
        // A step without a command wants the very frame that the other branches remove, so nothing
        // is filtered here.
        if (!step.build) {
            const ProgramSide::Answer answer = side.nextAnswer(unaskedWaitMs);
            if (!answer.bytes.isEmpty())
                pieces = side.parse(answer.bytes);
        } else {
            // Built just before sending. A TAMREK frame thus carries the model name known at this
            // moment, which an earlier heartbeat may have changed.
            const Command command = step.build(side);
            // Kept only for the messages. Percent encoding makes binary frames and line ends
            // readable, and 60 bytes are enough to recognise the command.
            sent = command.frame.left(60).toPercentEncoding();
            // A silent step leaves the list of pieces empty. It has no result to compare, but its
            // check still runs below.
            if (step.result == noAnswer) {
                if (!side.send(command))
                    return QString("step %1 sends nothing").arg(i);
                const QByteArray answer = answerInSilence(side, module);
                if (!answer.isEmpty())
                    return QString("%1 answered unasked: %2")
                        .arg(QString(sent), QString(answer.left(60).toPercentEncoding()));
            } else {
                if (!side.send(command))
                    return QString("step %1 sends nothing").arg(i);
                // A real-time trace may reach the program between the command and its answer, so
                // the traces are taken off first and only the rest is parsed.
                const QByteArray answer = answerAfterPushes(side, module);
                if (!answer.isEmpty())
                    pieces = side.parse(answer);
            }
        }
        // Exactly one piece must have been parsed. Two answers run together fail here, and so does
        // a step that expects a time-out when nothing at all was handed to the parser.
        if (step.result != noAnswer) {
            if (pieces.size() != 1)
                return QString("%1: %2 pieces").arg(QString(sent)).arg(pieces.size());
            if (pieces.first().result != step.result)
                return QString("%1 -> %2: result %3, not %4")
                    .arg(QString(sent), QString(pieces.first().bytes.left(80).toPercentEncoding()))
                    .arg(pieces.first().result)
                    .arg(step.result);
        }
        // Comes last, so a check never reads records after an answer that already had the wrong
        // result.
        if (step.check) {
            const QString wrong = step.check(side, module);
            if (!wrong.isEmpty())
                return QString(sent) + ": " + wrong;
        }
    }
    return QString();
}

} // namespace

void RoundTripTest::borvWords() {
    QFETCH(QByteArray, scenario);
    QFETCH(Steps, steps);
    // The simulator and the program's side get the same family number, 0 for BORV. The TAMREK
    // tests use 1 and 2.
    auto module = startSimulator(0, scenario);
    // Created after the module and therefore destroyed before it, so the program's end of the link
    // goes away while the simulator still exists.
    auto side = std::make_unique<ProgramSide>(0);
    QVERIFY(side->connectTcp(module->tcpPort()));
    const QString wrong = runSteps(*side, *module, steps);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    // Looked at separately, since the module can answer a request as expected and still have noted
    // something wrong with it.
    QVERIFY2(module->violations().isEmpty(), qPrintable(module->violations().join("; ")));
}

namespace {

using Tamrek = std::function<Command(TAMREK_Protocol&)>;

// Turns a maker that knows only the TAMREK protocol into a Build. The protocol object is fetched
// when the step runs, so the same Build can serve in several rows.
Build frame(const Tamrek& make) {
    return [make](ProgramSide& side) { return make(side.tamrek()); };
}

// Compares the number and the text the parser made of it, which ties each code to its name. The
// text is kept as a pointer, so it must be a literal that outlives the row.
Check stateCodeIs(quint32 code, const char* text) {
    return [code, text](ProgramSide& s, sim::SimModule&) {
        return differs("state code", s.tamrek().stateCode, code) +
               differs("answer", QString(ProtocolBase::lastAnswer), text);
    };
}

Check workStatusIs(std::array<quint32, 6> expected) {
    return [expected](ProgramSide& s, sim::SimModule&) {
        QString wrong;
        // Only the first four words are compared. The last two of the expected array can hold
        // anything without changing the outcome.
        for (int i = 0; i < 4; ++i)
            wrong +=
                differs("work status word", s.tamrek().workStatus[size_t(i)], expected[size_t(i)]);
        return wrong;
    };
}

Tamrek start(int family, quint32 mode, quint32 wavelength, quint32 averageMs) {
    return [=](TAMREK_Protocol& p) {
        // tamrekStart gives a list of commands and only its last is sent. Whatever comes before it
        // is left out, so the family 1 rows that start a measurement send the parameters as a step
        // of their own.
        return ModuleCommands::tamrekStart(p, family, mode, wavelength, averageMs).last();
    };
}

} // namespace

void RoundTripTest::tamrekFrames_data() {
    namespace M = ModuleCommands;
    QTest::addColumn<int>("family");
    QTest::addColumn<QByteArray>("scenario");
    QTest::addColumn<Steps>("steps");
    auto row = [](const char* name, int family, const Steps& steps, const QByteArray& json = "{}") {
        QTest::newRow(name) << family << json << steps;
    };
    // The command is copied from the protocol when the step runs, so a heartbeat sent later in a
    // row can differ from the first.
    const Build heartbeat = [](ProgramSide& s) { return s.tamrek().heartbeat; };
    // A set of values the module accepts. The three refusal rows below each spoil one of them: the
    // reflectance -65, the accuracy 1 or the ghost flag 0.
    const Build params =
        frame([](TAMREK_Protocol& p) { return M::tamrekParameters(p, -65, 1, 0); });

    row("heartbeat", 1, {ok(heartbeat)});
    row("reset period", 1,
        {ok(frame(M::tamrekResetPeriod), stateCodeIs(0, "Code:0 STATE_CODE_CMD_OK"))});
    row("extra parameters", 1, {ok(params, stateCodeIs(0, "Code:0 STATE_CODE_CMD_OK"))});
    // -5 is refused where -65 is accepted. The other two values stay valid, so code 34 can only
    // concern the reflectance.
    row("reflectance out of range 34", 1,
        {{frame([](TAMREK_Protocol& p) { return M::tamrekParameters(p, -5, 1, 0); }),
          ProtocolBase::DeviceError, stateCodeIs(34, "Code:34 STATE_CODE_RT_ERROR")}});
    // 2 is the first value above the allowed 0 and 1, and the reflectance stays valid, so the code
    // must be 35 and not 34.
    row("accuracy not 0/1: 35", 1,
        {{frame([](TAMREK_Protocol& p) { return M::tamrekParameters(p, -65, 2, 0); }),
          ProtocolBase::DeviceError, stateCodeIs(35, "Code:35 STATE_CODE_ACC_ERROR")}});
    // The accuracy is 0 here, which also shows that 0 passes the accuracy test before the ghost
    // value 3 is refused.
    row("ghost not 0/1: 36", 1,
        {{frame([](TAMREK_Protocol& p) { return M::tamrekParameters(p, -65, 0, 3); }),
          ProtocolBase::DeviceError, stateCodeIs(36, "Code:36 STATE_CODE_GHOST_ERROR")}});
    row("status while idle is zeros", 1,
        {ok(frame(M::tamrekStatus), workStatusIs({0, 0, 0, 0, 0, 0}))});
    // A stop with nothing running is not an error: the module confirms it with code 0, just as it
    // confirms other accepted commands.
    row("stop while idle", 1,
        {ok(frame([](TAMREK_Protocol& p) { return M::tamrekStop(p, 2); }),
            stateCodeIs(0, "Code:0 STATE_CODE_CMD_OK"))});
    row("set IP", 1,
        {ok(frame([](TAMREK_Protocol& p) {
                return M::tamrekSetIp(p, "10.1.2.3", "255.255.0.0", "10.1.0.1");
            }),
            stateCodeIs(0, "Code:0 STATE_CODE_CMD_OK"))});
    // The address has three parts and the gateway is no address at all, while the netmask is well
    // formed. One code, 20, covers the refusal.
    row("set IP malformed 20", 1,
        {{frame([](TAMREK_Protocol& p) { return M::tamrekSetIp(p, "10.1.2", "255.255.0.0", "x"); }),
          ProtocolBase::DeviceError, stateCodeIs(20, "Code:20 STATE_CODE_IP_ERROR")}});
    // The TAMREK parameter dialog offers 1650 nm first; a module without that laser refuses.
    row("start at the dialog's default 1650 nm", 1,
        {ok(params),
         ok(frame(start(1, 1, 1650, 30000)), stateCodeIs(0, "Code:0 STATE_CODE_CMD_OK")),
         ok(frame([](TAMREK_Protocol& p) { return M::tamrekStop(p, 0); }))});
    // The scenario leaves only 1310 and 1550, so the 1650 that the row above starts with is now
    // refused. The parameters must be accepted first, so that the refusal comes from the start
    // alone.
    row("start with a wavelength not in the list 33", 1,
        {ok(params),
         {frame(start(1, 1, 1650, 3000)), ProtocolBase::DeviceError,
          stateCodeIs(33, "Code:33 STATE_CODE_WL_ERROR")}},
        R"({"wavelengths": [1310, 1550]})");
    // The average time of 30000 ms keeps the measurement running while the steps after the start
    // are carried out. The parameters sent in the fourth step are the ones accepted in the first,
    // so code 19 comes from the state of the module and not from their values.
    row("start, status while measuring, busy, stop", 1,
        {ok(params),
         ok(frame(start(1, 1, 1550, 30000)), stateCodeIs(0, "Code:0 STATE_CODE_CMD_OK")),
         ok(frame(M::tamrekStatus), workStatusIs({1, 1550, 20000, 250, 0, 0})),
         {params, ProtocolBase::DeviceError,
          stateCodeIs(19, "Code:19 STATE_CODE_OTDR_BUSY_MEASURE")},
         ok(frame([](TAMREK_Protocol& p) { return M::tamrekStop(p, 0); }))});
    // In mode 2 the module goes on sending traces by itself. The third step has an empty Build and
    // takes one of them, and any others that come before the answer to the stop are removed by
    // withoutPushes.
    row("real time: a trace, acknowledged without an answer", 1,
        {ok(params),
         ok(frame(start(1, 2, 1550, 0))),
         ok(Build(),
            [](ProgramSide& s, sim::SimModule&) {
                return differs("samples", s.tamrek().trace.sampleCount, 12800) +
                       differs("answer", QString(ProtocolBase::lastAnswer).left(21),
                               "otdrData receiving...");
            }),
         {frame(M::tamrekAck), noAnswer,
          [](ProgramSide&, sim::SimModule& m) {
              // Read after the silence has passed, so the acknowledgement has had time to arrive.
              // The count must be exactly 1, so one sent twice would fail as well.
              return differs("acknowledgements", m.ackCount(), 1);
          }},
         ok(frame([](TAMREK_Protocol& p) { return M::tamrekStop(p, 0); }))});
    row("family 2 heartbeat under its own name", 2,
        {ok(heartbeat, [](ProgramSide& s, sim::SimModule&) {
            return differs("name", QString(s.tamrek().modelName()), "PD-OTDR-MODULE");
        })});
    // Family 2 starts without a parameter step, unlike the family 1 rows. The trace that arrives
    // by itself is looked for in traceKind1 and not in the record the family 1 row reads.
    row("family 2 long start, first trace in the kind 1 layout", 2,
        {ok(frame(start(2, 1, 1550, 30000))),
         ok(Build(),
            [](ProgramSide& s, sim::SimModule&) {
                const TK_param::TraceKind1Typ& t = s.tamrek().traceKind1;
                // The trace carries the settings it was measured with, so the wavelength given to
                // the start must come back in it as 1550.
                return differs("range", t.MeasureLength_m, 20000) +
                       differs("pulse", t.PulseWidth_ns, 250) +
                       differs("wavelength", t.Lambda_nm, 1550) +
                       differs("samples", t.sampleCount, 12800);
            }),
         {frame(M::tamrekAck), noAnswer, Check()},
         ok(frame([](TAMREK_Protocol& p) { return M::tamrekStop(p, 0); }))});
    // The module answers the first heartbeat under a name that belongs to neither family's usual
    // rows. The second heartbeat and the reset period are built after that, so they show that
    // frames made with the new name are accepted.
    row("a third model name is taken up for later frames", 1,
        {ok(heartbeat,
            [](ProgramSide& s, sim::SimModule&) {
                return differs("name", QString(s.tamrek().modelName()), "QEX-OTDR-MODULE");
            }),
         ok(heartbeat), ok(frame(M::tamrekResetPeriod))},
        R"({"modelName":"QEX-OTDR-MODULE"})");
}

void RoundTripTest::tamrekFrames() {
    QFETCH(int, family);
    QFETCH(QByteArray, scenario);
    QFETCH(Steps, steps);
    // The family decides the behaviour of both ends, so the row's value goes to the simulator here
    // and to ProgramSide below; with different values the two would not be talking as the same
    // kind of module.
    auto module = startSimulator(family, scenario);
    auto side = std::make_unique<ProgramSide>(family);
    QVERIFY(side->connectTcp(module->tcpPort()));
    const QString wrong = runSteps(*side, *module, steps);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QVERIFY2(module->violations().isEmpty(), qPrintable(module->violations().join("; ")));
}

namespace {

using Text = std::function<QByteArray(TAMREK_Protocol&)>;

// The key and the query flag are given beside the text, since the command needs them and the bytes
// alone do not carry them. The text is made when the step runs.
Build text(SerialWords::Key key, quint32 queryFlag, const Text& make) {
    return [=](ProgramSide& side) { return serialCommand(key, make(side.tamrek()), queryFlag); };
}

// The expected text includes the closing line break, because the parser's last answer is compared
// whole.
Check answerIs(const char* expected) {
    return [expected](ProgramSide&, sim::SimModule&) {
        return differs("answer", QString(ProtocolBase::lastAnswer), expected);
    };
}

// All four arguments are kept as pointers and must be literals. The VLAN is compared as text, like
// the addresses.
Check networkIs(const char* ip, const char* netmask, const char* gateway, const char* vlan) {
    return [=](ProgramSide& s, sim::SimModule&) {
        const param::IfconfigTyp& n = s.tamrek().network;
        return differs("ip", n.ip, ip) + differs("netmask", n.netmask, netmask) +
               differs("gateway", n.gateway, gateway) + differs("vlan", n.vlanid, vlan);
    };
}

} // namespace

void RoundTripTest::serialTexts_data() {
    using K = SerialWords::Key;
    using P = TAMREK_Protocol;
    QTest::addColumn<Steps>("steps");
    auto row = [](const char* name, const Steps& steps) { QTest::newRow(name) << steps; };
    // One query used before and after a change, so differing answers can only come from the
    // module. It passes an empty record, as a query has nothing to set.
    const Build ifconfigQuery =
        text(K::Ifconfig, 1, [](P& p) { return p.buildIfconfig(1, param::IfconfigTyp()); });
    const Build vlanQuery = text(K::Vlanid, 1, [](P& p) { return p.buildVlanid(1, QString()); });

    row("ifconfig query",
        {ok(ifconfigQuery, networkIs("127.0.0.1", "255.255.255.0", "127.0.0.1", "64"))});
    // The setting leaves the VLAN out of the record, and the read-back must still give 64, so an
    // omitted field does not overwrite what the module holds.
    row("ifconfig setting, read back",
        {ok(text(K::Ifconfig, 0,
                 [](P& p) {
                     param::IfconfigTyp r;
                     r.ip = "10.1.2.3";
                     r.netmask = "255.255.0.0";
                     r.gateway = "10.1.0.1";
                     return p.buildIfconfig(0, r);
                 }),
            answerIs("setup succeeded\r\n")),
         ok(ifconfigQuery, networkIs("10.1.2.3", "255.255.0.0", "10.1.0.1", "64"))});
    row("vlanid query", {ok(vlanQuery, [](ProgramSide& s, sim::SimModule&) {
            return differs("vlan", s.tamrek().vlan, "64");
        })});
    // "1f" contains a letter, so it would be lost if either side treated the VLAN as a decimal
    // number.
    row("vlanid setting, read back",
        {ok(text(K::Vlanid, 0, [](P& p) { return p.buildVlanid(0, "1f"); })),
         ok(vlanQuery, [](ProgramSide& s, sim::SimModule&) {
             return differs("vlan", s.tamrek().vlan, "1f");
         })});
    row("version",
        {ok(text(K::Version, 1, [](P& p) { return p.buildVersion(1, TK_param::VersionTyp()); }),
            [](ProgramSide& s, sim::SimModule&) {
                return differs("version", s.tamrek().version.softwareVersion, "V1.2") +
                       differs("build", s.tamrek().version.buildTime, "20240101");
            })});
    // Sent with the query flag 0 although it reads a value. The 0 given to the builder is only
    // there to fill its argument.
    row("apdtemp", {ok(text(K::Apdtemp, 0, [](P& p) { return p.buildApdtemp(0, 0); }),
                       [](ProgramSide& s, sim::SimModule&) {
                           return differs("APD", s.tamrek().apdTemperature, 35.5);
                       })});
    // The half degree in 45.5 shows that the fraction is kept; a value cut to whole degrees would
    // be 45 and fail.
    row("cputemp in tenths", {ok(text(K::Cputemp, 0, [](P& p) { return p.buildCputemp(0, 0); }),
                                 [](ProgramSide& s, sim::SimModule&) {
                                     return differs("CPU", s.tamrek().cpuTemperature, 45.5);
                                 })});
    row("wavelength list",
        {ok(text(K::Wavelength, 1,
                 [](P& p) { return p.buildWavelength(1, TK_param::WavelengthTyp()); }),
            [](ProgramSide& s, sim::SimModule&) {
                const TK_param::WavelengthTyp& w = s.tamrek().moduleWavelengths;
                // The module lists four wavelengths. The fifth entry must be 0, so places that the
                // answer does not fill are left empty and hold no stray number.
                return differs("first", w[0], 1310) + differs("second", w[1], 1550) +
                       differs("third", w[2], 1625) + differs("fourth", w[3], 1650) +
                       differs("fifth", w[4], 0);
            })});
    row("modulesn", {ok(text(K::Modulesn, 1, [](P& p) { return p.buildModulesn(1, QString()); }),
                        [](ProgramSide& s, sim::SimModule&) {
                            return differs("serial", s.tamrek().serialNumber, "SIM0001");
                        })});
    // The network is changed first, because otherwise the last query would find the defaults even
    // if ipreset did nothing.
    row("ipreset puts the network back",
        {ok(text(K::Ifconfig, 0,
                 [](P& p) {
                     param::IfconfigTyp r;
                     r.ip = "10.1.2.3";
                     r.netmask = "255.255.0.0";
                     r.gateway = "10.1.0.1";
                     return p.buildIfconfig(0, r);
                 })),
         ok(text(K::Ipreset, 0, [](P& p) { return p.buildIpreset(0, QString()); }),
            answerIs("setup succeeded\r\n")),
         ok(ifconfigQuery, networkIs("127.0.0.1", "255.255.255.0", "127.0.0.1", "64"))});
    // Unlike the BORV reset, which by default gives no answer, this one is confirmed with a text
    // before anything else happens. Only that text is checked.
    row("reboot", {ok(text(K::Reboot, 0, [](P& p) { return p.buildReboot(0, QString()); }),
                      answerIs("rebooting\r\n"))});
    // This row and the two after it send a setting with the value 0 and check the confirmation
    // alone; nothing is read back from the module.
    row("ldapdcfg", {ok(text(K::Ldapdcfg, 0, [](P& p) { return p.buildLdapdcfg(0, 0); }),
                        answerIs("setup succeeded\r\n"))});
    row("savemerge", {ok(text(K::Savemerge, 0, [](P& p) { return p.buildSavemerge(0, 0); }),
                         answerIs("setup succeeded\r\n"))});
    row("rs232cali", {ok(text(K::Rs232cali, 0, [](P& p) { return p.buildRs232cali(0, 0); }),
                         answerIs("setup succeeded\r\n"))});
}

void RoundTripTest::serialTexts() {
    QFETCH(Steps, steps);
    // The third argument asks the simulator for a serial port in addition to its usual link.
    auto module = startSimulator(1, "{}", true);
    // Tested before the port is opened, so a simulator that could not provide one is reported as
    // such and not as a failed opening.
    QVERIFY(!module->serialPath().isEmpty());
    auto side = std::make_unique<ProgramSide>(1);
    QVERIFY(side->openSerial(module->serialPath()));
    const QString wrong = runSteps(*side, *module, steps);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QVERIFY2(module->violations().isEmpty(), qPrintable(module->violations().join("; ")));
}

// Runs the tests with a core application, which gives the links their event loop but needs no
// display. The moc output is included below because the class with Q_OBJECT is defined in a source
// file and not in a header.
QTEST_GUILESS_MAIN(RoundTripTest)
#include "tst_roundtrip.moc"
