/*
 * Compares frames built by TAMREK_Protocol byte for byte with expected ones, and checks the
 * SetIpTyp text fields that feed one of them. The frames share one layout: a 16-byte name, the
 * total length at offset 16, 24 zero bytes, the id at 44, the payload byte count at 48, the
 * payload from 52 and a closing zero word. One protocol object serves the whole run; several data
 * methods call its builders, so their test methods only inspect finished bytes.
 */
#include "protocols/tamrek/framewriter.h"
#include "protocols/tamrek/tamrek_protocol.h"

#include <QtEndian>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// "NavroOtdr-5200X" and its NUL.
const QByteArray nameHex = "4e 61 76 72 6f 4f 74 64 72 2d 35 32 30 30 58 00";
const QByteArray reservedHex(24 * 2, '0');

// Joins the hex texts before decoding; fromHex skips the spaces. lengthHex is the total length in
// little-endian order, so 104 bytes is 68000000, and bodyHex must bring everything from offset 44
// on, including the payload count and the closing word.
QByteArray frameFromHex(const QByteArray& lengthHex, const QByteArray& bodyHex) {
    return QByteArray::fromHex(nameHex + lengthHex + reservedHex + bodyHex);
}

// Has no bounds check, so the frame must hold offset + 4 bytes. The tests compare the size or the
// entire frame first, and a failed QCOMPARE leaves the test method.
quint32 wordAt(const QByteArray& frame, int offset) {
    return qFromLittleEndian<quint32>(frame.constData() + offset);
}

// An empty array also passes, and mid() past the end returns one, so a range check means something
// only once the frame size is known.
bool allZero(const QByteArray& bytes) { return bytes.count('\0') == bytes.size(); }

// The two reserved fields hold non-zero junk, so a builder that copied the record as it stands
// would send it and fail the comparison with zero words.
TK_param::StartMeasureLongTyp startRecord() {
    TK_param::StartMeasureLongTyp record;
    record.otdrMode = 1;
    record.word1 = 0x11;
    record.reserved2 = 0xDEADBEEF;
    record.dataRefresh = 1;
    record.refreshPeriod = 1000;
    record.wavelength = 1550;
    record.range = 30000;
    record.pulseWidth = 640;
    record.measureTime = 15000;
    record.ior = 1.4677f;
    record.endThreshold = 5.0f;
    record.lossThreshold = 0.05f;
    record.reflectThreshold = -40.0f;
    record.word13 = 60.5f;
    record.backscatter = -82.1f;
    record.reserved15 = 0xCAFEBABE;
    return record;
}

// Words 0 to 11 of startRecord(), with word 2 sent as 0.
const QByteArray startWordsHex = "01000000 11000000 00000000 01000000 e8030000 0e060000"
                                 "30750000 80020000 983a0000 98ddbb3f 0000a040 cdcc4c3d";

TK_param::MeasureParamsTyp paramsRecord() {
    TK_param::MeasureParamsTyp record;
    record.reflectThreshold = -40.0f;
    record.samplingAccuracy = 1;
    record.ghost = 1;
    record.backscatter = -82.1f;
    record.reserved = {1, 2, 3, 0xFFFFFFFF};
    return record;
}

TK_param::SetIpTyp ipRecord(const QString& ip, const QString& mask, const QString& gateway) {
    TK_param::SetIpTyp record;
    // The call stands outside Q_ASSERT because release builds drop the macro's argument, and the
    // record would then stay unfilled. Q_UNUSED silences the unused variable in those builds.
    const bool filled = record.setTexts(ip, mask, gateway);
    Q_ASSERT(filled);
    Q_UNUSED(filled);
    return record;
}

} // namespace

class TestFrames : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void everyFrameCarriesItsLengthIdAndCount_data();
    void everyFrameCarriesItsLengthIdAndCount();

    void startFramesSendReservedWordsAsZero_data();
    void startFramesSendReservedWordsAsZero();
    void measureParamsSendWordsFourToSevenAsZero();
    void oneWordFramesCarryTheirValue_data();
    void oneWordFramesCarryTheirValue();

    void setIpWritesPaddedFields_data();
    void setIpWritesPaddedFields();
    void setIpFieldWithoutNulGivesNoFrame_data();
    void setIpFieldWithoutNulGivesNoFrame();
    void setTextsRefusesLongTextAndFillsNothing_data();
    void setTextsRefusesLongTextAndFillsNothing();

    void headerCutsLongModelNameBeforeItsNul();

private:
    std::unique_ptr<TAMREK_Protocol> protocol;
};

// Qt Test calls this slot before the data methods, which already dereference protocol.
void TestFrames::initTestCase() { protocol = std::make_unique<TAMREK_Protocol>(); }

// Each size is 56 plus the payload: 12 words give 104, 16 words 120, 8 words 88 and one word 60.
// Both start builders take the same record and share one id, so only length and count tell the two
// forms apart here.
void TestFrames::everyFrameCarriesItsLengthIdAndCount_data() {
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("size");
    QTest::addColumn<quint32>("id");

    const TK_param::StartMeasureLongTyp start = startRecord();
    QTest::newRow("start") << protocol->buildStartMeasure(start) << 104 << 0x10000000u;
    QTest::newRow("long start") << protocol->buildStartMeasureLong(start) << 120 << 0x10000000u;
    // An all-ones payload proves that the closing zero word is separate: if the payload ended the
    // frame, its last four bytes would be FF.
    QTest::newRow("cancel") << protocol->buildCancelMeasure(0xFFFFFFFF) << 60 << 0x10000001u;
    QTest::newRow("set ip") << protocol->buildSetIP(
                                   ipRecord("192.168.100.200", "255.255.255.255", "192.168.1.254"))
                            << 104 << 0x10000002u;
    QTest::newRow("heartbeat") << protocol->buildHeartbeat() << 56 << 0x10000003u;
    QTest::newRow("ack") << protocol->buildAckFrame() << 56 << 0x10000004u;
    QTest::newRow("status") << protocol->buildCheckMeaStatus() << 56 << 0x10000005u;
    QTest::newRow("measure params")
        << protocol->buildSetMeasureParams(paramsRecord()) << 88 << 0x10000006u;
    QTest::newRow("reset period") << protocol->buildSetResetPeriod(0xFFFFFFFF) << 60 << 0x1000000au;
}

void TestFrames::everyFrameCarriesItsLengthIdAndCount() {
    QFETCH(QByteArray, frame);
    QFETCH(int, size);
    QFETCH(quint32, id);

    QCOMPARE(frame.size(), size);
    QCOMPARE(frame.left(16), QByteArray::fromHex(nameHex));
    QCOMPARE(wordAt(frame, 16), quint32(size));
    QVERIFY(allZero(frame.mid(20, 24)));
    QCOMPARE(wordAt(frame, 44), id);
    QCOMPARE(wordAt(frame, 48), quint32(size - 56));
    QVERIFY(allZero(frame.right(4)));
}

// Payload word n lies at 52 + 4n, which puts word 2 at 60, word 9 at 88 and word 15 at 112. The
// short form ends after word 11, so word 15 concerns the long form only.
void TestFrames::startFramesSendReservedWordsAsZero_data() {
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("expected");

    const TK_param::StartMeasureLongTyp record = startRecord();
    QTest::newRow("short: word 2 at 60")
        << protocol->buildStartMeasure(record)
        << frameFromHex("68000000", "00000010 30000000" + startWordsHex + "00000000");
    QTest::newRow("long: words 2 at 60 and 15 at 112")
        << protocol->buildStartMeasureLong(record)
        << frameFromHex("78000000", "00000010 40000000" + startWordsHex +
                                        "000020c2 00007242 3333a4c2 00000000 00000000");
}

void TestFrames::startFramesSendReservedWordsAsZero() {
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, expected);
    QCOMPARE(frame.toHex(' '), expected.toHex(' '));
    QCOMPARE(wordAt(frame, 60), 0u);
    // The group index travels as its single-precision bit pattern, not as a double.
    QCOMPARE(frame.mid(88, 4), QByteArray::fromHex("98ddbb3f"));
}

void TestFrames::measureParamsSendWordsFourToSevenAsZero() {
    const QByteArray frame = protocol->buildSetMeasureParams(paramsRecord());
    const QByteArray expected =
        frameFromHex("58000000", "06000010 20000000 000020c2 01000000 01000000 3333a4c2"
                                 "00000000 00000000 00000000 00000000 00000000");
    QCOMPARE(frame.toHex(' '), expected.toHex(' '));
    QVERIFY(allZero(frame.mid(68, 16)));
}

// The value 0 must still give a full 60-byte frame. 0x12345678 has four different bytes, so
// swapped or narrowed storage shows: it must travel as 78 56 34 12.
void TestFrames::oneWordFramesCarryTheirValue_data() {
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<quint32>("id");
    QTest::addColumn<quint32>("value");
    QTest::newRow("stop kind 2") << protocol->buildCancelMeasure(2) << 0x10000001u << 2u;
    QTest::newRow("cancel 0") << protocol->buildCancelMeasure(0) << 0x10000001u << 0u;
    QTest::newRow("reset after 5 minutes") << protocol->buildSetResetPeriod(5) << 0x1000000au << 5u;
    QTest::newRow("reset period keeps its high byte")
        << protocol->buildSetResetPeriod(0x12345678) << 0x1000000au << 0x12345678u;
}

void TestFrames::oneWordFramesCarryTheirValue() {
    QFETCH(QByteArray, frame);
    QFETCH(quint32, id);
    QFETCH(quint32, value);
    QCOMPARE(frame.size(), 60);
    QCOMPARE(wordAt(frame, 44), id);
    QCOMPARE(wordAt(frame, 48), 4u);
    QCOMPARE(wordAt(frame, 52), value);
    QCOMPARE(wordAt(frame, 56), 0u);
}

// The fields come as address, netmask, gateway, 16 bytes each. An empty gateway is accepted and
// becomes sixteen NULs.
void TestFrames::setIpWritesPaddedFields_data() {
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<QByteArray>("fieldsHex");
    QTest::newRow("eight-character address is followed by eight NULs")
        << "10.0.0.1"
        << "255.0.0.0"
        << "10.0.0.9"
        << QByteArray("31302e302e302e31 0000000000000000"
                      "3235352e302e302e30 00000000000000"
                      "31302e302e302e39 0000000000000000");
    QTest::newRow("fifteen characters fit before one NUL")
        << "192.168.100.200"
        << "255.255.255.255"
        << ""
        << QByteArray("3139322e3136382e3130302e323030 00"
                      "3235352e3235352e3235352e323535 00"
                      "00000000000000000000000000000000");
}

void TestFrames::setIpWritesPaddedFields() {
    QFETCH(QString, ip);
    QFETCH(QString, mask);
    QFETCH(QString, gateway);
    QFETCH(QByteArray, fieldsHex);

    // 333 is no valid octet, yet setTexts must accept it below, so the test relies on a length
    // limit and not on address syntax.
    TK_param::SetIpTyp record;
    // Leftovers of a longer earlier text must not survive behind the new NUL.
    QVERIFY(record.setTexts("111.111.111.111", "222.222.222.222", "333.333.333.333"));
    QVERIFY(record.setTexts(ip, mask, gateway));
    const QByteArray frame = protocol->buildSetIP(record);
    QCOMPARE(frame.size(), 104);
    QCOMPARE(frame.mid(52, 48).toHex(' '), QByteArray::fromHex(fieldsHex).toHex(' '));
}

void TestFrames::setIpFieldWithoutNulGivesNoFrame_data() {
    QTest::addColumn<int>("field");
    QTest::newRow("address") << 0;
    QTest::newRow("netmask") << 1;
    QTest::newRow("gateway") << 2;
}

// memset goes around setTexts, which would refuse a text this long. With all 16 bytes set to '1'
// the field has no terminator, and buildSetIP must return an empty array.
void TestFrames::setIpFieldWithoutNulGivesNoFrame() {
    QFETCH(int, field);
    TK_param::SetIpTyp record = ipRecord("10.0.0.1", "255.0.0.0", "10.0.0.9");
    char* const fields[] = {record.ip, record.netmask, record.gateway};
    std::memset(fields[field], '1', TK_param::SetIpTyp::fieldSize);
    QVERIFY(protocol->buildSetIP(record).isEmpty());
}

void TestFrames::setTextsRefusesLongTextAndFillsNothing_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("twenty-character address") << 0 << "1234567890.234567890";
    QTest::newRow("sixteen-character netmask") << 1 << "255.255.255.2550";
    QTest::newRow("sixteen-character gateway") << 2 << "192.168.100.2001";
}

// Filling is all or nothing. When only the gateway is too long, the address and netmask before it
// are valid, so all lengths must be checked before the first field is written.
void TestFrames::setTextsRefusesLongTextAndFillsNothing() {
    QFETCH(int, field);
    QFETCH(QString, text);

    TK_param::SetIpTyp record = ipRecord("10.0.0.1", "255.0.0.0", "10.0.0.9");
    const TK_param::SetIpTyp before = record;
    QStringList texts{"10.0.0.2", "255.255.0.0", "10.0.0.3"};
    texts[field] = text;

    QVERIFY(!record.setTexts(texts[0], texts[1], texts[2]));
    // The explicit length compares the padding too; without it QByteArray would stop at the first
    // NUL.
    QCOMPARE(QByteArray(record.ip, 16), QByteArray(before.ip, 16));
    QCOMPARE(QByteArray(record.netmask, 16), QByteArray(before.netmask, 16));
    QCOMPARE(QByteArray(record.gateway, 16), QByteArray(before.gateway, 16));
}

// Of the 20 letters the first 15, A to O, survive and byte 15 stays NUL, so the length word still
// begins at offset 16. Without a payload, finish() gives the bare 56 bytes.
void TestFrames::headerCutsLongModelNameBeforeItsNul() {
    const QByteArray frame = FrameWriter("ABCDEFGHIJKLMNOPQRST", 0x10000003).finish();
    QCOMPARE(frame.size(), 56);
    QCOMPARE(frame.left(16), QByteArray("ABCDEFGHIJKLMNO\0", 16));
    QCOMPARE(wordAt(frame, 16), 56u);
    QVERIFY(allZero(frame.mid(20, 24)));
}

QTEST_GUILESS_MAIN(TestFrames)
#include "tst_frames.moc"
