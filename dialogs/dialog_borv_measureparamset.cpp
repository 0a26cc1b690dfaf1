/*
 * Turns the form's choices into one settings record and emits it, either as entered or with preset
 * values. The lists are filled from the measure table and their positions then serve as table
 * indices, so item order must follow the table. Choosing a range rebuilds the pulse width list,
 * choosing a wavelength resets the refraction index and backscatter value, and switching the
 * averaging mode swaps the number in the shared spin box.
 */
#include "dialogs/dialog_borv_measureparamset.h"

#include "dialogs/captionwidths.h"
#include "dialogs/thresholdcheck.h"
#include "ui_dialog_borv_measureparamset.h"

#include <QMessageBox>

#include <climits>

namespace {

struct IorBand {
    int fromNm;
    int toNm;
    float ior;
};

// First matching band wins; every other wavelength gets the fallback.
constexpr IorBand iorBands[] = {
    {1610, INT_MAX, 1.4687f}, {1490, 1609, 1.46832f}, {1310, 1489, 1.4677f},
    {1300, 1309, 1.486f},     {850, 900, 1.49f},
};
constexpr float fallbackIor = 1.4677f;

// The values are positions in comboBox_AveMode and go into aveMode unchanged, so reordering the
// combo box would change what is sent.
enum AveMode { aveByCount = 0, aveByTime = 1, aveAuto = 2 };

// The module accepts no more than eight widths for any range.
constexpr int pulseSlotsOffered = 8;

constexpr int initialWaveIndex = 3; // 1550 nm

// Checked in this order; only the first failure is reported.
constexpr ThresholdCheck thresholdChecks[] = {
    {&param::MeasureSettingTyp::reflectThreshold, -70.0f, -14.0f,
     QT_TRANSLATE_NOOP("Dialog_BORV_MeasureParamSet",
                       "The range of Reflectance Threshold is -14.00 ~ -70.00")},
    {&param::MeasureSettingTyp::backscatter, -90.0f, -40.0f,
     QT_TRANSLATE_NOOP("Dialog_BORV_MeasureParamSet",
                       "The range of Backscatter coefficient is -40.00 ~ -90.00")},
};

} // namespace

// Band ends are inclusive: 1550 falls in 1490 to 1609 and gives 1.46832, while 1000 is in no band
// and gives the fallback, as does the 0 chosenWave returns without a selection.
float defaultIOR(int nm) {
    for (const IorBand& band : iorBands) {
        if (nm >= band.fromNm && nm <= band.toNm)
            return band.ior;
    }
    return fallbackIor;
}

Dialog_BORV_MeasureParamSet::Dialog_BORV_MeasureParamSet(Communicator* comm, QWidget* parent)
    : QDialog(parent), comm(comm), ui(new Ui::Dialog_BORV_MeasureParamSet) {
    // Also connects the on_ slots by name, so filling the combo boxes below already runs their
    // index-changed slots.
    ui->setupUi(this);

    ui->comboBox_Dis->clear();
    ui->comboBox_Dis->addItem(tr("Auto"));
    for (const OptionSlot& range : table.ranges)
        ui->comboBox_Dis->addItem(range.name);

    ui->comboBox_Pulse->clear();
    ui->comboBox_Pulse->addItem(tr("Auto"));

    ui->comboBox_Wave->clear();
    for (const quint32 nm : table.waves)
        ui->comboBox_Wave->addItem(QString::number(nm));
    ui->comboBox_Wave->setCurrentIndex(initialWaveIndex);

    // setCurrentIndex does not emit activated, so the values the two wavelength slots would set
    // are put in here.
    ui->doubleSpinBox_ZSL->setValue(double(defaultIOR(int(table.waves[initialWaveIndex]))));
    ui->doubleSpinBox_BC->setValue(table.backscatterDefaults[initialWaveIndex]);

    // The slot connected by name in setupUi comes first, so the default settings are emitted
    // before the dialog closes.
    connect(ui->pushButton_default, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->pushButton_cancel, &QPushButton::clicked, this, &QDialog::close);
    fitCaptions(findChildren<QLabel*>());
    fitDialogToLayout(this);
}

Dialog_BORV_MeasureParamSet::~Dialog_BORV_MeasureParamSet() { delete ui; }

QString Dialog_BORV_MeasureParamSet::pulseWidthText(int ns) const {
    // A width listed in the table keeps the table's name; the formatting below is only for the
    // others.
    for (const OptionSlot& pulse : table.pulses) {
        if (qint64(pulse.value) == ns)
            return pulse.name;
    }
    if (ns < 1000)
        return QString::number(ns) + QStringLiteral("ns");

    // Whole microseconds get no decimals, whole tenths get one and the rest two: 2000 gives 2,
    // 2500 gives 2.5 and 1250 gives 1.25.
    const int remainder = ns % 1000;
    const double micro = double(float(ns) / 1000.0f);
    QString number;
    if (remainder == 0)
        number = QString::number(micro, 'g', 6);
    else
        number = QString::number(micro, 'f', remainder % 100 == 0 ? 1 : 2);
    return number + QString::fromUtf8("μs");
}

quint32 Dialog_BORV_MeasureParamSet::chosenWave() const {
    const int index = ui->comboBox_Wave->currentIndex();
    if (index < 0 || index >= int(table.waves.size()))
        return 0;
    return table.waves[std::size_t(index)];
}

param::MeasureSettingTyp Dialog_BORV_MeasureParamSet::formSettings() const {
    param::MeasureSettingTyp settings;

    const int rangeIndex = ui->comboBox_Dis->currentIndex();
    // Position 0 is Auto and -1 is no selection. The pulse width mode follows the range, and in
    // automatic mode both values keep the record's initial contents.
    const bool autoRange = rangeIndex < 1;
    settings.disRangeMode = autoRange ? 1 : 0;
    settings.pulseWidthMode = autoRange ? 1 : 0;
    if (!autoRange && rangeIndex <= int(table.ranges.size())) {
        const std::size_t range = std::size_t(rangeIndex - 1);
        settings.disRange = table.ranges[range].value;
        const int pulseIndex = ui->comboBox_Pulse->currentIndex();
        // The pulse list has no Auto item once a range is chosen, so its position is the slot
        // number itself. This holds only while the used slots of a range come before its zero
        // ones.
        if (pulseIndex >= 0 && pulseIndex < int(table.rangePulses[range].size()))
            settings.pulseWidth = table.rangePulses[range][std::size_t(pulseIndex)].value;
    }

    const int average = ui->spinBox_ALA->value();
    settings.aveMode = quint8(ui->comboBox_AveMode->currentIndex());
    // A count goes in as it is, while the other modes multiply by 1000: 15 becomes 15 by count and
    // 15000 by time.
    settings.measureTime = quint32(settings.aveMode == aveByCount ? average : average * 1000);
    settings.aveCount = quint16(average);
    settings.aveTime = quint16(average);

    settings.wave = chosenWave();
    settings.ior = float(ui->doubleSpinBox_ZSL->value());
    settings.reflectThreshold = float(ui->doubleSpinBox_RT->value());
    settings.lossThreshold = float(ui->doubleSpinBoxnRf->value());
    settings.backscatter = float(ui->doubleSpinBox_BC->value());
    settings.endThreshold = quint32(ui->spinBox_End->value());
    settings.samplingMode = quint32(ui->comboBox_Accuracy->currentIndex());
    return settings;
}

void Dialog_BORV_MeasureParamSet::on_pushButton_ok_clicked() {
    const param::MeasureSettingTyp settings = formSettings();
    // A failed check leaves the dialog open with the entries untouched, and nothing is emitted.
    if (const char* message = failedThreshold(settings, thresholdChecks)) {
        QMessageBox::warning(this, QStringLiteral("ERROR!"), tr(message), QMessageBox::Ok);
        return;
    }
    emit sendParams(settings);
    close();
}

// Leaves the form as it is and takes only the wavelength and backscatter value from it; the
// refraction index is looked up again, so a typed one is ignored.
void Dialog_BORV_MeasureParamSet::on_pushButton_default_clicked() {
    param::MeasureSettingTyp settings;
    settings.disRangeMode = 1;
    settings.pulseWidthMode = 1;
    settings.aveMode = aveAuto;
    settings.wave = chosenWave();
    settings.ior = defaultIOR(int(settings.wave));
    settings.reflectThreshold = -65.0f;
    settings.lossThreshold = 0.2f;
    settings.backscatter = float(ui->doubleSpinBox_BC->value());
    settings.endThreshold = 5;
    settings.samplingMode = 1;
    emit sendParams(settings);
}

void Dialog_BORV_MeasureParamSet::on_comboBox_Dis_currentIndexChanged(int index) {
    ui->comboBox_Pulse->clear();
    // Auto and the -1 of a cleared list end here. Otherwise the Auto entry shifts positions by
    // one: item 2 reads rangePulses[1].
    if (index < 1 || index > int(table.rangePulses.size())) {
        ui->comboBox_Pulse->addItem(tr("Auto"));
        return;
    }
    const PulseSlotList& pulses = table.rangePulses[std::size_t(index - 1)];
    for (int slot = 0; slot < pulseSlotsOffered; ++slot) {
        const OptionSlot& pulse = pulses[std::size_t(slot)];
        if (pulse.value != 0)
            ui->comboBox_Pulse->addItem(pulse.name);
    }
}

// One pick by the user runs both activated slots: this one sets the refraction index from the
// text, the other the backscatter value from the position.
void Dialog_BORV_MeasureParamSet::on_comboBox_Wave_activated(QString text) {
    const int nm = int(text.toUInt());
    ui->doubleSpinBox_ZSL->setValue(double(defaultIOR(nm)));
}

void Dialog_BORV_MeasureParamSet::on_comboBox_Wave_activated(int index) {
    if (index < 0 || index >= int(table.backscatterDefaults.size()))
        return;
    ui->doubleSpinBox_BC->setValue(table.backscatterDefaults[std::size_t(index)]);
}

// The combo box already shows the new mode here, so the valueChanged that setValue causes is
// stored under that mode and cannot overwrite the other mode's number.
void Dialog_BORV_MeasureParamSet::on_comboBox_AveMode_currentIndexChanged(int index) {
    switch (index) {
    case aveAuto:
        ui->spinBox_ALA->setEnabled(false);
        break;
    case aveByCount:
        ui->spinBox_ALA->setEnabled(true);
        ui->spinBox_ALA->setValue(savedAveCount);
        break;
    case aveByTime:
        ui->spinBox_ALA->setEnabled(true);
        ui->spinBox_ALA->setValue(savedAveTime);
        break;
    default:
        break;
    }
}

// Remembers the number per mode: with 30 entered by count, switching to time shows the time value,
// and switching back shows 30 again. Automatic mode stores nothing.
void Dialog_BORV_MeasureParamSet::on_spinBox_ALA_valueChanged(int value) {
    const int mode = ui->comboBox_AveMode->currentIndex();
    if (mode == aveByCount)
        savedAveCount = value;
    else if (mode == aveByTime)
        savedAveTime = value;
}
