/*
 * Feeds hand-built SOR files to readSor and findSorShortfall and checks what they keep, limit,
 * skip or reject. SorBuilder assembles a file from a list of named blocks, a test alters one block
 * or the file's length, and the result is compared with known field values. A result of 1 is a
 * checksum mismatch, which the hand-built files give here, 0 an early stop by mode, and -2 a
 * rejected file. Stored points run from 1000 upwards and become levels as K minus the stored
 * value, with K 55000 unless a block name selects another.
 */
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

using Blocks = QVector<SorBuilder::Block>;

// Values are 16 bits wide and wrap: index 64535 holds 65535 and index 64536 holds 0. Expected
// values in long files need the same cast.
QVector<uint16_t> rampValues(int count) {
    QVector<uint16_t> values;
    for (int i = 0; i < count; ++i)
        values.append(uint16_t(1000 + i));
    return values;
}

// Mode 0 reads the complete file. Widening the result to int lets QCOMPARE take plain numbers.
int read(const QByteArray& file, SorImage& image, SorArrays& arrays) {
    return readSor(file, image, arrays.samples.data(), arrays.storedTrace.data(), 0, nullptr);
}

// Compares complete structs byte by byte, including string slots behind their terminating zero, so
// leftovers count as differences.
template <typename Block> bool same(const Block& a, const Block& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Gives -1 for a missing name; callers use the result as an index directly, so the name has to be
// in the list.
int indexOf(const Blocks& blocks, const char* name) {
    for (int i = 0; i < blocks.size(); ++i)
        if (blocks[i].name == name)
            return i;
    return -1;
}

// Where a block of SorBuilder::file begins, every Map size being the real one.
int blockStart(const Blocks& blocks, const char* name) {
    // The Map starts with 4 bytes of id, 2 of revision, 4 of size and 2 of block count. Its
    // entries follow, with a name, a zero and 6 bytes per block, and then the blocks lie end to
    // end in list order.
    int start = 12;
    for (const SorBuilder::Block& block : blocks)
        start += block.name.size() + 1 + 6;
    for (const SorBuilder::Block& block : blocks) {
        if (block.name == name)
            return start;
        start += block.bytes.size();
    }
    return -1;
}

// Nothing the reader keeps may claim more than its slots hold.
void verifyCountsInSlots(const SorImage& image) {
    const SorImage::UserBlock& u = image.user;
    QVERIFY(u.EventCount <= SorImage::MaxUserEvents);
    QVERIFY(u.GhostCount <= SorImage::MaxGhosts);
    // Checks the slots beyond EventCount as well, because the checksum feed can reach them.
    for (const SorImage::ValueList& list : u.lists)
        QVERIFY(list.count <= SorImage::MaxListValues);
    QVERIFY(u.DisplayEventCount <= SorImage::MaxDisplayEvents);
    for (const SorImage::DisplayEvent& event : u.displayEvents) {
        QVERIFY(event.subCount <= SorImage::MaxSubEvents);
        // Strictly less, to leave room for the terminating zero.
        QVERIFY(std::strlen(event.label) < SorImage::LabelSize);
    }
    QVERIFY(u.StoredTraceCount <= SorImage::maxDataPoints);
    QVERIFY(image.keyEvents.eventCount <= SorImage::MaxKeyEvents);
    QVERIFY(image.lnkParams.landmarkCount <= SorImage::MaxLandmarks);
    QVERIFY(image.dataPts.dataPointCount <= SorImage::maxDataPoints);
}

} // namespace

// Puts the structs into QTest columns, which carry their values in a QVariant.
Q_DECLARE_METATYPE(SorUserFields)
Q_DECLARE_METATYPE(QVector<SorBuilder::Block>)

class SorReadTest : public QObject {
    Q_OBJECT

private slots:
    void fileWithoutLnkParamsReadsPoints();
    void blockOrderDoesNotChangeValues_data();
    void blockOrderDoesNotChangeValues();
    void offsetFollowsBlockName_data();
    void offsetFollowsBlockName();
    void pointCountLimitedToArrays_data();
    void pointCountLimitedToArrays();
    void pointsBeyondBlockReadAsZero_data();
    void pointsBeyondBlockReadAsZero();
    void firstPulseWidthAndScaleFactorKept();
    void keyEventsBeyondFiftyLeaveSummaryInPlace();
    void longStringCutAndNextFieldRight_data();
    void longStringCutAndNextFieldRight();
    void truncatedFileDoesNotCrash_data();
    void truncatedFileDoesNotCrash();
    void shortfallNamesWhatIsMissing_data();
    void shortfallNamesWhatIsMissing();
    void notAnSorFileChangesNothing_data();
    void notAnSorFileChangesNothing();
    void malformedOwnBlockStaysInSlots_data();
    void malformedOwnBlockStaysInSlots();
    void modesStopEarly();
};

void SorReadTest::fileWithoutLnkParamsReadsPoints() {
    Blocks blocks = SorBuilder::standardBlocks(5);
    // This block is optional; notAnSorFileChangesNothing shows that FxdParams is not.
    blocks.remove(indexOf(blocks, "LnkParams"));
    SorArrays arrays;
    auto image = std::make_unique<SorImage>();
    QCOMPARE(read(SorBuilder::file(213, blocks), *image, arrays), 1);
    QCOMPARE(image->dataPts.dataPointCount, 5u);
    // The fifth point is stored as 1004.
    QCOMPARE(arrays.samples[4], 55000 - 1004);
    QCOMPARE(QByteArray(image->lnkParams.id), QByteArray());
    // Map entries have fixed slots by block name. The missing block leaves its slot empty, and the
    // ones behind it do not move up.
    QCOMPARE(QByteArray(image->map.entries[SorImage::LnkSlot].name), QByteArray());
    QCOMPARE(image->map.entries[SorImage::LnkSlot].size, 0u);
    QCOMPARE(QByteArray(image->map.entries[SorImage::DataSlot].name), QByteArray("DataPts"));
    QCOMPARE(QByteArray(image->map.entries[SorImage::CksumSlot].name), QByteArray("Cksum"));
    QCOMPARE(int(image->user.EventCount), 2);
}

void SorReadTest::blockOrderDoesNotChangeValues_data() {
    QTest::addColumn<Blocks>("blocks");
    const Blocks written = SorBuilder::standardBlocks(6);
    Blocks reversed(written.rbegin(), written.rend());
    QTest::newRow("blocks in reverse order") << reversed;
    Blocks foreign = written;
    // The reader has to step over a block it does not know by the size in the Map.
    foreign.insert(indexOf(written, "DataPts"),
                   {"OtherMaker", SorBuilder().str("OtherMaker").u32(0xDEADBEEF).bytes()});
    QTest::newRow("foreign block before DataPts") << foreign;
    Blocks swapped = written;
    std::swap(swapped[0], swapped[2]);
    QTest::newRow("FxdParams first") << swapped;
}

void SorReadTest::blockOrderDoesNotChangeValues() {
    QFETCH(Blocks, blocks);
    SorArrays expectedArrays;
    auto expected = std::make_unique<SorImage>();
    // The reference is the same content in its usual order, read into its own image and arrays.
    QCOMPARE(read(SorBuilder::file(213, SorBuilder::standardBlocks(6)), *expected, expectedArrays),
             1);
    SorArrays arrays;
    auto image = std::make_unique<SorImage>();
    QCOMPARE(read(SorBuilder::file(213, blocks), *image, arrays), 1);

    // The Map itself is left out, since its bytes may depend on the order.
    QVERIFY(same(image->genParams, expected->genParams));
    QVERIFY(same(image->supParams, expected->supParams));
    QVERIFY(same(image->fxdParams, expected->fxdParams));
    QVERIFY(same(image->keyEvents, expected->keyEvents));
    QVERIFY(same(image->lnkParams, expected->lnkParams));
    QVERIFY(same(image->dataPts, expected->dataPts));
    QVERIFY(same(image->user, expected->user));
    // Guards against two images that agree just because neither of them was filled.
    QCOMPARE(int(image->user.EventCount), 2);
    QVERIFY(std::equal(arrays.samples.begin(), arrays.samples.begin() + 6,
                       expectedArrays.samples.begin()));
    QVERIFY(std::equal(arrays.storedTrace.begin(), arrays.storedTrace.begin() + 4,
                       expectedArrays.storedTrace.begin()));
}

void SorReadTest::offsetFollowsBlockName_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("offset");
    QTest::newRow("own block") << QByteArray() << -1 << 55000;
    QTest::newRow("ARSpecial as seventh entry") << QByteArray("ARSpecial") << 6 << 65535;
    QTest::newRow("ExfoNewProprietaryBlock 01 as seventh entry")
        << QByteArray("ExfoNewProprietaryBlock 01") << 6 << 63999;
    // Here the own block is present too, and the foreign name still decides K.
    QTest::newRow("ARSpecial second") << QByteArray("ARSpecial") << 1 << 65535;
    // Position 9 lies past the end of the list and is cut to an insertion at the end.
    QTest::newRow("ExfoNewProprietaryBlock 01 last")
        << QByteArray("ExfoNewProprietaryBlock 01") << 9 << 63999;
}

void SorReadTest::offsetFollowsBlockName() {
    QFETCH(QByteArray, name);
    QFETCH(int, position);
    QFETCH(int, offset);
    Blocks blocks = SorBuilder::standardBlocks(3);
    if (position == 6)
        blocks[6] = {name, SorBuilder().str(name).u32(1).bytes()}; // replaces the own block
    else if (position >= 0)
        blocks.insert(qMin(position, blocks.size()), {name, SorBuilder().str(name).bytes()});
    SorArrays arrays;
    auto image = std::make_unique<SorImage>();
    QCOMPARE(read(SorBuilder::file(213, blocks), *image, arrays), 1);
    QCOMPARE(image->dataPointOffset, uint32_t(offset));
    // For K 65535 the first stored value of 1000 becomes level 64535.
    QCOMPARE(arrays.samples[0], offset - 1000);
    QCOMPARE(arrays.samples[2], offset - 1002);
    // The own events disappear when the foreign block takes the own block's place, and stay when
    // it is added beside it.
    QCOMPARE(int(image->user.EventCount), position == 6 ? 0 : 2);
}

void SorReadTest::pointCountLimitedToArrays_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("kept");
    QTest::newRow("300000 points keep 262144") << 300000 << 262144;
    QTest::newRow("262144 points") << 262144 << 262144;
    QTest::newRow("no points") << 0 << 0;
}

void SorReadTest::pointCountLimitedToArrays() {
    QFETCH(int, points);
    QFETCH(int, kept);
    Blocks blocks = SorBuilder::standardBlocks(4);
    blocks[indexOf(blocks, "DataPts")].bytes = SorBuilder::dataPts(rampValues(points));
    SorArrays arrays;
    // No expected sample here is -1, so it marks slots the reader did not write.
    std::fill(arrays.samples.begin(), arrays.samples.end(), -1);
    auto image = std::make_unique<SorImage>();
    QCOMPARE(read(SorBuilder::file(213, blocks), *image, arrays), 1);
    QCOMPARE(image->dataPts.dataPointCount, uint32_t(kept));
    // With 262144 kept, the last value is 1000 + 262143 cut to 16 bits, which is 999, and its
    // level 54001.
    if (kept > 0)
        QCOMPARE(arrays.samples[kept - 1], 55000 - uint16_t(1000 + kept - 1));
    // The index is 0 in all three rows, since 262144 modulo the capacity is 0. With points kept,
    // the first must be 54000; with none, the -1 must still stand.
    QCOMPARE(arrays.samples[kept % SorImage::maxDataPoints], kept ? 55000 - 1000 : -1);
}

void SorReadTest::pointsBeyondBlockReadAsZero_data() {
    QTest::addColumn<int>("held");
    QTest::addColumn<int>("announced");
    QTest::addColumn<bool>("oddByte");
    QTest::newRow("5 held, 262144 announced") << 5 << 262144 << false;
    QTest::newRow("5 held, 40 announced") << 5 << 40 << false;
    // The single byte becomes the low half of a sixth point, so padding starts one point later.
    QTest::newRow("5 held and a byte, 40 announced") << 5 << 40 << true;
    QTest::newRow("none held, 17 announced") << 0 << 17 << false;
}

// The points a count announces beyond the block are level K (stored 0), and the checksum the
// reader computes over them equals the one computed point by point.
void SorReadTest::pointsBeyondBlockReadAsZero() {
    QFETCH(int, held);
    QFETCH(int, announced);
    QFETCH(bool, oddByte);
    Blocks blocks = SorBuilder::standardBlocks(4);
    // A reference into the list, valid as long as no block is added or removed before the file is
    // built.
    QByteArray& points = blocks[indexOf(blocks, "DataPts")].bytes;
    points = SorBuilder::dataPts(rampValues(held), 1, announced);
    if (oddByte)
        points.append(char(0x07));
    SorArrays arrays;
    // Tells padding from untouched memory: padded points must read 55000, and the slot behind the
    // announced count must keep its -1.
    std::fill(arrays.samples.begin(), arrays.samples.end(), -1);
    auto image = std::make_unique<SorImage>();
    QCOMPARE(read(SorBuilder::file(213, blocks), *image, arrays), 1);
    QCOMPARE(image->dataPts.dataPointCount, uint32_t(announced));
    if (held > 0)
        QCOMPARE(arrays.samples[held - 1], 55000 - (1000 + held - 1));
    const int padFrom = held + (oddByte ? 1 : 0);
    // Low byte 7 and a high byte of zero give the stored value 7, level 54993.
    if (oddByte)
        QCOMPARE(arrays.samples[held], 55000 - 0x07);
    // A plain comparison, up to 262144 times, that names the first wrong point instead of calling
    // QCOMPARE for each.
    for (int i = padFrom; i < announced; ++i)
        if (arrays.samples[i] != 55000)
            QFAIL(qPrintable(QStringLiteral("point %1 is %2").arg(i).arg(arrays.samples[i])));
    // A full array has no slot behind its last point to look at.
    if (uint32_t(announced) < SorImage::maxDataPoints)
        QCOMPARE(arrays.samples[announced], -1);
    QCOMPARE(image->computedChecksum,
             sorChecksum(*image, arrays.samples.data(), arrays.storedTrace.data()));
}

void SorReadTest::firstPulseWidthAndScaleFactorKept() {
    Blocks blocks = SorBuilder::standardBlocks(3);
    // Two pulse widths bring a second value in three parallel lists. The reader keeps the first of
    // each and must still step over the second.
    blocks[indexOf(blocks, "FxdParams")].bytes = SorBuilder::fxdParams(3, 2);
    blocks[indexOf(blocks, "DataPts")].bytes = SorBuilder::dataPts({7, 8, 9}, 2);
    SorArrays arrays;
    auto image = std::make_unique<SorImage>();
    QCOMPARE(read(SorBuilder::file(213, blocks), *image, arrays), 1);
    const SorImage::FxdParamsBlock& f = image->fxdParams;
    QCOMPARE(int(f.pulseWidthCount), 2);
    QCOMPARE(int(f.pulseWidth), 100);
    QCOMPARE(f.dataSpacing, 20000u);
    QCOMPARE(f.dataPointCount, 3u);
    QCOMPARE(f.groupIndex, 146800u); // the field after the three lists
    QCOMPARE(int(f.endThreshold), 3000);
    QCOMPARE(QByteArray(f.traceType), QByteArray("ST"));
    // The second scale factor has its own count and points. The first is kept, and the points run
    // on from 7 to 9.
    QCOMPARE(int(image->dataPts.scaleFactor), 1000);
    QCOMPARE(arrays.samples[0], 55000 - 7);
    QCOMPARE(arrays.samples[2], 55000 - 9);
}

void SorReadTest::keyEventsBeyondFiftyLeaveSummaryInPlace() {
    Blocks blocks = SorBuilder::standardBlocks(3);
    // Ten events more than there are slots. They have to be parsed and dropped, because the totals
    // follow the last event and would otherwise be read from event 51.
    blocks[indexOf(blocks, "KeyEvents")].bytes = SorBuilder::keyEvents(60);
    SorArrays arrays;
    auto image = std::make_unique<SorImage>();
    QCOMPARE(read(SorBuilder::file(213, blocks), *image, arrays), 1);
    const SorImage::KeyEventsBlock& k = image->keyEvents;
    QCOMPARE(int(k.eventCount), 50);
    QCOMPARE(int(k.events[49].number), 50);
    // The 50th event's loss is 49 times 10, which shows that the kept events are the first fifty.
    QCOMPARE(int(k.events[49].loss), 490);
    QCOMPARE(k.totalLoss, 111);
    QCOMPARE(int(k.orl), 444);
    QCOMPARE(k.orlFinish, 666);
}

void SorReadTest::longStringCutAndNextFieldRight_data() {
    QTest::addColumn<QByteArray>("cableId");
    QTest::addColumn<QByteArray>("kept");
    // A slot of 32 bytes holds 31 characters and the terminating zero.
    const QByteArray exact(31, 'c');
    QTest::newRow("31 characters survive") << exact << exact;
    QTest::newRow("40 characters keep 31") << QByteArray(40, 'd') << QByteArray(31, 'd');
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void SorReadTest::longStringCutAndNextFieldRight() {
    QFETCH(QByteArray, cableId);
    QFETCH(QByteArray, kept);
    Blocks blocks = SorBuilder::standardBlocks(3);
    blocks[0].bytes = SorBuilder::genParams(1310, cableId);
    SorArrays arrays;
    auto image = std::make_unique<SorImage>();
    QCOMPARE(read(SorBuilder::file(213, blocks), *image, arrays), 1);
    QCOMPARE(QByteArray(image->genParams.cableId), kept);
    // If reading stopped at the slot's size, the remaining nine characters of a 40-character cable
    // ID would end up here.
    QCOMPARE(QByteArray(image->genParams.fibreId), QByteArray("fibre"));
    QCOMPARE(int(image->genParams.nominalWavelength), 1310);
    QCOMPARE(QByteArray(image->genParams.comment), QByteArray("comment"));
}

void SorReadTest::truncatedFileDoesNotCrash_data() {
    QTest::addColumn<int>("length");
    const QByteArray file = SorBuilder::file(213, SorBuilder::standardBlocks(20));
    // The first lengths cut inside the Map, down to its bare id, and the last one inside Cksum.
    for (int length : {4, 11, 13, 60, 140, 200, 260, 330, 420, 700, 1000, file.size() - 3})
        QTest::addRow("cut at %d", length) << length;
}

void SorReadTest::truncatedFileDoesNotCrash() {
    QFETCH(int, length);
    const QByteArray file = SorBuilder::file(213, SorBuilder::standardBlocks(20)).left(length);
    for (uint8_t mode : {0, 1, 2}) {
        // Fresh for each mode, so the counts checked below stem from this call.
        SorArrays arrays;
        auto image = std::make_unique<SorImage>();
        const int result =
            readSor(file, *image, arrays.samples.data(), arrays.storedTrace.data(), mode, nullptr);
        // A cut file may be rejected or read in part; the test asks for a known result and counts
        // within their slots, not for a particular outcome.
        QVERIFY(result >= -2 && result <= 1);
        verifyCountsInSlots(*image);
    }
}

void SorReadTest::shortfallNamesWhatIsMissing_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<int>("held");
    QTest::addColumn<int>("declared");
    const int none = int(SorShortfall::Unit::None);
    const int bytes = int(SorShortfall::Unit::Bytes);
    const int points = int(SorShortfall::Unit::Points);

    const Blocks blocks = SorBuilder::standardBlocks(1000);
    const QByteArray whole = SorBuilder::file(213, blocks);
    const int dataAt = blockStart(blocks, "DataPts");
    // The id takes 8 bytes; the point count, the number of scale factors, the count per factor and
    // the factor itself take 4 + 2 + 4 + 2 = 12.
    const int dataHeader = 8 + 12;
    const int userAt = blockStart(blocks, "UserName");
    const int userSize = blocks[indexOf(blocks, "UserName")].bytes.size();
    const int keysAt = blockStart(blocks, "KeyEvents");
    const int keysSize = blocks[indexOf(blocks, "KeyEvents")].bytes.size();
    // The first block begins where the Map ends, so its start is also the Map's length.
    const int mapSize = blockStart(blocks, "GenParams");

    // Its points read as level K used to draw a flat line from the cut on.
    QTest::newRow("cut inside the points of DataPts")
        << whole.left(dataAt + dataHeader + 2 * 400 + 1) << points << QByteArray("DataPts") << 400
        << 1000;
    // Before the points begin the shortfall is given in bytes: 10 of 20 + 2000.
    QTest::newRow("cut inside the header of DataPts")
        << whole.left(dataAt + 10) << bytes << QByteArray("DataPts") << 10
        << dataHeader + 2 * 1000;
    // The samples are all there, but the losses and event rows of the own block are not.
    QTest::newRow("cut inside the own block")
        << whole.left(userAt + 50) << bytes << QByteArray("UserName") << 50 << userSize;
    // A block the Map lists but of which nothing is left is reported with 0 bytes held.
    QTest::newRow("cut where the own block begins")
        << whole.left(userAt) << bytes << QByteArray("UserName") << 0 << userSize;
    // The last block is 8 bytes long, 6 of id and 2 of checksum, so one byte off leaves 7.
    QTest::newRow("cut inside Cksum") << whole.left(whole.size() - 1) << bytes
                                      << QByteArray("Cksum") << 7 << 8;
    QTest::newRow("cut inside KeyEvents")
        << whole.left(keysAt + 5) << bytes << QByteArray("KeyEvents") << 5 << keysSize;
    QTest::newRow("cut inside the Map") << whole.left(30) << bytes << QByteArray("Map") << 30
                                        << mapSize;

    Blocks announced = blocks;
    // The file is not cut here; the block's own count promises 40 points where 5 are present.
    announced[indexOf(blocks, "DataPts")].bytes = SorBuilder::dataPts(rampValues(5), 1, 40);
    QTest::newRow("DataPts declares more points than it holds")
        << SorBuilder::file(213, announced) << points << QByteArray("DataPts") << 5 << 40;
    // Adds to the block changed just above, so this row depends on that one. Half a point does not
    // raise the number held.
    announced[indexOf(blocks, "DataPts")].bytes.append(char(0x07));
    QTest::newRow("DataPts declares more points than it holds, and an odd byte")
        << SorBuilder::file(213, announced) << points << QByteArray("DataPts") << 5 << 40;
    Blocks shortMap = blocks;
    // Two bytes fewer in the Map are one point fewer, though the file still contains it.
    shortMap[indexOf(blocks, "DataPts")].mapSize = dataHeader + 2 * 1000 - 2;
    QTest::newRow("the Map gives DataPts less room than its points")
        << SorBuilder::file(213, shortMap) << points << QByteArray("DataPts") << 999 << 1000;
    Blocks unprintable = blocks;
    // The name is taken from the Map, as the block's own id here reads differently, and the line
    // break in it comes back as a question mark.
    unprintable.insert(indexOf(blocks, "Cksum"),
                       {"Other\nMaker", SorBuilder().str("Other").bytes()});
    const QByteArray unprintableFile = SorBuilder::file(213, unprintable);
    // Cutting off the 8 bytes of Cksum and 2 more leaves 4 of the foreign block's 6 bytes. This
    // block comes first in the file, so it is the one named.
    QTest::newRow("a name that cannot be shown")
        << unprintableFile.left(unprintableFile.size() - 8 - 2) << bytes
        << QByteArray("Other?Maker") << 4 << 6;

    // Files of any maker that hold what they declare lack nothing.
    const auto lacksNothing = [&](const char* name, const QByteArray& file) {
        QTest::newRow(name) << file << none << QByteArray() << 0 << 0;
    };
    lacksNothing("as built", whole);
    // Surplus bytes at the end are not a shortfall.
    lacksNothing("bytes after the last block", whole + "tail");
    SorArrays arrays;
    const std::unique_ptr<SorImage> image = makeSorImage(SorImageShape(), arrays);
    QBuffer written;
    written.open(QIODevice::WriteOnly);
    writeSor(written, *image, arrays.samples.data(), arrays.storedTrace.data(), 213);
    lacksNothing("written by the program", written.data());
    Blocks noLinks = blocks;
    noLinks.remove(indexOf(blocks, "LnkParams"));
    lacksNothing("without LnkParams", SorBuilder::file(213, noLinks));
    Blocks other = blocks;
    for (const char* name : {"ARSpecial", "ExfoNewProprietaryBlock 01", "OtherMaker"}) {
        // The index comes from the unchanged list, because after the first pass the altered one no
        // longer has a block called UserName.
        other[indexOf(blocks, "UserName")] = {name, SorBuilder().str(name).u32(1).bytes()};
        lacksNothing(qPrintable(QStringLiteral("own block of another maker: %1").arg(name)),
               SorBuilder::file(213, other));
    }
    Blocks foreign = blocks;
    foreign.insert(indexOf(blocks, "DataPts"),
                   {"OtherMaker", SorBuilder().str("OtherMaker").u32(0xDEADBEEF).bytes()});
    lacksNothing("foreign block before DataPts", SorBuilder::file(213, foreign));
    lacksNothing("blocks in reverse order", SorBuilder::file(213, Blocks(blocks.rbegin(), blocks.rend())));
    Blocks counted = blocks;
    // The reader keeps 262144 of these, but the file does hold what it declares, so dropping
    // points for lack of room is not a shortfall.
    counted[indexOf(blocks, "DataPts")].bytes = SorBuilder::dataPts(rampValues(300000));
    lacksNothing("300000 points, more than the arrays", SorBuilder::file(213, counted));
    counted[indexOf(blocks, "DataPts")].bytes = SorBuilder::dataPts({});
    lacksNothing("no points", SorBuilder::file(213, counted));
    counted[indexOf(blocks, "DataPts")].bytes = SorBuilder::dataPts({7, 8, 9}, 2);
    lacksNothing("two scale factors", SorBuilder::file(213, counted));
    // The reader tells these apart itself.
    lacksNothing("not an SOR file", QByteArray("\xFF\xD8\xFF\xE0 JFIF image"));
}

// The first block in file order that the end cuts is named, DataPts by its points.
void SorReadTest::shortfallNamesWhatIsMissing() {
    QFETCH(QByteArray, file);
    const SorShortfall shortfall = findSorShortfall(file);
    QTEST(int(shortfall.unit), "unit");
    QTEST(shortfall.block, "block");
    QTEST(int(shortfall.held), "held");
    QTEST(int(shortfall.declared), "declared");
}

void SorReadTest::notAnSorFileChangesNothing_data() {
    QTest::addColumn<QByteArray>("file");
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    QTest::newRow("JPEG header") << QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00", 14);
    // The first layout has no Map block: it starts with the revision.
    QTest::newRow("revision 100 without Map")
        << SorBuilder().u16(100).raw(SorBuilder::genParams(1550)).bytes();
    QByteArray shortMap = SorBuilder::file(213, SorBuilder::standardBlocks(3));
    // The Map's size stands at byte 6. A size of 5 is less than the Map's own 12-byte header.
    shortMap.replace(6, 4, QByteArray("\x05\x00\x00\x00", 4));
    QTest::newRow("map size 5") << shortMap;
    QByteArray hugeMap = SorBuilder::file(213, SorBuilder::standardBlocks(3));
    // Little-endian 65536, more than this short file has.
    hugeMap.replace(6, 4, QByteArray("\x00\x00\x01\x00", 4));
    QTest::newRow("map size beyond the file") << hugeMap;
    Blocks blocks = SorBuilder::standardBlocks(3);
    const QByteArray whole = SorBuilder::file(213, blocks);
    // The name occurs in the Map too; starting at byte 100 gets past that entry to the block
    // itself.
    const int dataPtsStart = whole.indexOf(QByteArray("DataPts\0", 8), 100);
    QTest::newRow("DataPts beyond the end") << whole.left(dataPtsStart);
    blocks.remove(indexOf(blocks, "FxdParams"));
    QTest::newRow("no FxdParams") << SorBuilder::file(213, blocks);
    QTest::newRow("empty") << QByteArray();
}

void SorReadTest::notAnSorFileChangesNothing() {
    QFETCH(QByteArray, file);
    // A previous read leaves its values; a rejected file must not disturb them.
    SorArrays arrays;
    auto image = std::make_unique<SorImage>();
    // Fills the image and the arrays first, so that clearing them on a rejection would be noticed.
    read(SorBuilder::file(213, SorBuilder::standardBlocks(8)), *image, arrays);
    // A value that no block name gives, so a reset of K to its usual 55000 shows up as well.
    image->dataPointOffset = 1234;
    auto before = std::make_unique<SorImage>(*image);
    const std::vector<int32_t> samples = arrays.samples;
    const std::vector<uint32_t> stored = arrays.storedTrace;

    // The good file is not read again between modes, since each rejection must leave the state as
    // it found it.
    for (uint8_t mode : {0, 1, 2}) {
        QCOMPARE(int(readSor(file, *image, arrays.samples.data(), arrays.storedTrace.data(), mode,
                             nullptr)),
                 -2);
        QVERIFY(std::memcmp(image.get(), before.get(), sizeof(SorImage)) == 0);
        QVERIFY(arrays.samples == samples);
        QVERIFY(arrays.storedTrace == stored);
    }
}

void SorReadTest::malformedOwnBlockStaysInSlots_data() {
    QTest::addColumn<SorUserFields>("fields");
    QTest::addColumn<int>("mapSizeDelta");
    QTest::addColumn<int>("events");
    QTest::addColumn<int>("listCount");
    QTest::addColumn<int>("ghosts");
    QTest::addColumn<int>("displayEvents");
    QTest::addColumn<int>("subEvents");
    QTest::addColumn<QByteArray>("label");
    QTest::addColumn<int>("storedTrace");
    QTest::addColumn<int>("extraSamples");
    QTest::addColumn<int>("recordFlag"); // the last field: 1 when reading got there aligned

    // The rows start from this well-formed block and change one thing. An event count of 0 marks a
    // block that failed, even where lists and ghosts were read and remain in their slots.
    const SorUserFields good;
    QTest::newRow("well-formed") << good << 0 << 2 << 3 << 1 << 1 << 1 << QByteArray("1") << 4 << 0
                                 << 1;
    SorUserFields f = good;
    f.listCount = 30;
    // The five surplus values are skipped, so the fields behind them stay aligned and the record
    // flag at the end is still found.
    QTest::newRow("list of 30 values keeps 25")
        << f << 0 << 0 << 25 << 1 << 1 << 1 << QByteArray("1") << 4 << 0 << 1;
    f = good;
    f.listCount = 0xFFFFFFFF;
    // Three values are really present. The count swallows the rest of the block, which leaves
    // later fields at zero.
    f.listValues = 3;
    QTest::newRow("list count 2^32-1 runs to the block end")
        << f << 0 << 0 << 25 << 0 << 0 << 0 << QByteArray() << 0 << 0 << 0;
    f = good;
    f.ghosts = 60;
    QTest::newRow("60 ghosts keep 50")
        << f << 0 << 0 << 3 << 50 << 1 << 1 << QByteArray("1") << 4 << 0 << 1;
    f = good;
    f.displayEvents = 101;
    // One more than there are slots ends the reading here, unlike surplus ghosts or sub-events,
    // which are skipped. The stored trace comes earlier and is kept.
    QTest::newRow("101 display events fail the block")
        << f << 0 << 0 << 3 << 1 << 0 << 0 << QByteArray() << 4 << 0 << 0;
    f = good;
    f.subEvents = 12;
    QTest::newRow("12 sub-events keep 10")
        << f << 0 << 0 << 3 << 1 << 1 << 10 << QByteArray("1") << 4 << 0 << 1;
    f = good;
    f.label = "ABCDEFGHIJ";
    QTest::newRow("10-character label keeps 4")
        << f << 0 << 0 << 3 << 1 << 1 << 1 << QByteArray("ABCD") << 4 << 0 << 1;
    f = good;
    f.storedTrace = 300000;
    f.storedValues = 4;
    f.extraSamples = 65536;
    // Reading stops at the stored trace but the events stay valid, in contrast to the rows where
    // they drop to 0.
    QTest::newRow("stored trace above 262144 stops")
        << f << 0 << 2 << 3 << 1 << 0 << 0 << QByteArray() << 0 << 65536 << 0;
    f = good;
    f.storedTrace = 9;
    // The file has 8 points and no extra samples, so a stored trace of 9 is one too long.
    QTest::newRow("stored trace beyond ExtraSamples and points stops")
        << f << 0 << 2 << 3 << 1 << 0 << 0 << QByteArray() << 0 << 0 << 0;
    f = good;
    f.extraSamples = 70000;
    // An extra-sample count out of range is replaced by 0 and reading goes on; 65536 in an earlier
    // row is accepted.
    QTest::newRow("ExtraSamples 70000 reads as 0")
        << f << 0 << 2 << 3 << 1 << 1 << 1 << QByteArray("1") << 4 << 0 << 1;
    f = good;
    f.events = 51;
    QTest::newRow("51 events stop at once")
        << f << 0 << 0 << 0 << 0 << 0 << 0 << QByteArray() << 0 << 0 << 0;
    // One byte too many in the Map: the fields are read to the end, and then the block fails
    // because its size does not add up.
    QTest::newRow("size mismatch fails the block")
        << good << 1 << 0 << 3 << 1 << 1 << 1 << QByteArray("1") << 4 << 0 << 1;
}

void SorReadTest::malformedOwnBlockStaysInSlots() {
    QFETCH(SorUserFields, fields);
    QFETCH(int, mapSizeDelta);
    Blocks blocks = SorBuilder::standardBlocks(8, fields);
    SorBuilder::Block& own = blocks[indexOf(blocks, "UserName")];
    // States the size outright so that a row can make the Map and the block disagree.
    own.mapSize = own.bytes.size() + mapSizeDelta;
    SorArrays arrays;
    auto image = std::make_unique<SorImage>();
    QCOMPARE(read(SorBuilder::file(213, blocks), *image, arrays), 1);
    verifyCountsInSlots(*image);

    const SorImage::UserBlock& u = image->user;
    QTEST(int(u.EventCount), "events");
    QTEST(int(u.lists[0].count), "listCount");
    QTEST(int(u.GhostCount), "ghosts");
    QTEST(int(u.DisplayEventCount), "displayEvents");
    QTEST(int(u.displayEvents[0].subCount), "subEvents");
    QTEST(QByteArray(u.displayEvents[0].label), "label");
    QTEST(int(u.StoredTraceCount), "storedTrace");
    QTEST(int(u.ExtraSamples), "extraSamples");
    QTEST(int(u.RecordFlag), "recordFlag");
    // The blocks read after the own block are not disturbed by it.
    QCOMPARE(image->keyEvents.orlFinish, 666);
    QCOMPARE(arrays.samples[7], 55000 - 1007);
}

void SorReadTest::modesStopEarly() {
    const QByteArray file = SorBuilder::file(213, SorBuilder::standardBlocks(8));
    SorArrays arrays;
    auto image = std::make_unique<SorImage>();
    // Mode 1 ends after the fixed parameters and does not get to the stored trace, so a null
    // pointer is accepted for it. The result 0 says that no checksum was judged.
    QCOMPARE(int(readSor(file, *image, arrays.samples.data(), nullptr, 1, nullptr)), 0);
    QCOMPARE(int(image->fxdParams.endThreshold), 3000);
    QCOMPARE(int(image->user.EventCount), 0);
    // Mode 2 goes on into the own block as far as the overview. The image is the one from mode 1,
    // whose event count of 0 was checked first.
    QCOMPARE(int(readSor(file, *image, arrays.samples.data(), nullptr, 2, nullptr)), 0);
    QCOMPARE(int(image->user.OverviewCount), 298);
    // The last of the 298 overview values is stored as 50297 and becomes level 4703.
    QCOMPARE(image->user.Overview[297], 55000 - 50297);
    // MarkerA and the key events lie beyond the point where mode 2 stops, so they stay at zero
    // although the file contains them.
    QCOMPARE(image->user.MarkerA, 0u);
    QCOMPARE(int(image->keyEvents.eventCount), 0);
}

QTEST_GUILESS_MAIN(SorReadTest)
#include "tst_sorread.moc"
