/*
 * Drives the measuring dialog through its widgets, found by object name, and checks the records it
 * emits, what it leaves on the form and whether it closes. Before each test function, and again
 * before each data row, init() builds a new dialog and empties the shared record list, so no test
 * sees another's settings. A connected lambda appends each emitted record to that list, which the
 * tests read after clicking a button. Data functions supply rows to the test of the same name. The
 * closing tests check two conversions directly: pulse width to text and wavelength to default
 * index.
 */
#include "dialogs/dialog_borv_measureparamset.h"
#include "tests/dialogs/comboitems.h"
#include "tests/dialogs/thresholdoutcome.h"
#include "tests/dialogs/warningboxcatcher.h"
#include "tests/mainwindow/form/warningtrap.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <memory>

namespace {

const QString ns = QStringLiteral("ns");
// Greek mu and the micro sign look alike but compare unequal, so this character must be the one
// the dialog uses.
const QString us = QString::fromUtf8("μs");

} // namespace

class TestBorvMeasureParamSet : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everySlotFindsItsSignal();
    void freshDialogEmitsAutomaticRecord();
    void rangeOffersOnlyItsOwnPulseWidths_data();
    void rangeOffersOnlyItsOwnPulseWidths();
    void autoRangeAgainLeavesOnlyAutoPulse();
    void eachAveragingModeKeepsItsOwnValue();
    void averagingModeShapesTheRecord_data();
    void averagingModeShapesTheRecord();
    void thresholdsOutsideTheirRangeAreRefused_data();
    void thresholdsOutsideTheirRangeAreRefused();
    void userWavelengthChoiceSetsIorAndBackscatter();
    void wavelengthSetFromCodeChangesNothing();
    void defaultEmitsDefaultsAndKeepsTheForm();
    void cancelEmitsNothing();
    void pulseWidthText_data();
    void pulseWidthText();
    void defaultIorFollowsWavelengthBands_data();
    void defaultIorFollowsWavelengthBands();

private:
    // Looks the widget up by object name and type, so renaming one in the form breaks tests at run
    // time, not at compile time. A miss ends the whole run through qFatal, which is why callers
    // use the result without a null check.
    template <typename T> T* child(const char* name) const {
        T* const widget = dialog->findChild<T*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("the dialog has no %s", name);
        return widget;
    }
    void clickOk() { QTest::mouseClick(child<QPushButton>("pushButton_ok"), Qt::LeftButton); }

    std::unique_ptr<Dialog_BORV_MeasureParamSet> dialog;
    // Filled by the lambda connected in init(). Its size also tells how often the dialog emitted,
    // so tests check it before calling first().
    QVector<param::MeasureSettingTyp> records;
};

void TestBorvMeasureParamSet::init() {
    dialog = std::make_unique<Dialog_BORV_MeasureParamSet>(nullptr, nullptr);
    // One test object serves the whole run, so records from the previous test or row would
    // otherwise still be here.
    records.clear();
    connect(dialog.get(), &Dialog_BORV_MeasureParamSet::sendParams, this,
            [this](param::MeasureSettingTyp settings) { records.append(settings); });
}

// Runs after a failed test too, so a dialog left open by a refused input does not outlive its row.
void TestBorvMeasureParamSet::cleanup() { dialog.reset(); }

void TestBorvMeasureParamSet::everySlotFindsItsSignal() {
    // The trap must exist before the dialog is built, because Qt reports a failed connection by
    // name only as a run-time warning during construction. The dialog from init() was built too
    // early to be observed, hence a second one.
    const WarningTrap warnings;
    const Dialog_BORV_MeasureParamSet fresh(nullptr, nullptr);
    QCOMPARE(warnings.messages(), QStringList());
}

void TestBorvMeasureParamSet::freshDialogEmitsAutomaticRecord() {
    QVERIFY(!child<QSpinBox>("spinBox_ALA")->isEnabled());
    clickOk();
    QCOMPARE(records.size(), 1);
    const param::MeasureSettingTyp& r = records.first();
    // In the two mode fields 1 stands for automatic, and the matching range or width is then 0.
    // The casts let the fields be compared with plain int literals whatever their own type is.
    QCOMPARE(int(r.disRangeMode), 1);
    QCOMPARE(r.disRange, 0u);
    QCOMPARE(int(r.pulseWidthMode), 1);
    QCOMPARE(r.pulseWidth, 0u);
    QCOMPARE(int(r.aveMode), 2);
    QCOMPARE(int(r.aveCount), 1);
    QCOMPARE(int(r.aveTime), 1);
    QCOMPARE(r.measureTime, 1000u);
    QCOMPARE(r.wave, 1550u);
    QCOMPARE(r.ior, 1.46832f);
    QCOMPARE(r.lossThreshold, 0.2f);
    QCOMPARE(r.reflectThreshold, -65.0f);
    QCOMPARE(r.backscatter, -82.1f);
    QCOMPARE(r.endThreshold, 5u);
    QCOMPARE(r.samplingMode, 1u);
    QCOMPARE(r.measureMode, 0u);
    QCOMPARE(r.ghost, 0u);
}

// "chosen" is a zero-based index into "offered", and "pulseWidth" is that entry in nanoseconds: in
// the 300km row index 5 is 20μs, so 20000. The u suffixes are needed because Qt Test demands that
// a value's type match its column exactly.
void TestBorvMeasureParamSet::rangeOffersOnlyItsOwnPulseWidths_data() {
    QTest::addColumn<int>("range");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<quint32>("metres");
    QTest::addColumn<quint32>("pulseWidth");

    QTest::newRow("1km third width")
        << 1 << QStringList{"5" + ns, "10" + ns, "25" + ns, "50" + ns, "100" + ns} << 2 << 1000u
        << 25u;
    QTest::newRow("10km offers all eight, last")
        << 3 << QStringList{"5" + ns,   "10" + ns,  "25" + ns,  "50" + ns,
                            "100" + ns, "250" + ns, "500" + ns, "1" + us}
        << 7 << 10000u << 1000u;
    QTest::newRow("20km starts at 50ns")
        << 4 << QStringList{"50" + ns, "100" + ns, "250" + ns, "500" + ns, "1" + us} << 0 << 20000u
        << 50u;
    QTest::newRow("300km longest width")
        << 11 << QStringList{"500" + ns, "1" + us, "2.5" + us, "5" + us, "10" + us, "20" + us} << 5
        << 300000u << 20000u;
}

void TestBorvMeasureParamSet::rangeOffersOnlyItsOwnPulseWidths() {
    QFETCH(int, range);
    QFETCH(QStringList, offered);
    QFETCH(int, chosen);
    QFETCH(quint32, metres);
    QFETCH(quint32, pulseWidth);

    child<QComboBox>("comboBox_Dis")->setCurrentIndex(range);
    auto* const pulse = child<QComboBox>("comboBox_Pulse");
    QCOMPARE(items(pulse), offered);
    // Refilling the list must leave its first entry selected. The 20km row relies on this: it
    // chooses index 0, so the selection does not move, yet 50 must still be emitted.
    QCOMPARE(pulse->currentIndex(), 0);

    pulse->setCurrentIndex(chosen);
    clickOk();
    QCOMPARE(records.size(), 1);
    QCOMPARE(int(records.first().disRangeMode), 0);
    QCOMPARE(records.first().disRange, metres);
    QCOMPARE(int(records.first().pulseWidthMode), 0);
    QCOMPARE(records.first().pulseWidth, pulseWidth);
}

void TestBorvMeasureParamSet::autoRangeAgainLeavesOnlyAutoPulse() {
    auto* const range = child<QComboBox>("comboBox_Dis");
    // Moving away first fills the list with fixed widths and makes the next line a real change;
    // setting an index that is already current emits no change signal.
    range->setCurrentIndex(5);
    range->setCurrentIndex(0);
    QCOMPARE(items(child<QComboBox>("comboBox_Pulse")), QStringList{"Auto"});
    clickOk();
    QCOMPARE(records.size(), 1);
    QCOMPARE(int(records.first().disRangeMode), 1);
    QCOMPARE(records.first().disRange, 0u);
    QCOMPARE(int(records.first().pulseWidthMode), 1);
    QCOMPARE(records.first().pulseWidth, 0u);
}

void TestBorvMeasureParamSet::eachAveragingModeKeepsItsOwnValue() {
    auto* const mode = child<QComboBox>("comboBox_AveMode");
    auto* const value = child<QSpinBox>("spinBox_ALA");
    mode->setCurrentIndex(0);
    QVERIFY(value->isEnabled());
    QCOMPARE(value->value(), 15);
    value->setValue(200);
    mode->setCurrentIndex(1);
    // The 200 typed for mode 0 must not carry over: both modes start at 15 and are remembered
    // separately.
    QCOMPARE(value->value(), 15);
    value->setValue(40);
    mode->setCurrentIndex(0);
    QCOMPARE(value->value(), 200);
    mode->setCurrentIndex(1);
    QCOMPARE(value->value(), 40);
    mode->setCurrentIndex(2);
    QVERIFY(!value->isEnabled());
    // Mode 2 only disables the box; it goes on showing the 40 left by mode 1.
    QCOMPARE(value->value(), 40);
}

// Mode 0 passes the value on unchanged, mode 1 multiplies by 1000: 30 becomes 30000, and 9999
// becomes 9999000, which no longer fits 16 bits.
void TestBorvMeasureParamSet::averagingModeShapesTheRecord_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("value");
    QTest::addColumn<quint32>("measureTime");

    QTest::newRow("count is the measuring time itself") << 0 << 200 << 200u;
    QTest::newRow("time in seconds becomes ms") << 1 << 30 << 30000u;
    QTest::newRow("largest count") << 0 << 9999 << 9999u;
    QTest::newRow("largest time") << 1 << 9999 << 9999000u;
}

void TestBorvMeasureParamSet::averagingModeShapesTheRecord() {
    QFETCH(int, mode);
    QFETCH(int, value);
    QFETCH(quint32, measureTime);

    child<QComboBox>("comboBox_AveMode")->setCurrentIndex(mode);
    // setValue() clamps to the box's range, so the 9999 rows also prove that the box accepts that
    // much. The mode is set first because switching it swaps the value shown.
    child<QSpinBox>("spinBox_ALA")->setValue(value);
    clickOk();
    QCOMPARE(records.size(), 1);
    QCOMPARE(int(records.first().aveMode), mode);
    // Count and time both carry the entered number, whichever mode is active; only measureTime
    // depends on the mode.
    QCOMPARE(int(records.first().aveCount), value);
    QCOMPARE(int(records.first().aveTime), value);
    QCOMPARE(records.first().measureTime, measureTime);
}

// Both limits are inclusive, so each is tested on the limit and 0.01 beyond it.
void TestBorvMeasureParamSet::thresholdsOutsideTheirRangeAreRefused_data() {
    QTest::addColumn<double>("reflectance");
    QTest::addColumn<double>("backscatter");
    QTest::addColumn<QString>("message"); // empty: accepted

    const QString reflectance = "The range of Reflectance Threshold is -14.00 ~ -70.00";
    const QString backscatter = "The range of Backscatter coefficient is -40.00 ~ -90.00";
    QTest::newRow("reflectance -14.00 passes") << -14.0 << -82.1 << QString();
    QTest::newRow("reflectance -70.00 passes") << -70.0 << -82.1 << QString();
    QTest::newRow("reflectance -13.99 refused") << -13.99 << -82.1 << reflectance;
    QTest::newRow("reflectance -70.01 refused") << -70.01 << -82.1 << reflectance;
    QTest::newRow("backscatter -40.00 passes") << -65.0 << -40.0 << QString();
    QTest::newRow("backscatter -90.00 passes") << -65.0 << -90.0 << QString();
    QTest::newRow("backscatter -39.99 refused") << -65.0 << -39.99 << backscatter;
    QTest::newRow("backscatter -90.01 refused") << -65.0 << -90.01 << backscatter;
    // The reflectance check comes first and ends the attempt, so one warning appears, not two.
    QTest::newRow("both wrong: reflectance only") << 0.0 << 0.0 << reflectance;
}

void TestBorvMeasureParamSet::thresholdsOutsideTheirRangeAreRefused() {
    QFETCH(double, reflectance);
    QFETCH(double, backscatter);
    QFETCH(QString, message);

    // The outcome is judged partly by visibility: a dialog never shown would pass as closed and
    // fail as still open.
    dialog->show();
    child<QDoubleSpinBox>("doubleSpinBox_RT")->setValue(reflectance);
    child<QDoubleSpinBox>("doubleSpinBox_BC")->setValue(backscatter);
    // Has to exist before the click, since the warning is raised while OK is being handled.
    WarningBoxCatcher catcher;
    clickOk();
    // Keep this last: a failed check inside the helper returns only from the helper, so statements
    // after it would still run.
    checkThresholdOutcome(catcher, records, *dialog, reflectance, backscatter, message);
}

void TestBorvMeasureParamSet::userWavelengthChoiceSetsIorAndBackscatter() {
    auto* const wave = child<QComboBox>("comboBox_Wave");
    // Key presses make the combo box emit activated(), which setCurrentIndex() does not. The index
    // and backscatter fields follow only such a user choice.
    chooseByKeys(wave, 6);
    QCOMPARE(wave->currentText(), QStringLiteral("1310"));
    QCOMPARE(child<QDoubleSpinBox>("doubleSpinBox_ZSL")->value(), 1.4677);
    QCOMPARE(child<QDoubleSpinBox>("doubleSpinBox_BC")->value(), -79.6);

    chooseByKeys(wave, 8);
    QCOMPARE(child<QDoubleSpinBox>("doubleSpinBox_ZSL")->value(), 1.49);
    QCOMPARE(child<QDoubleSpinBox>("doubleSpinBox_BC")->value(), -66.3);
    clickOk();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().wave, 850u);
}

// The counterpart of the test above: the same item set from code leaves the starting 1.46832 and
// -82.1 in place.
void TestBorvMeasureParamSet::wavelengthSetFromCodeChangesNothing() {
    child<QComboBox>("comboBox_Wave")->setCurrentIndex(6);
    QCOMPARE(child<QDoubleSpinBox>("doubleSpinBox_ZSL")->value(), 1.46832);
    QCOMPARE(child<QDoubleSpinBox>("doubleSpinBox_BC")->value(), -82.1);
}

void TestBorvMeasureParamSet::defaultEmitsDefaultsAndKeepsTheForm() {
    dialog->show();
    child<QComboBox>("comboBox_Dis")->setCurrentIndex(2);
    child<QComboBox>("comboBox_AveMode")->setCurrentIndex(0);
    child<QComboBox>("comboBox_Wave")->setCurrentIndex(6);
    // Differs from the 1.4677 that belongs to 1310, so the record shows whether the index came
    // from the form or from the wavelength.
    child<QDoubleSpinBox>("doubleSpinBox_ZSL")->setValue(1.6);
    child<QDoubleSpinBox>("doubleSpinBox_RT")->setValue(-20.0);
    child<QDoubleSpinBox>("doubleSpinBox_BC")->setValue(-85.0);
    child<QDoubleSpinBox>("doubleSpinBoxnRf")->setValue(3.0);
    child<QSpinBox>("spinBox_End")->setValue(40);
    child<QComboBox>("comboBox_Accuracy")->setCurrentIndex(0);

    QTest::mouseClick(child<QPushButton>("pushButton_default"), Qt::LeftButton);
    QCOMPARE(records.size(), 1);
    const param::MeasureSettingTyp& r = records.first();
    QCOMPARE(int(r.disRangeMode), 1);
    QCOMPARE(r.disRange, 0u);
    QCOMPARE(int(r.pulseWidthMode), 1);
    QCOMPARE(r.pulseWidth, 0u);
    // Here time, count and time setting are all 0, unlike OK on a fresh dialog, which sends 1000,
    // 1 and 1.
    QCOMPARE(r.measureTime, 0u);
    QCOMPARE(int(r.aveMode), 2);
    QCOMPARE(int(r.aveCount), 0);
    QCOMPARE(int(r.aveTime), 0);
    // Not everything is reset: wavelength and backscatter come from the form, and the index is
    // derived from that wavelength, giving 1.4677 instead of the entered 1.6.
    QCOMPARE(r.wave, 1310u);
    QCOMPARE(r.ior, 1.4677f);
    QCOMPARE(r.reflectThreshold, -65.0f);
    QCOMPARE(r.lossThreshold, 0.2f);
    QCOMPARE(r.backscatter, -85.0f);
    QCOMPARE(r.endThreshold, 5u);
    QCOMPARE(r.samplingMode, 1u);
    QVERIFY(!dialog->isVisible());

    // The closed dialog still exists because the test owns it, so its widgets can be read. They
    // keep the entered values although the record carried defaults.
    QCOMPARE(child<QComboBox>("comboBox_Dis")->currentIndex(), 2);
    QCOMPARE(child<QDoubleSpinBox>("doubleSpinBox_ZSL")->value(), 1.6);
    QCOMPARE(child<QDoubleSpinBox>("doubleSpinBox_RT")->value(), -20.0);
    QCOMPARE(child<QSpinBox>("spinBox_End")->value(), 40);
    QCOMPARE(child<QComboBox>("comboBox_Accuracy")->currentIndex(), 0);
}

void TestBorvMeasureParamSet::cancelEmitsNothing() {
    dialog->show();
    child<QDoubleSpinBox>("doubleSpinBox_RT")->setValue(-30.0);
    QTest::mouseClick(child<QPushButton>("pushButton_cancel"), Qt::LeftButton);
    QVERIFY(records.isEmpty());
    QVERIFY(!dialog->isVisible());
    QCOMPARE(child<QDoubleSpinBox>("doubleSpinBox_RT")->value(), -30.0);
}

// Below 1000, zero and negatives included, the number stays in nanoseconds. From 1000 on it is
// divided by 1000 and shown with at most two decimals and no trailing zeros: 1500 gives 1.5, 1234
// gives 1.23, 3000 gives 3.
void TestBorvMeasureParamSet::pulseWidthText_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");

    QTest::newRow("named 2500") << 2500 << "2.5" + us;
    QTest::newRow("named 1000") << 1000 << "1" + us;
    QTest::newRow("named 5") << 5 << "5" + ns;
    QTest::newRow("unnamed below 1us") << 750 << "750" + ns;
    QTest::newRow("zero") << 0 << "0" + ns;
    QTest::newRow("negative") << -5 << "-5" + ns;
    QTest::newRow("one decimal") << 1500 << "1.5" + us;
    QTest::newRow("two decimals") << 1250 << "1.25" + us;
    QTest::newRow("cut to two decimals") << 1234 << "1.23" + us;
    QTest::newRow("whole, no decimals") << 3000 << "3" + us;
    QTest::newRow("whole, two digits") << 12000 << "12" + us;
    QTest::newRow("large whole") << 1000000 << "1000" + us;
}

void TestBorvMeasureParamSet::pulseWidthText() {
    QFETCH(int, width);
    QFETCH(QString, text);
    QCOMPARE(dialog->pulseWidthText(width), text);
}

// Rows sit on both sides of each band edge. 1.4677 is also the fallback between and outside the
// bands, so 1299, 901, 849, 0 and -1 all give it, while 1300 to 1309 and 850 to 900 have values of
// their own.
void TestBorvMeasureParamSet::defaultIorFollowsWavelengthBands_data() {
    QTest::addColumn<int>("nm");
    QTest::addColumn<float>("ior");

    QTest::newRow("1625") << 1625 << 1.4687f;
    QTest::newRow("1610 lower edge") << 1610 << 1.4687f;
    QTest::newRow("1609") << 1609 << 1.46832f;
    QTest::newRow("1550") << 1550 << 1.46832f;
    QTest::newRow("1490") << 1490 << 1.46832f;
    QTest::newRow("1489") << 1489 << 1.4677f;
    QTest::newRow("1310") << 1310 << 1.4677f;
    QTest::newRow("1309") << 1309 << 1.486f;
    QTest::newRow("1300") << 1300 << 1.486f;
    QTest::newRow("1299") << 1299 << 1.4677f;
    QTest::newRow("901") << 901 << 1.4677f;
    QTest::newRow("900") << 900 << 1.49f;
    QTest::newRow("850") << 850 << 1.49f;
    QTest::newRow("849") << 849 << 1.4677f;
    QTest::newRow("0") << 0 << 1.4677f;
    QTest::newRow("negative") << -1 << 1.4677f;
}

void TestBorvMeasureParamSet::defaultIorFollowsWavelengthBands() {
    QFETCH(int, nm);
    QFETCH(float, ior);
    // QCOMPARE allows floats a tiny relative difference, far smaller than the gap between
    // neighbouring bands such as 1.4677 and 1.46832.
    QCOMPARE(defaultIOR(nm), ior);
}

// The test class is declared in a .cpp file, so its generated moc code has to be included below.
QTEST_MAIN(TestBorvMeasureParamSet)
#include "tst_borvmeasureparamset.moc"
