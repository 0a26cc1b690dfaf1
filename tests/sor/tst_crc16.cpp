/*
 * Checks crc16 and crc16Zeros against a plain table-driven CRC, a known check value and, for split
 * runs, crc16 itself. The random bytes and seeds come from generators with fixed seeds, so a
 * failure repeats on the next run. The length sweeps stop at the first mismatch and report its
 * length and seed.
 */
#include "sor/crc16.h"

#include <QRandomGenerator>
#include <QtTest>

#include <array>
#include <vector>

namespace {

// The one-byte-per-step CRC the multi-byte one must match bit for bit.
uint16_t bytewiseCrc(const uint8_t* bytes, uint32_t length, uint16_t seed) {
    // Built once, on the first call, and shared by later ones.
    static const std::array<uint16_t, 256> table = [] {
        std::array<uint16_t, 256> t{};
        for (int byte = 0; byte < 256; ++byte) {
            // The byte enters at the top and is shifted out bit by bit. For byte 1, seven shifts
            // give 0x8000 and the eighth pushes that bit out, leaving 0x1021.
            uint16_t value = static_cast<uint16_t>(byte << 8);
            for (int bit = 0; bit < 8; ++bit)
                value =
                    static_cast<uint16_t>((value & 0x8000) ? (value << 1) ^ 0x1021 : value << 1);
            t[byte] = value;
        }
        return t;
    }();
    uint16_t crc = seed;
    // The top byte of the running value, combined with the next input byte, picks the table entry.
    // A length of 0 returns the seed unchanged.
    for (uint32_t i = 0; i < length; ++i)
        crc = static_cast<uint16_t>((crc << 8) ^ table[((crc >> 8) ^ bytes[i]) & 0xFF]);
    return crc;
}

constexpr uint32_t LongestRun = 4097;

} // namespace

class Crc16Test : public QObject {
    Q_OBJECT
private slots:
    void checkValueAndEmptyRun();
    void matchesBytewiseForEveryLength_data();
    void matchesBytewiseForEveryLength();
    void splitRunEqualsWholeRun();
    void zeroRunMatchesZeroBytes();
};

void Crc16Test::checkValueAndEmptyRun() {
    const uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // 0x29B1 is the well-known check value for these nine digits with polynomial 0x1021 and seed
    // 0xFFFF.
    QCOMPARE(crc16(digits, sizeof digits, 0xFFFF), uint16_t(0x29B1));
    // An empty run must hand back its seed without touching the null pointer.
    QCOMPARE(crc16(nullptr, 0, 0x1234), uint16_t(0x1234));
}

void Crc16Test::matchesBytewiseForEveryLength_data() {
    QTest::addColumn<QByteArray>("buffer");
    // The 16 spare bytes leave room for the start offset: length 4095 starts at 15 and ends at
    // 4110, within the 4113 bytes.
    auto filled = [](uint8_t value) { return QByteArray(int(LongestRun) + 16, char(value)); };
    QByteArray random(int(LongestRun) + 16, '\0');
    QRandomGenerator generator(25);
    for (char& byte : random)
        byte = char(generator.bounded(256));
    QTest::newRow("random bytes") << random;
    QTest::newRow("all zeros") << filled(0x00);
    QTest::newRow("all ones") << filled(0xFF);
}

// Every length from 0 to LongestRun, from every start offset modulo 16 and with varied seeds,
// so the multi-byte steps and the byte tail meet at every place.
void Crc16Test::matchesBytewiseForEveryLength() {
    QFETCH(QByteArray, buffer);
    const auto* bytes = reinterpret_cast<const uint8_t*>(buffer.constData());
    QRandomGenerator generator(4097);
    for (uint32_t length = 0; length <= LongestRun; ++length) {
        const uint32_t start = length % 16;
        const auto seed = static_cast<uint16_t>(generator.bounded(65536));
        const uint16_t expected = bytewiseCrc(bytes + start, length, seed);
        const uint16_t got = crc16(bytes + start, length, seed);
        if (got != expected)
            QFAIL(qPrintable(QStringLiteral("length %1, seed 0x%2: 0x%3 instead of 0x%4")
                                 .arg(length)
                                 .arg(seed, 4, 16, QChar('0'))
                                 .arg(got, 4, 16, QChar('0'))
                                 .arg(expected, 4, 16, QChar('0'))));
    }
}

// The checksum is chained block by block and chunk by chunk.
void Crc16Test::splitRunEqualsWholeRun() {
    std::vector<uint8_t> bytes(100);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 37 + 11);
    const uint16_t whole = crc16(bytes.data(), uint32_t(bytes.size()), 0xFFFF);
    // Cuts at 0 and 100 are included, so either part may be empty. The head's result is the seed
    // of the rest.
    for (uint32_t cut = 0; cut <= bytes.size(); ++cut) {
        const uint16_t head = crc16(bytes.data(), cut, 0xFFFF);
        QCOMPARE(crc16(bytes.data() + cut, uint32_t(bytes.size()) - cut, head), whole);
    }
}

// Every length up to LongestRun and one far beyond, with varied seeds.
void Crc16Test::zeroRunMatchesZeroBytes() {
    const std::vector<uint8_t> zeros(524288, 0);
    QRandomGenerator generator(16);
    for (uint32_t length = 0; length <= LongestRun; ++length) {
        const auto seed = static_cast<uint16_t>(generator.bounded(65536));
        const uint16_t expected = bytewiseCrc(zeros.data(), length, seed);
        if (crc16Zeros(length, seed) != expected)
            QFAIL(qPrintable(QStringLiteral("length %1, seed 0x%2").arg(length).arg(seed, 4, 16)));
    }
    // At this length the reference is crc16 over real zero bytes, not the bytewise CRC.
    QCOMPARE(crc16Zeros(zeros.size(), 0xFFFF), crc16(zeros.data(), uint32_t(zeros.size()), 0xFFFF));
}

// These tests need no application object or event loop.
QTEST_APPLESS_MAIN(Crc16Test)
#include "tst_crc16.moc"
