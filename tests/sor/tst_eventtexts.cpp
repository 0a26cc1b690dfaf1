/*
 * Checks formatEventTexts, which turns the numbers of the display events into text in slots of
 * fixed size. The tests write the display rows directly, with no module events or analysis before,
 * then format and compare the text. Losses, reflectances and attenuations are held in thousandths,
 * so 1234 reads 1.234. A value that is out of range, too wide for its slot or not shown for the
 * event's type gives --.--. The later tests turn to sub-events, extreme values and the locale.
 */
#include "sor/eventanalysis.h"
#include "sor/tracestore.h"
#include "tests/sor/traceevents.h"

#include <QtTest>

#include <climits>
#include <clocale>
#include <cmath>
#include <limits>

namespace {

// One event of the given type, the span starting at sample 1000.
DisplayEvent& singleEvent(TraceResult& t, int type) {
    // Row 0 only marks the span start; row 1 is the one under test. With 2 m per sample its
    // distance is (3500 - 1000) * 2 m = 5 km. The reference returned leads into t, so what a test
    // sets on it is what gets formatted.
    t.DisplayEventCount = 2;
    t.FirstSpanEvent = 0;
    t.LastSpanEvent = 1;
    t.Resolution = 2.0f;
    t.DisplayEvents[0].Start = 1000;
    DisplayEvent& d = t.DisplayEvents[1];
    d.Type = quint8(type);
    d.Start = 3500;
    d.End = 3510;
    return d;
}

} // namespace

class EventTextsTest : public QObject {
    Q_OBJECT

private slots:
    void lossText_data();
    void lossText();
    void reflectanceText_data();
    void reflectanceText();
    void attenuationText_data();
    void attenuationText();
    void cumLossText_data();
    void cumLossText();
    void distanceText_data();
    void distanceText();
    void subEventTextsFollowTheirEvent();
    void absurdValuesStayInTheirSlots_data();
    void absurdValuesStayInTheirSlots();
    void decimalPointUnderGermanLocale();
};

// Both limits, -500 and 32760, still belong to the range. Types 1 and 7 show no loss even for a
// value inside it.
void EventTextsTest::lossText_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("loss");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("40 dB is out of range") << 4 << 40000 << QByteArray("--.--");
    QTest::newRow("top of range") << 4 << 32760 << QByteArray("32.760");
    QTest::newRow("above top of range") << 4 << 32761 << QByteArray("--.--");
    QTest::newRow("bottom of range") << 4 << -500 << QByteArray("-0.500");
    QTest::newRow("below bottom of range") << 4 << -501 << QByteArray("--.--");
    QTest::newRow("zero") << 2 << 0 << QByteArray("0.000");
    QTest::newRow("fibre end shows none") << 1 << 1234 << QByteArray("--.--");
    QTest::newRow("type 7 shows none") << 7 << 1234 << QByteArray("--.--");
    QTest::newRow("section") << 18 << 1234 << QByteArray("1.234");
}

void EventTextsTest::lossText() {
    QFETCH(int, type);
    QFETCH(int, loss);
    QFETCH(QByteArray, text);

    TraceStore store;
    TraceResult& t = *store.trace();
    DisplayEvent& d = singleEvent(t, type);
    d.Loss = loss;
    formatEventTexts(&t);
    QCOMPARE(QByteArray(d.LossText), text);
}

// Shown from -78000 up to -1; 0 counts as no reflectance, and types 5 and 7 show none at all.
void EventTextsTest::reflectanceText_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("reflectance");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("-80 dB is out of range") << 4 << -80000 << QByteArray("--.--");
    QTest::newRow("-45 dB") << 4 << -45000 << QByteArray("-45.000");
    QTest::newRow("bottom of range") << 4 << -78000 << QByteArray("-78.000");
    QTest::newRow("below bottom of range") << 4 << -78001 << QByteArray("--.--");
    // Dividing -1 by 1000 in integers gives 0 without a sign, but the text must still carry the
    // minus.
    QTest::newRow("just below zero") << 4 << -1 << QByteArray("-0.001");
    QTest::newRow("zero shows none") << 4 << 0 << QByteArray("--.--");
    QTest::newRow("type 5 shows none") << 5 << -45000 << QByteArray("--.--");
    QTest::newRow("type 7 shows none") << 7 << -45000 << QByteArray("--.--");
}

void EventTextsTest::reflectanceText() {
    QFETCH(int, type);
    QFETCH(int, reflectance);
    QFETCH(QByteArray, text);

    TraceStore store;
    TraceResult& t = *store.trace();
    DisplayEvent& d = singleEvent(t, type);
    d.Reflectance = reflectance;
    formatEventTexts(&t);
    QCOMPARE(QByteArray(d.ReflText), text);
}

// For an event the source decides: the value is shown with EventSource 0 and not with 1 or 2. A
// section shows it with source 1 too.
void EventTextsTest::attenuationText_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("attenuation");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("built from module events") << 4 << 0 << 350 << QByteArray("0.350");
    QTest::newRow("re-analysed event shows none") << 4 << 1 << 350 << QByteArray("--.--");
    QTest::newRow("stored event shows none") << 4 << 2 << 350 << QByteArray("--.--");
    QTest::newRow("re-analysed section") << 18 << 1 << 350 << QByteArray("0.350");
    // -99.999 has seven characters and fits; -100.000 has eight and is replaced as a whole, not
    // cut short.
    QTest::newRow("largest that fits") << 18 << 1 << -99999 << QByteArray("-99.999");
    QTest::newRow("one digit more does not fit") << 18 << 1 << -100000 << QByteArray("--.--");
}

void EventTextsTest::attenuationText() {
    QFETCH(int, type);
    QFETCH(int, source);
    QFETCH(int, attenuation);
    QFETCH(QByteArray, text);

    TraceStore store;
    TraceResult& t = *store.trace();
    DisplayEvent& d = singleEvent(t, type);
    t.EventSource = quint8(source);
    d.Attenuation = attenuation;
    formatEventTexts(&t);
    QCOMPARE(QByteArray(d.AttenText), text);
}

void EventTextsTest::cumLossText_data() {
    QTest::addColumn<int>("cumLoss");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("zero") << 0 << QByteArray("0.000");
    QTest::newRow("top of range") << 65530 << QByteArray("65.530");
    QTest::newRow("above top of range") << 65531 << QByteArray("--.--");
    // A sum below zero shows none, whereas a single loss may go down to -500.
    QTest::newRow("negative") << -1 << QByteArray("--.--");
}

void EventTextsTest::cumLossText() {
    QFETCH(int, cumLoss);
    QFETCH(QByteArray, text);

    TraceStore store;
    TraceResult& t = *store.trace();
    DisplayEvent& d = singleEvent(t, 4);
    d.CumLoss = cumLoss;
    formatEventTexts(&t);
    QCOMPARE(QByteArray(d.CumLossText), text);
}

void EventTextsTest::distanceText_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<quint32>("start");
    QTest::addColumn<quint32>("end");
    QTest::addColumn<QByteArray>("text");

    // The span starts at sample 1000, 2 m per sample.
    QTest::newRow("event from span start") << 4 << 3500u << 3510u << QByteArray("5.00000");
    // (500 - 1000) * 2 m is -1 km; the unsigned starts must not wrap.
    QTest::newRow("event before span start") << 4 << 500u << 510u << QByteArray("-1.00000");
    QTest::newRow("section length in parentheses")
        << 18 << 3500u << 6000u << QByteArray("(5.00000)");
    // (49999999 - 1000) * 2 m = 99997998 m, eleven characters in km. A float moves in steps of 8
    // at this size, so the exact text needs double precision. The end of 0 plays no part for an
    // event.
    QTest::newRow("widest event distance") << 4 << 49999999u << 0u << QByteArray("99997.99800");
    QTest::newRow("event distance too wide") << 4 << 50001000u << 0u << QByteArray("--.--");
    // 500000 samples of 2 m would read (1000.00000), twelve characters with the parentheses and
    // one too many, as is 100000.00000 in the row before.
    QTest::newRow("section too wide") << 18 << 0u << 500000u << QByteArray("--.--");
}

void EventTextsTest::distanceText() {
    QFETCH(int, type);
    QFETCH(quint32, start);
    QFETCH(quint32, end);
    QFETCH(QByteArray, text);

    TraceStore store;
    TraceResult& t = *store.trace();
    DisplayEvent& d = singleEvent(t, type);
    d.Start = start;
    d.End = end;
    formatEventTexts(&t);
    QCOMPARE(QByteArray(d.DistanceText), text);
}

void EventTextsTest::subEventTextsFollowTheirEvent() {
    TraceStore store;
    TraceResult& t = *store.trace();
    DisplayEvent& d = singleEvent(t, 5);
    d.SubCount = 2;
    d.Subs[0].Type = 4;
    // Sub-events are measured from the span start, not from their event: (2000 - 1000) * 2 m = 2
    // km, and 6 km for the one at 4000.
    d.Subs[0].Start = 2000;
    d.Subs[0].Loss = 250;
    d.Subs[0].Reflectance = -45000;
    d.Subs[1].Type = 6;
    d.Subs[1].Start = 4000;
    d.Subs[1].Loss = 40000;
    d.Subs[1].Reflectance = -45000;
    // SubCount is 2, so this third slot is not in use and its text must stay as it is.
    std::strcpy(d.Subs[2].DistanceText, "kept");
    formatEventTexts(&t);

    QCOMPARE(QByteArray(d.Subs[0].DistanceText), QByteArray("2.00000"));
    QCOMPARE(QByteArray(d.Subs[0].LossText), QByteArray("0.250"));
    // The event's type 5 shows no reflectance, for its sub-events too.
    QCOMPARE(QByteArray(d.Subs[0].ReflText), QByteArray("--.--"));
    QCOMPARE(QByteArray(d.Subs[1].DistanceText), QByteArray("6.00000"));
    QCOMPARE(QByteArray(d.Subs[1].LossText), QByteArray("--.--"));
    QCOMPARE(QByteArray(d.Subs[2].DistanceText), QByteArray("kept"));
}

void EventTextsTest::absurdValuesStayInTheirSlots_data() {
    QTest::addColumn<float>("resolution");
    QTest::addColumn<int>("value");

    const float inf = std::numeric_limits<float>::infinity();
    QTest::newRow("resolution 1e30") << 1e30f << 0;
    QTest::newRow("resolution infinite") << inf << 0;
    QTest::newRow("resolution not a number") << std::numeric_limits<float>::quiet_NaN() << 0;
    // INT_MIN has no positive counterpart in an int, so changing its sign before formatting would
    // overflow.
    QTest::newRow("values at INT_MIN") << 2.0f << INT_MIN;
    QTest::newRow("values at INT_MAX") << 2.0f << INT_MAX;
}

void EventTextsTest::absurdValuesStayInTheirSlots() {
    QFETCH(float, resolution);
    QFETCH(int, value);

    TraceStore store;
    TraceResult& t = *store.trace();
    t.DisplayEventCount = 2;
    t.LastSpanEvent = 1;
    t.Resolution = resolution;
    // One event and one section, since their distances are formatted differently. The ends and
    // sub-event starts of 4000000000 lie above INT_MAX.
    for (int i = 0; i < 2; ++i) {
        DisplayEvent& d = t.DisplayEvents[i];
        d.Type = i == 0 ? 4 : 18;
        d.Start = i == 0 ? 0 : 100000;
        d.End = 4000000000u;
        d.Loss = d.Reflectance = d.Attenuation = d.CumLoss = value;
        d.Number = 0x5a;
        d.SubCount = 1;
        d.Subs[0].Start = 4000000000u;
        d.Subs[0].Loss = d.Subs[0].Reflectance = value;
    }
    formatEventTexts(&t);

    QVERIFY(traceevents::textsTerminated(t));
    const DisplayEvent& d = t.DisplayEvents[1];
    // Any comparison with NaN is false, so that row needs its own test to be included.
    if (resolution > 1e6f || std::isnan(resolution))
        QCOMPARE(QByteArray(d.DistanceText), QByteArray("--.--"));
    // 0 is in range and reads 0.000, so only the INT_MIN and INT_MAX rows expect no value here.
    if (value != 0) {
        QCOMPARE(QByteArray(d.AttenText), QByteArray("--.--"));
        QCOMPARE(QByteArray(d.CumLossText), QByteArray("--.--"));
    }
    // Fields beside the texts keep their values.
    QCOMPARE(d.Loss, value);
    QCOMPARE(d.Attenuation, value);
    QCOMPARE(d.Subs[0].Loss, value);
    QCOMPARE(int(d.Number), 0x5a);
}

void EventTextsTest::decimalPointUnderGermanLocale() {
    // A later setlocale call may overwrite the string that this one returns, so the name is copied
    // first.
    const QByteArray previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        QSKIP("locale de_DE.UTF-8 is not installed");
    // localeconv describes the locale in force, so this must be read before the old one is put
    // back.
    const bool comma = std::localeconv()->decimal_point[0] == ',';

    TraceStore store;
    TraceResult& t = *store.trace();
    DisplayEvent& d = singleEvent(t, 4);
    d.Reflectance = -45000;
    d.Loss = 1234;
    formatEventTexts(&t);
    // Put back before the first check: a failing check returns from the function at once and would
    // leave the German locale set for whatever runs next.
    std::setlocale(LC_ALL, previous.constData());

    // If the locale had no decimal comma, the checks below would prove nothing.
    QVERIFY(comma);
    QCOMPARE(QByteArray(d.ReflText), QByteArray("-45.000"));
    QCOMPARE(QByteArray(d.LossText), QByteArray("1.234"));
    QCOMPARE(QByteArray(d.DistanceText), QByteArray("5.00000"));
}

QTEST_GUILESS_MAIN(EventTextsTest)
#include "tst_eventtexts.moc"
