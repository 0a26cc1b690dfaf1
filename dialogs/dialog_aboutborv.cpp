/*
 * Fills the labels of an information dialog from one record, driven by two tables instead of a
 * setText per field. Each table entry pairs label members of the generated form with string
 * members of the record, so adding a row means adding an entry. The record's code is first turned
 * into a layout number, which picks one caption and value pair from each identity row. The
 * constructor runs the same fill, and a later call overwrites the texts of the earlier one.
 */
#include "dialogs/dialog_aboutborv.h"

#include "ui_dialog_aboutborv.h"

#include <array>
#include <utility>

namespace {

using Info = param::ModuleInfoTyp;
using Form = Ui_Dialog_AboutBORV;

// Which information set the MINF answer carried: code 6 the first set, code 8 the second,
// code 10 (and anything above 8) the second with its extension.
enum InfoLayout { FirstSet, SecondSet, ExtendedSet, LayoutCount };

// A caption and the record text beneath it; no caption means an emptied row.
struct Line {
    // Kept untranslated and passed through tr() at fill time, so the QT_TRANSLATE_NOOP context has
    // to be the dialog's class name.
    const char* caption;
    QString Info::*value;
};

struct IdentityRow {
    QLabel* Form::*captionLabel;
    QLabel* Form::*valueLabel;
    // Needs an entry for each InfoLayout value in enum order, because the layout is used directly
    // as the index.
    std::array<Line, LayoutCount> lines; // by InfoLayout
};

// Puts empty text in both labels, so a dialog refilled from code 10 to code 8 does not keep the
// old upgrade version.
constexpr Line Empty{nullptr, nullptr};

constexpr IdentityRow IdentityRows[] = {
    {&Form::label,
     &Form::label_makername,
     {{{QT_TRANSLATE_NOOP("Dialog_AboutBORV", "Maker name:"), &Info::makerName},
       {QT_TRANSLATE_NOOP("Dialog_AboutBORV", "Manufacturer:"), &Info::manufacturer},
       {QT_TRANSLATE_NOOP("Dialog_AboutBORV", "Manufacturer:"), &Info::manufacturer}}}},
    {&Form::label_3,
     &Form::label_modulename,
     {{{QT_TRANSLATE_NOOP("Dialog_AboutBORV", "Module name:"), &Info::moduleName},
       {QT_TRANSLATE_NOOP("Dialog_AboutBORV", "Module type:"), &Info::moduleType},
       {QT_TRANSLATE_NOOP("Dialog_AboutBORV", "Module type:"), &Info::moduleType}}}},
    {&Form::label_5,
     &Form::label_comment,
     {{{QT_TRANSLATE_NOOP("Dialog_AboutBORV", "Comment:"), &Info::comment},
       {QT_TRANSLATE_NOOP("Dialog_AboutBORV", "Hardware version:"), &Info::hardwareVer},
       {QT_TRANSLATE_NOOP("Dialog_AboutBORV", "Hardware version:"), &Info::hardwareVer}}}},
    {&Form::label_6,
     &Form::label_serialnumber,
     {{{QT_TRANSLATE_NOOP("Dialog_AboutBORV", "Serial number:"), &Info::serialNumber},
       {QT_TRANSLATE_NOOP("Dialog_AboutBORV", "FPGA version:"), &Info::FPGAver},
       {QT_TRANSLATE_NOOP("Dialog_AboutBORV", "FPGA version:"), &Info::FPGAver}}}},
    {&Form::label_7,
     &Form::label_MAC,
     {{{QT_TRANSLATE_NOOP("Dialog_AboutBORV", "MAC address:"), &Info::macAddress},
       {QT_TRANSLATE_NOOP("Dialog_AboutBORV", "Solfware version:"), &Info::softwareVer},
       {QT_TRANSLATE_NOOP("Dialog_AboutBORV", "Solfware version:"), &Info::softwareVer}}}},
    {&Form::label_8,
     &Form::label_solftver,
     {{{QT_TRANSLATE_NOOP("Dialog_AboutBORV", "Software version:"), &Info::softwareVersion},
       {QT_TRANSLATE_NOOP("Dialog_AboutBORV", "Date of production:"), &Info::production},
       {QT_TRANSLATE_NOOP("Dialog_AboutBORV", "Date of production:"), &Info::production}}}},
    {&Form::label_Cali_T,
     &Form::label_Cali,
     {{Empty,
       {QT_TRANSLATE_NOOP("Dialog_AboutBORV", "Calibration date:"), &Info::calibrationDate},
       {QT_TRANSLATE_NOOP("Dialog_AboutBORV", "Calibration date:"), &Info::calibrationDate}}}},
    {&Form::label_Series_T,
     &Form::label_Series,
     {{Empty,
       {QT_TRANSLATE_NOOP("Dialog_AboutBORV", "Series number:"), &Info::seriesNum},
       {QT_TRANSLATE_NOOP("Dialog_AboutBORV", "Series number:"), &Info::seriesNum}}}},
    {&Form::label_Upgrade,
     &Form::label_Upgrade_input,
     {{Empty,
       Empty,
       {QT_TRANSLATE_NOOP("Dialog_AboutBORV", "Upgrade module version:"),
        &Info::upgradeModuleVer}}}},
    {&Form::label_mcu,
     &Form::label_mcu_input,
     {{Empty, Empty, {QT_TRANSLATE_NOOP("Dialog_AboutBORV", "Mcu version:"), &Info::mcuVer}}}},
};

// Has no caption member: these captions stay as the form has them, and the value does not depend
// on the layout.
struct NetworkRow {
    QLabel* Form::*valueLabel;
    QString Info::*value;
};

constexpr NetworkRow NetworkRows[] = {
    {&Form::label_ip, &Info::ip},
    {&Form::label_mask, &Info::netmask},
    {&Form::label_gateway, &Info::gateway},
    {&Form::label_port, &Info::port},
};

// -1 for a code that names no layout; its rows keep what the form gave them.
int layoutOf(int code) {
    if (code == 6)
        return FirstSet;
    if (code == 8)
        return SecondSet;
    // Code 9 lands here as well as 10, while 7 and anything below 6 fall through to -1.
    if (code > 8)
        return ExtendedSet;
    return -1;
}

} // namespace

Dialog_AboutBORV::Dialog_AboutBORV(QWidget* parent, param::ModuleInfoTyp info)
    : QDialog(parent), ui(new Ui_Dialog_AboutBORV) {
    // Creates the labels, so it has to come before the fill.
    ui->setupUi(this);
    setModuleInfo(std::move(info));
}

// The form object holds only pointers; the labels are children of the dialog and go with it. The
// delete sits here because the header only forward-declares the form type.
Dialog_AboutBORV::~Dialog_AboutBORV() { delete ui; }

void Dialog_AboutBORV::setModuleInfo(param::ModuleInfoTyp info) {
    const int layout = layoutOf(info.code);
    // Keeps -1 from being used as an array index. With code 7 the identity labels are left alone,
    // including texts from an earlier call.
    if (layout >= 0) {
        for (const IdentityRow& row : IdentityRows) {
            const Line& line = row.lines[layout];
            (ui->*row.captionLabel)->setText(line.caption ? tr(line.caption) : QString());
            (ui->*row.valueLabel)->setText(line.value ? info.*line.value : QString());
        }
    }
    for (const NetworkRow& row : NetworkRows)
        (ui->*row.valueLabel)->setText(info.*row.value);
}
