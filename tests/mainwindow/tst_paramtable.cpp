/*
 * Checks how measurement settings turn into the text of a one-column table, first through the free
 * functions for range and pulse width, then through ParamTable itself. showMeasureParams stores a
 * record and shows it, while fillParamTable writes the values reported for a measurement into
 * fewer rows and by somewhat different rules. Most cases are data rows holding a family number (0
 * to 2 are known), a settings record, a table row and the text expected there. Tests that need a
 * table build their own Fixture, so no cell survives from one case to the next. The default
 * locale, set once at the start, is shared by the whole run.
 */
#include "mainwindow/paramcelltext.h"
#include "mainwindow/paramtable.h"

#include <QTableWidget>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <limits>
#include <memory>

namespace {

using Settings = param::MeasureSettingTyp;

// Builds a default record and lets the callback alter just the fields a case is about. Untouched
// fields keep their defaults, so changing a default in the struct can change the outcome of cases
// that never name that field.
Settings record(const std::function<void(Settings&)>& change) {
    Settings settings;
    change(settings);
    return settings;
}

// Marks every text it translates, and only those of the window's context.
class MarkingTranslator : public QTranslator {
public:
    // A QTranslator without a loaded file counts as empty, and installTranslator() then returns
    // false and sends no language change event. This one loads nothing, so it has to claim
    // content.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        // A null string means "no translation here", so Qt goes on to the next translator and
        // finally to the source text. Text looked up under a wrong context therefore stays
        // unmarked and fails the comparison.
        if (qstrcmp(context, "QTmodule") != 0)
            return QString();
        return QStringLiteral("<") + QString::fromUtf8(source) + QStringLiteral(">");
    }
};

// The form's table: twelve rows, one column, no cell items.
struct Fixture {
    Fixture() : table(ParamTable::RowCount, 1), params(std::make_unique<param>()) {}

    // A missing item yields a null string, which compares equal to an empty one. A test that must
    // tell "no item" from "item with empty text" has to look at table.item() itself.
    QString cell(int row) const {
        const QTableWidgetItem* item = table.item(row, 0);
        return item ? item->text() : QString();
    }
    QString caption(int row) const {
        const QTableWidgetItem* item = table.verticalHeaderItem(row);
        return item ? item->text() : QString();
    }

    QTableWidget table;
    std::unique_ptr<param> params; // megabytes: not on the stack
    // Members are initialised in declaration order, and this one takes pointers to the two above,
    // so it must stay last. It is also destroyed first, while both are still alive.
    ParamTable paramTable{&table, params.get()};
};

} // namespace

// QtTest runs a slot ending in _data before the slot of the same name without the suffix, then
// calls that one once for each row. Renaming one of a pair without the other leaves the test
// without its data.
class ParamTableTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void rangeTextByMetres_data();
    void rangeTextByMetres();
    void pulseCellByWidth_data();
    void pulseCellByWidth();
    void plainPulseTextHasNoNames_data();
    void plainPulseTextHasNoNames();
    void shownCellPerFamily_data();
    void shownCellPerFamily();
    void borvCaptionOfModeRow_data();
    void borvCaptionOfModeRow();
    void tamrekLeavesModeCaption();
    void showEmptiesCellsFirstSoBorvGhostStaysEmpty();
    void unknownFamilyStoresRecordButLeavesTable();
    void recordStoredWhole();
    void reportedCellPerFamily_data();
    void reportedCellPerFamily();
    void reportKeepsOtherRows_data();
    void reportKeepsOtherRows();
    void unknownFamilyReportWritesNothing();
    void wordsTranslateInWindowContextUnitsDoNot();
};

// QtTest calls this once before the test slots, and nothing sets the default back. Text made
// through a default QLocale would then read 1,25km and miss the expected 1.25km.
void ParamTableTest::initTestCase() {
    // A comma locale must not turn up in any cell.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

// Expected rule: below 1000 the value stays in metres with three decimals. From 1000 on it is in
// kilometres, with no decimals for whole kilometres, one for whole hundreds of metres and two for
// anything finer.
void ParamTableTest::rangeTextByMetres_data() {
    QTest::addColumn<quint32>("metres");
    QTest::addColumn<QString>("text");
    // The u suffix is needed because QtTest requires each value to have exactly the type of its
    // column, and a plain int is not a quint32.
    QTest::newRow("belowKmInMetresThreeDecimals") << 500u << "500.000m";
    QTest::newRow("zeroInMetres") << 0u << "0.000m";
    QTest::newRow("lastMetreStillMetres") << 999u << "999.000m";
    QTest::newRow("wholeKmShortest") << 1000u << "1km";
    QTest::newRow("hundredsOneDecimal") << 2500u << "2.5km";
    QTest::newRow("finerTwoDecimals") << 1250u << "1.25km";
    // The number of decimals follows from the metres, not from the printed result: 1001 is no
    // multiple of 100, so 1.001 gets two decimals and reads 1.00km, not 1km.
    QTest::newRow("singleMetreTwoDecimals") << 1001u << "1.00km";
    QTest::newRow("longestRange") << 300000u << "300km";
}

void ParamTableTest::rangeTextByMetres() {
    QFETCH(quint32, metres);
    QFETCH(QString, text);
    QCOMPARE(rangeText(metres), text);
}

// A few widths have a fixed name that differs from their value: 30 reads as 25ns, 300 as 250ns and
// 3000 as 2.5μs. Other positive widths go by rule, in ns below 1000 and divided by 1000 into μs
// from there, so 5000 gives 5μs.
void ParamTableTest::pulseCellByWidth_data() {
    QTest::addColumn<qint32>("ns");
    QTest::addColumn<QString>("text");
    QTest::newRow("thirtyNamedAs25") << 30 << "25ns";
    QTest::newRow("25ByRule") << 25 << "25ns";
    QTest::newRow("threeHundredNamedAs250") << 300 << "250ns";
    QTest::newRow("threeThousandNamedAs2.5us") << 3000 << QString::fromUtf8("2.5μs");
    QTest::newRow("5000HasNoNameButRule") << 5000 << QString::fromUtf8("5μs");
    QTest::newRow("2500ByRule") << 2500 << QString::fromUtf8("2.5μs");
    QTest::newRow("1280TwoDecimals") << 1280 << QString::fromUtf8("1.28μs");
    QTest::newRow("tenNamed") << 10 << "10ns";
    QTest::newRow("unnamedBelowMicro") << 750 << "750ns";
    QTest::newRow("zeroIsPlaceholder") << 0 << "- -";
    QTest::newRow("negativeIsPlaceholder") << -5 << "- -";
}

void ParamTableTest::pulseCellByWidth() {
    QFETCH(qint32, ns);
    QFETCH(QString, text);
    // A freshly constructed param is enough here, so the named widths must be available without
    // any further setup.
    const auto params = std::make_unique<param>();
    QCOMPARE(formatParamCell(*params, ns), text);
}

// The same widths without the names: 3000 is 3μs here but 2.5μs in the cell format above. There is
// no placeholder either, so zero and negative widths print as numbers.
void ParamTableTest::plainPulseTextHasNoNames_data() {
    QTest::addColumn<qint32>("ns");
    QTest::addColumn<QString>("text");
    QTest::newRow("thirtyIsThirty") << 30 << "30ns";
    QTest::newRow("threeThousandIs3us") << 3000 << QString::fromUtf8("3μs");
    QTest::newRow("1280TwoDecimals") << 1280 << QString::fromUtf8("1.28μs");
    QTest::newRow("1500OneDecimal") << 1500 << QString::fromUtf8("1.5μs");
    QTest::newRow("zeroIsZeroNs") << 0 << "0ns";
    QTest::newRow("negativeKeepsSign") << -5 << "-5ns";
}

void ParamTableTest::plainPulseTextHasNoNames() {
    QFETCH(qint32, ns);
    QFETCH(QString, text);
    QCOMPARE(plainPulseText(ns), text);
}

// Each case checks a single cell after showMeasureParams. The families mainly differ in what
// produces "Auto": family 0 looks at the mode fields for range and pulse width, families 1 and 2
// at a zero value.
void ParamTableTest::shownCellPerFamily_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");

    const QString autoText = QStringLiteral("Auto");
    using R = ParamTable::Row;

    // The row goes through int() because the column is declared as int and QtTest would reject the
    // enum type.
    QTest::newRow("borvRangeInMetres")
        << 0 << record([](Settings& s) { s.disRange = 500; }) << int(R::RangeRow) << "500.000m";
    QTest::newRow("borvRangeAutoWhateverTheRange") << 0 << record([](Settings& s) {
        s.disRangeMode = 1;
        s.disRange = 5000;
    }) << int(R::RangeRow) << autoText;
    // The mode is 0, so "Auto" can only come from the range, which is left at its default. The
    // next case is the reverse: mode 1 with 2500 m must still print 2.5km.
    QTest::newRow("tamrekRangeZeroIsAuto")
        << 1 << record([](Settings& s) { s.disRangeMode = 0; }) << int(R::RangeRow) << autoText;
    QTest::newRow("tamrekCRangeIgnoresMode") << 2 << record([](Settings& s) {
        s.disRangeMode = 1;
        s.disRange = 2500;
    }) << int(R::RangeRow) << "2.5km";

    QTest::newRow("borvPulseZeroIsPlaceholder")
        << 0 << record([](Settings& s) { s.pulseWidth = 0; }) << int(R::PulseRow) << "- -";
    QTest::newRow("borvPulseNamedFromTable")
        << 0 << record([](Settings& s) { s.pulseWidth = 30; }) << int(R::PulseRow) << "25ns";
    QTest::newRow("borvPulseAuto") << 0 << record([](Settings& s) {
        s.pulseWidthMode = 1;
        s.pulseWidth = 100;
    }) << int(R::PulseRow) << autoText;
    QTest::newRow("tamrekPulseZeroIsAuto")
        << 1 << record([](Settings& s) { s.pulseWidthMode = 0; }) << int(R::PulseRow) << autoText;
    QTest::newRow("tamrekPulseByRule") << 1 << record([](Settings& s) { s.pulseWidth = 5000; })
                                       << int(R::PulseRow) << QString::fromUtf8("5μs");

    // For this family the record holds milliseconds and the cell whole seconds, cut off rather
    // than rounded: 500 gives 0s and 15000 gives 15s. A short time is not turned into "Auto".
    QTest::newRow("tamrekShortTimeIsZeroSeconds")
        << 1 << record([](Settings& s) { s.measureTime = 500; }) << int(R::TimeRow) << "0s";
    QTest::newRow("tamrekTimeInSeconds")
        << 2 << record([](Settings& s) { s.measureTime = 15000; }) << int(R::TimeRow) << "15s";
    // Family 0 accepts raw times from 1 to 9999 in this row. Zero and larger values read "Auto",
    // so 9999 prints 9s while 15000 prints no number.
    QTest::newRow("borvTimeAboveRangeIsAuto")
        << 0 << record([](Settings& s) { s.measureTime = 15000; }) << int(R::TimeRow) << autoText;
    QTest::newRow("borvTimeZeroIsAuto")
        << 0 << record([](Settings& s) { s.measureTime = 0; }) << int(R::TimeRow) << autoText;
    QTest::newRow("borvTimeTopOfRange")
        << 0 << record([](Settings& s) { s.measureTime = 9999; }) << int(R::TimeRow) << "9s";

    QTest::newRow("wavelengthInNm")
        << 0 << record([](Settings& s) { s.wave = 1550; }) << int(R::WaveRow) << "1550nm";
    // Mode 0 shows the count as a bare number. measureTime is 100 as well, but shown as a time it
    // would read 0s, so the two cannot be confused.
    QTest::newRow("borvAverageCount") << 0 << record([](Settings& s) {
        s.aveMode = 0;
        s.aveCount = 100;
        s.measureTime = 100;
    }) << int(R::ModeRow) << "100";
    // The limit of 9999 from the time row does not apply here: the same 15000 that is "Auto" there
    // reads 15s in this row.
    QTest::newRow("borvAverageTimeInSeconds") << 0 << record([](Settings& s) {
        s.aveMode = 1;
        s.measureTime = 15000;
    }) << int(R::ModeRow) << "15s";
    QTest::newRow("borvAverageAuto")
        << 0 << record([](Settings& s) { s.aveMode = 2; }) << int(R::ModeRow) << autoText;
    QTest::newRow("tamrekAverage")
        << 1 << record([](Settings& s) { s.measureMode = 1; }) << int(R::ModeRow) << "Average";
    QTest::newRow("tamrekOtherModeIsRealTime")
        << 1 << record([](Settings& s) { s.measureMode = 0; }) << int(R::ModeRow) << "RealTime";

    QTest::newRow("iorSixDecimals")
        << 0 << record([](Settings& s) { s.ior = 1.4682f; }) << int(R::IorRow) << "1.468200";
    QTest::newRow("lossZeroIsAuto")
        << 0 << record([](Settings& s) { s.lossThreshold = 0.0f; }) << int(R::LossRow) << autoText;
    // Negative zero equals zero in a float comparison, so it must give "Auto" and not "-0.00".
    QTest::newRow("lossNegativeZeroIsAuto")
        << 1 << record([](Settings& s) { s.lossThreshold = -0.0f; }) << int(R::LossRow) << autoText;
    QTest::newRow("lossTwoDecimals")
        << 1 << record([](Settings& s) { s.lossThreshold = 0.2f; }) << int(R::LossRow) << "0.20";
    // NaN compares unequal to zero, so it passes the "Auto" check and reaches the number
    // formatting.
    QTest::newRow("lossNanIsFormatted") << 0 << record([](Settings& s) {
        s.lossThreshold = std::numeric_limits<float>::quiet_NaN();
    }) << int(R::LossRow) << "nan";
    QTest::newRow("reflectTwoDecimals")
        << 0 << record([](Settings& s) { s.reflectThreshold = -65.0f; }) << int(R::ReflectRow)
        << "-65.00";
    QTest::newRow("backscatterTwoDecimals")
        << 1 << record([](Settings& s) { s.backscatter = -79.6f; }) << int(R::ScatterRow)
        << "-79.60";
    QTest::newRow("endThresholdInDb")
        << 0 << record([](Settings& s) { s.endThreshold = 5; }) << int(R::EndRow) << "5dB";
    // The field is unsigned but its bits are shown as a signed 32-bit number, so 0xFFFFFFFF reads
    // -1dB and not 4294967295dB.
    QTest::newRow("endThresholdSigned")
        << 1 << record([](Settings& s) { s.endThreshold = 0xFFFFFFFFu; }) << int(R::EndRow)
        << "-1dB";
    QTest::newRow("accuracyHigh") << 0 << record([](Settings& s) { s.samplingMode = 1; })
                                  << int(R::AccuracyRow) << "High";
    QTest::newRow("accuracyStandard") << 1 << record([](Settings& s) { s.samplingMode = 0; })
                                      << int(R::AccuracyRow) << "Standard";
    QTest::newRow("accuracyOtherIsPlaceholder")
        << 2 << record([](Settings& s) { s.samplingMode = 2; }) << int(R::AccuracyRow) << "- -";
    QTest::newRow("tamrekGhostChecked")
        << 1 << record([](Settings& s) { s.ghost = 1; }) << int(R::GhostRow) << "Check";
    QTest::newRow("tamrekGhostNotChecked")
        << 2 << record([](Settings& s) { s.ghost = 0; }) << int(R::GhostRow) << "Not Check";
    QTest::newRow("tamrekGhostOtherIsPlaceholder")
        << 1 << record([](Settings& s) { s.ghost = 2; }) << int(R::GhostRow) << "- -";
    // Family 0 has no text for this row, even with ghost set to 1. The null string matches what
    // cell() returns for a missing item.
    QTest::newRow("borvGhostNotWritten")
        << 0 << record([](Settings& s) { s.ghost = 1; }) << int(R::GhostRow) << QString();
}

void ParamTableTest::shownCellPerFamily() {
    QFETCH(int, family);
    QFETCH(Settings, settings);
    QFETCH(int, row);
    QFETCH(QString, text);

    Fixture f;
    f.paramTable.showMeasureParams(family, settings);
    QCOMPARE(f.cell(row), text);
    // The guard is needed for the family 0 ghost case, which leaves no item in the cell. The cast
    // gives both sides of QCOMPARE the same type.
    if (const QTableWidgetItem* item = f.table.item(row, 0))
        QCOMPARE(item->textAlignment(), int(Qt::AlignCenter));
}

// For family 0 the row's caption follows aveMode along with the cell. A value outside 0 to 2, here
// 200, falls back to the caption of the automatic mode.
void ParamTableTest::borvCaptionOfModeRow_data() {
    QTest::addColumn<int>("aveMode");
    QTest::addColumn<QString>("caption");
    QTest::newRow("countMode") << 0 << "Ave. Num";
    QTest::newRow("timeMode") << 1 << "Ave. Time";
    QTest::newRow("autoMode") << 2 << "Ave. mode";
    QTest::newRow("unknownModeAsAuto") << 200 << "Ave. mode";
}

void ParamTableTest::borvCaptionOfModeRow() {
    QFETCH(int, aveMode);
    QFETCH(QString, caption);
    Fixture f;
    f.paramTable.showMeasureParams(0, record([&](Settings& s) { s.aveMode = quint8(aveMode); }));
    QCOMPARE(f.caption(ParamTable::ModeRow), caption);
    // A failed QCOMPARE leaves the test, and a missing header item would have given an empty
    // caption above, so the pointer is valid once this line is reached.
    QCOMPARE(f.table.verticalHeaderItem(ParamTable::ModeRow)->textAlignment(),
             int(Qt::AlignCenter));
}

// Family 1 writes the cell of this row but not its caption. The family 0 call has to come first,
// since a new table has no header item whose text could be kept.
void ParamTableTest::tamrekLeavesModeCaption() {
    Fixture f;
    f.paramTable.showMeasureParams(0, record([](Settings& s) { s.aveMode = 1; }));
    f.paramTable.showMeasureParams(1, record([](Settings& s) { s.measureMode = 1; }));
    QCOMPARE(f.caption(ParamTable::ModeRow), QStringLiteral("Ave. Time"));
}

void ParamTableTest::showEmptiesCellsFirstSoBorvGhostStaysEmpty() {
    Fixture f;
    f.paramTable.showMeasureParams(1, record([](Settings& s) { s.ghost = 1; }));
    QCOMPARE(f.cell(ParamTable::GhostRow), QStringLiteral("Check"));
    f.paramTable.showMeasureParams(0, Settings{});
    // Looks at the item rather than at cell(), which would also return an empty string for an item
    // without text.
    QVERIFY(f.table.item(ParamTable::GhostRow, 0) == nullptr);
}

// Storing the record comes before the family is judged, emptying the cells after it. With family 3
// the stored wavelength becomes 1625 while the table still shows 1310nm from the call before.
void ParamTableTest::unknownFamilyStoresRecordButLeavesTable() {
    Fixture f;
    f.paramTable.showMeasureParams(1, record([](Settings& s) { s.wave = 1310; }));
    f.paramTable.showMeasureParams(3, record([](Settings& s) { s.wave = 1625; }));
    QCOMPARE(f.cell(ParamTable::WaveRow), QStringLiteral("1310nm"));
    QCOMPARE(f.params->settings.wave, 1625u);
}

void ParamTableTest::recordStoredWhole() {
    Fixture f;
    const Settings sent = record([](Settings& s) {
        s.disRange = 20000;
        s.pulseWidth = 1000;
        s.aveTime = 30;
        s.ghost = 1;
        s.ior = 1.4677f;
        s.samplingMode = 1;
    });
    f.paramTable.showMeasureParams(0, sent);
    // Comparing bytes covers the entire record, so a field added to the struct later is checked
    // without a change here.
    QVERIFY(memcmp(&f.params->settings, &sent, sizeof sent) == 0);
}

// The counterpart for fillParamTable. A pulse width of zero reads 0ns instead of a placeholder or
// "Auto", and 30 stays 30ns because the names used by showMeasureParams do not apply.
void ParamTableTest::reportedCellPerFamily_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");

    const QString autoText = QStringLiteral("Auto");
    using R = ParamTable::Row;

    QTest::newRow("borvRangeAuto")
        << 0 << record([](Settings& s) { s.disRangeMode = 1; }) << int(R::RangeRow) << autoText;
    QTest::newRow("borvRange") << 0 << record([](Settings& s) { s.disRange = 1250; })
                               << int(R::RangeRow) << "1.25km";
    QTest::newRow("borvPulseZeroIsZeroNs")
        << 0 << record([](Settings& s) { s.pulseWidth = 0; }) << int(R::PulseRow) << "0ns";
    QTest::newRow("borvPulseDialogNames5000")
        << 0 << record([](Settings& s) { s.pulseWidth = 5000; }) << int(R::PulseRow)
        << QString::fromUtf8("5μs");
    QTest::newRow("borvPulseDialogHasNo30")
        << 0 << record([](Settings& s) { s.pulseWidth = 30; }) << int(R::PulseRow) << "30ns";
    QTest::newRow("borvPulseAuto") << 0 << record([](Settings& s) {
        s.pulseWidthMode = 1;
        s.pulseWidth = 1000;
    }) << int(R::PulseRow) << autoText;
    // Here the value already is in seconds and is printed undivided: 15 gives 15s. The bounds are
    // the same raw numbers as before, so 10000 is the first value to read "Auto" again.
    QTest::newRow("borvTimeInWholeSeconds")
        << 0 << record([](Settings& s) { s.measureTime = 15; }) << int(R::TimeRow) << "15s";
    QTest::newRow("borvTimeZeroIsAuto")
        << 0 << record([](Settings& s) { s.measureTime = 0; }) << int(R::TimeRow) << autoText;
    QTest::newRow("borvTimeAboveRangeIsAuto")
        << 0 << record([](Settings& s) { s.measureTime = 10000; }) << int(R::TimeRow) << autoText;
    // A zero range is printed as a number here, although showMeasureParams turns it into "Auto"
    // for this family. A zero loss threshold reads "Auto" on both paths.
    QTest::newRow("tamrekRangeZeroInMetres")
        << 1 << record([](Settings& s) { s.disRange = 0; }) << int(R::RangeRow) << "0.000m";
    QTest::newRow("tamrekPulseWithoutNames")
        << 2 << record([](Settings& s) { s.pulseWidth = 30; }) << int(R::PulseRow) << "30ns";
    QTest::newRow("tamrekPulseZeroIsZeroNs")
        << 1 << record([](Settings& s) { s.pulseWidth = 0; }) << int(R::PulseRow) << "0ns";
    QTest::newRow("tamrekLossZeroIsAuto")
        << 1 << record([](Settings& s) { s.lossThreshold = 0; }) << int(R::LossRow) << autoText;
    QTest::newRow("tamrekLossFromTrace")
        << 2 << record([](Settings& s) { s.lossThreshold = 0.05f; }) << int(R::LossRow) << "0.05";
}

void ParamTableTest::reportedCellPerFamily() {
    QFETCH(int, family);
    QFETCH(Settings, settings);
    QFETCH(int, row);
    QFETCH(QString, text);

    Fixture f;
    f.paramTable.fillParamTable(family, settings);
    QCOMPARE(f.cell(row), text);
    // No guard for a missing item: every data row above expects text, so an absent item already
    // fails the comparison before this line.
    QCOMPARE(f.table.item(row, 0)->textAlignment(), int(Qt::AlignCenter));
}

// Rows are plain indexes from 0 to 11. Family 0 may rewrite 0, 1, 2 and 11, families 1 and 2 only
// 0, 1 and 6, so moving a row in the enum means adapting these lists.
void ParamTableTest::reportKeepsOtherRows_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<QList<int>>("keptRows");
    QTest::newRow("borvKeepsThreeToTen") << 0 << QList<int>{3, 4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("tamrekKeepsAllButRangePulseLoss")
        << 1 << QList<int>{2, 3, 4, 5, 7, 8, 9, 10, 11};
    QTest::newRow("tamrekCTheSame") << 2 << QList<int>{2, 3, 4, 5, 7, 8, 9, 10, 11};
}

void ParamTableTest::reportKeepsOtherRows() {
    QFETCH(int, family);
    QFETCH(QList<int>, keptRows);

    Fixture f;
    // The fields get values that differ from a default record where possible, because a cell
    // rewritten with identical text would go unnoticed.
    const Settings shown = record([](Settings& s) {
        s.disRange = 5000;
        s.pulseWidth = 100;
        s.measureTime = 30000;
        s.wave = 1550;
        s.measureMode = 1;
        s.ior = 1.4677f;
        s.lossThreshold = 0.2f;
        s.reflectThreshold = -65.0f;
        s.backscatter = -82.1f;
        s.endThreshold = 5;
        s.samplingMode = 1;
        s.ghost = 1;
    });
    f.paramTable.showMeasureParams(family, shown);
    // Filled in row order, so the list index equals the table row in the comparison below.
    QStringList before;
    for (int row = 0; row < ParamTable::RowCount; ++row)
        before << f.cell(row);

    // The second record is a default one, so any kept row that fillParamTable did rewrite would
    // take its text from the defaults.
    f.paramTable.fillParamTable(family, Settings{});
    for (int row : keptRows)
        QCOMPARE(f.cell(row), before.at(row));
}

// Tries the values on both sides of the known families 0 to 2. A range of 1000 would read 1km if
// either were accepted, so an untouched table shows that both were refused.
void ParamTableTest::unknownFamilyReportWritesNothing() {
    Fixture f;
    f.paramTable.fillParamTable(-1, record([](Settings& s) { s.disRange = 1000; }));
    f.paramTable.fillParamTable(3, record([](Settings& s) { s.disRange = 1000; }));
    for (int row = 0; row < ParamTable::RowCount; ++row)
        QVERIFY(f.table.item(row, 0) == nullptr);
}

void ParamTableTest::wordsTranslateInWindowContextUnitsDoNot() {
    MarkingTranslator translator;
    // Installed before the table is filled, because the texts are looked up at the moment the
    // cells are written. The translator is declared before the fixture and so outlives it.
    QCoreApplication::installTranslator(&translator);

    Fixture f;
    f.paramTable.showMeasureParams(0, record([](Settings& s) {
                                       s.disRangeMode = 1;
                                       s.aveMode = 0;
                                       s.aveCount = 50;
                                       s.samplingMode = 2;
                                   }));
    QCOMPARE(f.cell(ParamTable::RangeRow), QStringLiteral("<Auto>"));
    QCOMPARE(f.caption(ParamTable::ModeRow), QStringLiteral("<Ave. Num>"));
    // The source text is "- -", and the marks around it make "<- ->". This placeholder goes
    // through translation, unlike the one for the pulse width.
    QCOMPARE(f.cell(ParamTable::AccuracyRow), QStringLiteral("<- ->"));
    // The pulse width's own placeholder is not a word.
    QCOMPARE(f.cell(ParamTable::PulseRow), QStringLiteral("- -"));

    f.paramTable.showMeasureParams(1, record([](Settings& s) {
                                       s.disRange = 2500;
                                       s.measureTime = 15000;
                                       s.ghost = 0;
                                   }));
    QCOMPARE(f.cell(ParamTable::RangeRow), QStringLiteral("2.5km"));
    QCOMPARE(f.cell(ParamTable::TimeRow), QStringLiteral("15s"));
    QCOMPARE(f.cell(ParamTable::ModeRow), QStringLiteral("<RealTime>"));
    QCOMPARE(f.cell(ParamTable::GhostRow), QStringLiteral("<Not Check>"));

    // A failed QCOMPARE returns before this line, but the QTranslator destructor then takes the
    // translator out of the application, so later tests see plain text either way.
    QCoreApplication::removeTranslator(&translator);
}

// Provides main() with the application object that QTableWidget needs. The .moc include below
// belongs to it, since a Q_OBJECT class defined in a .cpp file needs its generated code in the
// same unit.
QTEST_MAIN(ParamTableTest)
#include "tst_paramtable.moc"
