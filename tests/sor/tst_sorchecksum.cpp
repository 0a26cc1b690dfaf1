/*
 * Pins down which bytes enter the SOR checksum and in what order. The expected feeds are spelled
 * out by hand with SorBuilder and compared with what valueListImage and sorChecksum make of the
 * same image, while whole files are written, altered in one place and read back to see whether the
 * reader notices. The least obvious rule tested is that a value list is fed by event count, not by
 * its own length, so the feed runs on into the slots stored behind the list.
 */
#include "sor/crc16.h"
#include "sor/sorchecksum.h"
#include "sor/sorimage.h"
#include "sor/sorreader.h"
#include "sor/sorwriter.h"

#include "sorbuilder.h"
#include "sorimagefactory.h"

#include <QBuffer>
#include <QtTest>

#include <cstring>

namespace {

// The seed 0xFFFF is part of the checksum's definition here; another seed gives another result for
// the same bytes.
uint16_t crcOf(const QByteArray& bytes) {
    return crc16(reinterpret_cast<const uint8_t*>(bytes.constData()), uint32_t(bytes.size()),
                 0xFFFF);
}

// A failed write returns an empty array. blockStart then finds nothing and returns -1, which the
// caller's start > 0 check turns into a test failure.
QByteArray writeFile(SorImage& image, SorArrays& arrays, uint16_t revision = 213) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!writeSor(buffer, image, arrays.samples.data(), arrays.storedTrace.data(), revision))
        return {};
    return buffer.data();
}

// The search includes the terminating zero, so a longer name that merely begins with these letters
// does not match. The Map lists the same names, hence the start at 133: 12 bytes of Map header
// plus, per entry, the name, its zero and 6 bytes, which gives 16 for a nine-letter name, 14 for
// DataPts, 15 for UserName and 12 for Cksum.
int64_t blockStart(const QByteArray& file, const char* name) {
    // Blocks follow the Map in the written order, so the id's first place after the Map is it.
    return file.indexOf(QByteArray(name, int(std::strlen(name)) + 1), 133);
}

// A user block with distinct values in every value slot and ghost.
std::unique_ptr<SorImage> runOverImage(int events, int ghosts) {
    // Slots beyond the requested events and ghosts are filled as well, so a feed that reads too
    // far or stops too early yields different bytes and not harmless zeros.
    auto image = std::make_unique<SorImage>();
    image->map.revision = 203;
    std::strcpy(image->user.id, "UserName");
    image->user.EventCount = uint16_t(events);
    for (int i = 0; i < SorImage::MaxUserEvents; ++i) {
        // Cycles through lengths 0 to 25, from an empty list to a full one.
        image->user.lists[i].count = uint32_t(i % 26);
        for (int v = 0; v < SorImage::MaxListValues; ++v)
            image->user.lists[i].values[v] = uint32_t(0x01000000 * (i + 1) + v);
    }
    // The count limits what is kept, not what is filled: the loop below writes the remaining ghost
    // slots too.
    image->user.GhostCount = uint32_t(ghosts);
    for (int g = 0; g < SorImage::MaxGhosts; ++g) {
        image->user.ghosts[g].GhostStart = 0x7000 + g;
        std::snprintf(image->user.ghosts[g].code, SorImage::StringSize, "G%05dXYZ", g);
    }
    return image;
}

// The slot words by hand: list i's 26 words, then GhostCount, then 9 words per ghost.
QByteArray handLayoutWords(const SorImage::UserBlock& u, int firstWord, int words) {
    // A list takes 1 count word and 25 values, so list i starts at word 26 * i and GhostCount sits
    // at word 1300. A ghost is 4 bytes of start, 6 of code and 26 of zeros, 36 bytes or 9 words;
    // the zeros replace the XYZ that runOverImage puts behind the sixth character.
    SorBuilder all;
    for (int i = 0; i < SorImage::MaxUserEvents; ++i) {
        all.u32(u.lists[i].count);
        for (int v = 0; v < SorImage::MaxListValues; ++v)
            all.u32(u.lists[i].values[v]);
    }
    all.u32(u.GhostCount);
    for (int g = 0; g < SorImage::MaxGhosts; ++g)
        all.i32(u.ghosts[g].GhostStart)
            .chars(QByteArray(u.ghosts[g].code, 6))
            .raw(QByteArray(26, 0));
    return all.bytes().mid(firstWord * 4, words * 4);
}

} // namespace

class SorChecksumTest : public QObject {
    Q_OBJECT

private slots:
    void crcCheckValueAndSeed();
    void writtenFileChecks_data();
    void writtenFileChecks();
    void listFeedRunsIntoFollowingSlots_data();
    void listFeedRunsIntoFollowingSlots();
    void lastListRunsIntoGhostCodes();
    void goldenChecksumOfSmallImage();
};

// 0x29B1 is the published check value of CRC-16 with polynomial 0x1021 and seed 0xFFFF for the
// digits 1 to 9. An empty run must return its seed unchanged, even for a null pointer, so that an
// empty block does not disturb a chain.
void SorChecksumTest::crcCheckValueAndSeed() {
    const QByteArray digits("123456789");
    QCOMPARE(crcOf(digits), uint16_t(0x29B1));
    QCOMPARE(crc16(nullptr, 0, 0x1234), uint16_t(0x1234));
    // Chained runs equal one run, which the block-by-block feed relies on.
    const uint16_t first = crc16(reinterpret_cast<const uint8_t*>(digits.constData()), 4, 0xFFFF);
    QCOMPARE(crc16(reinterpret_cast<const uint8_t*>(digits.constData()) + 4, 5, first),
             uint16_t(0x29B1));
}

void SorChecksumTest::writtenFileChecks_data() {
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<int>("offset"); // from the block's start
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<int>("expected");

    // A result of -1 means the checksum matched and 1 that it did not. The empty replacement at
    // offset 0 leaves the bytes as they are.
    QTest::newRow("untouched file matches") << QByteArray("GenParams") << 0 << QByteArray() << -1;
    // id, language, "cable-7", "fibre-3", fibre type: then the nominal wavelength.
    QTest::newRow("nominal wavelength changed gives mismatch")
        << QByteArray("GenParams") << 10 + 2 + 8 + 8 + 2 << QByteArray("\x1F\x05", 2) << 1;
    // The file's own Cksum id may differ in case without a mismatch. The block is still found
    // because its name in the Map stays as written.
    QTest::newRow("Cksum id letters are not fed")
        << QByteArray("Cksum") << 0 << QByteArray("CKSUM") << -1;
    // The first 20 bytes are the id and header (8 + 4 + 2 + 4 + 2); 10 more lead to the low byte
    // of the sixth point.
    QTest::newRow("one DataPts byte flipped gives mismatch")
        << QByteArray("DataPts") << 8 + 4 + 2 + 4 + 2 + 10 << QByteArray("\xFF", 1) << 1;
}

void SorChecksumTest::writtenFileChecks() {
    QFETCH(QByteArray, block);
    QFETCH(int, offset);
    QFETCH(QByteArray, replacement);
    QFETCH(int, expected);

    SorArrays arrays;
    auto image = makeSorImage(SorImageShape(), arrays);
    QByteArray file = writeFile(*image, arrays);
    const int64_t start = blockStart(file, block.constData());
    QVERIFY(start > 0);
    // Replaces as many bytes as it inserts, so later blocks keep their places and the sizes in the
    // Map stay true.
    file.replace(int(start + offset), replacement.size(), replacement);

    SorArrays read;
    SorImage readBack;
    QCOMPARE(int(readSor(file, readBack, read.samples.data(), read.storedTrace.data(), 0, nullptr)),
             expected);
}

void SorChecksumTest::listFeedRunsIntoFollowingSlots_data() {
    QTest::addColumn<int>("events");
    QTest::addColumn<int>("list");
    // 26 events exceed a list's 25 values by one, so the run takes in the next list's count; 50 is
    // the highest event count. Lists beyond the event count are left out.
    for (int events : {26, 50})
        for (int list : {0, 25, 49})
            if (list < events)
                QTest::addRow("N=%d list %d", events, list) << events << list;
}

void SorChecksumTest::listFeedRunsIntoFollowingSlots() {
    QFETCH(int, events);
    QFETCH(int, list);
    auto image = runOverImage(events, 3);
    const QByteArray words = valueListImage(image->user);
    // The run starts one word after the list's count. For list 0 and 26 events it covers words 1
    // to 26: 25 values, then the count of list 1.
    const QByteArray fed = words.mid((list * 26 + 1) * 4, 4 * events);
    // QByteArray::mid shortens a range that passes the end, so the length is checked before the
    // content.
    QCOMPARE(fed.size(), 4 * events);
    QCOMPARE(fed, handLayoutWords(image->user, list * 26 + 1, events));
}

void SorChecksumTest::lastListRunsIntoGhostCodes() {
    // With N = 50 list 49's run ends inside ghost 2's code: with two ghosts kept, that code is
    // reached through the run alone; code bytes past the six and later ghosts are not.
    SorArrays arrays;
    // List 49's run covers words 1275 to 1324: 25 values, GhostCount, 18 words for ghosts 0 and 1,
    // and the first 6 of ghost 2. Ghost 2's six code bytes lie in words 1320 and 1321, and ghost 3
    // begins at 1328, out of reach.
    auto image = runOverImage(50, 2);
    const uint16_t base = sorChecksum(*image, arrays.samples.data(), nullptr);

    auto reached = runOverImage(50, 2);
    reached->user.ghosts[2].code[0] = 'Q';
    QVERIFY(sorChecksum(*reached, arrays.samples.data(), nullptr) != base);

    auto beyond = runOverImage(50, 2);
    beyond->user.ghosts[3].GhostStart = -1;
    beyond->user.ghosts[2].code[10] = 'Z';
    QCOMPARE(sorChecksum(*beyond, arrays.samples.data(), nullptr), base);
}

void SorChecksumTest::goldenChecksumOfSmallImage() {
    SorImage image;
    std::strcpy(image.map.id, "Map");
    image.map.revision = 208;
    std::strcpy(image.genParams.id, "GenParams");
    image.genParams.nominalWavelength = 1310;
    std::strcpy(image.dataPts.id, "DataPts");
    image.dataPts.dataPointCount = 2;
    image.dataPts.scaleFactor = 1000;
    SorImage::UserBlock& u = image.user;
    std::strcpy(u.id, "UserName");
    u.EventCount = 1;
    // Two values under one event: the feed below carries the count 2 and the 7, but not the 8,
    // because the run is as long as the event count.
    u.EventCumLoss[0] = 5;
    u.lists[0] = {2, {7, 8}};
    u.GhostCount = 1;
    u.ghosts[0].GhostStart = 3;
    std::strcpy(u.ghosts[0].code, "2F9999");
    u.OverviewCount = 298;
    u.Overview[0] = 54990;
    u.Overview[1] = -10535;
    // These three are nonzero so that feeding them by mistake at revision 208 would change the
    // result.
    u.Attenuation = 190;
    u.AuxValue1 = 0xFFFFFFF0;
    u.StoredTraceCount = 2;
    const int32_t samples[2] = {54990, 54980};

    SorBuilder feed;
    feed.str("Map").u16(208).u32(0).u16(0);
    // The eight unnamed Map slots still add bytes: an empty string's zero, then 2 and 4 bytes.
    for (int i = 0; i < 8; ++i)
        feed.str("").u16(0).u32(0);
    feed.str("GenParams").raw(QByteArray(2, 0)).str("").str("").u16(0).u16(1310);
    feed.str("").str("").str("").raw(QByteArray(2, 0)).i32(0).i32(0).str("").str("");
    for (int i = 0; i < 8; ++i)
        feed.str("");
    feed.str("").u32(0).raw(QByteArray(2, 0)).u16(0).i32(0).i32(0).u16(1).u16(0).u32(0).u32(0);
    feed.u32(0).u16(0).u32(0).u16(0).u32(0).i32(0).i32(0).raw(QByteArray(12, 0));
    feed.raw(QByteArray(2, 0)).raw(QByteArray(16, 0));
    feed.str("").u16(0).raw(QByteArray(22, 0)); // KeyEvents
    feed.str("").u16(0);                        // LnkParams
    // Points are fed as stored, 55000 minus the level: 55000 - 54990 = 10 and 55000 - 54980 = 20.
    feed.str("DataPts").u32(2).u16(1).u32(2).u16(1000).u16(10).u16(20);
    // Own block, revision 208: the list as its count and N x 4 bytes from its first value;
    // overview levels as held, low 16 bits; 206-208 fields not fed below 209.
    feed.str("UserName").u16(1).u16(0).i32(5).u32(2).u32(7).u32(1).i32(3).chars("2F9999");
    // Overview levels are not turned round like the points: 54990 goes in as it is, and -10535
    // becomes 55001 in 16 bits.
    feed.u16(298).u16(54990).u16(uint16_t(-10535));
    feed.raw(QByteArray(296 * 2, 0));
    feed.u32(0).u32(0); // SpanStart, SpanEnd

    SorArrays arrays;
    QCOMPARE(sorChecksum(image, samples, arrays.storedTrace.data()), crcOf(feed.bytes()));
    // The fixed value catches a change that alters the code and the hand-made feed alike, such as
    // one in crc16.
    QCOMPARE(crcOf(feed.bytes()), uint16_t(0x1031));
}

QTEST_GUILESS_MAIN(SorChecksumTest)
#include "tst_sorchecksum.moc"
