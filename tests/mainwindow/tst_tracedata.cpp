/*
 * Checks the conversions between a trace record and the texts and points shown for it: samples to
 * curve, event types to names, cursor positions to readouts. Qt Test calls the function with the
 * _data suffix before its slot, and the slot runs once per row. QFETCH finds a column by name and
 * type, so a change to one side must be made on the other. The tests run without a GUI
 * application, so the code under test must not need widgets.
 */
#include "mainwindow/cursorreadout.h"
#include "mainwindow/curvedata.h"
#include "mainwindow/eventtypenames.h"
#include "sor/tracestore.h"

#include <QtTest>

class TraceDataTest : public QObject {
    Q_OBJECT
private slots:
    void curveFollowsRecord_data();
    void curveFollowsRecord();
    void curveCountHeldToCapacity();
    void recordWithoutSamplesGivesEmptyCurve();
    void eventTypeNamesByType_data();
    void eventTypeNamesByType();
    void cursorReadout_data();
    void cursorReadout();
    void abRows_data();
    void abRows();
};

void TraceDataTest::curveFollowsRecord_data() {
    QTest::addColumn<float>("resolution");
    QTest::addColumn<QVector<qint32>>("samples");
    QTest::addColumn<QVector<double>>("x");
    QTest::addColumn<QVector<double>>("y");

    // Levels are stored in thousandths of a dB and keys are index times spacing: sample 2, 3000 at
    // 0.5, becomes the point (1, 3). Expected numbers such as 4.5 are exact in binary, so the
    // vectors can be compared as a whole.
    QTest::newRow("spacingIsIndexTimesResolution")
        << 0.5f << QVector<qint32>{1234, -2000, 3000, 4500} << QVector<double>{0, 0.5, 1, 1.5}
        << QVector<double>{0, -2, 3, 4.5};
    // The forced zero does not depend on size or sign: -65000 would otherwise be -65 dB. The next
    // sample keeps its own level.
    QTest::newRow("firstLevelForcedToZero") << 2.0f << QVector<qint32>{-65000, 15000}
                                            << QVector<double>{0, 2} << QVector<double>{0, 15};
    QTest::newRow("onePointSitsAtZero")
        << 4.0f << QVector<qint32>{7000} << QVector<double>{0} << QVector<double>{0};
    QTest::newRow("noPointsNoCurve")
        << 4.0f << QVector<qint32>{} << QVector<double>{} << QVector<double>{};
}

void TraceDataTest::curveFollowsRecord() {
    QFETCH(float, resolution);
    QFETCH(QVector<qint32>, samples);
    QFETCH(QVector<double>, x);
    QFETCH(QVector<double>, y);

    TraceStore store;
    TraceResult* trace = store.trace();
    trace->Resolution = resolution;
    trace->PointCount = quint32(samples.size());
    // The store supplies the sample array. The copy has no bounds check, so a row must not hold
    // more than TraceArrayLength samples.
    std::copy(samples.cbegin(), samples.cend(), trace->Samples);

    const CurveData curve = traceCurve(trace);
    QCOMPARE(curve.x, x);
    QCOMPARE(curve.y, y);
}

// A record claiming more points than its arrays hold must not be read past them.
void TraceDataTest::curveCountHeldToCapacity() {
    TraceStore store;
    TraceResult* trace = store.trace();
    trace->Resolution = 1;
    trace->PointCount = 0xFFFFFFFFu;
    // A mark in the last element: 9.0 can come out at the end of the curve only if the conversion
    // reaches that element and stops there.
    trace->Samples[TraceArrayLength - 1] = 9000;

    const CurveData curve = traceCurve(trace);
    QCOMPARE(curve.x.size(), TraceArrayLength);
    QCOMPARE(curve.y.size(), TraceArrayLength);
    QCOMPARE(curve.x.last(), double(TraceArrayLength - 1));
    QCOMPARE(curve.y.last(), 9.0);
}

void TraceDataTest::recordWithoutSamplesGivesEmptyCurve() {
    // This record is built without a TraceStore, so its claimed 100 points have no samples behind
    // them.
    TraceResult trace;
    trace.PointCount = 100;
    trace.Resolution = 1;
    QVERIFY(traceCurve(&trace).x.isEmpty());
    QVERIFY(traceCurve(nullptr).y.isEmpty());
}

void TraceDataTest::eventTypeNamesByType_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("startFirst") << 0 << "Start";
    QTest::newRow("end") << 1 << "End";
    QTest::newRow("blankInName") << 5 << "M type";
    QTest::newRow("macroBend") << 8 << "MacroBend";
    // The tested ends of the divider run fit 2^(type - 8): type 9 gives 2 and type 15 gives 128.
    QTest::newRow("firstDivider") << 9 << "Div_2";
    QTest::newRow("lastDivider") << 15 << "Div_128";
    QTest::newRow("section") << 18 << "Section";
    QTest::newRow("dividesLast") << 19 << "Divides";
}

void TraceDataTest::eventTypeNamesByType() {
    QFETCH(int, type);
    QFETCH(QString, name);
    const QStringList names = eventTypeNames();
    // Every type the SOR reading delivers (0 .. 19) has a name.
    QCOMPARE(names.size(), 20);
    // The size check comes first because at() must not be called with an index beyond the list.
    QCOMPARE(names.at(type), name);
}

void TraceDataTest::cursorReadout_data() {
    QTest::addColumn<double>("key");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("metres") << 250.0 << -3.5 << "x = 250m\ny = -3.5dB";
    QTest::newRow("exactly1000StaysInMetres") << 1000.0 << 0.0 << "x = 1000m\ny = 0dB";
    // The readout changes to km only above 1000, so exactly 1000 stays in metres.
    QTest::newRow("halfMetreBeyondIsKm") << 1000.5 << 12.25 << "x = 1.0005km\ny = 12.25dB";
    QTest::newRow("negativeKeyInMetres") << -10.0 << 1.0 << "x = -10m\ny = 1dB";
    QTest::newRow("sixSignificantDigits")
        << 123.456789 << 1.23456789 << "x = 123.457m\ny = 1.23457dB";
}

void TraceDataTest::cursorReadout() {
    QFETCH(double, key);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(cursorReadoutText(key, value), text);
}

void TraceDataTest::abRows_data() {
    QTest::addColumn<double>("keyA");
    QTest::addColumn<double>("valueA");
    QTest::addColumn<double>("keyB");
    QTest::addColumn<double>("valueB");
    QTest::addColumn<QString>("distance");
    QTest::addColumn<QString>("attenuation");
    QTest::addColumn<QString>("slope");
    // Unlike the cursor readout, the distance changes to km at 1000 itself, and it has three fixed
    // decimals.
    QTest::newRow("justBelowOneKmInMetres") << 0.0 << 0.0 << 999.9 << 0.0 << "999.900m"
                                            << "0.000dB"
                                            << "0.000dB/km";
    QTest::newRow("oneKmInKm") << 1000.0 << 5.0 << 0.0 << 3.0 << "1.000km"
                               << "2.000dB"
                               << "2.000dB/km";
    // Equal keys would mean a division by zero, so the slope is given as 0 while the attenuation
    // still shows its 3 dB.
    QTest::newRow("sameDistanceGivesZeroSlope") << 500.0 << 1.0 << 500.0 << 4.0 << "0.000m"
                                                << "3.000dB"
                                                << "0.000dB/km";
    // Differences lose their sign: |12 - 10| = 2 dB over |500 - 2500| = 2 km gives 1 dB/km.
    QTest::newRow("bBeforeAGivesPositiveValues") << 2500.0 << 10.0 << 500.0 << 12.0 << "2.000km"
                                                 << "2.000dB"
                                                 << "1.000dB/km";
}

void TraceDataTest::abRows() {
    QFETCH(double, keyA);
    QFETCH(double, valueA);
    QFETCH(double, keyB);
    QFETCH(double, valueB);
    QFETCH(QString, distance);
    QFETCH(QString, attenuation);
    QFETCH(QString, slope);
    QCOMPARE(abDistanceText(keyA, keyB), distance);
    QCOMPARE(abAttenuationText(valueA, valueB), attenuation);
    QCOMPARE(abSlopeText(keyA, valueA, keyB, valueB), slope);
}

QTEST_GUILESS_MAIN(TraceDataTest)
#include "tst_tracedata.moc"
