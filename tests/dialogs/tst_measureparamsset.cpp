/*
 * Drives the measurement settings dialog through its widgets and compares the records it emits.
 * For each run init makes a Communicator; build writes a wavelength list into it, constructs the
 * dialog on top of it and appends each emitted record to records. Tests then set widgets, click a
 * button and look at records, at the form or at the layout. The list must be in place before the
 * dialog is built, since the dialog fills its wavelength box from it; a later change needs
 * refillWavelengths. cleanup destroys the dialog before the Communicator it was given.
 */
#include "dialogs/measureparamsset.h"
#include "link/communicator.h"
#include "tests/dialogs/comboitems.h"
#include "tests/dialogs/thresholdoutcome.h"
#include "tests/dialogs/warningboxcatcher.h"
#include "tests/mainwindow/form/warningtrap.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <algorithm>
#include <memory>

using WaveList = QVector<quint32>;

namespace {

const QString ns = QStringLiteral("ns");
const QString us = QString::fromUtf8("μs");
// The order matters as much as the values: tests choose by index, so 0 is 1650, 3 is 1550, 6 is
// 1310 and 8 is 850.
const QStringList formWaves{"1650", "1625", "1610", "1550", "1501", "1490", "1310", "1300", "850"};

} // namespace

class TestMeasureParamsSet : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everySlotFindsItsSignal();
    void moduleListGivesTheWavelengths();
    void wavelengthsOutsideTheBandAreSkipped_data();
    void wavelengthsOutsideTheBandAreSkipped();
    void emptyModuleListGetsTheFormDefaults();
    void everyItemSendsTheWavelengthItShows_data();
    void everyItemSendsTheWavelengthItShows();
    void laterWavelengthAnswerIsOfferedAtTheNextOpening_data();
    void laterWavelengthAnswerIsOfferedAtTheNextOpening();
    void defaultTakesIorFromTheWavelength();
    void rangeOffersOnlyItsOwnPulseWidths_data();
    void rangeOffersOnlyItsOwnPulseWidths();
    void autoRangeGivesAutomaticRecord();
    void choicesShapeTheRecord_data();
    void choicesShapeTheRecord();
    void thresholdsOutsideTheirRangeAreRefused_data();
    void thresholdsOutsideTheirRangeAreRefused();
    void defaultEmitsDefaultsAndKeepsTheForm();
    void cancelEmitsNothing();
    void hiddenRowsComeBackInTheirPlaces();
    void unknownRowsModeChangesNothing();
    void noConnectionUsesTheDialogsOwnList();
    void lastRowKeepsSpacingFromTheButtons_data();
    void lastRowKeepsSpacingFromTheButtons();

private:
    void build(const WaveList& moduleList);
    // Lookup by object name that can't return null: qFatal ends the run when the name or the type
    // doesn't match, so callers use the result unchecked.
    template <typename T> T* child(const char* name) const {
        T* const widget = dialog->findChild<T*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("the dialog has no %s", name);
        return widget;
    }
    // Gives a reference into the Communicator, not a copy: writing through it plays the module's
    // answer, and reading it shows whether the dialog changed the list. Needs comm to be set.
    TK_param::WavelengthTyp& moduleList() { return comm->proto().tamrek().moduleWavelengths; }
    void clickOk() { QTest::mouseClick(child<QPushButton>("pushButton_ok"), Qt::LeftButton); }
    // Index of the row in the main column, counted from 0, or -1 when the row is not in that
    // column.
    int rowPosition(const char* layout) const {
        return child<QVBoxLayout>("verticalLayout")->indexOf(child<QLayout>(layout));
    }

    // Declared before dialog so that it is destroyed after it, as in cleanup.
    std::unique_ptr<Communicator> comm;
    std::unique_ptr<MeasureParamsSet> dialog;
    QVector<param::MeasureSettingTyp> records;
};

void TestMeasureParamsSet::init() {
    comm = std::make_unique<Communicator>();
    records.clear();
}

// The dialog was given a plain pointer to the Communicator, so it has to go first.
void TestMeasureParamsSet::cleanup() {
    dialog.reset();
    comm.reset();
}

void TestMeasureParamsSet::build(const WaveList& list) {
    // Zero marks an unused entry, so a short list leaves the rest unused. std::copy checks no
    // bounds: the list must not be longer than the array, and the longest one here has nine
    // entries.
    moduleList().fill(0);
    std::copy(list.begin(), list.end(), moduleList().begin());
    dialog = std::make_unique<MeasureParamsSet>(comm.get(), nullptr);
    connect(dialog.get(), &MeasureParamsSet::sendParams, this,
            [this](param::MeasureSettingTyp settings) { records.append(settings); });
}

void TestMeasureParamsSet::everySlotFindsItsSignal() {
    const WarningTrap warnings;
    build({});
    QCOMPARE(warnings.messages(), QStringList());
}

void TestMeasureParamsSet::moduleListGivesTheWavelengths() {
    build({1310, 1550});
    auto* const wave = child<QComboBox>("comboBox_Wave");
    QCOMPARE(items(wave), (QStringList{"1310", "1550"}));
    // This spin box supplies the record's ior and follows the wavelength: 1310 gives 1.4677 and,
    // after the change below, 1550 gives 1.46832. The backscatter value is -84.5 for both.
    QCOMPARE(child<QDoubleSpinBox>("doubleSpinBox_ZSL")->value(), 1.4677);
    QCOMPARE(child<QDoubleSpinBox>("doubleSpinBox_BC")->value(), -84.5);
    QCOMPARE(moduleList()[2], 0u);

    chooseByKeys(wave, 1);
    QCOMPARE(child<QDoubleSpinBox>("doubleSpinBox_ZSL")->value(), 1.46832);
    QCOMPARE(child<QDoubleSpinBox>("doubleSpinBox_BC")->value(), -84.5);
    clickOk();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().wave, 1550u);
    QCOMPARE(records.first().ior, 1.46832f);
}

void TestMeasureParamsSet::wavelengthsOutsideTheBandAreSkipped_data() {
    QTest::addColumn<WaveList>("moduleList");
    QTest::addColumn<QStringList>("offered");

    // The limits are exclusive at 600 and 2000, so 601 and 1999 are the outermost wavelengths
    // kept.
    QTest::newRow("band edges 601 and 1999 kept")
        << WaveList{601, 1999} << QStringList{"601", "1999"};
    // Dropped entries leave no gap: 1310 and 1550 sit at entries 1 and 3 but become items 0 and 1.
    QTest::newRow("600 and 2000 dropped")
        << WaveList{600, 1310, 2000, 1550} << QStringList{"1310", "1550"};
    QTest::newRow("all eight answer entries")
        << WaveList{850, 1300, 1310, 1490, 1550, 1610, 1625, 1650}
        << QStringList{"850", "1300", "1310", "1490", "1550", "1610", "1625", "1650"};
    // Only entries 0 to 7 are read. 1310 at entry 7 is offered; 1550 at entry 8 lies inside the
    // band but isn't.
    QTest::newRow("entry 8 is not an answer entry")
        << WaveList{0, 0, 0, 0, 0, 0, 0, 1310, 1550} << QStringList{"1310"};
}

void TestMeasureParamsSet::wavelengthsOutsideTheBandAreSkipped() {
    QFETCH(WaveList, moduleList);
    QFETCH(QStringList, offered);
    build(moduleList);
    QCOMPARE(items(child<QComboBox>("comboBox_Wave")), offered);
}

void TestMeasureParamsSet::emptyModuleListGetsTheFormDefaults() {
    // No entry is usable: 600 and 2000 lie outside the band and the rest are zero, so the nine
    // form wavelengths appear.
    build({600, 2000, 0, 0, 0, 0, 0, 0});
    QCOMPARE(items(child<QComboBox>("comboBox_Wave")), formWaves);
    QCOMPARE(child<QComboBox>("comboBox_Wave")->currentIndex(), 0);
    QCOMPARE(child<QDoubleSpinBox>("doubleSpinBox_ZSL")->value(), 1.4687);
    QCOMPARE(child<QDoubleSpinBox>("doubleSpinBox_BC")->value(), -84.5);
    // The module's list is the module's: the dialog's own items are not written into it.
    const TK_param::WavelengthTyp untouched{{600, 2000}};
    QCOMPARE(moduleList(), untouched);
}

// Whatever the module's list looks like, the record carries the number on the chosen item,
// by "ok" and by "Default" alike.
void TestMeasureParamsSet::everyItemSendsTheWavelengthItShows_data() {
    QTest::addColumn<WaveList>("moduleList");
    QTest::newRow("no module list") << WaveList{};
    QTest::newRow("module answered 1310 1550") << WaveList{1310, 1550};
    // Offered are 1310, 1550 and 850. Item 2 must send 850, while entry 2 of the module's list is
    // 0, so an item index can't serve as a list index.
    QTest::newRow("list with gaps") << WaveList{0, 1310, 0, 2500, 1550, 0, 850};
}

void TestMeasureParamsSet::everyItemSendsTheWavelengthItShows() {
    QFETCH(WaveList, moduleList);
    build(moduleList);
    auto* const wave = child<QComboBox>("comboBox_Wave");
    for (int i = 0; i < wave->count(); ++i) {
        records.clear();
        chooseByKeys(wave, i);
        clickOk();
        QTest::mouseClick(child<QPushButton>("pushButton_default"), Qt::LeftButton);
        // One record from OK and one from Default, in click order; records is cleared at the top
        // of the loop so that the count holds for each item.
        QCOMPARE(records.size(), 2);
        const quint32 shown = wave->itemText(i).toUInt();
        QCOMPARE(records.at(0).wave, shown);
        QCOMPARE(records.at(1).wave, shown);
    }
}

// The dialog is made before any module answers; the list that arrives later is what the next
// opening offers, and a choice still on it stays chosen.
void TestMeasureParamsSet::laterWavelengthAnswerIsOfferedAtTheNextOpening_data() {
    QTest::addColumn<QString>("chosenBefore");
    QTest::addColumn<QString>("chosenAfter");
    // 1550 is kept by value, not by place: it moves from index 3 of the form's list to index 1 of
    // the module's.
    QTest::newRow("choice still offered is kept") << "1550"
                                                  << "1550";
    QTest::newRow("choice no longer offered gives the first") << "1650"
                                                              << "1310";
}

void TestMeasureParamsSet::laterWavelengthAnswerIsOfferedAtTheNextOpening() {
    QFETCH(QString, chosenBefore);
    QFETCH(QString, chosenAfter);
    build({});
    auto* const wave = child<QComboBox>("comboBox_Wave");
    chooseByKeys(wave, int(formWaves.indexOf(chosenBefore)));
    moduleList()[0] = 1310;
    moduleList()[1] = 1550;
    dialog->refillWavelengths();
    QCOMPARE(items(wave), (QStringList{"1310", "1550"}));
    QCOMPARE(wave->currentText(), chosenAfter);
    clickOk();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().wave, chosenAfter.toUInt());
}

void TestMeasureParamsSet::defaultTakesIorFromTheWavelength() {
    build({});
    child<QComboBox>("comboBox_Wave")->setCurrentIndex(6);
    // 1.6 is a hand-set value that Default must pass over: the record carries 1.4677, the value
    // belonging to 1310.
    child<QDoubleSpinBox>("doubleSpinBox_ZSL")->setValue(1.6);
    QTest::mouseClick(child<QPushButton>("pushButton_default"), Qt::LeftButton);
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().wave, 1310u);
    QCOMPARE(records.first().ior, 1.4677f);
}

void TestMeasureParamsSet::rangeOffersOnlyItsOwnPulseWidths_data() {
    QTest::addColumn<int>("range");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<quint32>("metres");
    QTest::addColumn<quint32>("pulseWidth");

    // The range index picks both the metres and the list of widths; chosen is an index into that
    // shorter list. Item 2 of 5, 10, 25, 50 and 100 ns gives 25.
    QTest::newRow("1km third width")
        << 1 << QStringList{"5" + ns, "10" + ns, "25" + ns, "50" + ns, "100" + ns} << 2 << 1000u
        << 25u;
    QTest::newRow("10km offers all eight, last")
        << 3 << QStringList{"5" + ns,   "10" + ns,  "25" + ns,  "50" + ns,
                            "100" + ns, "250" + ns, "500" + ns, "1" + us}
        << 7 << 10000u << 1000u;
    QTest::newRow("60km first width")
        << 6 << QStringList{"100" + ns, "250" + ns, "500" + ns, "1" + us, "2.5" + us, "5" + us} << 0
        << 60000u << 100u;
    // Microseconds are sent as nanoseconds: 20 μs becomes 20000.
    QTest::newRow("300km, last range")
        << 11 << QStringList{"500" + ns, "1" + us, "2.5" + us, "5" + us, "10" + us, "20" + us} << 5
        << 300000u << 20000u;
}

void TestMeasureParamsSet::rangeOffersOnlyItsOwnPulseWidths() {
    QFETCH(int, range);
    QFETCH(QStringList, offered);
    QFETCH(int, chosen);
    QFETCH(quint32, metres);
    QFETCH(quint32, pulseWidth);

    build({});
    child<QComboBox>("comboBox_Dis")->setCurrentIndex(range);
    auto* const pulse = child<QComboBox>("comboBox_Pulse");
    QCOMPARE(items(pulse), offered);
    // A new range refills the box and starts at its first width, so the width has to be chosen
    // after the range.
    QCOMPARE(pulse->currentIndex(), 0);

    pulse->setCurrentIndex(chosen);
    clickOk();
    QCOMPARE(records.size(), 1);
    QCOMPARE(int(records.first().disRangeMode), 0);
    QCOMPARE(records.first().disRange, metres);
    QCOMPARE(int(records.first().pulseWidthMode), 0);
    QCOMPARE(records.first().pulseWidth, pulseWidth);
}

void TestMeasureParamsSet::autoRangeGivesAutomaticRecord() {
    build({});
    auto* const range = child<QComboBox>("comboBox_Dis");
    // Going to index 4 first makes the return to 0 a real change; setting a combo box to its
    // current index emits no change signal.
    range->setCurrentIndex(4);
    range->setCurrentIndex(0);
    QCOMPARE(items(child<QComboBox>("comboBox_Pulse")), QStringList{"Auto"});
    clickOk();
    QCOMPARE(records.size(), 1);
    // Mode 1 marks an automatic value and goes with a zero; a chosen range or width has mode 0 and
    // its number.
    QCOMPARE(int(records.first().disRangeMode), 1);
    QCOMPARE(records.first().disRange, 0u);
    QCOMPARE(int(records.first().pulseWidthMode), 1);
    QCOMPARE(records.first().pulseWidth, 0u);
}

void TestMeasureParamsSet::choicesShapeTheRecord_data() {
    QTest::addColumn<int>("timeIndex");
    QTest::addColumn<int>("modeIndex");
    QTest::addColumn<int>("ghostIndex");
    QTest::addColumn<int>("accuracyIndex");
    QTest::addColumn<int>("rowsMode");
    QTest::addColumn<quint32>("measureTime");
    QTest::addColumn<quint32>("measureMode");

    // Times go out in milliseconds, so 90 s is 90000, and measureMode is the item index plus one:
    // item 1 gives 2.
    QTest::newRow("first choices") << 0 << 0 << 0 << 0 << 0 << 15000u << 1u;
    QTest::newRow("last choices") << 5 << 1 << 1 << 1 << 0 << 180000u << 2u;
    QTest::newRow("90s") << 3 << 0 << 1 << 0 << 0 << 90000u << 1u;
    // rowsMode 1 takes the ghost and accuracy rows out of the layout, yet their boxes still exist
    // and fill the record.
    QTest::newRow("hidden rows still count") << 1 << 1 << 0 << 0 << 1 << 30000u << 2u;
}

void TestMeasureParamsSet::choicesShapeTheRecord() {
    QFETCH(int, timeIndex);
    QFETCH(int, modeIndex);
    QFETCH(int, ghostIndex);
    QFETCH(int, accuracyIndex);
    QFETCH(int, rowsMode);
    QFETCH(quint32, measureTime);
    QFETCH(quint32, measureMode);

    build({});
    dialog->setRowsMode(rowsMode);
    child<QComboBox>("comboBox_MeaTime")->setCurrentIndex(timeIndex);
    child<QComboBox>("comboBox_MeaMode")->setCurrentIndex(modeIndex);
    child<QComboBox>("comboBox_Ghost")->setCurrentIndex(ghostIndex);
    child<QComboBox>("comboBox_Accuracy")->setCurrentIndex(accuracyIndex);
    child<QDoubleSpinBox>("doubleSpinBoxnRf")->setValue(0.35);
    child<QSpinBox>("spinBox_End")->setValue(17);
    clickOk();

    QCOMPARE(records.size(), 1);
    const param::MeasureSettingTyp& r = records.first();
    QCOMPARE(r.measureTime, measureTime);
    QCOMPARE(r.measureMode, measureMode);
    QCOMPARE(r.ghost, quint32(ghostIndex));
    QCOMPARE(r.samplingMode, quint32(accuracyIndex));
    QCOMPARE(r.wave, 1650u);
    QCOMPARE(r.ior, 1.4687f);
    QCOMPARE(r.backscatter, -84.5f);
    QCOMPARE(r.reflectThreshold, -65.0f);
    QCOMPARE(r.lossThreshold, 0.35f);
    QCOMPARE(r.endThreshold, 17u);
    QCOMPARE(int(r.aveMode), 0);
    QCOMPARE(int(r.aveCount), 0);
    QCOMPARE(int(r.aveTime), 0);
}

void TestMeasureParamsSet::thresholdsOutsideTheirRangeAreRefused_data() {
    QTest::addColumn<double>("reflectance");
    QTest::addColumn<double>("backscatter");
    QTest::addColumn<QString>("message"); // empty: accepted

    const QString reflectance = "The range of Reflectance Threshold is -10.00 ~ -80.00";
    const QString backscatter = "The range of Backscatter coefficient is -40.00 ~ -100.00";
    // Both limits belong to the range, and 0.01 past either one is refused.
    QTest::newRow("reflectance -10.00 passes") << -10.0 << -84.5 << QString();
    QTest::newRow("reflectance -80.00 passes") << -80.0 << -84.5 << QString();
    QTest::newRow("reflectance -9.99 refused") << -9.99 << -84.5 << reflectance;
    QTest::newRow("reflectance -80.01 refused") << -80.01 << -84.5 << reflectance;
    QTest::newRow("backscatter -40.00 passes") << -65.0 << -40.0 << QString();
    QTest::newRow("backscatter -100.00 passes") << -65.0 << -100.0 << QString();
    QTest::newRow("backscatter -39.99 refused") << -65.0 << -39.99 << backscatter;
    QTest::newRow("backscatter -100.01 refused") << -65.0 << -100.01 << backscatter;
    // -5 and -200 are both out of range; only the reflectance message is expected, so that check
    // comes first and ends the attempt.
    QTest::newRow("both wrong: reflectance only") << -5.0 << -200.0 << reflectance;
}

void TestMeasureParamsSet::thresholdsOutsideTheirRangeAreRefused() {
    QFETCH(double, reflectance);
    QFETCH(double, backscatter);
    QFETCH(QString, message);

    build({});
    dialog->show();
    // setValue clamps to the spin box's own range, so that range has to be wider than the accepted
    // one for the refused values to get in.
    child<QDoubleSpinBox>("doubleSpinBox_RT")->setValue(reflectance);
    child<QDoubleSpinBox>("doubleSpinBox_BC")->setValue(backscatter);
    WarningBoxCatcher catcher;
    clickOk();
    checkThresholdOutcome(catcher, records, *dialog, reflectance, backscatter, message);
}

void TestMeasureParamsSet::defaultEmitsDefaultsAndKeepsTheForm() {
    build({1310, 1550});
    dialog->show();
    child<QComboBox>("comboBox_Dis")->setCurrentIndex(3);
    child<QComboBox>("comboBox_MeaTime")->setCurrentIndex(4);
    child<QComboBox>("comboBox_Wave")->setCurrentIndex(1);
    child<QComboBox>("comboBox_MeaMode")->setCurrentIndex(1);
    child<QComboBox>("comboBox_Ghost")->setCurrentIndex(0);
    child<QComboBox>("comboBox_Accuracy")->setCurrentIndex(0);
    child<QDoubleSpinBox>("doubleSpinBox_BC")->setValue(-70.0);
    child<QDoubleSpinBox>("doubleSpinBox_RT")->setValue(-30.0);
    child<QDoubleSpinBox>("doubleSpinBoxnRf")->setValue(1.0);
    child<QSpinBox>("spinBox_End")->setValue(30);

    QTest::mouseClick(child<QPushButton>("pushButton_default"), Qt::LeftButton);
    QCOMPARE(records.size(), 1);
    const param::MeasureSettingTyp& r = records.first();
    // Default sends mode 0 with zero range and width, unlike the Auto choice, which sends mode 1.
    QCOMPARE(int(r.disRangeMode), 0);
    QCOMPARE(r.disRange, 0u);
    QCOMPARE(int(r.pulseWidthMode), 0);
    QCOMPARE(r.pulseWidth, 0u);
    QCOMPARE(r.measureTime, 15000u);
    // Wavelength and backscatter come from the form, 1550 and -70, and ior follows the wavelength.
    // The other choices made above are ignored: item 4 of the time box is set, but 15000 is sent.
    QCOMPARE(r.wave, 1550u);
    QCOMPARE(r.measureMode, 1u);
    QCOMPARE(r.ior, 1.46832f);
    QCOMPARE(r.reflectThreshold, -65.0f);
    QCOMPARE(r.ghost, 1u);
    QCOMPARE(r.lossThreshold, 0.0f);
    QCOMPARE(r.backscatter, -70.0f);
    QCOMPARE(r.endThreshold, 5u);
    QCOMPARE(r.samplingMode, 1u);
    QVERIFY(!dialog->isVisible());

    QCOMPARE(child<QComboBox>("comboBox_Dis")->currentIndex(), 3);
    QCOMPARE(child<QComboBox>("comboBox_MeaTime")->currentIndex(), 4);
    QCOMPARE(child<QDoubleSpinBox>("doubleSpinBox_RT")->value(), -30.0);
    QCOMPARE(child<QSpinBox>("spinBox_End")->value(), 30);
}

void TestMeasureParamsSet::cancelEmitsNothing() {
    build({});
    dialog->show();
    child<QComboBox>("comboBox_MeaTime")->setCurrentIndex(2);
    QTest::mouseClick(child<QPushButton>("pushButton_cancel"), Qt::LeftButton);
    QVERIFY(records.isEmpty());
    QVERIFY(!dialog->isVisible());
    QCOMPARE(child<QComboBox>("comboBox_MeaTime")->currentIndex(), 2);
}

void TestMeasureParamsSet::hiddenRowsComeBackInTheirPlaces() {
    build({});
    // isVisible() is true only for widgets of a shown window, so the checks below need the dialog
    // open.
    dialog->show();
    const QWidget* const rowWidgets[] = {child<QLabel>("label_2"),
                                         child<QComboBox>("comboBox_Ghost"), child<QLabel>("label"),
                                         child<QComboBox>("comboBox_Accuracy")};
    WarningTrap warnings;

    // rowPosition finds a taken-out row only while the form still owns it.
    dialog->setRowsMode(1);
    // Taking out two rows moves horizontalLayout_10 from 10 to 9, because only horizontalLayout_11
    // stood above it.
    QCOMPARE(rowPosition("horizontalLayout_11"), -1);
    QCOMPARE(rowPosition("horizontalLayout_8"), -1);
    QCOMPARE(rowPosition("horizontalLayout_10"), 9);
    for (const QWidget* widget : rowWidgets)
        QVERIFY(!widget->isVisible());
    // Asking again for the same mode must not take out or shift anything more.
    dialog->setRowsMode(1);
    QCOMPARE(rowPosition("horizontalLayout_10"), 9);

    // The second round repeats mode 0 while the rows are already back: they mustn't be inserted
    // twice, which would shift the positions.
    for (int round = 0; round < 2; ++round) {
        dialog->setRowsMode(0);
        QCOMPARE(rowPosition("horizontalLayout_RT"), 8);
        QCOMPARE(rowPosition("horizontalLayout_11"), 9);
        QCOMPARE(rowPosition("horizontalLayout_10"), 10);
        QCOMPARE(rowPosition("horizontalLayout_8"), 11);
        QCOMPARE(rowPosition("horizontalLayout"), 12);
        for (const QWidget* widget : rowWidgets)
            QVERIFY(widget->isVisible());
    }
    QCOMPARE(warnings.messages(), QStringList());
}

void TestMeasureParamsSet::unknownRowsModeChangesNothing() {
    build({});
    dialog->setRowsMode(1);
    // Unknown modes are tried once with the rows out and once with them in, so both states are
    // shown to stay.
    dialog->setRowsMode(2);
    dialog->setRowsMode(-1);
    QCOMPARE(rowPosition("horizontalLayout_11"), -1);
    dialog->setRowsMode(0);
    dialog->setRowsMode(2);
    QCOMPARE(rowPosition("horizontalLayout_11"), 9);
    QCOMPARE(rowPosition("horizontalLayout_8"), 11);
}

void TestMeasureParamsSet::noConnectionUsesTheDialogsOwnList() {
    // build passes comm, so the dialog is made and connected by hand here, with a null
    // Communicator.
    dialog = std::make_unique<MeasureParamsSet>(nullptr, nullptr);
    connect(dialog.get(), &MeasureParamsSet::sendParams, this,
            [this](param::MeasureSettingTyp settings) { records.append(settings); });
    QCOMPARE(items(child<QComboBox>("comboBox_Wave")), formWaves);
    child<QComboBox>("comboBox_Wave")->setCurrentIndex(8);
    clickOk();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().wave, 850u);
}

void TestMeasureParamsSet::lastRowKeepsSpacingFromTheButtons_data() {
    QTest::addColumn<int>("rowsMode");
    QTest::addColumn<QString>("lastRow");
    QTest::newRow("TAMREK, accuracy last") << 0 << "horizontalLayout_8";
    QTest::newRow("TAMREKC, end threshold last") << 1 << "horizontalLayout_10";
}

// Held to the form's small height, the rows give way before the spacing does: the last row
// keeps the layout's spacing from the buttons, in both row sets.
void TestMeasureParamsSet::lastRowKeepsSpacingFromTheButtons() {
    QFETCH(int, rowsMode);
    QFETCH(QString, lastRow);
    build({});
    dialog->setRowsMode(rowsMode);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));

    const auto* layout = child<QVBoxLayout>("verticalLayout");
    const int last = layout->indexOf(child<QLayout>(qPrintable(lastRow)));
    // The last item of the column is the button row, so the last settings row is at count minus 2:
    // index 11 of 13 items in mode 0, index 9 of 11 in mode 1.
    QCOMPARE(last, layout->count() - 2);
    int rowBottom = 0;
    const QLayout* row = layout->itemAt(last)->layout();
    for (int i = 0; i < row->count(); ++i) {
        if (const QWidget* widget = row->itemAt(i)->widget())
            rowBottom = std::max(rowBottom, widget->geometry().bottom());
    }
    int buttonsTop = dialog->height();
    for (const char* name : {"pushButton_default", "pushButton_ok", "pushButton_cancel"})
        buttonsTop = std::min(buttonsTop, child<QPushButton>(name)->geometry().top());
    // bottom() is the last pixel of a widget, hence the -1: a bottom of 99 and a top of 106 leave
    // 6 free pixels.
    QVERIFY2(buttonsTop - rowBottom - 1 >= layout->spacing(),
             qPrintable(QString("row ends at %1, buttons start at %2, spacing %3")
                            .arg(rowBottom)
                            .arg(buttonsTop)
                            .arg(layout->spacing())));
    // Spacing kept by pushing the buttons past the lower edge would pass the check above, so OK
    // must also lie inside the dialog.
    QVERIFY(dialog->rect().contains(child<QPushButton>("pushButton_ok")->geometry()));
}

QTEST_MAIN(TestMeasureParamsSet)
#include "tst_measureparamsset.moc"
