/*
 * Feeds hand-built frames to parseAnswer and checks the result, the text in
 * ProtocolBase::lastAnswer and the fields that the frame should have filled. A test takes a
 * protocol from protocolFor, builds its bytes with tkFrame and parses them; the frame id and the
 * module kind then decide which structure is filled. lastAnswer is static and outlives the
 * protocol objects, so init clears it before each data row. Refusals are checked with planted
 * values that must survive the parse.
 */
#include "protocols/tamrek/tamrek_protocol.h"
#include "tests/protocols/tamrek/tkframe.h"

#include <QtTest>

#include <memory>

namespace {

const QByteArray navro("NavroOtdr-5200X");
const QByteArray untouched("untouched");

// Interval 1 marks the current command as a frame command, and mode 0 means that nothing is in
// flight. The kind goes straight into the field, so rows can use kinds such as 2 or -1.
std::unique_ptr<TAMREK_Protocol> protocolFor(quint32 code, quint32 mode, int kind = 0) {
    auto protocol = std::make_unique<TAMREK_Protocol>();
    protocol->moduleKind = kind;
    protocol->current = Command{code, 500, 1, 0, mode, {}};
    return protocol;
}

// Thirteen words in wire order, without the sample count: callers append it, after kind1Extra
// where the kind is 1. That makes 14 words for a kind 0 result and 17 for kind 1. A change here
// needs the same change in resultText and compareHead.
QVector<quint32> resultHead() {
    return {25000000,
            30000,
            640,
            1550,
            15000,
            tkReal(1.4677f),
            tkReal(12345.678f),
            tkReal(-3.25f),
            tkReal(0.2f),
            tkReal(0.05f),
            tkReal(5.0f),
            1,
            2};
}

// Reals are printed with three decimals, so 1.4677 becomes 1.468. Neither the extra words of kind
// 1 nor the sample count appear, so both kinds share this text.
const QByteArray resultText = ">>> otdrDate Result <<<\n"
                              "SampleRate_Hz:25000000\n"
                              "MeasureLength_m:30000\n"
                              "PulseWidth_ns:640\n"
                              "Lambda_nm:1550\n"
                              "MeasureTime_ms:15000\n"
                              "IOR:1.468\n"
                              "FiberLength:12345.678\n"
                              "FiberLoss:-3.250\n"
                              "FiberAttenCoef:0.200\n"
                              "NonRelectThreshold:0.050\n"
                              "EndThreshold:5.000\n"
                              "OtdrMode:1\n"
                              "MeasureMode:2\n";

const QVector<quint32> kind1Extra{7, 8, 9};
const QVector<quint16> fourSamples{1, 2, 65535, 4};

// A failed QCOMPARE returns from this helper only; the calling test goes on, already marked as
// failed. The reals are compared with QCOMPARE's float tolerance.
void compareHead(const TK_param::ResultHeadTyp& head) {
    QCOMPARE(head.SampleRate_Hz, 25000000u);
    QCOMPARE(head.MeasureLength_m, 30000u);
    QCOMPARE(head.PulseWidth_ns, 640u);
    QCOMPARE(head.Lambda_nm, 1550u);
    QCOMPARE(head.MeasureTime_ms, 15000u);
    QCOMPARE(head.IOR, 1.4677f);
    QCOMPARE(head.FiberLength, 12345.678f);
    QCOMPARE(head.FiberLoss, -3.25f);
    QCOMPARE(head.FiberAttenCoef, 0.2f);
    QCOMPARE(head.NonRelectThreshold, 0.05f);
    QCOMPARE(head.EndThreshold, 5.0f);
    QCOMPARE(head.OtdrMode, 1u);
    QCOMPARE(head.MeasureMode, 2u);
}

// Values a failed handler must leave alone.
void plantSentinels(TAMREK_Protocol& protocol) {
    // The frames used with these values carry others in the same fields: state code 0, status
    // words 1 to 6, a sample rate of 25000000 and counts of 0 or 2. A stray store therefore shows.
    protocol.stateCode = 77;
    protocol.workStatus.fill(9);
    protocol.result.SampleRate_Hz = 9;
    protocol.result.sampleCount = 5;
    protocol.resultKind1.SampleRate_Hz = 9;
    protocol.resultKind1.sampleCount = 5;
    protocol.trace.sampleCount = 5;
    protocol.traceKind1.MeasureLength_m = 9;
    protocol.traceKind1.sampleCount = 5;
    ProtocolBase::lastAnswer = untouched;
}

// True only if every planted value is still there, so false says that something changed, not which
// field.
bool sentinelsIntact(const TAMREK_Protocol& protocol) {
    for (quint32 word : protocol.workStatus) {
        if (word != 9)
            return false;
    }
    return protocol.stateCode == 77 && protocol.result.SampleRate_Hz == 9 &&
           protocol.result.sampleCount == 5 && protocol.resultKind1.SampleRate_Hz == 9 &&
           protocol.resultKind1.sampleCount == 5 && protocol.trace.sampleCount == 5 &&
           protocol.traceKind1.MeasureLength_m == 9 && protocol.traceKind1.sampleCount == 5 &&
           ProtocolBase::lastAnswer == untouched;
}

// Neighbours differ by 7, so a run shifted by one sample is noticed. The cast wraps at 65536:
// index 9362 gives 65535 and index 9363 gives 6.
quint16 samplePattern(int i) { return quint16(i * 7 + 1); }

QVector<quint16> patternSamples(int count) {
    QVector<quint16> samples(count);
    for (int i = 0; i < count; ++i)
        samples[i] = samplePattern(i);
    return samples;
}

} // namespace

class TestAnswerFrames : public QObject {
    Q_OBJECT

private slots:
    void init() { ProtocolBase::lastAnswer.clear(); }

    void stateCodeAcknowledgements_data();
    void stateCodeAcknowledgements();
    void workStatusGivesSixLines_data();
    void workStatusGivesSixLines();
    void resultsStoredForTheirKind_data();
    void resultsStoredForTheirKind();
    void tracesStoredForTheirKind();
    void unknownKindStoresNothing_data();
    void unknownKindStoresNothing();
    void payloadFrames_data();
    void payloadFrames();

    void shortFramesStoreNothing_data();
    void shortFramesStoreNothing();
    void sampleRunsKeepWhatFits_data();
    void sampleRunsKeepWhatFits();
    void shorterResultReplacesLonger();
};

void TestAnswerFrames::stateCodeAcknowledgements_data() {
    // Code 0 goes with result 1, the other codes with result 5. The expected previousCode is the
    // id itself for command acknowledgements and the planted 0x10000000 for the bare state code
    // frame 0xa0000000.
    QTest::addColumn<quint32>("id");
    QTest::addColumn<quint32>("code");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<quint32>("previousCode");

    // `previous` starts as the start frame.
    QTest::newRow("busy acknowledgement is not remembered")
        << 0xa0000000u << 19u << 5 << QByteArray("Code:19 STATE_CODE_OTDR_BUSY_MEASURE")
        << 0x10000000u;
    QTest::newRow("address set becomes previous")
        << 0x10000002u << 0u << 1 << QByteArray("Code:0 STATE_CODE_CMD_OK") << 0x10000002u;
    // The text is the number, a blank and the name, so an empty name leaves the blank at the end.
    QTest::newRow("unnamed code keeps its blank")
        << 0xa0000000u << 7u << 5 << QByteArray("Code:7 ") << 0x10000000u;
    QTest::newRow("code beyond the table has no name")
        << 0xa0000000u << 300u << 5 << QByteArray("Code:300 ") << 0x10000000u;
    // The code is printed unsigned. Taken as an int it would be -1, so a table lookup has to be
    // bounded on the unsigned value.
    QTest::newRow("code far beyond int range")
        << 0xa0000000u << 0xffffffffu << 5 << QByteArray("Code:4294967295 ") << 0x10000000u;
    QTest::newRow("last named code")
        << 0x1000000au << 103u << 5 << QByteArray("Code:103 STATE_CODE_OTDR_UPDATE_DONE")
        << 0x1000000au;
    // A refused command is still remembered as previous; the result does not decide that.
    QTest::newRow("parameters refused")
        << 0x10000006u << 36u << 5 << QByteArray("Code:36 STATE_CODE_GHOST_ERROR") << 0x10000006u;
}

void TestAnswerFrames::stateCodeAcknowledgements() {
    QFETCH(quint32, id);
    QFETCH(quint32, code);
    QFETCH(int, expected);
    QFETCH(QByteArray, text);
    QFETCH(quint32, previousCode);

    const auto protocol = protocolFor(0x10000005, 0);
    protocol->previous.code = 0x10000000;

    QCOMPARE(int(protocol->parseAnswer(tkFrame(navro, id, {code}))), expected);
    QCOMPARE(protocol->stateCode, code);
    QCOMPARE(ProtocolBase::lastAnswer, text);
    QCOMPARE(protocol->previous.code, previousCode);
    // The current command takes the id of the frame in place of the 0x10000005 set above, even
    // when the result is 5.
    QCOMPARE(protocol->current.code, id);
    QCOMPARE(protocol->current.interval, 1u);
}

void TestAnswerFrames::workStatusGivesSixLines_data() {
    QTest::addColumn<quint32>("id");
    QTest::addColumn<quint32>("code");
    QTest::addColumn<quint32>("mode");
    QTest::newRow("status report") << 0x90000002u << 0u << 0u;
    QTest::newRow("status during a measurement") << 0x90000005u << 0u << 0u;
    QTest::newRow("answer to the status poll") << 0x10000005u << 0x10000005u << 1u;
}

void TestAnswerFrames::workStatusGivesSixLines() {
    QFETCH(quint32, id);
    QFETCH(quint32, code);
    QFETCH(quint32, mode);

    const auto protocol = protocolFor(code, mode);
    QCOMPARE(protocol->parseAnswer(tkFrame(navro, id, {2, 1550, 30000, 640, 15, 7})),
             ProtocolBase::ResultOK);
    QCOMPARE(ProtocolBase::lastAnswer, QByteArray("WorkMode:2\nWaveLength:1550\nRange:30000\n"
                                                  "Pulse:640\nTime:15\nRunTime:7\n"));
    const std::array<quint32, 6> expected{{2, 1550, 30000, 640, 15, 7}};
    QCOMPARE(protocol->workStatus, expected);
}

void TestAnswerFrames::resultsStoredForTheirKind_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<quint32>("id");
    // Both ids must lead to the same text and the same store; the kind alone picks the structure.
    QTest::newRow("kind 0 result") << 0 << 0x90000000u;
    QTest::newRow("kind 0 result in header id reads the payload") << 0 << 0x20000000u;
    QTest::newRow("kind 1 result") << 1 << 0x90000000u;
    QTest::newRow("kind 1 result in header id reads the payload") << 1 << 0x20000000u;
}

void TestAnswerFrames::resultsStoredForTheirKind() {
    QFETCH(int, kind);
    QFETCH(quint32, id);

    QVector<quint32> words = resultHead();
    // The extra words belong between head and count; behind the count they would be read as
    // samples. The frame has 52 + 56 + 8 = 116 bytes for kind 0 and 52 + 68 + 8 = 128 for kind 1.
    if (kind == 1)
        words += kind1Extra;
    words.append(quint32(fourSamples.size()));

    const auto protocol = protocolFor(0x10000005, 0, kind);
    QCOMPARE(protocol->parseAnswer(tkFrame(navro, id, words, fourSamples)), ProtocolBase::ResultOK);
    QCOMPARE(ProtocolBase::lastAnswer, resultText);

    if (kind == 0) {
        compareHead(protocol->result);
        QCOMPARE(protocol->result.sampleCount, 4u);
        QCOMPARE(protocol->result.samples[2], quint16(65535));
        QCOMPARE(protocol->result.samples[3], quint16(4));
        QCOMPARE(protocol->resultKind1.sampleCount, 0u);
    } else {
        compareHead(protocol->resultKind1);
        // The outer parentheses keep the commas inside from splitting the macro's arguments.
        QCOMPARE(protocol->resultKind1.extra, (std::array<quint32, 3>{{7, 8, 9}}));
        QCOMPARE(protocol->resultKind1.sampleCount, 4u);
        QCOMPARE(protocol->resultKind1.samples[2], quint16(65535));
        QCOMPARE(protocol->resultKind1.samples[3], quint16(4));
        QCOMPARE(protocol->result.sampleCount, 0u);
    }
}

void TestAnswerFrames::tracesStoredForTheirKind() {
    const auto kind0 = protocolFor(0x10000005, 0, 0);
    QCOMPARE(kind0->parseAnswer(tkFrame(navro, 0x90000001, {3}, {10, 20, 30})),
             ProtocolBase::ResultOK);
    QCOMPARE(ProtocolBase::lastAnswer, QByteArray("otdrData receiving..."));
    QCOMPARE(kind0->trace.sampleCount, 3u);
    QCOMPARE(kind0->trace.samples[0], quint16(10));
    QCOMPARE(kind0->trace.samples[2], quint16(30));
    QCOMPARE(kind0->traceKind1.sampleCount, 0u);

    // Both kinds give the same text, so without clearing it the later comparison could pass on
    // what the first parse left.
    ProtocolBase::lastAnswer.clear();
    const auto kind1 = protocolFor(0x10000005, 0, 1);
    // A kind 1 trace has the layout of a kind 1 result: 13 head words, 3 extra words, the count,
    // then the samples.
    QVector<quint32> words = resultHead() + kind1Extra;
    words.append(2);
    QCOMPARE(kind1->parseAnswer(tkFrame(navro, 0x90000001, words, {11, 22})),
             ProtocolBase::ResultOK);
    QCOMPARE(ProtocolBase::lastAnswer, QByteArray("otdrData receiving..."));
    compareHead(kind1->traceKind1);
    QCOMPARE(kind1->traceKind1.extra, (std::array<quint32, 3>{{7, 8, 9}}));
    QCOMPARE(kind1->traceKind1.sampleCount, 2u);
    QCOMPARE(kind1->traceKind1.samples[1], quint16(22));
    QCOMPARE(kind1->trace.sampleCount, 0u);
}

void TestAnswerFrames::unknownKindStoresNothing_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<quint32>("id");
    // The handling of these ids depends on the kind. That of a stop answer does not: payloadFrames
    // expects it to be accepted with kind 5.
    QTest::newRow("result, kind 2") << 2 << 0x90000000u;
    QTest::newRow("result in header id, kind 2") << 2 << 0x20000000u;
    QTest::newRow("trace, kind 2") << 2 << 0x90000001u;
    QTest::newRow("start payload, kind 2") << 2 << 0x10000000u;
    QTest::newRow("result, negative kind") << -1 << 0x90000000u;
}

void TestAnswerFrames::unknownKindStoresNothing() {
    QFETCH(int, kind);
    QFETCH(quint32, id);

    const auto protocol = protocolFor(0x10000005, 0, kind);
    plantSentinels(*protocol);
    // The frame is long enough for the kind 0 and the kind 1 layout, so the refusal comes from the
    // kind and not from missing bytes.
    QVector<quint32> words = resultHead() + kind1Extra;
    words.append(2);
    QCOMPARE(protocol->parseAnswer(tkFrame(navro, id, words, {1, 2})), ProtocolBase::Unkonwn);
    QVERIFY(sentinelsIntact(*protocol));
}

void TestAnswerFrames::payloadFrames_data() {
    QTest::addColumn<quint32>("id");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("payloadKept"); // else emptied
    QTest::addColumn<bool>("untouchedKept");
    QTest::newRow("start answer, kind 0") << 0x10000000u << 0 << true << false;
    QTest::newRow("start answer, kind 1") << 0x10000000u << 1 << true << false;
    QTest::newRow("stop answer, any kind") << 0x10000001u << 5 << true << false;
    QTest::newRow("0x11000001 empties") << 0x11000001u << 0 << false << false;
    QTest::newRow("0x91000000 empties") << 0x91000000u << 0 << false << false;
    QTest::newRow("heartbeat empties") << 0x10000003u << 0 << false << false;
    QTest::newRow("acknowledge frame leaves it") << 0x10000004u << 0 << false << true;
}

void TestAnswerFrames::payloadFrames() {
    QFETCH(quint32, id);
    QFETCH(int, kind);
    QFETCH(bool, payloadKept);
    QFETCH(bool, untouchedKept);

    const auto protocol = protocolFor(0x10000005, 0, kind);
    // Planted so that an emptied text differs from one left alone; after init both would be empty.
    ProtocolBase::lastAnswer = untouched;
    // The kept payload starts at byte 44, with the id and not with the parameters: id, parameter
    // byte count, two words and one sample make 4 + 4 + 8 + 2 = 18 of the 62 bytes.
    const QByteArray frame = tkFrame(navro, id, {0x01020304, 5}, {6});
    QCOMPARE(protocol->parseAnswer(frame), ProtocolBase::ResultOK);
    if (payloadKept)
        QCOMPARE(ProtocolBase::lastAnswer, frame.mid(44));
    else if (untouchedKept)
        QCOMPARE(ProtocolBase::lastAnswer, untouched);
    else
        QVERIFY(ProtocolBase::lastAnswer.isEmpty());
}

void TestAnswerFrames::shortFramesStoreNothing_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("piece");
    QTest::addColumn<int>("expected");

    // These are the smallest complete frames: 52 bytes ahead of the parameters plus the fixed
    // words, with sample counts of 0. Pieces cut from them keep the length field of the whole
    // frame.
    const QByteArray stateCode = tkFrame(navro, 0xa0000000, {0});
    const QByteArray status = tkFrame(navro, 0x90000002, {1, 2, 3, 4, 5, 6});
    const QByteArray result0 = tkFrame(navro, 0x90000000, resultHead() << 0);
    // The + binds before the <<, so the zero count lands behind the extra words.
    const QByteArray result1 = tkFrame(navro, 0x90000000, resultHead() + kind1Extra << 0);
    const QByteArray trace0 = tkFrame(navro, 0x90000001, {0});
    const QByteArray trace1 = tkFrame(navro, 0x90000001, resultHead() + kind1Extra << 0);

    QTest::newRow("state code at its 56 bytes") << 0 << stateCode << 1;
    // The id ends at byte 47, so 48 bytes still identify the frame and the result is a ParseError,
    // not a CheckError.
    QTest::newRow("state code of 48 bytes") << 0 << stateCode.left(48) << 3;
    QTest::newRow("state code cut inside its word") << 0 << stateCode.left(55) << 3;
    QTest::newRow("status at its 76 bytes") << 0 << status << 1;
    QTest::newRow("status of 70 bytes") << 0 << status.left(70) << 3;
    QTest::newRow("status one byte short") << 0 << status.left(75) << 3;
    QTest::newRow("kind 0 result at its 108 bytes") << 0 << result0 << 1;
    QTest::newRow("kind 0 result of 100 bytes") << 0 << result0.left(100) << 3;
    QTest::newRow("kind 0 result without its count") << 0 << result0.left(107) << 3;
    QTest::newRow("kind 1 result at its 120 bytes") << 1 << result1 << 1;
    // 108 bytes satisfy the kind 0 layout, but kind 1 needs 52 + 17 * 4 = 120, so the minimum
    // depends on the kind.
    QTest::newRow("kind 1 result of 108 bytes") << 1 << result1.left(108) << 3;
    QTest::newRow("kind 1 result without its count") << 1 << result1.left(119) << 3;
    QTest::newRow("kind 0 trace at its 56 bytes") << 0 << trace0 << 1;
    QTest::newRow("kind 0 trace without its count") << 0 << trace0.left(55) << 3;
    QTest::newRow("kind 1 trace at its 120 bytes") << 1 << trace1 << 1;
    QTest::newRow("kind 1 trace without its count") << 1 << trace1.left(119) << 3;
}

void TestAnswerFrames::shortFramesStoreNothing() {
    QFETCH(int, kind);
    QFETCH(QByteArray, piece);
    QFETCH(int, expected);

    const auto protocol = protocolFor(0x10000005, 0, kind);
    plantSentinels(*protocol);
    QCOMPARE(int(protocol->parseAnswer(piece)), expected);
    // A refused piece must not be half stored: the status cut to 75 bytes has five whole words,
    // and none of them may reach workStatus.
    if (expected == ProtocolBase::ParseError)
        QVERIFY(sentinelsIntact(*protocol));
    else
        QVERIFY(!sentinelsIntact(*protocol));
}

void TestAnswerFrames::sampleRunsKeepWhatFits_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<quint32>("id");
    QTest::addColumn<quint32>("announced");
    QTest::addColumn<int>("present");
    QTest::addColumn<bool>("oddByte");
    // The smallest of the announced count, the whole samples present and the capacity, which is
    // 32000 for traces and 38000 for results. With 10 announced and 2 present, 2 are kept.
    QTest::addColumn<quint32>("kept");

    QTest::newRow("trace beyond capacity")
        << 0 << 0x90000001u << 32001u << 32001 << false << 32000u;
    QTest::newRow("trace cut short") << 0 << 0x90000001u << 10u << 2 << false << 2u;
    QTest::newRow("trace half sample left out") << 0 << 0x90000001u << 10u << 2 << true << 2u;
    // As an int this count is -1, and doubled in 32 bits it wraps to 0xfffffffe; the 3 samples
    // present must decide.
    QTest::newRow("trace count far beyond anything")
        << 0 << 0x90000001u << 0xffffffffu << 3 << false << 3u;
    QTest::newRow("trace at capacity") << 0 << 0x90000001u << 32000u << 32000 << false << 32000u;
    QTest::newRow("kind 1 trace beyond capacity")
        << 1 << 0x90000001u << 32001u << 32001 << false << 32000u;
    QTest::newRow("result beyond capacity")
        << 0 << 0x90000000u << 38001u << 38001 << false << 38000u;
    QTest::newRow("kind 1 result beyond capacity")
        << 1 << 0x90000000u << 38001u << 38001 << false << 38000u;
    QTest::newRow("result cut short") << 0 << 0x90000000u << 500u << 499 << true << 499u;
}

void TestAnswerFrames::sampleRunsKeepWhatFits() {
    QFETCH(int, kind);
    QFETCH(quint32, id);
    QFETCH(quint32, announced);
    QFETCH(int, present);
    QFETCH(bool, oddByte);
    QFETCH(quint32, kept);

    QVector<quint32> words;
    // Of the four combinations only the kind 0 trace has no head; its count is the first word.
    if (id == 0x90000000u || kind == 1)
        words = resultHead();
    if (kind == 1)
        words += kind1Extra;
    words.append(announced);
    QByteArray frame = tkFrame(navro, id, words, patternSamples(present));
    // Half a sample. It is added after tkFrame, so neither the length field nor the parameter byte
    // count includes it.
    if (oddByte)
        frame.append('\x7f');

    const auto protocol = protocolFor(0x10000005, 0, kind);
    QCOMPARE(protocol->parseAnswer(frame), ProtocolBase::ResultOK);

    quint32 count = 0;
    const quint16* samples = nullptr;
    if (id == 0x90000001u && kind == 0) {
        count = protocol->trace.sampleCount;
        samples = protocol->trace.samples;
    } else if (id == 0x90000001u) {
        count = protocol->traceKind1.sampleCount;
        samples = protocol->traceKind1.samples;
    } else if (kind == 0) {
        count = protocol->result.sampleCount;
        samples = protocol->result.samples;
    } else {
        count = protocol->resultKind1.sampleCount;
        samples = protocol->resultKind1.samples;
    }
    QCOMPARE(count, kept);
    QCOMPARE(samples[0], samplePattern(0));
    // With 32001 samples sent, index 31999 must hold 27386; a run shifted by one would end in
    // 27393. Each row keeps at least 2 samples, so kept - 1 is a valid index.
    QCOMPARE(samples[kept - 1], samplePattern(int(kept) - 1));
}

void TestAnswerFrames::shorterResultReplacesLonger() {
    const auto protocol = protocolFor(0x10000005, 0, 0);
    QCOMPARE(protocol->parseAnswer(tkFrame(navro, 0x90000000, resultHead() << 4, fourSamples)),
             ProtocolBase::ResultOK);
    // A zero word is also the bit pattern of 0.0f, which FiberLoss must show in place of the
    // earlier -3.25. The last word is the count.
    QVector<quint32> words{1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 2};
    QCOMPARE(protocol->parseAnswer(tkFrame(navro, 0x90000000, words, {40, 50})),
             ProtocolBase::ResultOK);
    QCOMPARE(protocol->result.SampleRate_Hz, 1u);
    QCOMPARE(protocol->result.FiberLoss, 0.0f);
    QCOMPARE(protocol->result.sampleCount, 2u);
    QCOMPARE(protocol->result.samples[1], quint16(50));
}

// Runs without a GUI application. The moc output is included below because the Q_OBJECT class is
// declared in a source file.
QTEST_GUILESS_MAIN(TestAnswerFrames)
#include "tst_answerframes.moc"
