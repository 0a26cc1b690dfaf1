/*
 * Checks how a trace's module events become the display table: merging into groups, placing
 * markers A and B, laying sections between events, and working out span, cumulative loss, labels
 * and texts. Apart from the check of a new store, a test adds module events to a fresh TraceStore,
 * sets what it needs on that one TraceResult and runs the code on it. The first tests call
 * buildDisplayEvents and then insertMarkerEvents, which works on the rows the former made. The
 * later ones run analyseTrace, whose rows have sections in between, so that event n, counted from
 * 0, stands at row 2n.
 */
#include "sor/eventanalysis.h"
#include "sor/tracestore.h"
#include "tests/sor/traceevents.h"

#include <QtTest>

#include <vector>

using traceevents::add;

namespace {

// Reads only the rows in use, in slot order, so one comparison checks count, order and types
// together.
QVector<int> displayTypes(const TraceResult& t) {
    QVector<int> types;
    for (int i = 0; i < t.DisplayEventCount; ++i)
        types << t.DisplayEvents[i].Type;
    return types;
}

// A row that stands for a single module event has SubCount 0 and gives an empty list.
QVector<int> subTypes(const DisplayEvent& d) {
    QVector<int> types;
    for (int k = 0; k < d.SubCount; ++k)
        types << d.Subs[k].Type;
    return types;
}

// Gives the first row of that type or -1; the marker tests rely on -1 to show that no marker was
// placed.
int indexOfType(const TraceResult& t, int type) { return displayTypes(t).indexOf(type); }

// Events 10 samples wide at the given starts: a first event, later events, and a fibre end.
void addSpan(TraceResult& t, const QVector<quint32>& starts) {
    for (int i = 0; i < starts.size(); ++i) {
        // The first start wins over the last, so a single start gives type 0 and no fibre end.
        // Starts 100, 5000 and 10000 give types 0, 4 and 1.
        const int type = i == 0 ? 0 : (i == starts.size() - 1 ? 1 : 4);
        add(t, type, qint32(starts[i]), starts[i] + 10);
    }
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot with _data is no test itself: it
// fills the table for the slot of the same name, which then runs once for each row.
class EventTableTest : public QObject {
    Q_OBJECT

private slots:
    void newStoreIsClearedWithArraysSet();
    void moduleEventsMergeIntoGroups_data();
    void moduleEventsMergeIntoGroups();
    void groupTakesSpanAndHeadValues();
    void markerATakesOrInserts_data();
    void markerATakesOrInserts();
    void markerBOnlyBetweenAAndFibreEnd_data();
    void markerBOnlyBetweenAAndFibreEnd();
    void markerEventCapacity_data();
    void markerEventCapacity();
    void markerTakesFirstSubEvent_data();
    void markerTakesFirstSubEvent();
    void threeEventsInterleaveWithSections();
    void spanEndCumulativeLoss_data();
    void spanEndCumulativeLoss();
    void markerAStartsSpan();
    void eventsOutOfOrderGiveNoWrappedLength();
    void insertedMarkerLabelledWithStar();
    void analyseLeavesStoredTrace();
};

void EventTableTest::newStoreIsClearedWithArraysSet() {
    const TraceStore store;
    const TraceResult& t = *store.trace();
    QCOMPARE(int(t.ModuleEventCount), 0);
    QCOMPARE(int(t.DisplayEventCount), 0);
    QCOMPARE(t.GhostCount, 0);
    QCOMPARE(QByteArray(t.CableId), QByteArray());
    QCOMPARE(QByteArray(t.SampleType), QByteArray());
    QCOMPARE(QByteArray(t.UserLongText2), QByteArray());
    QCOMPARE(QByteArray(t.DisplayEvents[0].Label), QByteArray());
    QVERIFY(t.Samples != nullptr);
    QVERIFY(t.WorkTrace != nullptr);
    QVERIFY(t.StoredTrace != nullptr);
    QVERIFY(t.SpareTrace != nullptr);
    // Four separate arrays of full length: writing the last entry of each touches only it.
    t.Samples[TraceArrayLength - 1] = 1;
    t.WorkTrace[TraceArrayLength - 1] = 2;
    t.StoredTrace[TraceArrayLength - 1] = 3;
    t.SpareTrace[TraceArrayLength - 1] = 4;
    // The reads come after all four writes: if two arrays shared memory, the later write would
    // show in the earlier one, as 2 in Samples instead of 1.
    QCOMPARE(t.Samples[TraceArrayLength - 1], 1);
    QCOMPARE(t.WorkTrace[TraceArrayLength - 1], 2u);
    QCOMPARE(t.StoredTrace[TraceArrayLength - 1], 3u);
    QCOMPARE(t.SpareTrace[TraceArrayLength - 1], 4u);
}

// firstSubs lists the sub-events of row 0 alone. Types 0, 1 and 5 head groups here, 6 and 7 join
// the group before them, and 2 does neither.
void EventTableTest::moduleEventsMergeIntoGroups_data() {
    QTest::addColumn<QVector<int>>("moduleTypes");
    QTest::addColumn<QVector<int>>("rows");
    QTest::addColumn<QVector<int>>("firstSubs");

    // Type 7 is listed among the sub-events as 4, so 0, 6, 7 becomes 0, 6, 4.
    QTest::newRow("0 6 7 2 merge the first three")
        << QVector<int>{0, 6, 7, 2} << QVector<int>{0, 2} << QVector<int>{0, 6, 4};
    // The head's 5 turns into 4 only in the sub-event list; the row keeps 5.
    QTest::newRow("type 5 heads its group as 4")
        << QVector<int>{5, 7, 6} << QVector<int>{5} << QVector<int>{4, 4, 6};
    QTest::newRow("fibre end heads a group")
        << QVector<int>{1, 6} << QVector<int>{1} << QVector<int>{1, 6};
    QTest::newRow("type 2 heads no group")
        << QVector<int>{2, 6} << QVector<int>{2, 6} << QVector<int>{};
    QTest::newRow("lone last event") << QVector<int>{4, 0} << QVector<int>{4, 0} << QVector<int>{};
    QTest::newRow("group ends at the next head")
        << QVector<int>{0, 6, 0, 2} << QVector<int>{0, 0, 2} << QVector<int>{0, 6};
    // 13 module events: the head and nine of the sixes fill the 10 sub-event slots. The other
    // three cannot head a group, so each becomes a row, which makes 4 rows.
    QTest::newRow("group longer than 10 keeps 10, the rest stand alone")
        << QVector<int>{0, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6} << QVector<int>{0, 6, 6, 6}
        << QVector<int>{0, 6, 6, 6, 6, 6, 6, 6, 6, 6};
}

void EventTableTest::moduleEventsMergeIntoGroups() {
    QFETCH(QVector<int>, moduleTypes);
    QFETCH(QVector<int>, rows);
    QFETCH(QVector<int>, firstSubs);

    TraceStore store;
    TraceResult& t = *store.trace();
    for (int i = 0; i < moduleTypes.size(); ++i)
        add(t, moduleTypes[i], 100 * i, quint32(100 * i + 10));
    buildDisplayEvents(&t);

    QCOMPARE(displayTypes(t), rows);
    QCOMPARE(subTypes(t.DisplayEvents[0]), firstSubs);
    // In these data rows only the first event gathers a group; a data row with a second group
    // would fail here.
    for (int i = 1; i < t.DisplayEventCount; ++i)
        QCOMPARE(int(t.DisplayEvents[i].SubCount), 0);
}

// A group runs from its head's start to its last member's end, here 100 to 190, and takes loss,
// attenuation and cumulative loss from the head. The 999 in the other members would show if one of
// them overwrote the head's attenuation.
void EventTableTest::groupTakesSpanAndHeadValues() {
    TraceStore store;
    TraceResult& t = *store.trace();
    add(t, 0, 100, 120, 250, -45000, 350).CumLoss = 77;
    add(t, 6, 130, 150, 60, -50000, 999);
    add(t, 7, 160, 190, 70, -55000, 999);
    add(t, 2, 500, 510, 80, 0, 360);
    buildDisplayEvents(&t);

    const DisplayEvent& g = t.DisplayEvents[0];
    QCOMPARE(g.Start, 100u);
    QCOMPARE(g.End, 190u);
    QCOMPARE(g.Loss, 250);
    QCOMPARE(g.Attenuation, 350);
    QCOMPARE(g.CumLoss, 77);
    // The row's own reflectance is 0 although the head has -45000; a member's value is found in
    // its Subs entry.
    QCOMPARE(g.Reflectance, 0);
    QCOMPARE(g.Subs[1].Start, 130u);
    QCOMPARE(g.Subs[1].End, 150u);
    QCOMPARE(g.Subs[1].Loss, 60);
    QCOMPARE(g.Subs[1].Reflectance, -50000);
    QCOMPARE(int(g.LossPass + g.ReflPass + g.EventPass + g.InSpan), 4);

    const DisplayEvent& single = t.DisplayEvents[1];
    QCOMPARE(single.Start, 500u);
    QCOMPARE(single.End, 510u);
    QCOMPARE(single.Attenuation, 360);
    QCOMPARE(int(single.LossPass + single.ReflPass + single.EventPass + single.InSpan), 4);
}

// A marker takes an event when it lies in it or near it. The reach is 30 samples even with window
// 0, and a larger window widens it. movedTo is the MarkerA left in the trace: the start of the
// event taken, or the old value.
void EventTableTest::markerATakesOrInserts_data() {
    QTest::addColumn<quint32>("markerA");
    QTest::addColumn<quint32>("window");
    QTest::addColumn<int>("markerIndex");
    QTest::addColumn<quint32>("movedTo");
    QTest::addColumn<bool>("inserted");

    // Events at [100,110), [5000,5010), [10000,10010).
    QTest::newRow("20 before an event takes it") << 4980u << 10u << 1 << 5000u << false;
    QTest::newRow("inside an event takes it") << 5005u << 0u << 1 << 5000u << false;
    QTest::newRow("30 after an event takes it") << 5040u << 0u << 1 << 5000u << false;
    QTest::newRow("31 before an event inserts") << 4969u << 0u << 1 << 4969u << true;
    // 40 samples before the event: beyond the reach of 30, but inside the window of 50.
    QTest::newRow("wider window takes it") << 4960u << 50u << 1 << 5000u << false;
    QTest::newRow("in a gap inserts") << 2500u << 0u << 1 << 2500u << true;
    // Only 10 samples before the event at 100, but the reach does not count ahead of the first
    // event. Likewise 10010 is the exclusive end of the last event and already too far.
    QTest::newRow("before the first event does nothing") << 90u << 0u << -1 << 90u << false;
    QTest::newRow("at the last end does nothing") << 10010u << 0u << -1 << 10010u << false;
}

void EventTableTest::markerATakesOrInserts() {
    QFETCH(quint32, markerA);
    QFETCH(quint32, window);
    QFETCH(int, markerIndex);
    QFETCH(quint32, movedTo);
    QFETCH(bool, inserted);

    TraceStore store;
    TraceResult& t = *store.trace();
    addSpan(t, {100, 5000, 10000});
    // An inserted marker takes its attenuation from the event after it, so the section leading up
    // to the marker has one too.
    t.ModuleEvents[1].Attenuation = 350;
    t.MarkerA = markerA;
    t.EventWindow = window;
    buildDisplayEvents(&t);
    insertMarkerEvents(&t);

    QCOMPARE(indexOfType(t, 16), markerIndex);
    QCOMPARE(t.MarkerA, movedTo);
    QCOMPARE(int(t.DisplayEventCount), inserted ? 4 : 3);
    if (inserted) {
        const DisplayEvent& m = t.DisplayEvents[markerIndex];
        QCOMPARE(int(m.Inserted), 1);
        QCOMPARE(m.Start, markerA);
        QCOMPARE(m.End, markerA);
        QCOMPARE(m.Attenuation, 350);
        QCOMPARE(t.DisplayEvents[markerIndex + 1].Start, 5000u);
    }
}

// B must lie beyond the event that A settled on and before the fibre end. A markerA of 0 places no
// A.
void EventTableTest::markerBOnlyBetweenAAndFibreEnd_data() {
    QTest::addColumn<quint32>("markerA");
    QTest::addColumn<quint32>("markerB");
    QTest::addColumn<int>("markerIndex");
    QTest::addColumn<quint32>("movedTo");
    QTest::addColumn<int>("count");

    // Events at 100, 3000, 6000, the fibre end at 9000 and a ghost at 12000.
    QTest::newRow("near an event takes it") << 0u << 5990u << 2 << 6000u << 5;
    QTest::newRow("in a gap inserts") << 0u << 4500u << 2 << 4500u << 6;
    QTest::newRow("in the gap before the fibre end inserts") << 0u << 7500u << 3 << 7500u << 6;
    QTest::newRow("with A on an earlier event") << 3005u << 6005u << 2 << 6000u << 5;
    QTest::newRow("below A does nothing") << 6005u << 3005u << -1 << 3005u << 5;
    // A is settled first: 2995 is above the given 2990, but A moves to the event at 3000 and B is
    // then below it.
    QTest::newRow("below A as moved does nothing") << 2990u << 2995u << -1 << 2995u << 5;
    // 3008 is above A at 3000 but still inside [3000, 3010), the event A has taken.
    QTest::newRow("within the A event does nothing") << 3005u << 3008u << -1 << 3008u << 5;
    QTest::newRow("on the fibre end does nothing") << 0u << 9005u << -1 << 9005u << 5;
    // The event at 12000 is within reach, but the fibre end at 9000 comes before it.
    QTest::newRow("beyond the fibre end does nothing") << 0u << 12005u << -1 << 12005u << 5;
}

void EventTableTest::markerBOnlyBetweenAAndFibreEnd() {
    QFETCH(quint32, markerA);
    QFETCH(quint32, markerB);
    QFETCH(int, markerIndex);
    QFETCH(quint32, movedTo);
    QFETCH(int, count);

    TraceStore store;
    TraceResult& t = *store.trace();
    addSpan(t, {100, 3000, 6000, 9000});
    add(t, 4, 12000, 12010);
    t.MarkerA = markerA;
    t.MarkerB = markerB;
    buildDisplayEvents(&t);
    insertMarkerEvents(&t);

    QCOMPARE(indexOfType(t, 17), markerIndex);
    QCOMPARE(t.MarkerB, movedTo);
    QCOMPARE(int(t.DisplayEventCount), count);
}

// Markers are placed only while there are fewer than 50 rows. That leaves room for the sections:
// 50 events and the 49 sections between them make 99 rows, within the 100 display slots.
void EventTableTest::markerEventCapacity_data() {
    QTest::addColumn<int>("events");
    QTest::addColumn<quint32>("markerA");
    QTest::addColumn<quint32>("markerB");
    QTest::addColumn<int>("count");

    QTest::newRow("A into 49 events") << 49 << 500u << 0u << 50;
    QTest::newRow("no A into 50 events") << 50 << 500u << 0u << 50;
    // 1005 lies in the event at 1000, and taking it would add no row, yet with 50 rows the marker
    // is left out as well.
    QTest::newRow("no A taken among 50 events") << 50 << 1005u << 0u << 50;
    QTest::newRow("B into 49 events") << 49 << 0u << 1500u << 50;
    QTest::newRow("no B into 50 events") << 50 << 0u << 1500u << 50;
    // A is placed first and brings the count to 50, which leaves no room for B.
    QTest::newRow("no B after A filled 50") << 49 << 500u << 1500u << 50;
}

void EventTableTest::markerEventCapacity() {
    QFETCH(int, events);
    QFETCH(quint32, markerA);
    QFETCH(quint32, markerB);
    QFETCH(int, count);

    TraceStore store;
    TraceResult& t = *store.trace();
    QVector<quint32> starts;
    for (int i = 0; i < events; ++i)
        starts << quint32(1000 * i);
    addSpan(t, starts);
    t.MarkerA = markerA;
    t.MarkerB = markerB;
    buildDisplayEvents(&t);
    QCOMPARE(int(t.DisplayEventCount), events);
    insertMarkerEvents(&t);

    QCOMPARE(int(t.DisplayEventCount), count);
    const bool inserted = count > events;
    QCOMPARE(indexOfType(t, markerA != 0 ? 16 : 17) >= 0, inserted);
}

void EventTableTest::markerTakesFirstSubEvent_data() {
    QTest::addColumn<quint32>("markerA");
    QTest::addColumn<quint32>("markerB");
    QTest::addColumn<int>("type");

    QTest::newRow("A on a group") << 3005u << 0u << 16;
    QTest::newRow("B on a group") << 0u << 3005u << 17;
}

// A group's type is held twice, on the row and on its first sub-event, and the marker must replace
// both. The group of 5 and 6 has sub-events 4, 6, which become 16, 6 or 17, 6.
void EventTableTest::markerTakesFirstSubEvent() {
    QFETCH(quint32, markerA);
    QFETCH(quint32, markerB);
    QFETCH(int, type);

    TraceStore store;
    TraceResult& t = *store.trace();
    add(t, 0, 100, 110);
    add(t, 5, 3000, 3010);
    add(t, 6, 3020, 3030);
    add(t, 1, 9000, 9010);
    t.MarkerA = markerA;
    t.MarkerB = markerB;
    buildDisplayEvents(&t);
    insertMarkerEvents(&t);

    const DisplayEvent& group = t.DisplayEvents[1];
    QCOMPARE(int(group.Type), type);
    QCOMPARE(subTypes(group), (QVector<int>{type, 6}));
    QCOMPARE(subTypes(t.DisplayEvents[0]), QVector<int>{});
}

void EventTableTest::threeEventsInterleaveWithSections() {
    TraceStore store;
    TraceResult& t = *store.trace();
    t.Resolution = 2.0f;
    add(t, 0, 0, 10, 0, -50000, 0);
    add(t, 4, 2500, 2510, 300, -50000, 200);
    add(t, 1, 5000, 5010, 5000, -20000, 400);
    analyseTrace(&t, 1);

    QCOMPARE(displayTypes(t), (QVector<int>{0, 18, 4, 18, 1}));
    // Sections have an empty label and use up no number, so the events in rows 0, 2 and 4 read 1,
    // 2 and 3.
    QStringList labels;
    for (int i = 0; i < t.DisplayEventCount; ++i)
        labels << QString::fromLatin1(t.DisplayEvents[i].Label);
    QCOMPARE(labels, (QStringList{"1", "", "2", "", "3"}));

    // A section takes the attenuation of the event that ends it: 2500 samples of 2 m are 5 km, and
    // 5 times 200 gives a loss of 1000.
    const DisplayEvent& first = t.DisplayEvents[1];
    QCOMPARE(first.Start, 0u);
    QCOMPARE(first.End, 2500u);
    QCOMPARE(first.Attenuation, 200);
    QCOMPARE(first.Loss, 1000); // 5000 m at 0.2 dB/km
    const DisplayEvent& second = t.DisplayEvents[3];
    QCOMPARE(second.Start, 2500u);
    QCOMPARE(second.End, 5000u);
    QCOMPARE(second.Loss, 2000); // 5000 m at 0.4 dB/km

    // Span indices count rows with the sections included, so the third event is 4.
    QCOMPARE(int(t.FirstSpanEvent), 0);
    QCOMPARE(int(t.LastSpanEvent), 4);
    QCOMPARE(t.FibreLength, 10000.0f);
    for (int i = 0; i < t.DisplayEventCount; ++i)
        QCOMPARE(int(t.DisplayEvents[i].InSpan), 1);
}

// The sum grows row by row: 0, the section's 1000, the event's 300 to make 1300, the next
// section's 2000 to make 3300. Whether the last event's 5000 is added depends on what ends the
// span.
void EventTableTest::spanEndCumulativeLoss_data() {
    QTest::addColumn<quint32>("markerB");
    QTest::addColumn<bool>("fibreEnd");
    QTest::addColumn<int>("last");
    QTest::addColumn<QVector<int>>("cumLoss");

    // Losses: events 0, 300, 5000; sections 1000 and 2000.
    QTest::newRow("fibre end excludes its own loss")
        << 0u << true << 4 << QVector<int>{0, 1000, 1300, 3300, 3300};
    // 2490 is 10 samples before the event at 2500, so B takes it and the span ends at row 2. Rows
    // after the span keep 0.
    QTest::newRow("marker B event includes its own loss")
        << 2490u << true << 2 << QVector<int>{0, 1000, 1300, 0, 0};
    QTest::newRow("without fibre end the last event includes its own loss")
        << 0u << false << 4 << QVector<int>{0, 1000, 1300, 3300, 8300};
}

void EventTableTest::spanEndCumulativeLoss() {
    QFETCH(quint32, markerB);
    QFETCH(bool, fibreEnd);
    QFETCH(int, last);
    QFETCH(QVector<int>, cumLoss);

    TraceStore store;
    TraceResult& t = *store.trace();
    t.Resolution = 2.0f;
    // buildDisplayEvents copies this 999 to the row; analyseTrace must replace it with its own
    // sum, 0.
    add(t, 0, 0, 10, 0, 0, 0).CumLoss = 999;
    add(t, 4, 2500, 2510, 300, 0, 200);
    add(t, fibreEnd ? 1 : 4, 5000, 5010, 5000, 0, 400);
    t.MarkerB = markerB;
    analyseTrace(&t, 1);

    QCOMPARE(int(t.LastSpanEvent), last);
    QVector<int> sums;
    for (int i = 0; i < t.DisplayEventCount; ++i)
        sums << t.DisplayEvents[i].CumLoss;
    QCOMPARE(sums, cumLoss);
    QCOMPARE(t.FibreLength, float(t.DisplayEvents[last].Start) * 2.0f);
}

// A at 1995 takes the event at 2000, so the span starts at row 2. Row 0 falls outside it: no
// label, not in the span, and a sum of 0 instead of the 555 given.
void EventTableTest::markerAStartsSpan() {
    TraceStore store;
    TraceResult& t = *store.trace();
    t.Resolution = 0.5f;
    add(t, 0, 0, 10, 100, 0, 0).CumLoss = 555;
    add(t, 4, 2000, 2010, 300, 0, 200);
    add(t, 4, 4000, 4010, 400, 0, 200);
    add(t, 1, 8000, 8010, 5000, 0, 200);
    t.MarkerA = 1995;
    analyseTrace(&t, 1);

    QCOMPARE(int(t.FirstSpanEvent), 2);
    QCOMPARE(int(t.LastSpanEvent), 6);
    // (8000 - 2000) samples of 0.5 m are 3000 m.
    QCOMPARE(t.FibreLength, 3000.0f);
    QCOMPARE(t.DisplayEvents[0].CumLoss, 0);
    QCOMPARE(t.DisplayEvents[2].CumLoss, 300);
    // The event's 300, 1 km at 0.2 dB/km for 200, the event's 400, then 2 km for another 400. The
    // fibre end's own 5000 stays out.
    QCOMPARE(t.DisplayEvents[6].CumLoss, 300 + 200 + 400 + 400);
    QCOMPARE(int(t.DisplayEvents[0].InSpan), 0);
    QCOMPARE(QByteArray(t.DisplayEvents[0].Label), QByteArray());
    QCOMPARE(QByteArray(t.DisplayEvents[2].Label), QByteArray("1"));
    QCOMPARE(QByteArray(t.DisplayEvents[6].Label), QByteArray("3"));
}

// Starts are unsigned, so 5000 - 10000 taken as it stands would wrap to 4294962296. Lengths and
// distances must come out negative instead.
void EventTableTest::eventsOutOfOrderGiveNoWrappedLength() {
    TraceStore store;
    TraceResult& t = *store.trace();
    t.Resolution = 1.0f;
    add(t, 0, 10000, 10010, 0, 0, 0);
    add(t, 4, 5000, 5010, 0, 0, 200);
    add(t, 1, 0, 10, 0, 0, 200);
    analyseTrace(&t, 1);

    QCOMPARE(t.FibreLength, -10000.0f);
    // -5 km at 0.2 dB/km is -1000; -999 is accepted too, since a floating-point product may fall
    // just short and be cut towards zero.
    QVERIFY(t.DisplayEvents[1].Loss <= -999 && t.DisplayEvents[1].Loss >= -1000);
    // A section shows its own length in parentheses, an event its distance from the span start,
    // here (0 - 10000) samples of 1 m.
    QCOMPARE(QByteArray(t.DisplayEvents[1].DistanceText), QByteArray("(-5.00000)"));
    QCOMPARE(QByteArray(t.DisplayEvents[4].DistanceText), QByteArray("-10.00000"));
}

void EventTableTest::insertedMarkerLabelledWithStar() {
    TraceStore store;
    TraceResult& t = *store.trace();
    addSpan(t, {0, 2000, 3010, 6000});
    // 500 samples from both neighbours, the end at 2010 and the start at 3010, so a new row is
    // inserted. The star sets it apart from a marker that took an event, which is labelled plain
    // 1.
    t.MarkerA = 2510;
    analyseTrace(&t, 1);

    QCOMPARE(displayTypes(t), (QVector<int>{0, 18, 4, 18, 16, 18, 4, 18, 1}));
    QCOMPARE(int(t.FirstSpanEvent), 4);
    QCOMPARE(QByteArray(t.DisplayEvents[4].Label), QByteArray("1*"));
    QCOMPARE(QByteArray(t.DisplayEvents[6].Label), QByteArray("2"));
    QCOMPARE(QByteArray(t.DisplayEvents[8].Label), QByteArray("3"));
    QCOMPARE(int(t.DisplayEvents[4].Number), 0);
    // Number is the row index less that of the span start, kept in 8 unsigned bits: 0 - 4 is
    // stored as 252.
    QCOMPARE(int(t.DisplayEvents[0].Number), 256 - 4);
}

// The stored trace was just read from the file; the next save must write it unchanged.
void EventTableTest::analyseLeavesStoredTrace() {
    TraceStore store;
    TraceResult& t = *store.trace();
    // The two patterns differ at every index, so values copied from WorkTrace into StoredTrace
    // would be noticed.
    for (int i = 0; i < TraceArrayLength; ++i) {
        t.StoredTrace[i] = quint32(i * 7 + 1);
        t.WorkTrace[i] = quint32(0xdead0000u + i);
    }
    const std::vector<quint32> before(t.StoredTrace, t.StoredTrace + TraceArrayLength);
    std::strcpy(t.SampleType, "long");
    t.StoredTraceCount = 20000;
    t.MapRevisionNo = 210;
    t.GroupIndex = 1.47f;
    t.Resolution = 1.0f;
    addSpan(t, {0, 5000, 10000});

    analyseTrace(&t, 1);
    analyseTrace(&t, 0);

    QVERIFY(std::equal(before.begin(), before.end(), t.StoredTrace));
}

// Runs the tests under a QCoreApplication, so no display is needed. The .moc file is included
// after it because a Q_OBJECT class defined in a .cpp file needs its meta-object code compiled in
// the same place.
QTEST_GUILESS_MAIN(EventTableTest)
#include "tst_eventtable.moc"
