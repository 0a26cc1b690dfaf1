/*
 * Checks the pass/fail flags that checkPassFail writes into a trace record. A test adds raw
 * events, lets analyseTrace turn them into display events with a span, then sets limits and plants
 * chosen values before the call. That order matters: the analysis must run first so that the
 * display indexes exist, and planting afterwards makes the flags depend on the row's numbers.
 * Losses and reflectances are integers in thousandths of a dB, while the limits and the ORL are
 * floats in dB.
 */
#include "sor/eventanalysis.h"
#include "sor/tracestore.h"
#include "tests/sor/traceevents.h"

#include <QtTest>

using traceevents::add;

namespace {

// Limits: loss A 0.5 dB, loss B 0.3 dB, reflectance -40 dB, total loss 10 dB, ORL 30 dB.
void setLimits(TraceResult& t) {
    // With 0 here checkPassFail passes everything whatever the limits say, so it has to be 1 for
    // the values below to count.
    t.ThresholdsSet = 1;
    t.LossLimitA = 0.5f;
    t.LossLimitB = 0.3f;
    t.ReflectanceLimit = -40.0f;
    t.TotalLossLimit = 10.0f;
    t.OrlLimit = 30.0f;
    // 5 dB above the ORL limit, so the ORL passes unless a test assigns its own value after this
    // call.
    t.Orl = 35.0f;
}

// Holds the flags as int because QCOMPARE wants both sides of one type and the expected columns
// are int.
struct Flags {
    int loss, refl, event;
};

Flags flagsOf(const DisplayEvent& d) { return {d.LossPass, d.ReflPass, d.EventPass}; }

} // namespace

// QTest runs the private slots as tests and takes a test's rows from the slot of the same name
// plus _data, so such a pair must be renamed together.
class PassFailTest : public QObject {
    Q_OBJECT

private slots:
    void innerEventsAndSpanResults_data();
    void innerEventsAndSpanResults();
    void withoutThresholdsEveryFlagPasses();
    void spanEndMarkers_data();
    void spanEndMarkers();
};

void PassFailTest::innerEventsAndSpanResults_data() {
    QTest::addColumn<int>("event");
    QTest::addColumn<int>("loss");
    QTest::addColumn<int>("reflectance");
    QTest::addColumn<int>("lastCumLoss");
    QTest::addColumn<float>("orl");
    QTest::addColumn<int>("lossPass");
    QTest::addColumn<int>("reflPass");
    QTest::addColumn<int>("eventPass");
    QTest::addColumn<int>("totalPass");
    QTest::addColumn<int>("orlPass");
    QTest::addColumn<int>("allPass");

    // Event 2 has type 4 (loss A, reflectance), event 4 type 2 (loss B); event 6 ends the span.
    const int typeA = 2, typeB = 4;
    // 200 is 0.2 dB against limit A of 0.5, -50000 is -50 dB against -40, 5000 is 5 dB against a
    // total of 10, and an ORL of 35 lies above 30.
    QTest::newRow("within limits")
        << typeA << 200 << -50000 << 5000 << 35.0f << 1 << 1 << 1 << 1 << 1 << 1;
    QTest::newRow("loss A exceeded")
        << typeA << 501 << -50000 << 5000 << 35.0f << 0 << 1 << 0 << 1 << 1 << 0;
    // Limits are inclusive: 500 is exactly 0.5 dB and passes, while 501 in the row before fails.
    QTest::newRow("loss A at the limit")
        << typeA << 500 << -50000 << 5000 << 35.0f << 1 << 1 << 1 << 1 << 1 << 1;
    // The size of the loss counts, not its sign: -600 lies 0.6 dB from zero, beyond the 0.5
    // allowed.
    QTest::newRow("negative loss A exceeded")
        << typeA << -600 << -50000 << 5000 << 35.0f << 0 << 1 << 0 << 1 << 1 << 0;
    // 400 lies between limit B (300) and limit A (500), so the result tells which of the two was
    // applied.
    QTest::newRow("loss B is not the limit for type 4")
        << typeA << 400 << -50000 << 5000 << 35.0f << 1 << 1 << 1 << 1 << 1 << 1;
    // 301 would pass limit A and fails here under limit B. The reflectance of 0 is numerically
    // above -40 dB, yet reflPass stays 1 because this type gets no reflectance check.
    QTest::newRow("loss B exceeded")
        << typeB << 301 << 0 << 5000 << 35.0f << 0 << 1 << 0 << 1 << 1 << 0;
    // Less negative means stronger, so -39999 is just over the limit of -40000.
    QTest::newRow("reflectance too strong")
        << typeA << 200 << -39999 << 5000 << 35.0f << 1 << 0 << 0 << 1 << 1 << 0;
    QTest::newRow("reflectance at the limit")
        << typeA << 200 << -40000 << 5000 << 35.0f << 1 << 1 << 1 << 1 << 1 << 1;
    QTest::newRow("total loss exceeded")
        << typeA << 200 << -50000 << 10001 << 35.0f << 1 << 1 << 1 << 0 << 1 << 0;
    QTest::newRow("total loss at the limit")
        << typeA << 200 << -50000 << 10000 << 35.0f << 1 << 1 << 1 << 1 << 1 << 1;
    QTest::newRow("orl too low") << typeA << 200 << -50000 << 5000 << 25.0f << 1 << 1 << 1 << 1 << 0
                                 << 0;
    // Rounded to three decimals 29.9999 would become 30.000 and pass; the row demands a failure.
    QTest::newRow("orl truncated below the limit")
        << typeA << 200 << -50000 << 5000 << 29.9999f << 1 << 1 << 1 << 1 << 0 << 0;
    QTest::newRow("orl at the limit")
        << typeA << 200 << -50000 << 5000 << 30.0f << 1 << 1 << 1 << 1 << 1 << 1;
}

void PassFailTest::innerEventsAndSpanResults() {
    QFETCH(int, event);
    QFETCH(int, loss);
    QFETCH(int, reflectance);
    QFETCH(int, lastCumLoss);
    QFETCH(float, orl);
    QFETCH(int, lossPass);
    QFETCH(int, reflPass);
    QFETCH(int, eventPass);
    QFETCH(int, totalPass);
    QFETCH(int, orlPass);
    QFETCH(int, allPass);

    TraceStore store;
    TraceResult& t = *store.trace();
    // The four events land on display indexes 0, 2, 4 and 6, which is why a row names its event as
    // 2 or 4. The end event has 9 dB loss and -20 dB reflectance, both outside the limits, and the
    // "within limits" row still expects AllPass 1.
    add(t, 0, 0, 10);
    add(t, 4, 2000, 2010, 200, -50000);
    add(t, 2, 4000, 4010, 100, 0);
    add(t, 1, 6000, 6010, 9000, -20000);
    analyseTrace(&t, 1);
    QCOMPARE(int(t.LastSpanEvent), 6);

    // Has to precede the assignment of the row's ORL, because setLimits writes Orl too.
    setLimits(t);
    t.DisplayEvents[event].Loss = loss;
    t.DisplayEvents[event].Reflectance = reflectance;
    t.DisplayEvents[6].CumLoss = lastCumLoss;
    t.Orl = orl;
    checkPassFail(&t);

    const Flags f = flagsOf(t.DisplayEvents[event]);
    QCOMPARE(f.loss, lossPass);
    QCOMPARE(f.refl, reflPass);
    QCOMPARE(f.event, eventPass);
    QCOMPARE(int(t.TotalLossPass), totalPass);
    QCOMPARE(int(t.OrlPass), orlPass);
    QCOMPARE(int(t.AllPass), allPass);
    // The inner event left alone meets its limits and must not pick up a failure from the changed
    // one.
    const int other = event == 2 ? 4 : 2;
    QCOMPARE(int(t.DisplayEvents[other].EventPass), 1);
    // The fibre end's own loss is beyond the limits' reach.
    QCOMPARE(int(t.DisplayEvents[6].LossPass), 1);
}

void PassFailTest::withoutThresholdsEveryFlagPasses() {
    TraceStore store;
    TraceResult& t = *store.trace();
    add(t, 0, 0, 10);
    add(t, 4, 2000, 2010, 9000, -10000);
    add(t, 2, 4000, 4010, 9000, 0);
    add(t, 1, 6000, 6010);
    analyseTrace(&t, 1);
    setLimits(t);
    // Undoes the 1 from setLimits. The limits stay in the record, and losses of 9 dB, a total of
    // 99 dB and an ORL of 1 dB would break them.
    t.ThresholdsSet = 0;
    t.Orl = 1.0f;
    t.DisplayEvents[6].CumLoss = 99000;
    for (int i = 0; i < t.DisplayEventCount; ++i) {
        DisplayEvent& d = t.DisplayEvents[i];
        // Starting from 0 proves that checkPassFail writes the passes itself instead of leaving
        // earlier ones standing.
        d.LossPass = d.ReflPass = d.EventPass = 0;
    }
    t.TotalLossPass = t.OrlPass = t.AllPass = 0;

    checkPassFail(&t);

    QCOMPARE(int(t.TotalLossPass + t.OrlPass + t.AllPass), 3);
    for (int i = 0; i < t.DisplayEventCount; ++i) {
        const Flags f = flagsOf(t.DisplayEvents[i]);
        QCOMPARE(f.loss + f.refl + f.event, 3);
    }
}

void PassFailTest::spanEndMarkers_data() {
    QTest::addColumn<bool>("atB");
    QTest::addColumn<bool>("inserted");
    QTest::addColumn<int>("loss");
    QTest::addColumn<int>("reflectance");
    QTest::addColumn<int>("lossPass");
    QTest::addColumn<int>("reflPass");
    QTest::addColumn<int>("eventPass");
    QTest::addColumn<int>("allPass");

    QTest::newRow("A reflective within limits")
        << false << false << 400 << -50000 << 1 << 1 << 1 << 1;
    QTest::newRow("A reflective loss over limit A")
        << false << false << 501 << -50000 << 0 << 1 << 0 << 0;
    QTest::newRow("A reflectance too strong")
        << false << false << 100 << -35000 << 1 << 0 << 0 << 0;
    // Without reflectance a marker is held to limit B: 301 fails here, while 400 with -50 dB
    // passes under limit A in the first row.
    QTest::newRow("A non-reflective loss over limit B")
        << false << false << 301 << 0 << 0 << 1 << 0 << 0;
    QTest::newRow("A non-reflective has no reflectance check")
        << false << false << 100 << 0 << 1 << 1 << 1 << 1;
    QTest::newRow("B reflective loss over limit A")
        << true << false << 501 << -50000 << 0 << 1 << 0 << 0;
    QTest::newRow("B reflectance too strong") << true << false << 100 << -35000 << 1 << 0 << 0 << 0;
    QTest::newRow("B non-reflective loss over limit B")
        << true << false << 301 << 0 << 0 << 1 << 0 << 0;
    // Both values are far beyond the limits, so a pass can come only from the Inserted flag.
    QTest::newRow("inserted A is not checked")
        << false << true << 5000 << -10000 << 1 << 1 << 1 << 1;
    QTest::newRow("inserted B is not checked") << true << true << 5000 << 0 << 1 << 1 << 1 << 1;
}

void PassFailTest::spanEndMarkers() {
    QFETCH(bool, atB);
    QFETCH(bool, inserted);
    QFETCH(int, loss);
    QFETCH(int, reflectance);
    QFETCH(int, lossPass);
    QFETCH(int, reflPass);
    QFETCH(int, eventPass);
    QFETCH(int, allPass);

    TraceStore store;
    TraceResult& t = *store.trace();
    add(t, 0, 0, 10);
    add(t, 4, 3000, 3010);
    add(t, 4, 6000, 6010);
    add(t, 1, 9000, 9010);
    // A lies 5 samples before the event at 3000 and B inside the one from 6000 to 6010. The
    // analysis makes these two the span's ends, with types 16 and 17.
    t.MarkerA = 2995;
    t.MarkerB = 6005;
    analyseTrace(&t, 1);
    QCOMPARE(int(t.DisplayEvents[t.FirstSpanEvent].Type), 16);
    QCOMPARE(int(t.DisplayEvents[t.LastSpanEvent].Type), 17);

    setLimits(t);
    DisplayEvent& marker = t.DisplayEvents[atB ? t.LastSpanEvent : t.FirstSpanEvent];
    marker.Loss = loss;
    marker.Reflectance = reflectance;
    marker.Inserted = inserted ? 1 : 0;
    marker.CumLoss = 0;
    checkPassFail(&t);

    const Flags f = flagsOf(marker);
    QCOMPARE(f.loss, lossPass);
    QCOMPARE(f.refl, reflPass);
    QCOMPARE(f.event, eventPass);
    QCOMPARE(int(t.AllPass), allPass);
}

QTEST_GUILESS_MAIN(PassFailTest)
#include "tst_passfail.moc"
