/*
 * Checks the span ORL computation, spanOrl, directly and through analyseTrace. Each test takes a
 * record from a new TraceStore, fills it with a known step of levels and compares the result with
 * one worked constant or with zero. The zero cases start from the same valid record and break one
 * thing in it or in the range, so a zero points to that one cause.
 */
#include "sor/eventanalysis.h"
#include "sor/tracestore.h"
#include "tests/sor/traceevents.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Samples 600..700 (ExtraSamples 500, range 100..200): 2000 first, then 1000; zeros before
// the range and small values after it, so a misplaced range shows.
void fillRange(TraceResult& t, bool floats) {
    t.MapRevisionNo = 210;
    t.GroupIndex = 1.5f;
    t.Resolution = 2.0f;
    t.PulseWidth = 1000;
    t.Backscatter = -80.0f;
    t.ExtraSamples = 500;
    t.StoredTraceCount = 1000;
    std::strcpy(t.SampleType, floats ? "float" : "long");
    for (quint32 i = 0; i < t.StoredTraceCount; ++i) {
        const quint32 level = i < 600 ? 0 : (i == 600 ? 2000 : (i <= 700 ? 1000 : 5));
        // Left at zero in the float case, so code that read the wrong array would miss the
        // expected value.
        t.StoredTrace[i] = floats ? 0 : level;
        const float value = float(level);
        // Copies the float's bits as they are, with no conversion to the element's type.
        std::memcpy(&t.WorkTrace[i], &value, sizeof value);
    }
}

// -10 log10(51 x dt x (9.196 - pulse term)) - (82.1 - 80) for the range above.
constexpr double expectedOrl = 51.1853;

} // namespace

class SpanOrlTest : public QObject {
    Q_OBJECT

private slots:
    void computesOverTheRange_data();
    void computesOverTheRange();
    void cannotComputeGivesZero_data();
    void cannotComputeGivesZero();
    void modeZeroComputesSpanOrl();
};

void SpanOrlTest::computesOverTheRange_data() {
    QTest::addColumn<bool>("floats");
    QTest::newRow("stored integer trace") << false;
    QTest::newRow("float work trace") << true;
}

void SpanOrlTest::computesOverTheRange() {
    QFETCH(bool, floats);
    TraceStore store;
    TraceResult& t = *store.trace();
    fillRange(t, floats);
    const float orl = spanOrl(&t, 100, 200);
    QVERIFY2(std::fabs(orl - expectedOrl) < 1e-3, qPrintable(QString::number(orl)));
}

void SpanOrlTest::cannotComputeGivesZero_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<qint32>("first");
    QTest::addColumn<quint32>("last");

    QTest::newRow("first sample 0") << "firstZero" << 100 << 200u;
    QTest::newRow("first sample not a number") << "firstNaN" << 100 << 200u;
    QTest::newRow("last not above first") << "" << 200 << 200u;
    // -501 plus the 500 extra samples gives index -1.
    QTest::newRow("negative first before the extra samples") << "" << -501 << 200u;
    // 500 plus the 500 extra samples is index 1000, one past the last of the 1000 stored samples.
    QTest::newRow("range beyond the stored count") << "" << 100 << 500u;
    QTest::newRow("range beyond the arrays") << "wholeArray" << 100 << quint32(TraceArrayLength);
    // In 32 bits 4294967295 + 500 wraps to 499, which would pass for an index inside the arrays.
    QTest::newRow("range far beyond the arrays") << "wholeArray" << 100 << 4294967295u;
    QTest::newRow("revision below 208") << "oldRevision" << 100 << 200u;
    QTest::newRow("group index below 0.1") << "lowIndex" << 100 << 200u;
    QTest::newRow("group index not a number") << "nanIndex" << 100 << 200u;
    QTest::newRow("missing array") << "noArray" << 100 << 200u;
}

void SpanOrlTest::cannotComputeGivesZero() {
    QFETCH(QString, fault);
    QFETCH(qint32, first);
    QFETCH(quint32, last);

    TraceStore store;
    TraceResult& t = *store.trace();
    // The NaN goes into WorkTrace, so this row needs the record whose SampleType is float.
    const bool floats = fault == "firstNaN";
    fillRange(t, floats);
    if (fault == "firstZero")
        t.StoredTrace[600] = 0;
    if (fault == "firstNaN") {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        std::memcpy(&t.WorkTrace[600], &nan, sizeof nan);
    }
    // The largest count there is, so that it is the array length that has to refuse 500 +
    // TraceArrayLength.
    if (fault == "wholeArray")
        t.StoredTraceCount = 0xffffffffu;
    if (fault == "oldRevision")
        t.MapRevisionNo = 207;
    if (fault == "lowIndex")
        t.GroupIndex = 0.09f;
    if (fault == "nanIndex")
        t.GroupIndex = std::numeric_limits<float>::quiet_NaN();
    if (fault == "noArray")
        t.StoredTrace = nullptr;

    QCOMPARE(spanOrl(&t, first, last), 0.0f);
    QCOMPARE(spanOrl(nullptr, first, last), 0.0f);
}

void SpanOrlTest::modeZeroComputesSpanOrl() {
    TraceStore store;
    TraceResult& t = *store.trace();
    fillRange(t, false);
    // The first event's end and the fibre end's end bound the range.
    traceevents::add(t, 0, 0, 100);
    traceevents::add(t, 1, 150, 200);
    // A value neither result could be: mode 1 must leave it, and mode 0 must replace it with about
    // 51.185. Mode 1 runs first, since mode 0 overwrites it.
    t.Orl = 12.5f;
    analyseTrace(&t, 1);
    QCOMPARE(t.Orl, 12.5f);
    analyseTrace(&t, 0);
    QVERIFY2(std::fabs(t.Orl - expectedOrl) < 1e-3, qPrintable(QString::number(t.Orl)));
}

QTEST_GUILESS_MAIN(SpanOrlTest)
#include "tst_spanorl.moc"
