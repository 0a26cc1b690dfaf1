/*
 * Gives the analysis counts, indices and records far outside their normal ranges and checks that
 * texts stay terminated and the row count stays within capacity. Formatting and the pass/fail
 * check run first on display rows written directly, as if read from a file; analyseTrace then runs
 * on the module events. Random records have no expected values, so only such limits are checked
 * for them. The last test has exact results, for the case where sections run out of slots.
 */
#include "sor/eventanalysis.h"
#include "sor/tracestore.h"
#include "tests/sor/traceevents.h"

#include <QtTest>

#include <cstring>
#include <random>

namespace {

// Fills the event lists with bytes as a damaged or forged file might leave them.
void scramble(TraceResult& t, unsigned seed) {
    // The same seed gives the same mt19937 sequence, so a failing row can be repeated. The order
    // of the fills counts too: swapping two of them changes the data for each seed.
    std::mt19937 random(seed);
    auto fill = [&random](void* data, std::size_t size) {
        auto* bytes = static_cast<unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<unsigned char>(random());
    };
    // Only the lists and this text are overwritten, not the whole TraceResult, whose pointers to
    // the sample arrays must stay valid.
    fill(t.ModuleEvents, sizeof t.ModuleEvents);
    fill(t.DisplayEvents, sizeof t.DisplayEvents);
    fill(t.SampleType, sizeof t.SampleType);
    t.MarkerA = random();
    t.MarkerB = random();
    t.EventWindow = random();
    t.ExtraSamples = random();
    t.StoredTraceCount = random();
    t.Resolution = 1.0f;
    t.GroupIndex = 1.47f;
    t.MapRevisionNo = 210;
    t.ThresholdsSet = 1;
}

} // namespace

class HostileRecordsTest : public QObject {
    Q_OBJECT

private slots:
    void outOfRangeCountsAndIndices_data();
    void outOfRangeCountsAndIndices();
    void scrambledRecords_data();
    void scrambledRecords();
    void sectionsStopAtTheLastSlot();
};

// 255 and 200 fit the 8-bit fields but lie beyond the 100 display slots; 300 lies beyond the 10
// sub-event slots.
void HostileRecordsTest::outOfRangeCountsAndIndices_data() {
    QTest::addColumn<int>("moduleCount");
    QTest::addColumn<int>("displayCount");
    QTest::addColumn<int>("spanIndex");
    QTest::addColumn<int>("subCount");

    QTest::newRow("module count 255") << 255 << 3 << 0 << 0;
    QTest::newRow("display count 255") << 3 << 255 << 0 << 0;
    QTest::newRow("span indices 200") << 3 << 5 << 200 << 0;
    QTest::newRow("sub count -1") << 3 << 5 << 0 << -1;
    QTest::newRow("sub count 300") << 3 << 5 << 0 << 300;
    QTest::newRow("all at once") << 255 << 255 << 200 << 300;
}

void HostileRecordsTest::outOfRangeCountsAndIndices() {
    QFETCH(int, moduleCount);
    QFETCH(int, displayCount);
    QFETCH(int, spanIndex);
    QFETCH(int, subCount);

    TraceStore store;
    TraceResult& t = *store.trace();
    for (int i = 0; i < ModuleEventCapacity; ++i)
        traceevents::add(t, i % 8, 1000 * i, quint32(1000 * i + 10), 100, -50000, 200);
    // add keeps the count itself, so the false one can be set only after the loop.
    t.ModuleEventCount = quint8(moduleCount);
    t.Resolution = 1.0f;
    t.ThresholdsSet = 1;

    // A revision-212 file: stored display events, then texts only.
    for (int i = 0; i < DisplayEventCapacity; ++i) {
        DisplayEvent& d = t.DisplayEvents[i];
        d.Type = quint8(i % 20);
        d.Start = quint32(100 * i);
        d.SubCount = qint16(subCount);
    }
    t.DisplayEventCount = quint8(displayCount);
    t.FirstSpanEvent = quint8(spanIndex);
    t.LastSpanEvent = quint8(spanIndex);
    formatEventTexts(&t);
    checkPassFail(&t);
    QVERIFY(traceevents::textsTerminated(t));

    // An older file: the whole analysis, in both modes.
    t.MarkerA = 1500;
    t.MarkerB = 30500;
    analyseTrace(&t, 1);
    QVERIFY(t.DisplayEventCount <= DisplayEventCapacity);
    QVERIFY(traceevents::textsTerminated(t));
    analyseTrace(&t, 0);
    QVERIFY(t.DisplayEventCount <= DisplayEventCapacity);
    // Being less than the count also means that at least one row is left.
    QVERIFY(t.FirstSpanEvent < t.DisplayEventCount);
    QVERIFY(t.LastSpanEvent < t.DisplayEventCount);
    QVERIFY(traceevents::textsTerminated(t));
}

void HostileRecordsTest::scrambledRecords_data() {
    QTest::addColumn<unsigned>("seed");
    for (unsigned seed = 1; seed <= 20; ++seed)
        QTest::newRow(qPrintable(QString("seed %1").arg(seed))) << seed;
}

void HostileRecordsTest::scrambledRecords() {
    QFETCH(unsigned, seed);

    TraceStore store;
    TraceResult& t = *store.trace();
    scramble(t, seed);
    // Set after scramble, which leaves the counts and indices alone. The span start of 200 is
    // beyond the slots and also behind the span end of 150.
    t.DisplayEventCount = 255;
    t.FirstSpanEvent = 200;
    t.LastSpanEvent = 150;
    formatEventTexts(&t);
    QVERIFY(traceevents::textsTerminated(t));
    insertMarkerEvents(&t);
    insertSections(&t);
    checkPassFail(&t);
    QVERIFY(traceevents::textsTerminated(t));

    // Fresh bytes for the full run, as the calls above have changed the records; seeds 1001 to
    // 1020 repeat none of 1 to 20.
    scramble(t, seed + 1000);
    t.ModuleEventCount = 255;
    analyseTrace(&t, 0);
    QVERIFY(t.DisplayEventCount <= DisplayEventCapacity);
    QVERIFY(traceevents::textsTerminated(t));
}

void HostileRecordsTest::sectionsStopAtTheLastSlot() {
    TraceStore store;
    TraceResult& t = *store.trace();
    t.DisplayEventCount = 60;
    for (int i = 0; i < 60; ++i) {
        t.DisplayEvents[i].Type = 4;
        t.DisplayEvents[i].Start = quint32(1000 * i);
    }
    t.DisplayEvents[59].Type = 1;
    insertSections(&t);

    // 60 events would take 59 sections, 119 rows in all, but 100 slots leave room for 40. Event i
    // stands at row 2i up to event 40 at row 80; from there it is 40 + i, so event 59 ends up at
    // 99.
    QCOMPARE(int(t.DisplayEventCount), DisplayEventCapacity);
    // 40 sections fit; the last 19 events follow without sections, none of them lost.
    QCOMPARE(int(t.DisplayEvents[79].Type), 18);
    QCOMPARE(t.DisplayEvents[80].Start, 40000u);
    QCOMPARE(int(t.DisplayEvents[81].Type), 4);
    QCOMPARE(t.DisplayEvents[81].Start, 41000u);
    QCOMPARE(t.DisplayEvents[99].Start, 59000u);
}

QTEST_GUILESS_MAIN(HostileRecordsTest)
#include "tst_hostilerecords.moc"
