/*
 * Checks that the SOR writer and reader agree, and that the bytes between them have the expected
 * layout. A test starts from a generated image and its sample arrays, optionally alters them, and
 * passes them to writeSor, usually through writeFile into memory. The resulting bytes are examined
 * directly, often with parseMap, which decodes the leading block table without using the reader,
 * so an error shared by reader and writer can still show. Most tests then load the bytes with
 * readSor, where -1 is the result expected on success, and compare the fields. The last test swaps
 * the memory buffer for devices that refuse or shorten writes.
 */
#include "sor/sorimage.h"
#include "sor/sorreader.h"
#include "sor/sorwriter.h"

#include "sorimagefactory.h"

#include <QBuffer>
#include <QDataStream>
#include <QtTest>

#include <cstring>

namespace {

struct Entry {
    QByteArray name;
    quint16 revision;
    quint32 size;
};
struct MapView {
    QByteArray id;
    quint16 revision = 0;
    quint32 mapSize = 0;
    quint16 blockCount = 0;
    QVector<Entry> entries;
    // Offsets are not stored in the table, so this adds up the sizes of the preceding entries,
    // starting after the Map itself. With a 133-byte Map the first entry starts at 133 and the
    // second at 133 plus the first one's size. An absent name gives -1; a repeated one gives its
    // first position.
    qint64 start(const QByteArray& name) const {
        qint64 at = mapSize;
        for (const Entry& e : entries) {
            if (e.name == name)
                return at;
            at += e.size;
        }
        return -1;
    }
};

// Reads up to the terminating zero, which is consumed but not returned, leaving the stream at the
// next field. If the data ends first, the bytes gathered so far are returned.
QByteArray cString(QDataStream& in) {
    QByteArray text;
    char c;
    while (in.readRawData(&c, 1) == 1 && c != '\0')
        text.append(c);
    return text;
}

MapView parseMap(const QByteArray& file) {
    QDataStream in(file);
    // QDataStream defaults to big-endian, which would misread every number in the table.
    in.setByteOrder(QDataStream::LittleEndian);
    MapView map;
    map.id = cString(in);
    in >> map.revision >> map.mapSize >> map.blockCount;
    // The block count includes the Map, which has no entry for itself: a count of 9 gives 8
    // entries. A count of 0 or 1 gives none.
    for (int i = 0; i + 1 < map.blockCount; ++i) {
        Entry e;
        e.name = cString(in);
        in >> e.revision >> e.size;
        map.entries.append(e);
    }
    return map;
}

// Returns an empty array when the writer reports failure. The image is not const because writeSor
// cuts excessive counts in place, so callers see the adjusted values afterwards.
QByteArray writeFile(SorImage& image, SorArrays& arrays, uint16_t revision) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!writeSor(buffer, image, arrays.samples.data(), arrays.storedTrace.data(), revision))
        return {};
    return buffer.data();
}

// What a file keeps of the own block: only the chosen filter's fields are written.
SorImage::UserBlock writtenFields(const SorImage::UserBlock& block) {
    SorImage::UserBlock kept;
    // Copies raw bytes, padding included, because the result is later compared with memcmp.
    std::memcpy(&kept, &block, sizeof kept);
    const QByteArray filter(block.FilterName);
    // At most one group of filter fields survives. For "LOWPASS" the Wavelet and Kalman fields
    // become zero while LowpassName and LowpassParam stay; a name matching none of the three
    // clears all of them.
    if (filter != "WAVELET") {
        std::memset(kept.WaveletName, 0, sizeof kept.WaveletName);
        kept.WaveletParam1 = kept.WaveletParam2 = 0;
    }
    if (filter != "LOWPASS") {
        std::memset(kept.LowpassName, 0, sizeof kept.LowpassName);
        kept.LowpassParam = 0;
    }
    if (filter != "KALMAN")
        kept.KalmanParam1 = kept.KalmanParam2 = 0;
    return kept;
}

// Compares whole structs byte by byte, so padding and characters after a string's terminator must
// match too. A newly added field is covered without changing the tests.
template <typename Block> bool same(const Block& a, const Block& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Takes half of what it is given.
class HalfDevice : public QIODevice {
protected:
    qint64 readData(char*, qint64) override { return -1; }
    // A short count is not the -1 of a failed write: 100 bytes offered gives 50. The writer has to
    // compare the count with the length to notice.
    qint64 writeData(const char*, qint64 length) override { return length / 2; }
};

} // namespace

// Lets the shape travel through the QVariant-based test table used by addColumn and QFETCH.
Q_DECLARE_METATYPE(SorImageShape)

class SorWriteTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest pairs a slot with the one of the same name plus _data and runs it once per row, so
    // both names must change together.
    void writtenLayoutReadsBack_data();
    void writtenLayoutReadsBack();
    void ownBlockPerRevision_data();
    void ownBlockPerRevision();
    void filterNamesStoredOneCodeHigher();
    void levelsClampedNotWrapped();
    void countsBeyondSlotsAreCutBeforeSizing();
    void writeFailureReported();
};

void SorWriteTest::writtenLayoutReadsBack_data() {
    QTest::addColumn<SorImageShape>("shape");
    SorImageShape empty;
    empty.points = 0;
    empty.events = 0;
    empty.ghosts = 0;
    empty.displayEvents = 0;
    QTest::newRow("empty trace") << empty;
    QTest::newRow("typical trace") << SorImageShape();
    SorImageShape full;
    full.points = SorImage::maxDataPoints;
    full.events = 50;
    full.ghosts = 50;
    full.displayEvents = 100;
    full.storedTrace = SorImage::maxDataPoints;
    full.filter = "KALMAN";
    QTest::newRow("262144 points, every slot used") << full;
}

void SorWriteTest::writtenLayoutReadsBack() {
    QFETCH(SorImageShape, shape);
    SorArrays arrays;
    auto image = makeSorImage(shape, arrays);
    const QByteArray file = writeFile(*image, arrays, 213);
    QVERIFY(!file.isEmpty());

    const MapView map = parseMap(file);
    QCOMPARE(map.id, QByteArray("Map"));
    QCOMPARE(map.revision, quint16(213));
    // 12 bytes of Map header (4 for the id with its zero, then 2, 4 and 2) plus, for each entry,
    // the name, its zero and 6 bytes: five of 16, then 14, 15 and 12, giving 133.
    QCOMPARE(map.mapSize, quint32(133));
    QCOMPARE(map.blockCount, quint16(9));
    const QList<QByteArray> names = {"GenParams", "FxdParams", "SupParams", "KeyEvents",
                                     "LnkParams", "DataPts",   "UserName",  "Cksum"};
    QStringList written;
    qint64 total = map.mapSize;
    for (const Entry& e : map.entries) {
        written << e.name;
        QCOMPARE(e.revision, quint16(213));
        total += e.size;
    }
    QCOMPARE(written, QStringList({"GenParams", "SupParams", "FxdParams", "KeyEvents", "LnkParams",
                                   "DataPts", "UserName", "Cksum"}));
    // Map size plus all entry sizes must account for the whole file, leaving no trailing bytes.
    QCOMPARE(total, qint64(file.size()));
    for (const QByteArray& name : names) // each block begins with its id where the Map says
        QCOMPARE(file.mid(int(map.start(name)), name.size() + 1), name + '\0');
    QCOMPARE(map.entries[2].size, quint32(92));
    // Entry 6 is UserName; the index relies on the order checked above.
    QCOMPARE(map.entries[6].size, userBlockSize(image->user, 213));
    // The language is two bytes, no terminator: the cable id follows at once.
    QCOMPARE(file.mid(133 + 10, 2 + 8), QByteArray("ENcable-7\0", 10));

    SorArrays read;
    // A marker value that reveals whether the reader writes past the last point.
    std::fill(read.samples.begin(), read.samples.end(), -7);
    auto back = std::make_unique<SorImage>();
    QCOMPARE(int(readSor(file, *back, read.samples.data(), read.storedTrace.data(), 0, nullptr)),
             -1);
    QVERIFY(same(back->map, image->map));
    QVERIFY(same(back->genParams, image->genParams));
    QVERIFY(same(back->supParams, image->supParams));
    QVERIFY(same(back->fxdParams, image->fxdParams));
    QVERIFY(same(back->keyEvents, image->keyEvents));
    QVERIFY(same(back->lnkParams, image->lnkParams));
    QVERIFY(same(back->dataPts, image->dataPts));
    QVERIFY(same(back->user, writtenFields(image->user)));
    QVERIFY(same(back->cksum, image->cksum));
    QVERIFY(std::equal(arrays.samples.begin(), arrays.samples.begin() + shape.points,
                       read.samples.begin()));
    // The slot just after the last point must still hold -7. With a full array there is no such
    // slot, so the index wraps to 0 and the first sample is compared instead.
    QCOMPARE(read.samples[shape.points % SorImage::maxDataPoints],
             shape.points == SorImage::maxDataPoints ? arrays.samples[0] : -7);
    QVERIFY(std::equal(arrays.storedTrace.begin(), arrays.storedTrace.begin() + shape.storedTrace,
                       read.storedTrace.begin()));
}

void SorWriteTest::ownBlockPerRevision_data() {
    QTest::addColumn<int>("revision");
    // Each revision is run because fields join the own block step by step; those a revision lacks
    // must come back as zero, empty or, for the filter name, "NULL".
    for (int r = 200; r <= 213; ++r)
        QTest::addRow("revision %d", r) << r;
}

void SorWriteTest::ownBlockPerRevision() {
    QFETCH(int, revision);
    SorImageShape shape;
    shape.storedTrace = 120;
    SorArrays arrays;
    auto image = makeSorImage(shape, arrays);
    const QByteArray file = writeFile(*image, arrays, uint16_t(revision));
    const MapView map = parseMap(file);
    const qint64 userStart = map.start("UserName");
    QCOMPARE(map.entries[6].size, userBlockSize(image->user, uint16_t(revision)));
    // Cksum directly follows UserName, so the distance between their starts is the own block's
    // size.
    QCOMPARE(map.start("Cksum") - userStart, qint64(map.entries[6].size));

    SorArrays read;
    auto back = std::make_unique<SorImage>();
    QCOMPARE(int(readSor(file, *back, read.samples.data(), read.storedTrace.data(), 0, nullptr)),
             -1);
    const SorImage::UserBlock& u = back->user;
    QCOMPARE(int(u.EventCount), shape.events); // accepted: its size matched
    QCOMPARE(u.GhostCount, uint32_t(revision >= 203 ? shape.ghosts : 0));
    QCOMPARE(u.lists[2].count, uint32_t(revision >= 203 ? 2 : 0));
    QCOMPARE(int(u.OverviewCount), revision >= 204 ? 298 : 0);
    QCOMPARE(u.SpanEnd, revision >= 205 ? shape.points - 1 : 0u);
    QCOMPARE(u.Attenuation, revision >= 206 ? 190 : 0);
    QCOMPARE(u.AuxValue1, revision >= 207 ? 0x12345678u : 0u);
    QCOMPARE(u.iSample, revision >= 208 ? 0xBEEFu : 0u);
    QCOMPARE(u.StoredTraceCount, revision >= 208 ? 120u : 0u);
    QCOMPARE(read.storedTrace[119], revision >= 208 ? arrays.storedTrace[119] : 0u);
    QCOMPARE(u.MarkerB, revision >= 210 ? 9u : 0u);
    QCOMPARE(QByteArray(u.FilterName), QByteArray(revision >= 211 ? "WAVELET" : "NULL"));
    QCOMPARE(u.WaveletParam2, revision >= 211 ? 8u : 0u);
    QCOMPARE(QByteArray(u.LocationA), QByteArray("A"));
    QCOMPARE(QByteArray(u.LocationB), QByteArray("B"));
    QCOMPARE(QByteArray(u.UserTag4), QByteArray(revision >= 211 ? "tag4" : ""));
    QCOMPARE(QByteArray(u.SampleType), QByteArray("long"));
    QCOMPARE(QByteArray(u.Direction), QByteArray("A->B"));
    QCOMPARE(int(u.DisplayEventCount), revision >= 212 ? shape.displayEvents : 0);
    QCOMPARE(int(u.TotalLossPass), 1);
    QCOMPARE(int(u.AllPass), revision >= 212 ? 1 : 0);
    QCOMPARE(QByteArray(u.UserText2), QByteArray(revision >= 212 ? "text 2" : ""));
    QCOMPARE(int(u.RecordFlag), revision >= 213 ? 1 : 0);
}

void SorWriteTest::filterNamesStoredOneCodeHigher() {
    SorArrays arrays;
    auto image = makeSorImage(SorImageShape(), arrays);
    std::strcpy(image->user.FilterName, "LOWPASS");
    std::strcpy(image->user.LowpassName, "IIR");
    const QByteArray file = writeFile(*image, arrays, 213);
    QVERIFY(file.contains(QByteArray("MPXQBTT\0JJS\0", 12)));

    std::strcpy(image->user.FilterName, "WAVELET");
    const QByteArray wavelet = writeFile(*image, arrays, 213);
    QVERIFY(wavelet.contains(QByteArray("XBWFMFU\0ec5\0", 12)));
    SorArrays read;
    auto back = std::make_unique<SorImage>();
    QCOMPARE(int(readSor(wavelet, *back, read.samples.data(), nullptr, 0, nullptr)), -1);
    QCOMPARE(QByteArray(back->user.FilterName), QByteArray("WAVELET"));
    QCOMPARE(QByteArray(back->user.WaveletName), QByteArray("db4"));
}

void SorWriteTest::levelsClampedNotWrapped() {
    SorImageShape shape;
    shape.points = 2;
    SorArrays arrays;
    auto image = makeSorImage(shape, arrays);
    arrays.samples[0] = 56000;
    arrays.samples[1] = -20000;
    image->user.Overview[0] = 56000;
    image->user.Overview[1] = -20000;
    const QByteArray file = writeFile(*image, arrays, 213);
    const MapView map = parseMap(file);
    // Skips the 8-byte block id, "DataPts" with its zero, and 12 more bytes to reach the first
    // stored value.
    const int values = int(map.start("DataPts")) + 8 + 12;
    // Stored values run opposite to levels: 0 reads back as 55000 and 65535 as 55000 - 65535 =
    // -10535. Without clamping, 56000 would become -1000 and wrap to 64536, turning the highest
    // level into one of the lowest.
    QCOMPARE(file.mid(values, 4), QByteArray("\x00\x00\xFF\xFF", 4));

    SorArrays read;
    auto back = std::make_unique<SorImage>();
    QCOMPARE(int(readSor(file, *back, read.samples.data(), nullptr, 0, nullptr)), -1);
    QCOMPARE(read.samples[0], 55000);
    QCOMPARE(read.samples[1], -10535);
    QCOMPARE(back->user.Overview[0], 55000);
    QCOMPARE(back->user.Overview[1], -10535);
}

void SorWriteTest::countsBeyondSlotsAreCutBeforeSizing() {
    SorArrays arrays;
    auto image = makeSorImage(SorImageShape(), arrays);
    image->keyEvents.eventCount = 900;
    image->user.EventCount = 60;
    image->user.lists[0].count = 1000;
    image->user.GhostCount = 0xFFFFFFFF;
    image->user.StoredTraceCount = 300000;
    image->user.DisplayEventCount = 500;
    image->user.displayEvents[0].subCount = 40;
    image->dataPts.dataPointCount = 300000;
    const QByteArray file = writeFile(*image, arrays, 213);
    const MapView map = parseMap(file);
    qint64 total = map.mapSize;
    for (const Entry& e : map.entries)
        total += e.size;
    QCOMPARE(total, qint64(file.size()));
    // Sized after the write, when the counts in the image have already been cut. Sizes taken from
    // the uncut counts would promise more bytes than the slots can supply, and the total above
    // would not match.
    QCOMPARE(map.entries[6].size, userBlockSize(image->user, 213));
    QCOMPARE(int(image->user.EventCount), 50);
    QCOMPARE(image->dataPts.dataPointCount, SorImage::maxDataPoints);
}

void SorWriteTest::writeFailureReported() {
    SorArrays arrays;
    auto image = makeSorImage(SorImageShape(), arrays);
    QByteArray target;
    QBuffer readOnly(&target);
    readOnly.open(QIODevice::ReadOnly);
    QVERIFY(!writeSor(readOnly, *image, arrays.samples.data(), nullptr, 213));

    HalfDevice half;
    half.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    QVERIFY(!writeSor(half, *image, arrays.samples.data(), nullptr, 213));

    QBuffer fine;
    fine.open(QIODevice::WriteOnly);
    // The same image succeeds on a working device, which ties the two failures above to the
    // devices rather than the data.
    QVERIFY(writeSor(fine, *image, arrays.samples.data(), nullptr, 213));
}

// Runs the slots under QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(SorWriteTest)
#include "tst_sorwrite.moc"
