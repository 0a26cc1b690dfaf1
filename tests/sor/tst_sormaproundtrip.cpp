/*
 * Sends trace records through the full save and open path and checks that they return unchanged. A
 * record is mapped into a SorImage, written to a buffer, read back into an image and mapped into a
 * record again. Several tests reuse one image for both directions, so values left from an earlier
 * file are part of what is tested. Opening yields -1 when the checksum matches and 1 when it does
 * not, and the mapping receives that result because it decides whether the file's scale factor is
 * accepted.
 */
#include "sor/sormapping.h"
#include "sor/sorreader.h"
#include "sor/sorwriter.h"
#include "sor/tracestore.h"

#include "mappingfile.h"
#include "tracerecordfactory.h"

#include <QBuffer>
#include <QtTest>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr double LightSpeed = 2.9979245;

// Save as FileStore does: map the record into the image, write it at revision 213.
QByteArray save(SorImage& image, TraceStore& store) {
    TraceResult& t = *store.trace();
    traceToSor(image, t, t.Samples, 213);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writeSor(buffer, image, t.Samples, t.StoredTrace, 213);
    return buffer.data();
}

// Where a block begins: its id after the Map, which lists the names too.
int blockStart(const QByteArray& file, const QByteArray& name) {
    // The Map's size is a little-endian number at byte 6, behind the 4-byte id and the 2-byte
    // revision. Three of its bytes cover sizes up to 16 MB, far more than a list of block names
    // needs.
    const int mapSize = uchar(file[6]) | uchar(file[7]) << 8 | uchar(file[8]) << 16;
    return file.indexOf(name + '\0', mapSize);
}

// Open as FileStore does: read the file into the image, map it into the record.
int8_t open(const QByteArray& file, SorImage& image, TraceStore& store) {
    TraceResult& t = *store.trace();
    const int8_t result = readSor(file, image, t.Samples, t.StoredTrace, 0, nullptr);
    sorToTrace(image, 0, t, result);
    return result;
}

// Samples a position may move by when one sample is finer than the 100 ps time unit.
int positionDrift(double timePerSample) {
    // Rounding to a whole time unit moves a position by up to half a unit. At 0.5 units per sample
    // that is 0.5 / 0.5 = 1 sample; from 1 unit per sample upwards it is at most half a sample,
    // and rounding restores the position.
    return timePerSample >= 1 ? 0 : int(std::ceil(0.5 / timePerSample));
}

// Expects the original as a and the record read back as b in the calling function. A failed
// QCOMPARE returns from that function only, so callers have to look at currentTestFailed
// themselves.
#define SAME(field) QCOMPARE(b.field, a.field)
// Compares the text up to its terminating zero; bytes behind it in the array do not matter.
#define SAME_TEXT(field) QCOMPARE(QByteArray(b.field), QByteArray(a.field))

// Event positions go through the file in time units and may shift by drift samples, while losses,
// counts and values have to match exactly.
void compareModuleEvents(const TraceResult& a, const TraceResult& b, int drift) {
    SAME(ModuleEventCount);
    SAME(EndEventNo);
    for (int i = 0; i < a.ModuleEventCount; ++i) {
        const ModuleEvent& x = a.ModuleEvents[i];
        const ModuleEvent& y = b.ModuleEvents[i];
        QCOMPARE(y.Type, x.Type);
        QVERIFY2(std::abs(y.Position - x.Position) <= drift, qPrintable(QString::number(i)));
        // Compared with the position that came back, not with the original end, because the
        // mapping derives this field from Position.
        QCOMPARE(y.EndPosition, quint32(y.Position));
        QCOMPARE(y.Loss, x.Loss);
        QCOMPARE(y.Reflectance, x.Reflectance);
        QCOMPARE(y.Attenuation, x.Attenuation);
        QCOMPARE(y.CumLoss, x.CumLoss);
        QCOMPARE(y.ValueCount, x.ValueCount);
        // Runs over the whole capacity and not just ValueCount, so values stored beyond a list's
        // count have to survive too.
        for (int v = 0; v < EventValueCapacity; ++v)
            QCOMPARE(y.Values[v], x.Values[v]);
    }
    SAME(GhostCount);
    for (int i = 0; i < a.GhostCount; ++i) {
        SAME(GhostStart[i]);
        SAME(GhostType[i]);
    }
}

// Takes no drift: Start and End must return exactly even when a sample is finer than the time
// unit, unlike the module events' positions.
void compareDisplayEvents(const TraceResult& a, const TraceResult& b) {
    SAME(DisplayEventCount);
    for (int i = 0; i < a.DisplayEventCount; ++i) {
        const DisplayEvent& x = a.DisplayEvents[i];
        const DisplayEvent& y = b.DisplayEvents[i];
        QCOMPARE(y.Number, x.Number);
        QCOMPARE(QByteArray(y.Label), QByteArray(x.Label));
        QCOMPARE(y.Type, x.Type);
        QCOMPARE(y.Start, x.Start);
        QCOMPARE(y.End, x.End);
        QCOMPARE(y.Loss, x.Loss);
        QCOMPARE(y.LossPass, x.LossPass);
        QCOMPARE(y.Reflectance, x.Reflectance);
        QCOMPARE(y.ReflPass, x.ReflPass);
        QCOMPARE(y.Attenuation, x.Attenuation);
        QCOMPARE(y.CumLoss, x.CumLoss);
        QCOMPARE(y.EventPass, x.EventPass);
        QCOMPARE(y.InSpan, x.InSpan);
        QCOMPARE(QByteArray(y.Note), QByteArray(x.Note));
        QCOMPARE(y.SubCount, x.SubCount);
        for (int s = 0; s < x.SubCount; ++s) {
            QCOMPARE(y.Subs[s].Type, x.Subs[s].Type);
            QCOMPARE(y.Subs[s].Start, x.Subs[s].Start);
            QCOMPARE(y.Subs[s].End, x.Subs[s].End);
            QCOMPARE(y.Subs[s].Loss, x.Subs[s].Loss);
            QCOMPARE(y.Subs[s].Reflectance, x.Subs[s].Reflectance);
        }
    }
    SAME(FirstSpanEvent);
    SAME(LastSpanEvent);
    SAME(TotalLossPass);
    SAME(OrlPass);
    SAME(AllPass);
    SAME(SpanFlag);
}

void compareOwnValues(const TraceResult& a, const TraceResult& b, int drift) {
    SAME(OverviewCount);
    // The full capacity is compared, including slots beyond OverviewCount.
    for (int i = 0; i < OverviewCapacity; ++i)
        SAME(Overview[i]);
    SAME(SpanStart);
    SAME(SpanEnd);
    SAME(AuxValue1);
    SAME(iSample);
    SAME(EventWindow);
    SAME(AuxValue2);
    SAME(ExtraSamples);
    // Widened to 64 bits first, because a difference of unsigned values would wrap round when the
    // result is one sample lower.
    QVERIFY(std::abs(qint64(b.FrontPanelSample) - qint64(a.FrontPanelSample)) <= drift);
    SAME(StoredTraceCount);
    SAME(MarkerA);
    SAME(MarkerB);
    SAME(FilterKind);
    SAME(WaveletKind);
    SAME(WaveletParam1);
    SAME(WaveletParam2);
    SAME(IirKind);
    SAME(LowpassParam);
    SAME(KalmanParam1);
    SAME(KalmanParam2);
    SAME(UserValueB1);
    SAME(UserValueB2);
    // Never written (the set flag goes out as 0), so they come back as 0.
    QCOMPARE(b.UserValueC1, 0);
    QCOMPARE(b.UserValueC2, 0);
    QCOMPARE(b.UserValueC3, 0);
    SAME(ThresholdsSet);
    SAME(LossLimitA);
    SAME(LossLimitB);
    SAME(ReflectanceLimit);
    SAME(TotalLossLimit);
    SAME(OrlLimit);
    SAME(Orl);
    SAME_TEXT(SampleType);
    SAME_TEXT(UserText2);
    SAME_TEXT(UserTag1);
    SAME_TEXT(UserTag2);
    SAME_TEXT(UserTag3);
    SAME_TEXT(UserTag4);
    SAME_TEXT(UserLongText1);
    SAME_TEXT(UserLongText2);
    SAME(DirectionAB);
    SAME(RecordFlagSet);
}

// Everything the mapping carries, against the record it came from. The mapping derives
// Attenuation, FibreLength, TotalLoss, EventSource and EndPosition, so those are not compared.
void compareRecords(const TraceResult& a, const TraceResult& b, double timePerSample) {
    const int drift = positionDrift(timePerSample);
    SAME(AcqRange);
    SAME(FeetUnits);
    SAME(Wavelength);
    SAME(PulseWidth);
    SAME(DisplayPulseWidth);
    SAME(AverageTime);
    SAME(ElapsedTime);
    SAME(PointCount);
    SAME(DateTime);
    SAME(MapRevisionNo);
    SAME(GroupIndex);
    SAME(Backscatter);
    SAME(LossThreshold);
    SAME(ReflThreshold);
    SAME(EndThreshold);
    // The resolution is rebuilt from rounded values, so it is held to half a rounding step, scaled
    // by the speed of light over the group index, and not to equality.
    QVERIFY(std::fabs(double(b.Resolution) - double(a.Resolution)) <=
            0.5 * LightSpeed / 1e6 / double(a.GroupIndex));
    SAME(LanguageCh);
    SAME(ScaleFactor);
    // The braced list of member pointers needs a single type, so these twelve texts are char
    // arrays of the same length. A field of another length does not fit in here and needs
    // SAME_TEXT.
    for (const auto text :
         {&TraceResult::CableId, &TraceResult::FibreId, &TraceResult::OriginLocation,
          &TraceResult::EndLocation, &TraceResult::Operator, &TraceResult::UserText1,
          &TraceResult::Comment, &TraceResult::Supplier, &TraceResult::ModuleId,
          &TraceResult::ModuleSerial, &TraceResult::SoftwareRevision, &TraceResult::OtherInfo})
        QCOMPARE(QByteArray(b.*text), QByteArray(a.*text));
    compareModuleEvents(a, b, drift);
    if (QTest::currentTestFailed())
        return;
    compareOwnValues(a, b, drift);
    if (QTest::currentTestFailed())
        return;
    compareDisplayEvents(a, b);
    if (QTest::currentTestFailed())
        return;
    // A fixed 2, since the mapping sets this field on opening whatever the original held.
    QCOMPARE(int(b.EventSource), 2);
    for (quint32 i = 0; i < a.PointCount; ++i)
        SAME(Samples[i]);
    for (quint32 i = 0; i < a.StoredTraceCount; ++i)
        SAME(StoredTrace[i]);
}

void addRecordShapes() {
    QTest::addColumn<TraceRecordShape>("shape");
    // One variable serves several rows and changes carry over: the third row still has feet and
    // filter kind 2 from the second. Assigning a fresh TraceRecordShape ends such a group.
    TraceRecordShape shape;
    QTest::newRow("100 points, metres, wavelet") << shape;
    shape.feet = true;
    shape.filterKind = 2;
    shape.iirKind = 1;
    QTest::newRow("100 points, feet, IIR low-pass") << shape;
    shape.iirKind = 0;
    shape.thresholdsSet = false;
    QTest::newRow("100 points, feet, zero-phase low-pass, no thresholds") << shape;
    shape = TraceRecordShape();
    shape.points = 0;
    // Without points the extra samples are what leaves room for a stored trace.
    shape.extraSamples = 10;
    shape.filterKind = 3;
    QTest::newRow("no points, Kalman") << shape;
    shape.filterKind = 0;
    shape.feet = true;
    QTest::newRow("no points, feet, no filter") << shape;
    shape = TraceRecordShape();
    // The full capacity of the sample arrays, with no extra samples on top.
    shape.points = 262144;
    shape.extraSamples = 0;
    QTest::newRow("262144 points") << shape;
}

} // namespace

// Lets the type travel in a QVariant, which QTest columns and QFETCH use. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(TraceRecordShape)

class SorMapRoundTripTest : public QObject {
    Q_OBJECT

private slots:
    void recordSurvivesFile_data();
    void recordSurvivesFile();
    void filesSettleAfterOnePass_data();
    void filesSettleAfterOnePass();
    void foreignOffsetLevelsHeldOnSave();
    void changedFileFailsChecksum_data();
    void changedFileFailsChecksum();
    void checksumHoldsWhenListsShrink_data();
    void checksumHoldsWhenListsShrink();
    void frontPanelSampleSurvivesRepeatedSaves_data();
    void frontPanelSampleSurvivesRepeatedSaves();
};

void SorMapRoundTripTest::recordSurvivesFile_data() {
    addRecordShapes();
    TraceRecordShape shape;
    shape.dataSpacing = 5000; // half a time unit per sample: positions may move by one
    QTest::newRow("finer than the time unit") << shape;
}

void SorMapRoundTripTest::recordSurvivesFile() {
    QFETCH(TraceRecordShape, shape);
    TraceStore original;
    fillTraceRecord(original, shape);
    auto image = std::make_unique<SorImage>();
    const QByteArray file = save(*image, original);

    // A new store, so a field that the mapping fails to fill shows up as a difference instead of
    // keeping its old value.
    TraceStore back;
    QCOMPARE(int(open(file, *image, back)), -1);
    // The spacing is in ten-thousandths of the 100 ps unit: 5000 gives 0.5 units per sample and a
    // drift of one.
    compareRecords(*original.trace(), *back.trace(), shape.dataSpacing / 10000.0);
}

void SorMapRoundTripTest::filesSettleAfterOnePass_data() { addRecordShapes(); }

// The first save may round values or drop fields that have no place in the file. After one reading
// the record holds what a file can express, so the next two saves must be identical byte for byte.
void SorMapRoundTripTest::filesSettleAfterOnePass() {
    QFETCH(TraceRecordShape, shape);
    TraceStore store;
    fillTraceRecord(store, shape);
    // One image and one record throughout, as the program keeps them.
    auto image = std::make_unique<SorImage>();
    QCOMPARE(int(open(save(*image, store), *image, store)), -1);
    const QByteArray settled = save(*image, store);
    QCOMPARE(int(open(settled, *image, store)), -1);
    const QByteArray again = save(*image, store);
    // Comparing sizes first gives a readable message when the lengths differ; the large contents
    // then need just a yes or no.
    QCOMPARE(again.size(), settled.size());
    QVERIFY(again == settled);
}

void SorMapRoundTripTest::foreignOffsetLevelsHeldOnSave() {
    // Another maker's file whose block name gives K 65535: levels are 65535 minus the values.
    const QVector<uint16_t> stored = {65535, 64535, 10535, 10534, 0};
    const QVector<qint32> levels = {0, 1000, 55000, 55001, 65535};
    // Saving uses K 55000 and stores 55000 minus the level, which would be negative above 55000.
    // Levels 55001 and 65535 are therefore held at 55000 and stored as 0.
    const QVector<qint32> saved = {0, 1000, 55000, 55000, 55000};
    MappingFile file;
    file.ownBlockName = "ARSpecial";
    file.points = stored;
    auto image = std::make_unique<SorImage>();
    TraceStore store;
    open(file.bytes(), *image, store);
    QCOMPARE(image->dataPointOffset, 65535u);
    for (int i = 0; i < levels.size(); ++i)
        QCOMPARE(store.trace()->Samples[i], levels[i]);

    const QByteArray written = save(*image, store);
    TraceStore back;
    QCOMPARE(int(open(written, *image, back)), -1);
    QCOMPARE(image->dataPointOffset, 55000u);
    for (int i = 0; i < saved.size(); ++i)
        QCOMPARE(back.trace()->Samples[i], saved[i]);
    // The data points follow the DataPts header: id, n, one scale factor with its count.
    const int data = blockStart(written, "DataPts") + 20;
    // The second point, level 1000, is now stored as 55000 - 1000 = 54000, where the foreign file
    // had 64535.
    QCOMPARE(uchar(written[data + 2]) | uchar(written[data + 3]) << 8, 54000);
}

void SorMapRoundTripTest::changedFileFailsChecksum_data() {
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<int>("result");
    QTest::addColumn<uint>("scaleFactor");
    // The third column shows what a mismatch costs: the record gets scale factor 1000 in place of
    // the 2000 that was saved.
    QTest::newRow("unchanged") << QByteArray() << -1 << 2000u;
    QTest::newRow("a data point changed") << QByteArray("DataPts") << 1 << 1000u;
    QTest::newRow("the wavelength changed") << QByteArray("GenParams") << 1 << 1000u;
}

void SorMapRoundTripTest::changedFileFailsChecksum() {
    QFETCH(QByteArray, block);
    QFETCH(int, result);
    QFETCH(uint, scaleFactor);
    TraceStore store;
    TraceRecordShape shape;
    shape.scaleFactor = 2000;
    fillTraceRecord(store, shape);
    auto image = std::make_unique<SorImage>();
    QByteArray file = save(*image, store);
    const int start = block.isEmpty() ? -1 : blockStart(file, block);
    if (block == "DataPts") {
        // Flipping the lowest bit of the first point is sure to change it, and the block's length
        // stays the same.
        file[start + 20] = char(file[start + 20] ^ 1);
    } else if (block == "GenParams") {
        // The two strings have no fixed length, so their terminating zeros are searched one after
        // the other to reach the field behind them.
        int at = start + block.size() + 1 + 2; // id, language
        at = file.indexOf('\0', at) + 1;       // cable ID
        at = file.indexOf('\0', at) + 1;       // fibre ID
        file[at + 2] = char(file[at + 2] + 1); // past the fibre type
    }
    TraceStore back;
    QCOMPARE(int(open(file, *image, back)), result);
    QCOMPARE(back.trace()->ScaleFactor, quint32(scaleFactor));
}

void SorMapRoundTripTest::checksumHoldsWhenListsShrink_data() {
    QTest::addColumn<int>("events");
    QTest::addColumn<int>("values");
    QTest::addColumn<int>("ghosts");
    // Each count is lowered against the filled image in turn, the last row dropping them together
    // to 0.
    QTest::newRow("fewer events") << 30 << 25 << 50;
    QTest::newRow("shorter lists with values beyond them") << 50 << 3 << 50;
    QTest::newRow("fewer ghosts") << 50 << 25 << 4;
    QTest::newRow("none at all") << 0 << 0 << 0;
}

void SorMapRoundTripTest::checksumHoldsWhenListsShrink() {
    QFETCH(int, events);
    QFETCH(int, values);
    QFETCH(int, ghosts);
    // The image last read a file with every list and ghost slot filled.
    TraceStore full;
    fillTraceRecord(full, TraceRecordShape());
    auto image = std::make_unique<SorImage>();
    // Leaves the image with full lists. The checksum feed runs past a list's end, so leftovers in
    // the slots behind would make the written checksum differ from the one computed on reading.
    QCOMPARE(int(open(save(*image, full), *image, full)), -1);

    TraceStore smaller;
    fillTraceRecord(smaller, TraceRecordShape());
    TraceResult& t = *smaller.trace();
    t.ModuleEventCount = quint8(events);
    // Lowers the counts but leaves the numbers in Values, so they have to be kept out of the
    // checksum or be treated alike on both sides.
    for (ModuleEvent& m : t.ModuleEvents)
        m.ValueCount = values;
    t.GhostCount = ghosts;
    const QByteArray file = save(*image, smaller);
    TraceStore back;
    QCOMPARE(int(open(file, *image, back)), -1);
    // A second sign that the checksum held, since a mismatch would bring 1000.
    QCOMPARE(back.trace()->ScaleFactor, 2000u);
    QCOMPARE(int(back.trace()->ModuleEventCount), events);
}

void SorMapRoundTripTest::frontPanelSampleSurvivesRepeatedSaves_data() {
    QTest::addColumn<uint>("dataSpacing");
    QTest::addColumn<uint>("frontPanelSample");
    // 100 ps per sample is dataSpacing / 10000; offsets that round down would read back short.
    QTest::newRow("1.1 units, 13 samples is 14.3") << 11000u << 13u;
    // 29 / 2.45 = 11.8 would lose a sample, while 30 / 2.45 = 12.2 keeps 12.
    QTest::newRow("2.45 units, 12 samples is 29.4") << 24500u << 12u;
    QTest::newRow("2 units, whole") << 20000u << 12u;
    QTest::newRow("1 unit, whole") << 10000u << 250u;
}

void SorMapRoundTripTest::frontPanelSampleSurvivesRepeatedSaves() {
    QFETCH(uint, dataSpacing);
    QFETCH(uint, frontPanelSample);
    TraceRecordShape shape;
    shape.dataSpacing = dataSpacing;
    TraceStore store;
    fillTraceRecord(store, shape);
    store.trace()->FrontPanelSample = frontPanelSample;
    auto image = std::make_unique<SorImage>();
    // Each pass feeds the next, so a loss of one sample per save would show even if a single pass
    // were let off with a tolerance.
    for (int pass = 0; pass < 4; ++pass) {
        QCOMPARE(int(open(save(*image, store), *image, store)), -1);
        QCOMPARE(store.trace()->FrontPanelSample, quint32(frontPanelSample));
    }
}

QTEST_GUILESS_MAIN(SorMapRoundTripTest)
#include "tst_sormaproundtrip.moc"
