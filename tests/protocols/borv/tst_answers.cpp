/*
 * Feeds answers to the BORV parser and checks its result, the error code it keeps, the fields it
 * stores and whether it replaces the shared last answer. Most tests are tables: a _data function
 * adds rows, and runRow() replays a row's earlier exchanges, parses the row's own answer and
 * compares. Expected fields are named by strings that probes() maps to record members. Each row
 * starts with a new protocol object, so parser state carries over only through its earlier
 * exchanges. The other tests cover the heartbeat, the error text and typed command lines.
 */
#include "bigendianbytes.h"
#include "protocols/borv/borv_protocol.h"
#include "protocols/borv/commandwords.h"

#include <QtTest>

#include <functional>
#include <map>
#include <memory>

namespace {

using W = CommandWords::Index;
// Values of current.query. Some rows also pass 2, for which the ordinary words read nothing.
constexpr quint32 setting = 0;
constexpr quint32 query = 1;
constexpr int fileCapacity = int(param::GETFILE_Typ::capacity);

// An exchange parsed before the row's own, to put the records into a known state.
struct Exchange {
    quint32 code;
    quint32 query;
    QByteArray answer;
};
using Exchanges = QList<Exchange>;

// Whether the row's answer must end up in lastAnswer or the previous payload must stay.
enum class Payload { Answer, Previous };

// Equal to no answer in the tables, so an untouched lastAnswer can be told from a replaced one.
const QByteArray previousPayload("previous exchange");

// At most three samples as text, enough to show their order and byte order: samples 7 and 8 give
// "7,8". A count of 0 gives an empty text.
QString firstSamples(const quint16* samples, quint32 count) {
    QStringList texts;
    for (quint32 i = 0; i < qMin<quint32>(count, 3); ++i)
        texts << QString::number(samples[i]);
    return texts.join(',');
}

// Named views of the stored records, so a row can say which fields it expects.
using Probe = std::function<QVariant(const BORV_Protocol&)>;
// Each value keeps the type of its member unless the probe converts it, so rows write quint8(1)
// for a mode and 5000u for a range. A new field needs an entry here before a row can name it.
const std::map<QString, Probe>& probes() {
    static const std::map<QString, Probe> table = {
        {"ld.startEnd", [](auto& p) { return QVariant(p.checkRecords.ld.startEnd.value); }},
        {"wls.wave", [](auto& p) { return QVariant(p.checkRecords.wls.wave.value); }},
        {"wls.text", [](auto& p) { return QVariant(p.checkRecords.wls.wave.text); }},
        {"ala.mode", [](auto& p) { return QVariant(p.checkRecords.ala.mode.value); }},
        {"ala.count", [](auto& p) { return QVariant(p.checkRecords.ala.count.value); }},
        {"ala.sec", [](auto& p) { return QVariant(p.checkRecords.ala.sec.value); }},
        {"stp.disRangeMode",
         [](auto& p) { return QVariant(p.checkRecords.stp.disRangeMode.value); }},
        {"stp.disRange", [](auto& p) { return QVariant(p.checkRecords.stp.disRange.value); }},
        {"stp.disRange.text", [](auto& p) { return QVariant(p.checkRecords.stp.disRange.text); }},
        {"stp.pulseWidth", [](auto& p) { return QVariant(p.checkRecords.stp.pulseWidth.value); }},
        {"stp.samplingMode",
         [](auto& p) { return QVariant(p.checkRecords.stp.samplingMode.value); }},
        {"stp.samplingMode.text",
         [](auto& p) { return QVariant(p.checkRecords.stp.samplingMode.text); }},
        {"thf.threshold", [](auto& p) { return QVariant(p.checkRecords.thf.threshold.value); }},
        {"smpinf.count", [](auto& p) { return QVariant(p.checkRecords.smpinf.count.value); }},
        {"date2.timeDifference",
         [](auto& p) { return QVariant(int(p.checkRecords.date2.timeDifference.value)); }},
        {"net.ip", [](auto& p) { return QVariant(p.checkRecords.net.ip); }},
        {"net.port", [](auto& p) { return QVariant(p.checkRecords.net.port); }},
        {"net.portValue", [](auto& p) { return QVariant(p.checkRecords.net.portValue); }},
        {"net.netmask", [](auto& p) { return QVariant(p.checkRecords.net.netmask); }},
        {"net.gateway", [](auto& p) { return QVariant(p.checkRecords.net.gateway); }},
        {"aut.returnLoss", [](auto& p) { return QVariant(p.checkRecords.aut.returnLoss); }},
        {"los2.x1.text", [](auto& p) { return QVariant(p.checkRecords.los2.x1.text); }},
        {"los2.x2.text", [](auto& p) { return QVariant(p.checkRecords.los2.x2.text); }},
        {"los2.x1", [](auto& p) { return QVariant(p.checkRecords.los2.x1.value); }},
        {"tlos.loss.text", [](auto& p) { return QVariant(p.checkRecords.tlos.loss.text); }},
        {"status.moduleStatus",
         [](auto& p) { return QVariant(p.checkRecords.status.moduleStatus.value); }},
        {"status.text", [](auto& p) { return QVariant(p.checkRecords.status.moduleStatus.text); }},
        {"apdld.apdVolt", [](auto& p) { return QVariant(p.checkRecords.apdld.apdVolt.value); }},
        {"apdld.ldVolt", [](auto& p) { return QVariant(p.checkRecords.apdld.ldVolt.value); }},
        {"minf.code", [](auto& p) { return QVariant(p.checkRecords.minf.code); }},
        {"minf.maker", [](auto& p) { return QVariant(p.checkRecords.minf.maker); }},
        {"minf.softVer", [](auto& p) { return QVariant(p.checkRecords.minf.softVer); }},
        {"minf.manufacturer", [](auto& p) { return QVariant(p.checkRecords.minf.manufacturer); }},
        {"minf.seriesNum", [](auto& p) { return QVariant(p.checkRecords.minf.seriesNum); }},
        {"minf.mcuVer", [](auto& p) { return QVariant(p.checkRecords.minf.mcuVer); }},
        {"getfile.length", [](auto& p) { return QVariant(p.checkRecords.getfile.length); }},
        {"getfile.data",
         [](auto& p) {
             const auto& file = p.checkRecords.getfile;
             // Bounded by the buffer, so a wrongly stored length makes the comparison fail and
             // does not read past the data.
             return QVariant(QByteArray(file.data, int(qMin(file.length, file.capacity))));
         }},
        {"trace16.count", [](auto& p) { return QVariant(p.checkRecords.dat.trace16.count); }},
        {"trace16.first",
         [](auto& p) {
             const auto& trace = p.checkRecords.dat.trace16;
             return QVariant(firstSamples(trace.samples, trace.count));
         }},
        {"trace32.count", [](auto& p) { return QVariant(p.checkRecords.dat.trace32.count); }},
        {"trace32.first",
         [](auto& p) {
             const auto& trace = p.checkRecords.dat.trace32;
             return QVariant(firstSamples(trace.samples, trace.count));
         }},
        {"trace32.last",
         [](auto& p) {
             const auto& trace = p.checkRecords.dat.trace32;
             // The count is tested first, because count - 1 would be no valid index for an empty
             // trace.
             return QVariant(trace.count ? trace.samples[trace.count - 1] : 0);
         }},
        {"usbmode.status", [](auto& p) { return QVariant(p.checkRecords.usbmode.status.value); }},
    };
    return table;
}

// Numbers the fields so that a row can see where each one went: minfAnswer(3) is "MINF f1,f2,f3"
// and CR LF.
QByteArray minfAnswer(int fields) {
    QByteArrayList texts;
    for (int i = 1; i <= fields; ++i)
        texts << "f" + QByteArray::number(i);
    return "MINF " + texts.join(',') + "\r\n";
}

// The announced length and the real size are separate, so that a row can let them disagree.
QByteArray fileAnswer(quint32 announced, int size, char fill = 'x') {
    return BigEndianBytes().u32(announced).raw(QByteArray(size, fill)).bytes();
}

} // namespace

// Lets the types travel through the test table; it has to stand outside the unnamed namespace and
// before the first addColumn() that uses them.
Q_DECLARE_METATYPE(Exchange)
Q_DECLARE_METATYPE(Payload)

class TestAnswers : public QObject {
    Q_OBJECT

private slots:
    void init();

    void preambleComesBeforeAnyWord_data();
    void preambleComesBeforeAnyWord();
    void acknowledgementIsExactAnsAndCode_data();
    void acknowledgementIsExactAnsAndCode();
    void queryFieldsAreStoredAsTaken_data();
    void queryFieldsAreStoredAsTaken();
    void minfIsAllOrNothing_data();
    void minfIsAllOrNothing();
    void fileLengthIsBoundedAndKeptWithItsContent_data();
    void fileLengthIsBoundedAndKeptWithItsContent();
    void traceCountIsBoundedAndKeptWithItsSamples_data();
    void traceCountIsBoundedAndKeptWithItsSamples();
    void wordsWithTheirOwnRules_data();
    void wordsWithTheirOwnRules();

    void heartbeatAnswerUpdatesWls();
    void errorTextNamesTheCodeOnce();
    void errorTextWithEmptyTable();
    void typedLineNamesAWord_data();
    void typedLineNamesAWord();

private:
    void addColumns();
    void runRow();
    static void addRow(const char* name, quint32 code, quint32 queryFlag, const QByteArray& answer,
                       int result, const QVariantMap& fields = {},
                       Payload payload = Payload::Answer, int errorCode = 0,
                       const Exchanges& earlier = {});

    std::unique_ptr<BORV_Protocol> protocol;
};

// QtTest calls this before each row. lastAnswer is static and outlives the protocol object, so it
// has to be put back by hand.
void TestAnswers::init() {
    protocol = std::make_unique<BORV_Protocol>();
    ProtocolBase::lastAnswer = previousPayload;
}

// Names and types must match the QFETCH lines in runRow(), and the order must match the values
// streamed in addRow().
void TestAnswers::addColumns() {
    QTest::addColumn<quint32>("code");
    QTest::addColumn<quint32>("queryFlag");
    QTest::addColumn<QByteArray>("answer");
    // In these tables 0 means not read, 1 accepted, 2 a malformed acknowledgement, 3 a query, file
    // or trace answer that does not fit its form, 4 a time-out and 5 an error code from the
    // module.
    QTest::addColumn<int>("result");
    QTest::addColumn<QVariantMap>("fields");
    QTest::addColumn<Payload>("payload");
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<Exchanges>("earlier");
}

void TestAnswers::addRow(const char* name, quint32 code, quint32 queryFlag,
                         const QByteArray& answer, int result, const QVariantMap& fields,
                         Payload payload, int errorCode, const Exchanges& earlier) {
    QTest::newRow(name) << code << queryFlag << answer << result << fields << payload << errorCode
                        << earlier;
}

// Checks only the fields a row names; other changes to the records go unseen, so a row that
// expects a record to stay must list it.
void TestAnswers::runRow() {
    QFETCH(quint32, code);
    QFETCH(quint32, queryFlag);
    QFETCH(QByteArray, answer);
    QFETCH(int, result);
    QFETCH(QVariantMap, fields);
    QFETCH(Payload, payload);
    QFETCH(int, errorCode);
    QFETCH(Exchanges, earlier);

    // The results are not compared here. A broken earlier exchange shows only through the state
    // that the row expects afterwards.
    for (const Exchange& exchange : earlier) {
        protocol->current.code = exchange.code;
        protocol->current.query = exchange.query;
        protocol->parseAnswer(exchange.answer);
    }
    // The earlier exchanges may have replaced it, and the row is about its own answer alone.
    ProtocolBase::lastAnswer = previousPayload;

    // parseAnswer() gets nothing but bytes; how they are read depends on the command set here.
    protocol->current.code = code;
    protocol->current.query = queryFlag;
    QCOMPARE(int(protocol->parseAnswer(answer)), result);
    QCOMPARE(protocol->lastErrorCode(), errorCode);
    QCOMPARE(ProtocolBase::lastAnswer, payload == Payload::Answer ? answer : previousPayload);
    for (auto field = fields.cbegin(); field != fields.cend(); ++field) {
        const auto probe = probes().find(field.key());
        // A misspelt field name fails the row, so it cannot pass unchecked.
        QVERIFY2(probe != probes().end(), qPrintable(field.key()));
        QCOMPARE(probe->second(*protocol), field.value());
    }
}

void TestAnswers::preambleComesBeforeAnyWord_data() {
    addColumns();
    const auto previous = Payload::Previous;
    // The time-out text comes first: it gives 4 for a text word, for the binary GETFILE and even
    // for index 200, which is no word. lastAnswer keeps its old value.
    addRow("time out to a query", W::WLS, query, "time out", 4, {}, previous);
    addRow("time out to a file", W::GETFILE, query, "time out", 4, {}, previous);
    addRow("time out to an unknown index", 200, query, "time out", 4, {}, previous);
    // The text must start the answer. Here it does not, so the bytes are read as a WLS answer,
    // which fails for want of a line end.
    addRow("time out later in the answer is no time-out", W::WLS, query, "xtime out", 3);
    // An answer needs five bytes. "ANS0" and "AB" with CR LF have four and are dropped with 0,
    // while "ABC" with CR LF has five, is read as an acknowledgement and found malformed.
    addRow("four bytes are too short", W::WLS, setting, "ANS0", 0, {}, previous);
    addRow("two bytes and CR LF are too short", W::WLS, setting, "AB\r\n", 0, {}, previous);
    addRow("three bytes and CR LF are read", W::WLS, setting, "ABC\r\n", 2);
    // The same bytes are accepted for WLS, so the 0 comes from the index alone.
    addRow("index 40 is no word", 40, setting, "ANS0\r\n", 0, {}, previous);
    addRow("index far above the words", 0xffffffff, query, "WLS 1.5\r\n", 0, {}, previous);
}

void TestAnswers::preambleComesBeforeAnyWord() { runRow(); }

void TestAnswers::acknowledgementIsExactAnsAndCode_data() {
    addColumns();
    // Accepted are "ANS" in capitals, a decimal code from 0 to 255 without leading zeros, and CR
    // LF directly after it. Code 0 gives 1, another valid code gives 5 and is kept, and any other
    // form gives 2.
    addRow("ANS0 accepts", W::WLS, setting, "ANS0\r\n", 1);
    addRow("ANS41 is a module error", W::WLS, setting, "ANS41\r\n", 5, {}, Payload::Answer, 41);
    addRow("ANS255 is the highest code", W::STP, setting, "ANS255\r\n", 5, {}, Payload::Answer,
           255);
    addRow("leading zeros", W::WLS, setting, "ANS007\r\n", 2);
    addRow("code above a byte", W::WLS, setting, "ANS256\r\n", 2);
    addRow("no code", W::WLS, setting, "ANS\r\n", 2);
    addRow("lower case", W::WLS, setting, "ans0\r\n", 2);
    addRow("sign", W::WLS, setting, "ANS+1\r\n", 2);
    addRow("blank before the line end", W::WLS, setting, "ANS0 \r\n", 2);
    // "ANS41" has the five bytes an answer needs, so it is read and fails with 2 for its missing
    // line end, not with 0 for its length.
    addRow("no line end", W::WLS, setting, "ANS41", 2);
    addRow("only the first line counts", W::WLS, setting, "ANS0\r\nANS41\r\n", 1);
    // The earlier exchange leaves code 41, which the acknowledgement must set back to 0.
    addRow("ANS0 clears an earlier code", W::WLS, setting, "ANS0\r\n", 1, {}, Payload::Answer, 0,
           {{W::WLS, setting, "ANS41\r\n"}});
    // The kept 41 belongs to the earlier exchange; a caller has to look at the result 2 and not at
    // the code alone.
    addRow("a malformed answer keeps an earlier code", W::WLS, setting, "ANS007\r\n", 2, {},
           Payload::Answer, 41, {{W::WLS, setting, "ANS41\r\n"}});
    // Neither a setting nor a query: the error code stays 0 in spite of "ANS41", yet the answer
    // still becomes lastAnswer.
    addRow("flag 2 reads nothing", W::WLS, 2, "ANS41\r\n", 0);
}

void TestAnswers::acknowledgementIsExactAnsAndCode() { runRow(); }

void TestAnswers::queryFieldsAreStoredAsTaken_data() {
    addColumns();
    // A field is kept twice, as the number and as the text it came from, so "1.550" keeps its last
    // zero.
    addRow("float", W::WLS, query, "WLS 1.550\r\n", 1,
           {{"wls.wave", 1.55f}, {"wls.text", QString("1.550")}});
    // A query answer needs a blank after the word and, behind that, a line end. The next two rows
    // miss one of these each.
    addRow("no blank", W::WLS, query, "WLS\r\n", 3);
    addRow("no line end", W::WLS, query, "WLS 1.550", 3);
    addRow("blank only after the line end", W::WLS, query, "WLS\r\n 1.5\r\n", 3);
    // Fields are stored one by one, so a result of 3 can leave a record that is partly new: range
    // and pulse width are set although the fifth field is missing.
    addRow("missing fifth field keeps the first four", W::STP, query, "STP 0,5000,0,100\r\n", 3,
           {{"stp.disRange", 5000u}, {"stp.pulseWidth", 100u}});
    addRow("all five fields", W::STP, query, "STP 1,20000,0,640,1\r\n", 1,
           {{"stp.disRangeMode", quint8(1)},
            {"stp.disRange", 20000u},
            {"stp.pulseWidth", 640u},
            {"stp.samplingMode", quint8(1)}});
    addRow("fields after the last are ignored", W::WLS, query, "WLS 1.310,9,9\r\n", 1,
           {{"wls.wave", 1.31f}});
    // Between two commas an empty field counts as present, so all five are found and the range
    // becomes 0.
    addRow("empty field stores empty text and 0", W::STP, query, "STP 0,,0,100,1\r\n", 1,
           {{"stp.disRange.text", QString("")}, {"stp.disRange", 0u}});
    // After the last comma nothing is left to take, so this counts as a missing field, unlike the
    // empty one between commas. The first two are stored.
    addRow("comma before the line end leaves a field missing", W::LOS2, query, "LOS2 1,2,\r\n", 3,
           {{"los2.x1.text", QString("1")}, {"los2.x2.text", QString("2")}});
    // LOS2 fills only the text of its fields; the number beside it stays at its initial 0 although
    // the text is "1.5".
    addRow("text fields keep their values", W::LOS2, query, "LOS2 1.5,2.5,0.3\r\n", 1,
           {{"los2.x1.text", QString("1.5")}, {"los2.x1", 0.0f}});
    // TLOS and LOS2 answers have the same shape, so this checks that one does not write into the
    // record of the other.
    addRow("text fields go into their own word", W::TLOS, query, "TLOS 1,2,0.75\r\n", 1,
           {{"tlos.loss.text", QString("0.75")}, {"los2.x1.text", QString()}});
    // Reading ends at the first line end. The second field is "5000" and not "5000" run together
    // with the 0 of the next line, and three fields are then missing.
    addRow("glued answers do not run into one field", W::STP, query, "STP 0,5000\r\n0,100,1\r\n", 3,
           {{"stp.disRange", 5000u}, {"stp.disRange.text", QString("5000")}});
    // The text is read as a floating-point number and cut towards zero, so 29.9 gives 29 and not
    // 30.
    addRow("truncated seconds", W::ALA, query, "ALA 1,100,29.9\r\n", 1,
           {{"ala.mode", quint8(1)}, {"ala.count", 100u}, {"ala.sec", 29u}});
    // -29.9 is cut to -29, which the unsigned 32-bit field holds as 4294967267.
    addRow("truncated negative keeps the low bits", W::ALA, query, "ALA 1,100,-29.9\r\n", 1,
           {{"ala.sec", quint32(-29)}});
    addRow("truncated 8 bits", W::THF, query, "THF 7.8\r\n", 1, {{"thf.threshold", quint8(7)}});
    // 300.5 is cut to 300, and 300 - 256 leaves 44 in the 8-bit field.
    addRow("truncated 300.5 keeps the low 8 bits", W::THF, query, "THF 300.5\r\n", 1,
           {{"thf.threshold", quint8(44)}});
    // C++ leaves the conversion of a float outside the integer's range undefined, so such values
    // must be caught first and give 0. The answer as a whole is still accepted.
    addRow("truncated 1e30 is out of range", W::ALA, query, "ALA 1,100,1e30\r\n", 1,
           {{"ala.sec", 0u}});
    addRow("truncated -1e30 is out of range", W::ALA, query, "ALA 1,100,-1e30\r\n", 1,
           {{"ala.sec", 0u}});
    // A float ends near 3.4e38, so this one already fails when the text is read.
    addRow("truncated 1e39 overflows a float", W::ALA, query, "ALA 1,100,1e39\r\n", 1,
           {{"ala.sec", 0u}});
    // Infinity and not-a-number have no integer value and give 0 as well.
    addRow("truncated inf", W::THF, query, "THF inf\r\n", 1, {{"thf.threshold", quint8(0)}});
    addRow("truncated nan", W::THF, query, "THF nan\r\n", 1, {{"thf.threshold", quint8(0)}});
    addRow("float that overflows reads 0", W::SMPINF, query, "SMPINF 1,1e39\r\n", 1,
           {{"smpinf.count", 0.0f}});
    addRow("apdld reads floats", W::APDLD, query, "APDLD 12.5,3\r\n", 1,
           {{"apdld.apdVolt", 12.5f}, {"apdld.ldVolt", 3.0f}});
    // 256 needs nine bits; the low eight are 0.
    addRow("integer keeps the low 8 bits", W::STATUS, query, "STATUS 256\r\n", 1,
           {{"status.moduleStatus", quint8(0)}});
    // The number alone cannot tell "2x" from a real 0, but the text beside it still shows what
    // came in.
    addRow("integer that is not one reads 0", W::STATUS, query, "STATUS 2x\r\n", 1,
           {{"status.moduleStatus", quint8(0)}, {"status.text", QString("2x")}});
    // The sign makes the field invalid, so it reads 0 and does not wrap to 255.
    addRow("unsigned rejects a sign", W::LD, query, "LD -1\r\n", 1, {{"ld.startEnd", quint8(0)}});
    addRow("signed 8 bits", W::DATE2, query, "DATE2 2024,3,9,14,5,0,-8\r\n", 1,
           {{"date2.timeDifference", -8}});
    addRow("net port is text and number", W::NET, query,
           "NET 192.168.1.20,5000,255.255.255.0,192.168.1.1\r\n", 1,
           {{"net.ip", QString("192.168.1.20")},
            {"net.port", QString("5000")},
            {"net.portValue", 5000u},
            {"net.netmask", QString("255.255.255.0")},
            {"net.gateway", QString("192.168.1.1")}});
    // The two bytes C2 B5 are one character in UTF-8; read byte by byte they would give two.
    addRow("fields are UTF-8", W::AUT, query, QByteArray("AUT 3,12.5,0.8,45 \xc2\xb5W\r\n"), 1,
           {{"aut.returnLoss", QString::fromUtf8("45 \xc2\xb5W")}});
    // A query can be refused as well, so an error acknowledgement is recognised before fields are
    // looked for.
    addRow("ANS41 to a query", W::WLS, query, "ANS41\r\n", 5, {}, Payload::Answer, 41);
    // ANS0 clears the earlier 41 but brings no fields, so the query still fails with 3.
    addRow("ANS0 to a query has no fields", W::WLS, query, "ANS0\r\n", 3, {}, Payload::Answer, 0,
           {{W::WLS, setting, "ANS41\r\n"}});
    // The line has a blank and could pass for a field "x", but its start makes it an
    // acknowledgement, and "1.5 x" is no code.
    addRow("malformed ANS to a query", W::WLS, query, "ANS1.5 x\r\n", 2);
    // The fields go to the record of the command set in current, whatever word the answer begins
    // with. A late answer to another command would be stored there too.
    addRow("the echoed word is not compared", W::WLS, query, "XYZ 1.25\r\n", 1,
           {{"wls.wave", 1.25f}});
    addRow("flag 2 takes no field", W::WLS, 2, "WLS 1.550\r\n", 0, {{"wls.text", QString()}});
}

void TestAnswers::queryFieldsAreStoredAsTaken() { runRow(); }

void TestAnswers::minfIsAllOrNothing_data() {
    addColumns();
    // Fills the record with six known fields first, so that the rows with a wrong field count can
    // show that none of them was touched.
    const Exchanges firstSet{{W::MINF, query, "MINF m1,m2,m3,m4,m5,m6\r\n"}};
    const QVariantMap untouched{
        {"minf.code", 6}, {"minf.maker", QString("m1")}, {"minf.manufacturer", QString()}};
    const auto answer = Payload::Answer;
    // Complete sets have 6, 8 or 10 fields, and 5, 7 and 9 are refused as a whole. This differs
    // from STP, where the fields before a missing one are stored.
    addRow("5 fields", W::MINF, query, minfAnswer(5), 3, untouched, answer, 0, firstSet);
    addRow("6 fields", W::MINF, query, minfAnswer(6), 1,
           {{"minf.code", 6}, {"minf.maker", QString("f1")}, {"minf.softVer", QString("f6")}});
    addRow("7 fields", W::MINF, query, minfAnswer(7), 3, untouched, answer, 0, firstSet);
    // The eight-field form has members of its own: f1 becomes the manufacturer, while maker keeps
    // m1 from the six-field answer. minf.code tells which form came last.
    addRow("8 fields keep the first set", W::MINF, query, minfAnswer(8), 1,
           {{"minf.code", 8},
            {"minf.maker", QString("m1")},
            {"minf.manufacturer", QString("f1")},
            {"minf.seriesNum", QString("f8")},
            {"minf.mcuVer", QString()}},
           answer, 0, firstSet);
    addRow("9 fields", W::MINF, query, minfAnswer(9), 3, untouched, answer, 0, firstSet);
    addRow("10 fields", W::MINF, query, minfAnswer(10), 1,
           {{"minf.code", 10}, {"minf.seriesNum", QString("f8")}, {"minf.mcuVer", QString("f10")}});
    // Fields after the tenth are dropped, and the answer counts as the ten-field form.
    addRow("11 fields", W::MINF, query, minfAnswer(11), 1,
           {{"minf.code", 10}, {"minf.mcuVer", QString("f10")}});
    // The field between the two commas is empty but counts, which makes six.
    addRow("empty field counts", W::MINF, query, "MINF a,,c,d,e,f\r\n", 1,
           {{"minf.code", 6}, {"minf.maker", QString("a")}});
    addRow("error code", W::MINF, query, "ANS1\r\n", 5, untouched, answer, 1, firstSet);
    // As a setting the answer is a plain acknowledgement. minf.code stays 0, the state in which no
    // MINF has been stored.
    addRow("setting is an acknowledgement", W::MINF, setting, "ANS0\r\n", 1, {{"minf.code", 0}});
}

void TestAnswers::minfIsAllOrNothing() { runRow(); }

// A file answer is a 32-bit length followed by exactly that many bytes. Any mismatch gives 3 and
// leaves the stored file as it was. File content never becomes lastAnswer, so each row expects the
// previous payload, successful ones included.
void TestAnswers::fileLengthIsBoundedAndKeptWithItsContent_data() {
    addColumns();
    const auto previous = Payload::Previous;
    const Exchanges abc{{W::GETFILE, query, BigEndianBytes().u32(3).raw("abc").bytes()}};
    const QVariantMap stillAbc{{"getfile.length", 3u}, {"getfile.data", QByteArray("abc")}};
    addRow("small file", W::GETFILE, query, BigEndianBytes().u32(3).raw("abc").bytes(), 1, stillAbc,
           previous);
    // GETFILE is always read as binary, so a setting flag does not turn it into an
    // acknowledgement.
    addRow("read whatever the flag", W::GETFILE, setting,
           BigEndianBytes().u32(3).raw("abc").bytes(), 1, stillAbc, previous);
    addRow("one byte more", W::GETFILE, query, BigEndianBytes().u32(3).raw("xyzw").bytes(), 3,
           stillAbc, previous, 0, abc);
    addRow("one byte less", W::GETFILE, query, BigEndianBytes().u32(5).raw("xyzw").bytes(), 3,
           stillAbc, previous, 0, abc);
    // The length alone is four bytes, one short of what an answer needs, so this ends with 0
    // before the file is looked at.
    addRow("empty file is too short", W::GETFILE, query, BigEndianBytes().u32(0).bytes(), 0,
           {{"getfile.length", 0u}}, previous);
    const QByteArray full = fileAnswer(param::GETFILE_Typ::capacity, fileCapacity, 'f');
    addRow("exactly the buffer", W::GETFILE, query, full, 1,
           {{"getfile.length", param::GETFILE_Typ::capacity},
            {"getfile.data", QByteArray(fileCapacity, 'f')}},
           previous);
    // Announced and real size agree here, so the buffer size is the only reason to refuse.
    // Together with the row above it fixes the limit to the byte.
    addRow("one byte over the buffer", W::GETFILE, query,
           fileAnswer(param::GETFILE_Typ::capacity + 1, fileCapacity + 1), 3, stillAbc, previous, 0,
           abc);
    // Adding the four length bytes to 0xffffffff in 32 bits would wrap to 3, so the length may not
    // be checked by such a sum.
    addRow("huge length", W::GETFILE, query, fileAnswer(0xffffffff, 8), 3, stillAbc, previous, 0,
           abc);
}

void TestAnswers::fileLengthIsBoundedAndKeptWithItsContent() { runRow(); }

// The last stored MINF decides the layout: after six fields the count has 16 bits, otherwise 32.
// The samples have 16 bits in both, and each layout has its own record. As with files, a refused
// trace leaves the old one in place and lastAnswer is not replaced.
void TestAnswers::traceCountIsBoundedAndKeptWithItsSamples_data() {
    addColumns();
    const auto previous = Payload::Previous;
    const Exchanges sixFields{{W::MINF, query, minfAnswer(6)}};
    const Exchanges eightFields{{W::MINF, query, minfAnswer(8)}};
    // Stored by a new object without any MINF, hence the 32-bit count. The values 7 and 8 differ
    // from the row's own samples, which count from 1.
    const Exchanges twoSamples{{W::DAT, query, BigEndianBytes().u32(2).samples(2, 7).bytes()}};
    const QVariantMap stillTwo{{"trace32.count", 2u}, {"trace32.first", QString("7,8")}};

    addRow(
        "16-bit layout after a six-field MINF", W::DAT, query,
        BigEndianBytes().u16(2).samples(2).bytes(), 1,
        {{"trace16.count", quint16(2)}, {"trace16.first", QString("1,2")}, {"trace32.count", 0u}},
        previous, 0, sixFields);
    // 0xabcd is 43981 and 0x0102 is 258; with the bytes swapped the second would read 513.
    addRow("16-bit samples are big-endian", W::DAT, query,
           BigEndianBytes().u16(2).u16(0xabcd).u16(0x0102).bytes(), 1,
           {{"trace16.first", QString("43981,258")}}, previous, 0, sixFields);
    // The bytes 00 02 00 01 00 02 give the 32-bit count 0x00020001, which is 131073, with just one
    // sample behind it.
    addRow("16-bit bytes under the 32-bit layout", W::DAT, query,
           BigEndianBytes().u16(2).samples(2).bytes(), 3, {{"trace32.count", 0u}}, previous, 0,
           eightFields);
    addRow("32-bit layout after an eight-field MINF", W::DAT, query,
           BigEndianBytes().u32(2).samples(2).bytes(), 1,
           {{"trace32.count", 2u}, {"trace32.first", QString("1,2")}}, previous, 0, eightFields);
    addRow("fresh object uses the 32-bit layout", W::DAT, query,
           BigEndianBytes().u32(2).u16(0x1234).u16(2).bytes(), 1,
           {{"trace32.count", 2u}, {"trace32.first", QString("4660,2")}}, previous);
    addRow("read whatever the flag", W::DAT, setting, BigEndianBytes().u32(2).samples(2).bytes(), 1,
           {{"trace32.count", 2u}}, previous);
    // Twice 0x80000002 is 4 in 32 bits, exactly the size of the two samples that follow. Only a
    // check in a wider type, or of the count itself, refuses it.
    addRow("count that wraps when doubled", W::DAT, query,
           BigEndianBytes().u32(0x80000002).samples(2).bytes(), 3, stillTwo, previous, 0,
           twoSamples);
    // One sample takes two bytes and three follow, so the rest has to match exactly and not just
    // be long enough.
    addRow("odd byte count", W::DAT, query, BigEndianBytes().u32(1).samples(1).raw("x").bytes(), 3,
           stillTwo, previous, 0, twoSamples);
    addRow("count larger than the samples", W::DAT, query,
           BigEndianBytes().u32(3).samples(2).bytes(), 3, stillTwo, previous, 0, twoSamples);
    // Counting starts at 0, so the last of the 65536 samples is 65535 and shows that the buffer
    // was filled to its end.
    addRow("65536 samples fill the buffer", W::DAT, query,
           BigEndianBytes().u32(65536).samples(65536, 0).bytes(), 1,
           {{"trace32.count", 65536u}, {"trace32.last", quint16(65535)}}, previous);
    // All announced samples are present, so the refusal comes from the capacity alone.
    addRow("65537 samples do not fit", W::DAT, query,
           BigEndianBytes().u32(65537).samples(65537).bytes(), 3, stillTwo, previous, 0,
           twoSamples);
    // The count field can hold no more than 65535, so this layout has no row for too many samples.
    addRow("16-bit count at its largest", W::DAT, query,
           BigEndianBytes().u16(65535).samples(65535).bytes(), 1,
           {{"trace16.count", quint16(65535)}}, previous, 0, sixFields);
}

void TestAnswers::traceCountIsBoundedAndKeptWithItsSamples() { runRow(); }

void TestAnswers::wordsWithTheirOwnRules_data() {
    addColumns();
    const auto answer = Payload::Answer;
    const auto previous = Payload::Previous;
    // TMC gives 0 and COM gives 1. The comparison heeds upper and lower case, and another mode
    // gives 255 while the answer is still accepted.
    addRow("usbmode TMC", W::USBMODE, query, "usbmode TMC\r\n", 1, {{"usbmode.status", quint8(0)}});
    addRow("usbmode COM", W::USBMODE, query, "usbmode COM\r\n", 1, {{"usbmode.status", quint8(1)}});
    addRow("usbmode lower case", W::USBMODE, query, "usbmode tmc\r\n", 1,
           {{"usbmode.status", quint8(255)}});
    // The status 0 is the initial value here and not a recognised TMC, so only the result 3 tells
    // the two apart.
    addRow("usbmode without the word", W::USBMODE, query, "TMC\r\n", 3,
           {{"usbmode.status", quint8(0)}});
    // For a setting only an error acknowledgement counts as a refusal. Even "xyz", which is
    // malformed for WLS, gives 1.
    addRow("usbmode setting accepted", W::USBMODE, setting, "ANS0\r\n", 1);
    addRow("usbmode setting refused", W::USBMODE, setting, "ANS41\r\n", 5, {}, answer, 41);
    addRow("usbmode setting with anything else", W::USBMODE, setting, "xyz\r\n", 1);
    addRow("INI payload is its own answer", W::INI, query, "ANS0\r\n", 1);
    addRow("INI reads an acknowledgement as a setting too", W::INI, setting, "ANS41\r\n", 5, {},
           answer, 41);
    // With flag 2 the other words read nothing and give 0; INI still checks the acknowledgement
    // form and gives 2.
    addRow("INI reads an acknowledgement whatever the flag", W::INI, 2, "INI 1\r\n", 2);
    // RST gives 1 whatever arrives. In the next row even "ANS41" leaves the error code at 0, and
    // lastAnswer is not replaced in either case.
    addRow("RST is not read", W::RST, setting, "garbage\r\n", 1, {}, previous);
    addRow("RST error code is not read", W::RST, query, "ANS41\r\n", 1, {}, previous);
    // RDMV is not read either, but it gives 0 where RST gives 1.
    addRow("RDMV is not read", W::RDMV, query, "RDMV 1\r\n", 0, {}, previous);
}

void TestAnswers::wordsWithTheirOwnRules() { runRow(); }

void TestAnswers::heartbeatAnswerUpdatesWls() {
    // The heartbeat is a command of its own that asks for WLS, so its answer goes through the
    // normal path: it updates the wavelength and replaces lastAnswer.
    protocol->current = protocol->heartbeat;
    QCOMPARE(protocol->parseAnswer("WLS 1.625\r\n"), ProtocolBase::ResultOK);
    QCOMPARE(protocol->checkRecords.wls.wave.value, 1.625f);
    QCOMPARE(ProtocolBase::lastAnswer, QByteArray("WLS 1.625\r\n"));
}

void TestAnswers::errorTextNamesTheCodeOnce() {
    protocol->current.code = W::WLS;
    protocol->current.query = setting;
    QCOMPARE(protocol->parseAnswer("ANS41\r\n"), ProtocolBase::DeviceError);
    // lastErrorCode() only reads the code, while errorText() also clears it. Code that needs both
    // has to take the number first; a second errorText() gives the bare prefix.
    QCOMPARE(protocol->lastErrorCode(), 41);
    QCOMPARE(protocol->errorText(), QString("ERROR:CODE_EXECUT_OUTOFRANGE"));
    QCOMPARE(protocol->lastErrorCode(), 0);
    QCOMPARE(protocol->errorText(), QString("ERROR:"));

    // A code without a name still gives the prefix.
    QCOMPARE(protocol->parseAnswer("ANS2\r\n"), ProtocolBase::DeviceError);
    QCOMPARE(protocol->errorText(), QString("ERROR:"));
}

void TestAnswers::errorTextWithEmptyTable() {
    // Without the name table the text is a fixed one, but the code is still cleared.
    protocol->errorNames.clear();
    protocol->errorCode = 41;
    QCOMPARE(protocol->errorText(), QString("ErrorList is Empty"));
    QCOMPARE(protocol->lastErrorCode(), 0);
}

// A line is recognised when a word from the list starts it, in upper or lower case, and a question
// mark or a blank follows. The code is the word's place in the list: LD is 0, STP 3, EVN2 21 and
// DWNLD 38. In rows with recognised 0 the last two columns are not compared.
void TestAnswers::typedLineNamesAWord_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("recognised");
    QTest::addColumn<quint32>("code");
    QTest::addColumn<quint32>("queryFlag");

    QTest::newRow("query") << QByteArray("LD?") << 1 << 0u << 1u;
    QTest::newRow("query in lower case") << QByteArray("ld?") << 1 << 0u << 1u;
    QTest::newRow("setting") << QByteArray("LD 1") << 1 << 0u << 0u;
    QTest::newRow("last word") << QByteArray("DWNLD?") << 1 << 38u << 1u;
    QTest::newRow("query with arguments") << QByteArray("EVN2? 3") << 1 << 21u << 1u;
    QTest::newRow("setting with arguments") << QByteArray("STP 0,5000,0,100,1") << 1 << 3u << 0u;
    // Without a question mark or an argument the line is neither a query nor a setting.
    QTest::newRow("word alone") << QByteArray("LD") << 0 << 0u << 0u;
    QTest::newRow("leading blank") << QByteArray(" LD?") << 0 << 0u << 0u;
    // USBMODE answers can be parsed, but the word is not accepted on a typed line, neither as a
    // query nor as a setting.
    QTest::newRow("usbmode query") << QByteArray("USBMODE?") << 0 << 0u << 0u;
    QTest::newRow("usbmode setting") << QByteArray("usbmode TMC") << 0 << 0u << 0u;
    QTest::newRow("unknown word") << QByteArray("FOO?") << 0 << 0u << 0u;
    // The whole word has to match: "L" is too short for LD and "LDX" too long.
    QTest::newRow("prefix of a word") << QByteArray("L?") << 0 << 0u << 0u;
    QTest::newRow("word with a tail") << QByteArray("LDX?") << 0 << 0u << 0u;
    QTest::newRow("empty") << QByteArray() << 0 << 0u << 0u;
}

void TestAnswers::typedLineNamesAWord() {
    QFETCH(QByteArray, line);
    QFETCH(int, recognised);
    QFETCH(quint32, code);
    QFETCH(quint32, queryFlag);

    // Numbers that no recognised row expects in these fields, so a field that was not written
    // shows up.
    const Command before{99, 7, 8, 9, 9, "before"};
    protocol->user = before;
    QCOMPARE(protocol->checkUserCommand(line), recognised);
    const Command& user = protocol->user;
    // A line that is not recognised must leave the user command alone, so the old values are
    // expected here.
    if (!recognised) {
        QCOMPARE(user.code, before.code);
        QCOMPARE(user.timeout, before.timeout);
        QCOMPARE(user.query, before.query);
        QCOMPARE(user.frame, before.frame);
        return;
    }
    QCOMPARE(user.code, code);
    QCOMPARE(user.timeout, 0u);
    QCOMPARE(user.interval, 0u);
    QCOMPARE(user.query, queryFlag);
    QCOMPARE(user.mode, 1u);
    // The frame is the line as typed: "ld?" is recognised as LD but keeps its lower case.
    QCOMPARE(user.frame, line);
}

QTEST_GUILESS_MAIN(TestAnswers)
#include "tst_answers.moc"
