/*
 * Checks what traceToSor puts into a SorImage for records set up by hand, and that the written
 * file reads back. The tests follow one path: set a few fields of a fresh store's record, call
 * mapped() and compare fields of the image, with table rows from the matching _data function where
 * there is one. The last test goes on from there, handing image and store to written() and the
 * bytes to readSor. Mapping also writes to the record, whose Overview is compared with the
 * image's.
 */
#include "sor/sorchecksum.h"
#include "sor/sormapping.h"
#include "sor/sorreader.h"
#include "sor/sorwriter.h"
#include "sor/tracestore.h"

#include "tracerecordfactory.h"

#include <QBuffer>
#include <QtTest>

#include <memory>

namespace {

// Fills a fresh image from the store's record at revision 213 unless told otherwise.
std::unique_ptr<SorImage> mapped(TraceStore& store, uint16_t revision = 213) {
    auto image = std::make_unique<SorImage>();
    traceToSor(*image, *store.trace(), store.trace()->Samples, revision);
    return image;
}

// Writes at revision 213, so it belongs with images mapped at the default revision of mapped().
QByteArray written(SorImage& image, TraceStore& store) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writeSor(buffer, image, store.trace()->Samples, store.trace()->StoredTrace, 213);
    return buffer.data();
}

// The order is also an index: the last test looks up counts[int(field)], so a new value needs its
// entry at the same place there. The negative cases have values of their own though they read the
// same count.
enum class Hostile {
    Points,
    StoredTrace,
    DisplayEvents,
    SubEvents,
    NegativeSubEvents,
    ModuleEvents,
    Ghosts,
    NegativeGhosts,
    Values,
    NegativeValues
};

} // namespace

// Lets QTest keep a Hostile in a data column; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Hostile)

class TraceToSorTest : public QObject {
    Q_OBJECT

private slots:
    void overviewPadsShortTraces_data();
    void overviewPadsShortTraces();
    void overviewWindowsKeepFirstExtremesInOrder();
    void fibreTypeAndWavelength_data();
    void fibreTypeAndWavelength();
    void reflectanceThresholdSplitsIntoExcess_data();
    void reflectanceThresholdSplitsIntoExcess();
    void unitsAndRangeTimeInMetres_data();
    void unitsAndRangeTimeInMetres();
    void ghostCodesFromGhostTypes();
    void limitsRoundHalfTowardZero_data();
    void limitsRoundHalfTowardZero();
    void hostileCountsCappedAndFileReadsBack_data();
    void hostileCountsCappedAndFileReadsBack();
};

void TraceToSorTest::overviewPadsShortTraces_data() {
    QTest::addColumn<uint>("points");
    QTest::newRow("100 points") << 100u;
    QTest::newRow("1 point") << 1u;
    QTest::newRow("no points") << 0u;
}

void TraceToSorTest::overviewPadsShortTraces() {
    QFETCH(uint, points);
    TraceStore store;
    TraceResult& t = *store.trace();
    // Samples past PointCount are filled too, so a read beyond the count shows: with no points the
    // level must be 0, not the 1 in Samples[0].
    for (int i = 0; i < TraceArrayLength; ++i)
        t.Samples[i] = 10 * i + 1;
    t.PointCount = points;
    // A mark that must be gone afterwards: with no points, Overview[0] is still overwritten, with
    // 0.
    t.Overview[0] = 77;
    const auto image = mapped(store);
    QCOMPARE(int(image->user.OverviewCount), 298);
    // With 100 points, pair 120 takes sample 99 and expects 991. The test for zero points comes
    // first because points - 1 would wrap to 4294967295.
    for (int pair = 0; pair < 149; ++pair) {
        // One sample per window: its level twice, the last pair repeated to the end.
        const qint32 level = points == 0 ? 0 : 10 * qint32(std::min<uint>(pair, points - 1)) + 1;
        QCOMPARE(image->user.Overview[2 * pair], level);
        QCOMPARE(image->user.Overview[2 * pair + 1], level);
    }
    for (int i = 0; i < 298; ++i)
        QCOMPARE(t.Overview[i], image->user.Overview[i]);
}

void TraceToSorTest::overviewWindowsKeepFirstExtremesInOrder() {
    TraceStore store;
    TraceResult& t = *store.trace();
    // 300 samples for each of the 149 windows, 44700 in all, so window w starts at sample 300 * w.
    t.PointCount = 149 * 300;
    // Window w: extremes at 5 and 15 of one kind, at 10 and 20 of the other; even windows
    // have the maximum first. A later equal extreme taking over would flip the order.
    for (int w = 0; w < 149; ++w) {
        const qint32 base = 1000 * w;
        const bool maxFirst = w % 2 == 0;
        for (int k = 0; k < 300; ++k) {
            // In window 0 the maximum 900 comes at 5 and the minimum 100 at 10. Were the maximum
            // taken from its repeat at 15, the minimum would come first. Odd windows do the same
            // for the minimum.
            qint32 level = base + 500;
            if (k == 5 || k == 15)
                level = maxFirst ? base + 900 : base + 100;
            if (k == 10 || k == 20)
                level = maxFirst ? base + 100 : base + 900;
            t.Samples[300 * w + k] = level;
        }
    }
    const auto image = mapped(store);
    for (int w = 0; w < 149; ++w) {
        const qint32 base = 1000 * w;
        const bool maxFirst = w % 2 == 0;
        QCOMPARE(image->user.Overview[2 * w], maxFirst ? base + 900 : base + 100);
        QCOMPARE(image->user.Overview[2 * w + 1], maxFirst ? base + 100 : base + 900);
    }
}

void TraceToSorTest::fibreTypeAndWavelength_data() {
    QTest::addColumn<uint>("wavelength");
    QTest::addColumn<int>("revision");
    QTest::addColumn<int>("fibreType");
    QTest::addColumn<int>("actual");
    // The wavelength is stored times ten at 212 and 213 but unscaled at 211. Of these rows only
    // 850 and 1300 give 651, with 1310 close on the other side.
    QTest::newRow("1300 at 213") << 1300u << 213 << 651 << 13000;
    QTest::newRow("850 at 213") << 850u << 213 << 651 << 8500;
    QTest::newRow("1310 at 213") << 1310u << 213 << 652 << 13100;
    QTest::newRow("1310 at 211") << 1310u << 211 << 652 << 1310;
    QTest::newRow("1550 at 212") << 1550u << 212 << 652 << 15500;
    // 700000 and the nominal 70000 both exceed 16 bits, so both fields hold 65535.
    QTest::newRow("beyond 16 bits held") << 70000u << 213 << 652 << 65535;
}

void TraceToSorTest::fibreTypeAndWavelength() {
    QFETCH(uint, wavelength);
    QFETCH(int, revision);
    QFETCH(int, fibreType);
    QFETCH(int, actual);
    TraceStore store;
    store.trace()->Wavelength = wavelength;
    const auto image = mapped(store, uint16_t(revision));
    QCOMPARE(int(image->genParams.fibreType), fibreType);
    QCOMPARE(int(image->fxdParams.actualWavelength), actual);
    QCOMPARE(uint(image->genParams.nominalWavelength), std::min(wavelength, 65535u));
}

void TraceToSorTest::reflectanceThresholdSplitsIntoExcess_data() {
    QTest::addColumn<float>("threshold");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("excess");
    // Thousandths without the sign: 70000 is 65535 in the field and the remaining 4465 in the
    // excess.
    QTest::newRow("-70") << -70.0f << 65535 << 4465;
    QTest::newRow("-65.535 fits") << -65.535f << 65535 << 0;
    QTest::newRow("-40") << -40.0f << 40000 << 0;
    QTest::newRow("positive 70 taken by size") << 70.0f << 65535 << 4465;
    // 200000 leaves 134465, more than the excess can hold, so it stops at 65535.
    QTest::newRow("beyond the excess held") << -200.0f << 65535 << 65535;
}

void TraceToSorTest::reflectanceThresholdSplitsIntoExcess() {
    QFETCH(float, threshold);
    QFETCH(int, field);
    QFETCH(int, excess);
    TraceStore store;
    store.trace()->ReflThreshold = threshold;
    const auto image = mapped(store);
    QCOMPARE(int(image->fxdParams.reflectanceThreshold), field);
    QCOMPARE(int(image->user.ReflThresholdExcess), excess);
}

void TraceToSorTest::unitsAndRangeTimeInMetres_data() {
    QTest::addColumn<bool>("feet");
    QTest::addColumn<uint>("acqRange");
    QTest::addColumn<QByteArray>("units");
    QTest::addColumn<int>("distance");
    QTest::addColumn<uint>("time");
    // Group index 1.5: t = metres x 150 / 2.9979245, truncated.
    QTest::newRow("1500 m") << false << 1500u << QByteArray("mt") << 1500 << 75051u;
    // 1500 ft is 457.2 m, which gives 22875. The distance drops to whole thousands, 1 here and for
    // 1000 ft, so the differing times show that the time comes from the full range.
    QTest::newRow("1500 ft as kf") << true << 1500u << QByteArray("kf") << 1 << 22875u;
    QTest::newRow("1000 ft as kf") << true << 1000u << QByteArray("kf") << 1 << 15250u;
    // Below 1000 the distance stays in feet.
    QTest::newRow("800 ft") << true << 800u << QByteArray("ft") << 800 << 12200u;
}

void TraceToSorTest::unitsAndRangeTimeInMetres() {
    QFETCH(bool, feet);
    QFETCH(uint, acqRange);
    QFETCH(QByteArray, units);
    QFETCH(int, distance);
    QFETCH(uint, time);
    TraceStore store;
    store.trace()->FeetUnits = feet ? 1 : 0;
    store.trace()->AcqRange = acqRange;
    store.trace()->GroupIndex = 1.5f;
    const auto image = mapped(store);
    QCOMPARE(QByteArray(image->fxdParams.units), units);
    QCOMPARE(image->fxdParams.acquisitionRangeDistance, distance);
    QCOMPARE(image->fxdParams.acquisitionRange, quint32(time));
}

void TraceToSorTest::ghostCodesFromGhostTypes() {
    TraceStore store;
    TraceResult& t = *store.trace();
    // More ghosts than module events, whose types say nothing about the ghosts.
    t.ModuleEventCount = 2;
    t.ModuleEvents[0].Type = 0;
    t.ModuleEvents[1].Type = 1;
    t.ModuleEvents[4].Type = 1; // a stale event beyond the count
    const quint8 types[] = {5, 2, 3, 6, 7, 4};
    const char* const codes[] = {"1A9999", "0F9999", "2F9999", "3F9999", "4F9999", "1F9999"};
    t.GhostCount = 6;
    for (int i = 0; i < 6; ++i) {
        t.GhostType[i] = types[i];
        // A different start for each ghost shows any that is dropped or moved.
        t.GhostStart[i] = quint32(100 + i);
    }
    const auto image = mapped(store);
    QCOMPARE(image->user.GhostCount, 6u);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(QByteArray(image->user.ghosts[i].code), QByteArray(codes[i]));
        QCOMPARE(image->user.ghosts[i].GhostStart, 100 + i);
    }
}

void TraceToSorTest::limitsRoundHalfTowardZero_data() {
    QTest::addColumn<float>("limit");
    QTest::addColumn<int>("stored");
    // -0.0015 as a float is -1.50000001 thousandths: plus 0.5, toward zero.
    QTest::newRow("negative half toward zero") << -0.0015f << -1;
    // The same steps give 1.5 + 0.5 = 2 here, so equal sizes of opposite sign are stored
    // differently.
    QTest::newRow("positive half up") << 0.0015f << 2;
    QTest::newRow("whole") << 12.25f << 12250;
    // -3.0e12 thousandths is held at the lowest 32-bit value. It is written as a subtraction
    // because 2147483648 does not fit an int, and its negation would have a wider type than the
    // column's int.
    QTest::newRow("beyond 32 bits held") << -3.0e9f << -2147483647 - 1;
}

void TraceToSorTest::limitsRoundHalfTowardZero() {
    QFETCH(float, limit);
    QFETCH(int, stored);
    TraceStore store;
    store.trace()->LossLimitA = limit;
    store.trace()->ThresholdsSet = 1;
    const auto image = mapped(store);
    QCOMPARE(image->user.LossLimitA, stored);
}

void TraceToSorTest::hostileCountsCappedAndFileReadsBack_data() {
    QTest::addColumn<Hostile>("field");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("capped");
    QTest::newRow("points 300000") << Hostile::Points << 300000 << 262144;
    QTest::newRow("stored trace 300000") << Hostile::StoredTrace << 300000 << 262144;
    // The test casts this value to quint8, and the module event count too, so a row above 255
    // would wrap: 300 would arrive as 44, under the cap.
    QTest::newRow("display events 200") << Hostile::DisplayEvents << 200 << 100;
    QTest::newRow("sub-events 50") << Hostile::SubEvents << 50 << 10;
    QTest::newRow("sub-events -3") << Hostile::NegativeSubEvents << -3 << 0;
    QTest::newRow("module events 200") << Hostile::ModuleEvents << 200 << 50;
    QTest::newRow("ghosts 70") << Hostile::Ghosts << 70 << 50;
    QTest::newRow("ghosts -3") << Hostile::NegativeGhosts << -3 << 0;
    QTest::newRow("values 40") << Hostile::Values << 40 << 25;
    QTest::newRow("values -2") << Hostile::NegativeValues << -2 << 0;
}

void TraceToSorTest::hostileCountsCappedAndFileReadsBack() {
    QFETCH(Hostile, field);
    QFETCH(int, value);
    QFETCH(int, capped);
    TraceStore store;
    TraceRecordShape shape;
    shape.points = 1000;
    fillTraceRecord(store, shape);
    TraceResult& t = *store.trace();
    switch (field) {
    case Hostile::Points:
        t.PointCount = quint32(value);
        break;
    case Hostile::StoredTrace:
        t.PointCount = TraceArrayLength; // the reader takes no more than points and extra
        t.StoredTraceCount = quint32(value);
        break;
    case Hostile::DisplayEvents:
        t.DisplayEventCount = quint8(value);
        break;
    case Hostile::SubEvents:
    case Hostile::NegativeSubEvents:
        t.DisplayEvents[7].SubCount = qint16(value);
        break;
    case Hostile::ModuleEvents:
        t.ModuleEventCount = quint8(value);
        break;
    case Hostile::Ghosts:
    case Hostile::NegativeGhosts:
        t.GhostCount = value;
        break;
    case Hostile::Values:
    case Hostile::NegativeValues:
        t.ModuleEvents[7].ValueCount = value;
        break;
    }
    const auto image = mapped(store);
    const SorImage::UserBlock& u = image->user;
    // One entry for each Hostile value, in the enum's order; each pair of too-large and negative
    // cases reads the same field.
    const int counts[] = {int(image->dataPts.dataPointCount),
                          int(u.StoredTraceCount),
                          int(u.DisplayEventCount),
                          int(u.displayEvents[7].subCount),
                          int(u.displayEvents[7].subCount),
                          int(u.EventCount),
                          int(u.GhostCount),
                          int(u.GhostCount),
                          int(u.lists[7].count),
                          int(u.lists[7].count)};
    QCOMPARE(counts[int(field)], capped);

    // What was written is what a reader finds, checksum included.
    const QByteArray file = written(*image, store);
    // A second store receives the samples, so reading back cannot overwrite the arrays the file
    // was written from.
    TraceStore back;
    auto reread = std::make_unique<SorImage>();
    // -1 is the result required here; any other return fails the row, even when the cap above was
    // right.
    QCOMPARE(
        int(readSor(file, *reread, back.trace()->Samples, back.trace()->StoredTrace, 0, nullptr)),
        -1);
}

QTEST_GUILESS_MAIN(TraceToSorTest)
#include "tst_tracetosor.moc"
