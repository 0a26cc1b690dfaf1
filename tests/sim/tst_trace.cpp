// The synthetic trace and its SOR file: slopes, event losses, peak and end positions, the
// floor, determinism by seed, and a file the SOR reader takes with a matching checksum.

#include "sim/sormaker.h"
#include "sim/tracesynth.h"
#include "sor/sorimage.h"
#include "sor/sorreader.h"

#include <QtTest>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Least-squares slope and value at x0 of the levels between two distances.
struct Line {
    // fit() fills this struct by position, slope first and intercept second, so the two fields
    // must keep this order. The slope is negative wherever the level falls with distance.
    double slopePerM;
    double at(double x) const { return intercept + slopePerM * x; }
    double intercept;
};

// Sample i lies at i * spacing, and both ends of the range are included after rounding down to a
// sample. Nothing is checked: the range must lie inside levels and cover at least two samples, or
// the slope divides zero by zero.
Line fit(const std::vector<float>& levels, double spacing, double fromM, double toM) {
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int n = 0;
    for (int i = int(fromM / spacing); i <= int(toM / spacing); ++i) {
        const double x = i * spacing;
        sx += x;
        sy += levels[size_t(i)];
        sxx += x * x;
        sxy += x * levels[size_t(i)];
        ++n;
    }
    // Closed form of the least-squares line. For the points (0, 0) and (1, 2) the sums give (2*2 -
    // 1*2) / (2*1 - 1*1) = 2, and the intercept is (2 - 2*1) / 2 = 0.
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    return {slope, (sy - slope * sx) / n};
}

sim::TraceParams params(quint32 wavelength) {
    sim::TraceParams p;
    p.wavelengthNm = wavelength;
    p.rangeM = 20000;
    p.pulseNs = 250;
    return p;
}

} // namespace

class TraceSimTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this slot with slopeFollowsWavelength by its _data suffix and runs that test
    // once per row. The column names and types must match the QFETCH lines there.
    void slopeFollowsWavelength_data();
    void slopeFollowsWavelength();
    void eventLossesAndPositions();
    void sameSeedSameCurve();
    void sorReadsBackWithChecksum();
};

void TraceSimTest::slopeFollowsWavelength_data() {
    QTest::addColumn<quint32>("wavelength");
    QTest::addColumn<double>("dbPerKm");
    QTest::newRow("1310 nm") << 1310u << 0.33;
    QTest::newRow("1550 nm") << 1550u << 0.19;
    // 1490 is 60 nm from 1550 but 180 nm from 1310; 1625 in the next row is 75 nm from 1550.
    QTest::newRow("1490 nm takes the nearest, 1550") << 1490u << 0.19;
    QTest::newRow("1625 nm takes the nearest, 1550") << 1625u << 0.19;
}

void TraceSimTest::slopeFollowsWavelength() {
    QFETCH(quint32, wavelength);
    QFETCH(double, dbPerKm);
    const sim::TraceSynth synth(7);
    const sim::TraceParams p = params(wavelength);
    const std::vector<float> levels = synth.levels(p, 15000, 1);
    const double spacing = sim::TraceSynth::spacingM(p);
    // Between events, clear of the peaks: launch to splice, splice to connector, to the end.
    const double sections[][2] = {{200, 2400}, {2600, 4900}, {5200, 9900}};
    for (const auto& section : sections) {
        // The level falls along the fibre, so the sign is turned and metres become kilometres:
        // -0.00019 per metre reads as 0.19 dB/km.
        const double slope = -fit(levels, spacing, section[0], section[1]).slopePerM * 1000.0;
        // The tolerance is relative: 0.0095 dB/km at 0.19 and 0.0165 at 0.33.
        QVERIFY2(std::abs(slope - dbPerKm) <= 0.05 * dbPerKm,
                 qPrintable(QString("%1 dB/km from %2 m").arg(slope).arg(section[0])));
    }
}

void TraceSimTest::eventLossesAndPositions() {
    const sim::TraceSynth synth(7);
    const sim::TraceParams p = params(1550);
    const std::vector<float> levels = synth.levels(p, 15000, 1);
    const double spacing = sim::TraceSynth::spacingM(p);

    // Both windows stop 50 m short of the splice at 2500 m, so its step does not bend either line.
    const Line before = fit(levels, spacing, 1500, 2450);
    const Line after = fit(levels, spacing, 2550, 3500);
    // Extending both lines to the same point takes the fibre's own slope out of the difference and
    // leaves the step alone. Anything from 0.08 to 0.12 dB passes.
    const double splice = before.at(2500) - after.at(2500);
    QVERIFY2(std::abs(splice - 0.10) <= 0.02, qPrintable(QString::number(splice)));

    // Reflective events: the peak begins at the event's sample, within one.
    for (const sim::TraceEvent& event : synth.traceEvents(p)) {
        // An event at sample 0 has to be skipped because the search below would read before the
        // start of the curve.
        if (event.fibre.reflectanceDb == 0 || event.sample == 0)
            continue;
        // If no jump is found, -1 stays and the check below fails, as any event reached here lies
        // well past sample 0.
        int rise = -1;
        for (int i = event.sample - 5; i <= event.sample + 5; ++i) {
            if (levels[size_t(i)] - levels[size_t(i - 1)] > 3.0f) {
                rise = i;
                break;
            }
        }
        QVERIFY2(std::abs(rise - event.sample) <= 1, qPrintable(QString::number(rise)));
    }

    // Past the end the floor lies far below the backscatter just before it.
    const double endLevel = fit(levels, spacing, 9000, 9900).at(9900);
    // The mean runs from 10500 m to the last sample. That start must lie within the curve, or n
    // stays 0 and the division gives no usable number.
    double floor = 0;
    int n = 0;
    for (int i = int(10500 / spacing); i < sim::TraceSynth::PointCount; ++i, ++n)
        floor += levels[size_t(i)];
    floor /= n;
    QVERIFY2(endLevel - floor > 10.0, qPrintable(QString("%1 vs %2").arg(endLevel).arg(floor)));
}

void TraceSimTest::sameSeedSameCurve() {
    const sim::TraceParams p = params(1550);
    // Each call uses a fresh object, so equal curves cannot come from state left by an earlier
    // call. The comparison is exact, float by float.
    QVERIFY(sim::TraceSynth(3).levels(p, 2000, 4) == sim::TraceSynth(3).levels(p, 2000, 4));
    QVERIFY(sim::TraceSynth(3).levels(p, 2000, 4) != sim::TraceSynth(4).levels(p, 2000, 4));
    // Noise falls with averaging time.
    const std::vector<float> shortRun = sim::TraceSynth(3).levels(p, 100, 1);
    const std::vector<float> longRun = sim::TraceSynth(3).levels(p, 30000, 1);
    // Adding up the steps between neighbours over 300 pairs measures noise, since the fibre's
    // slope adds very little from one sample to the next. Both runs share seed and window, so only
    // the averaging time differs.
    auto roughness = [](const std::vector<float>& l) {
        double sum = 0;
        for (int i = 6000; i < 6300; ++i)
            sum += std::abs(l[size_t(i + 1)] - l[size_t(i)]);
        return sum;
    };
    QVERIFY(roughness(longRun) < roughness(shortRun));
}

void TraceSimTest::sorReadsBackWithChecksum() {
    const sim::TraceSynth synth(5);
    const sim::TraceParams p = params(1310);
    const std::vector<float> levels = synth.levels(p, 10000, 1);
    sim::SorInfo info;
    info.moduleSerial = "SIM0001";
    const QByteArray file = sim::SorMaker::make(synth, p, levels, info);
    auto image = std::make_unique<SorImage>();
    std::vector<int32_t> samples(SorImage::maxDataPoints);
    // A failed QCOMPARE leaves the test at once, so the fields below are looked at only after the
    // reader has returned the expected value.
    QCOMPARE(int(readSor(file, *image, samples.data(), nullptr, 0, nullptr)), -1);
    QCOMPARE(image->dataPts.dataPointCount, quint32(sim::TraceSynth::PointCount));
    // This field counts tenths of a nanometre, so 1310 nm is stored as 13100.
    QCOMPARE(image->fxdParams.actualWavelength, quint16(13100));
    QCOMPARE(image->fxdParams.pulseWidth, quint16(250));
    // The reader gives thousandths of a dB. A level of 12.3456 rounds to 12346, and one step
    // either way is allowed for the rounding in the file.
    for (int i : {1, 1000, 8000, 15999})
        QVERIFY(std::abs(samples[size_t(i)] - std::lround(levels[size_t(i)] * 1000.0)) <= 1);
    QCOMPARE(image->keyEvents.eventCount, quint16(4));
    QCOMPARE(QByteArray(image->keyEvents.events[3].code), QByteArray("1E9999"));
    // Loss and reflectance are in thousandths too: 0.4 dB and -45 dB.
    QCOMPARE(image->keyEvents.events[2].loss, qint16(400));
    QCOMPARE(image->keyEvents.events[2].reflectance, -45000);
    // The end event is counted from zero, so 3 is the last of the four events and the same one as
    // events[3] above.
    QCOMPARE(image->user.EndEventNo, quint16(3));
}

// Runs without a GUI application. The moc include has to follow, because the Q_OBJECT class is
// defined in this .cpp.
QTEST_GUILESS_MAIN(TraceSimTest)
#include "tst_trace.moc"
