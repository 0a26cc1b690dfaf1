/*
 * Fills the measuring form and turns its state into a MeasureSettingTyp that leaves through
 * sendParams. Positions in the combo boxes serve as indices into the parameter tables, so the
 * items have to stay in table order. Picking a wavelength writes its defaults into the spin boxes,
 * where the user can still change them before "ok" reads the form. "ok" sends only what passes
 * thresholdChecks, while "default" sends mostly fixed values.
 */
#include "dialogs/measureparamsset.h"

#include "dialogs/captionwidths.h"
#include "dialogs/dialog_borv_measureparamset.h"
#include "dialogs/thresholdcheck.h"
#include "link/communicator.h"
#include "protocols/borv/measurechoices.h"
#include "ui_measureparamsset.h"

#include <QComboBox>
#include <QMessageBox>
#include <QStringList>

namespace {

// Entries the module's wavelength answer fills; entries outside this band are not wavelengths
// the module measures with.
constexpr std::size_t moduleWavelengthSlots = 8;
// Both ends belong to the band; a slot holding 0 falls below it and is not offered.
constexpr quint32 lowestWavelength = 601;
constexpr quint32 highestWavelength = 1999;

constexpr int showRows = 0;
constexpr int hideRows = 1;
// Positions in verticalLayout for putting the rows back in this order: the accuracy row's 11
// already counts the ghost row inserted at 9.
constexpr int ghostRowPosition = 9;
constexpr int accuracyRowPosition = 11;

// Checked in this order; only the first failure is reported.
constexpr ThresholdCheck thresholdChecks[] = {
    {&param::MeasureSettingTyp::reflectThreshold, -80.0f, -10.0f,
     QT_TRANSLATE_NOOP("MeasureParamsSet",
                       "The range of Reflectance Threshold is -10.00 ~ -80.00")},
    {&param::MeasureSettingTyp::backscatter, -100.0f, -40.0f,
     QT_TRANSLATE_NOOP("MeasureParamsSet",
                       "The range of Backscatter coefficient is -40.00 ~ -100.00")},
};

QStringList comboItems(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// A layout has no visibility of its own, so its widgets are switched one by one. Spacers and
// nested layouts give a null widget and are passed over.
void setRowVisible(QLayout* row, bool visible) {
    for (int i = 0; i < row->count(); ++i) {
        if (QWidget* widget = row->itemAt(i)->widget())
            widget->setVisible(visible);
    }
}

} // namespace

MeasureParamsSet::MeasureParamsSet(Communicator* comm, QWidget* parent)
    : QDialog(parent), comm(comm), ui(new Ui::MeasureParamsSet) {
    ui->setupUi(this);
    fillWavelengths(false);
    // setupUi has already connected the on_..._clicked slots by name, and slots run in the order
    // of connection: the defaults are sent first, then the dialog closes. The ok button has no
    // such connection because its slot may refuse to close.
    connect(ui->pushButton_default, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->pushButton_cancel, &QPushButton::clicked, this, &QDialog::close);
    fitCaptions(findChildren<QLabel*>());
    fitDialogToLayout(this);
}

MeasureParamsSet::~MeasureParamsSet() { delete ui; }

// Without a connection the dialog works on the (empty) list of its own model.
const TK_param::WavelengthTyp& MeasureParamsSet::moduleWavelengths() const {
    return comm ? comm->proto().tamrek().moduleWavelengths : tkTables.moduleWavelengths;
}

QStringList MeasureParamsSet::offeredWavelengths() const {
    const TK_param::WavelengthTyp& list = moduleWavelengths();
    QStringList texts;
    for (std::size_t i = 0; i < moduleWavelengthSlots; ++i) {
        if (list[i] >= lowestWavelength && list[i] <= highestWavelength)
            texts << QString::number(list[i]);
    }
    // fillWavelengths takes texts.first(), so the list must not be empty; the dialog's own
    // wavelengths stand in when no slot is within the band.
    if (texts.isEmpty()) {
        for (const MeasureChoices::Wave& wave : MeasureChoices::waves)
            texts << QString::number(wave.nm);
    }
    return texts;
}

void MeasureParamsSet::refillWavelengths() { fillWavelengths(true); }

void MeasureParamsSet::fillWavelengths(bool keepChoice) {
    const QStringList texts = offeredWavelengths();
    QComboBox* const combo = ui->comboBox_Wave;
    // -1 when the choice is not to be kept or is no longer offered; both cases lead to the
    // defaults below.
    const int kept = keepChoice ? texts.indexOf(combo->currentText()) : -1;
    if (kept >= 0 && comboItems(combo) == texts)
        return;
    combo->clear();
    combo->addItems(texts);
    // With 1550 chosen from 1310, 1550 and a new list of 1550, 1625, kept is 0: the box is
    // refilled, item 0 is selected and the spin boxes are not touched.
    if (kept >= 0) {
        // The choice, and what the user set up for it, stay as they were.
        combo->setCurrentIndex(kept);
        return;
    }
    // Filling the box from code does not emit activated, so the defaults for the first item are
    // set here instead of by on_comboBox_Wave_activated.
    ui->doubleSpinBox_ZSL->setValue(double(defaultIOR(texts.first().toInt())));
    setBackscatterAt(0);
}

// An index outside the table, such as the -1 of an empty box, leaves the spin box as it is.
void MeasureParamsSet::setBackscatterAt(int index) {
    if (index < 0 || index >= int(tkTables.backscatterDefaults.size()))
        return;
    ui->doubleSpinBox_BC->setValue(tkTables.backscatterDefaults[std::size_t(index)]);
}

// What the user chose is what the item shows; nothing else is sent.
quint32 MeasureParamsSet::chosenWave() const { return ui->comboBox_Wave->currentText().toUInt(); }

void MeasureParamsSet::setRowsMode(int mode) {
    QLayout* const rows[] = {ui->horizontalLayout_11, ui->horizontalLayout_8};
    if (mode != showRows && mode != hideRows)
        return;

    // Taking a row out lets go of it; it stays a child of the column so that it is deleted with
    // the form, and is let go again only to be put back.
    for (QLayout* row : rows) {
        // Both rows come out first in either mode, so showing them twice in a row does not insert
        // them twice.
        ui->verticalLayout->removeItem(row);
        row->setParent(ui->verticalLayout);
    }
    if (mode == hideRows) {
        for (QLayout* row : rows)
            setRowVisible(row, false);
        return;
    }
    const int positions[] = {ghostRowPosition, accuracyRowPosition};
    for (int i = 0; i < 2; ++i) {
        // insertLayout refuses a layout that still has a parent, hence the release just before it.
        rows[i]->setParent(nullptr);
        ui->verticalLayout->insertLayout(positions[i], rows[i]);
        setRowVisible(rows[i], true);
    }
    fitDialogToLayout(this);
}

void MeasureParamsSet::on_pushButton_ok_clicked() {
    param::MeasureSettingTyp settings;

    const int rangeIndex = ui->comboBox_Dis->currentIndex();
    // Item 0 is "Auto", so item 3 stands for rangeOptions[2] and rangePulseLists[2]. No selection
    // or an index past the table also counts as automatic, and the range and pulse width then keep
    // their initial values.
    const bool autoRange = rangeIndex < 1 || rangeIndex > int(tables.rangeOptions.size());
    settings.disRangeMode = autoRange ? 1 : 0;
    settings.pulseWidthMode = autoRange ? 1 : 0;
    if (!autoRange) {
        const std::size_t range = std::size_t(rangeIndex - 1);
        settings.disRange = tables.rangeOptions[range];
        const int pulseIndex = ui->comboBox_Pulse->currentIndex();
        const PulseSlotList& pulses = tables.rangePulseLists[range];
        // The box leaves out pulses of value 0, so its index fits this list only while such slots
        // come last.
        if (pulseIndex >= 0 && pulseIndex < int(pulses.size()))
            settings.pulseWidth = pulses[std::size_t(pulseIndex)].value;
    }

    const int timeIndex = ui->comboBox_MeaTime->currentIndex();
    if (timeIndex >= 0 && timeIndex < int(tables.measureTimeOptions.size()))
        settings.measureTime = tables.measureTimeOptions[std::size_t(timeIndex)];

    settings.wave = chosenWave();
    // Modes count from 1: the first item sends 1.
    settings.measureMode = quint32(ui->comboBox_MeaMode->currentIndex() + 1);
    settings.ior = float(ui->doubleSpinBox_ZSL->value());
    settings.reflectThreshold = float(ui->doubleSpinBox_RT->value());
    settings.ghost = quint32(ui->comboBox_Ghost->currentIndex());
    settings.lossThreshold = float(ui->doubleSpinBoxnRf->value());
    settings.backscatter = float(ui->doubleSpinBox_BC->value());
    settings.endThreshold = quint32(ui->spinBox_End->value());
    settings.samplingMode = quint32(ui->comboBox_Accuracy->currentIndex());

    // The limits themselves pass: a reflectance threshold of -10 is sent, -5 is refused. A refusal
    // returns before the signal and the close, so the input stays in the form.
    if (const char* message = failedThreshold(settings, thresholdChecks)) {
        QMessageBox::warning(this, QStringLiteral("ERROR!"), tr(message), QMessageBox::Ok);
        return;
    }
    emit sendParams(settings);
    close();
}

void MeasureParamsSet::on_pushButton_default_clicked() {
    param::MeasureSettingTyp settings;
    settings.measureTime = tables.measureTimeOptions[0];
    settings.wave = chosenWave();
    settings.measureMode = 1;
    // Derived from the wavelength, not read from the spin box; the backscatter below does come
    // from the form. Range and pulse width keep the initial values of MeasureSettingTyp.
    settings.ior = defaultIOR(int(settings.wave));
    settings.reflectThreshold = -65.0f;
    settings.ghost = 1;
    settings.lossThreshold = 0.0f;
    settings.backscatter = float(ui->doubleSpinBox_BC->value());
    settings.endThreshold = 5;
    settings.samplingMode = 1;
    emit sendParams(settings);
}

// Rebuilds the pulse list for the chosen range; the ok slot relies on both boxes using the same
// range index.
void MeasureParamsSet::on_comboBox_Dis_currentIndexChanged(int index) {
    ui->comboBox_Pulse->clear();
    if (index < 1 || index > int(tables.rangePulseLists.size())) {
        ui->comboBox_Pulse->addItem(tr("Auto"));
        return;
    }
    for (const OptionSlot& pulse : tables.rangePulseLists[std::size_t(index - 1)]) {
        if (pulse.value != 0)
            ui->comboBox_Pulse->addItem(pulse.name);
    }
}

// activated also comes when the user picks the current item again, which brings its defaults back
// over edited values.
void MeasureParamsSet::on_comboBox_Wave_activated(QString text) {
    ui->doubleSpinBox_ZSL->setValue(double(defaultIOR(int(text.toUInt()))));
    setBackscatterAt(ui->comboBox_Wave->currentIndex());
}
