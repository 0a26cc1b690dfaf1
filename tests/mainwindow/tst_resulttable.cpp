/*
 * Checks how measurement results turn into the text of the result table. Some tests call the text
 * functions directly, with rows from the data function of the same name; the others put values in
 * a TraceStore, fill a one-column QTableWidget through ResultTable and read the cells back. Qt
 * Test runs initTestCase first, and the dates expected later depend on the time zone set there.
 */
#include "mainwindow/resulttable.h"
#include "sor/tracestore.h"

#include <QTableWidget>
#include <QtTest>

#include <limits>

#include <time.h>

class ResultTableTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fiberLengthByMetres_data();
    void fiberLengthByMetres();
    void lossAndAttenuationUnsigned_data();
    void lossAndAttenuationUnsigned();
    void measuringDateLocalWithoutLeadingZeros_data();
    void measuringDateLocalWithoutLeadingZeros();
    void fillWritesEveryRowCentred();
    void signedRecordFieldsShownUnsigned();
    void keyEventLossesShownSigned_data();
    void keyEventLossesShownSigned();
    void cursorsAtSameDistanceGiveZeroSlope();
};

void ResultTableTest::initTestCase() {
    // Eight hours east of UTC and without summer time, so local time shows in every date.
    qputenv("TZ", "CST-8");
    // POSIX counts offsets west of Greenwich as positive, so -8 means UTC+8. tzset makes the C
    // library take up the changed variable now; localtime_r need not reread it.
    tzset();
    // A comma locale must not turn up in any cell.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void ResultTableTest::fiberLengthByMetres_data() {
    QTest::addColumn<float>("metres");
    QTest::addColumn<QString>("text");
    // The unit changes at exactly 1000 m: 999.5 stays in metres, 1000 becomes kilometres.
    QTest::newRow("belowKmInMetres") << 999.5f << "999.500m";
    QTest::newRow("zeroInMetres") << 0.0f << "0.000m";
    QTest::newRow("oneKm") << 1000.0f << "1.000km";
    QTest::newRow("kmThreeDecimals") << 25340.0f << "25.340km";
    QTest::newRow("nanIsEmpty") << std::numeric_limits<float>::quiet_NaN() << QString();
}

void ResultTableTest::fiberLengthByMetres() {
    QFETCH(float, metres);
    QFETCH(QString, text);
    QCOMPARE(fiberLengthText(metres), text);
}

// Values are thousandths, divided in single precision. Above 2^21 floats lie 0.25 apart, so
// 2147483.648 becomes 2147483.75.
void ResultTableTest::lossAndAttenuationUnsigned_data() {
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("loss");
    QTest::addColumn<QString>("attenuation");
    QTest::newRow("thousandths") << 12345u << "12.345dB"
                                 << "12.35dB/km";
    QTest::newRow("zero") << 0u << "0.000dB"
                          << "0.00dB/km";
    QTest::newRow("attenuationTwoDecimals") << 210u << "0.210dB"
                                            << "0.21dB/km";
    // 2147483.648 in single precision.
    QTest::newRow("topBitSetIsLargePositive") << 0x80000000u << "2147483.750dB"
                                              << "2147483.75dB/km";
}

void ResultTableTest::lossAndAttenuationUnsigned() {
    QFETCH(quint32, value);
    QFETCH(QString, loss);
    QFETCH(QString, attenuation);
    QCOMPARE(totalLossText(value), loss);
    QCOMPARE(fiberAttenuationText(value), attenuation);
}

void ResultTableTest::measuringDateLocalWithoutLeadingZeros_data() {
    QTest::addColumn<quint32>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("epochInLocalTime") << 0u << "1970-1-1 08:00:00";
    QTest::newRow("singleDigitMonthAndDay") << 1683439389u << "2023-5-7 14:03:09";
    // Read as a signed 32-bit number this would be -1, one second before the epoch.
    QTest::newRow("beyond2038IsNotNegative") << 0xFFFFFFFFu << "2106-2-7 14:28:15";
}

void ResultTableTest::measuringDateLocalWithoutLeadingZeros() {
    QFETCH(quint32, seconds);
    QFETCH(QString, text);
    QCOMPARE(measuringDateText(seconds), text);
}

void ResultTableTest::fillWritesEveryRowCentred() {
    TraceStore store;
    TraceResult* trace = store.trace();
    trace->FibreLength = 25340.0f;
    trace->TotalLoss = 12345;
    trace->Attenuation = 210;
    trace->DateTime = 1683439389u;

    QTableWidget table(ResultTable::RowCount, 1);
    ResultTable results(&table);
    // The readings go distance, level, distance, level. Distance is 500 - 250 = 250 m, loss is
    // -1.0 - (-3.5) = 2.5 dB, and slope is 2.5 dB / 0.25 km = 10 dB/km.
    results.fillResultTable(*trace, CursorReadings{250.0, -1.0, 500.0, -3.5});

    // Listed in row order, since the loop uses the row number as index; a new or moved row needs
    // the same change here.
    const QStringList expected{"25.340km", "12.345dB", "0.21dB/km",  "2023-5-7 14:03:09",
                               "250.000m", "2.500dB",  "10.000dB/km"};
    for (int row = 0; row < ResultTable::RowCount; ++row) {
        const QTableWidgetItem* item = table.item(row, 0);
        // item() gives null for a cell that was not filled, so this stops the test, naming the
        // row, before the pointer is used.
        QVERIFY2(item, qPrintable(QString::number(row)));
        QCOMPARE(item->text(), expected.at(row));
        QCOMPARE(item->textAlignment(), int(Qt::AlignCenter));
    }
    QCOMPARE(table.item(ResultTable::DateRow, 0)->font().pointSize(), 9);
}

void ResultTableTest::signedRecordFieldsShownUnsigned() {
    TraceStore store;
    // As unsigned, -1 is 4294967295; in single precision the quotient lands on 4294967.5, because
    // floats of that size lie 0.5 apart.
    store.trace()->TotalLoss = -1;
    store.trace()->Attenuation = std::numeric_limits<qint32>::min();

    QTableWidget table(ResultTable::RowCount, 1);
    // The ResultTable is a temporary, gone after this statement; the cells stay with the table.
    ResultTable(&table).fillResultTable(*store.trace(), CursorReadings{});
    QCOMPARE(table.item(ResultTable::LossRow, 0)->text(), QStringLiteral("4294967.500dB"));
    QCOMPARE(table.item(ResultTable::AttenuationRow, 0)->text(), QStringLiteral("2147483.75dB/km"));
}

void ResultTableTest::keyEventLossesShownSigned_data() {
    QTest::addColumn<int>("keyEventLosses");
    QTest::addColumn<int>("totalLoss");
    QTest::addColumn<int>("attenuation");
    QTest::addColumn<QString>("lossText");
    QTest::addColumn<QString>("attenuationText");
    QTest::newRow("gainFromOtherMakersKeyEventsNegative") << 1 << -1234 << -56 << "-1.234dB"
                                                          << "-0.06dB/km";
    QTest::newRow("otherMakersPositiveAsBefore") << 1 << 2345 << 3911 << "2.345dB"
                                                 << "3.91dB/km";
    // The integer is rounded to float before the division: -56 is 4294967240 unsigned, which
    // rounds to 4294967296, and a thousandth of that gives 4294967.5. Dividing first would give
    // 4294967.0.
    QTest::newRow("ownValueStillUnsigned") << 0 << -1234 << -56 << "4294966.000dB"
                                           << "4294967.50dB/km";
}

void ResultTableTest::keyEventLossesShownSigned() {
    QFETCH(int, keyEventLosses);
    QFETCH(int, totalLoss);
    QFETCH(int, attenuation);
    QFETCH(QString, lossText);
    QFETCH(QString, attenuationText);
    TraceStore store;
    store.trace()->KeyEventLosses = quint8(keyEventLosses);
    store.trace()->TotalLoss = totalLoss;
    store.trace()->Attenuation = attenuation;

    QTableWidget table(ResultTable::RowCount, 1);
    ResultTable(&table).fillResultTable(*store.trace(), CursorReadings{});
    QCOMPARE(table.item(ResultTable::LossRow, 0)->text(), lossText);
    QCOMPARE(table.item(ResultTable::AttenuationRow, 0)->text(), attenuationText);
}

// With no distance between the cursors the slope would divide by zero, so it is shown as 0, while
// the loss is still -2 - (-5) = 3 dB.
void ResultTableTest::cursorsAtSameDistanceGiveZeroSlope() {
    TraceStore store;
    QTableWidget table(ResultTable::RowCount, 1);
    ResultTable(&table).fillResultTable(*store.trace(), CursorReadings{1000.0, -2.0, 1000.0, -5.0});
    QCOMPARE(table.item(ResultTable::AbDistanceRow, 0)->text(), QStringLiteral("0.000m"));
    QCOMPARE(table.item(ResultTable::AbAttenuationRow, 0)->text(), QStringLiteral("3.000dB"));
    QCOMPARE(table.item(ResultTable::AbSlopeRow, 0)->text(), QStringLiteral("0.000dB/km"));
}

// QTEST_MAIN creates the application object that the QTableWidget tests need.
QTEST_MAIN(ResultTableTest)
#include "tst_resulttable.moc"
