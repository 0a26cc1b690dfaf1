/*
 * Lets the user edit the test settings, which stay in the widgets and are read through the
 * getters. The mode box decides which editors are enabled. OK passes the name through isForbidden
 * before accepting. Each show records the name and serial number, and reject() puts them back, so
 * setters must run before the dialog is shown for their values to survive a cancel.
 */
#include "dialogs/dialog_testmode.h"

#include "ui_dialog_testmode.h"

#include <QMessageBox>

#include <algorithm>
#include <iterator>

namespace {

// Characters a saved file's name may not hold; the ASCII double quote is refused as well.
// "@" and "、" stand twice, which does no harm.
constexpr char16_t ForbiddenChars[] = u" ~`·!！@…（）()@#$%^&*/:;',.?|；：，。、？、】【‘“”《》";
// 41 characters plus the literal's terminating null, which the search must leave out.
static_assert(std::size(ForbiddenChars) == 41 + 1, "41 forbidden characters");

bool isForbidden(QChar c) {
    const char16_t unit = c.unicode();
    return unit == u'"' || std::find(std::begin(ForbiddenChars), std::end(ForbiddenChars) - 1,
                                     unit) != std::end(ForbiddenChars) - 1;
}

} // namespace

Dialog_Testmode::Dialog_Testmode(QWidget* parent) : QDialog(parent), ui(new Ui_Dialog_Testmode) {
    ui->setupUi(this);
    // Matches index 0, normal mode; the slot that switches editors runs only when the index
    // changes.
    ui->checkBox_Autosave->setEnabled(false);
    ui->spinBox_interval->setEnabled(false);
}

Dialog_Testmode::~Dialog_Testmode() { delete ui; }

int Dialog_Testmode::testMode() const { return ui->comboBox_mode->currentIndex(); }

int Dialog_Testmode::interval() const { return ui->spinBox_interval->value(); }

int Dialog_Testmode::serialNumber() const { return ui->spinBox_serialNum->value(); }

QString Dialog_Testmode::fileName() const { return ui->textEdit_filename->toPlainText(); }

// A partially checked box counts as checked.
bool Dialog_Testmode::autoSave() const {
    return ui->checkBox_Autosave->checkState() != Qt::Unchecked;
}

void Dialog_Testmode::setSerialNumber(int number) { ui->spinBox_serialNum->setValue(number); }

void Dialog_Testmode::setFileName(const QString& name) {
    ui->textEdit_filename->setPlainText(name);
}

// Disabled editors keep their values; the getters still report them.
void Dialog_Testmode::on_comboBox_mode_currentIndexChanged(int index) {
    const bool normal = index == 0;
    ui->textEdit_filename->setEnabled(normal);
    ui->spinBox_serialNum->setEnabled(normal);
    ui->checkBox_Autosave->setEnabled(!normal);
    ui->spinBox_interval->setEnabled(!normal);
}

void Dialog_Testmode::on_pushButton_clicked() {
    const QString name = ui->textEdit_filename->toPlainText();
    if (name.isEmpty()) {
        QMessageBox::warning(this, tr("ERROR"), tr("Null filenames are disallowed"));
        return;
    }
    // One hit refuses the whole name: "run.1" fails on its dot, "run 1" on its space. The dialog
    // stays open with the text unchanged.
    if (std::any_of(name.cbegin(), name.cend(), isForbidden)) {
        QMessageBox::warning(this, tr("ERROR"),
                             tr("Special characters are disallowed for file names"));
        return;
    }
    accept();
}

void Dialog_Testmode::showEvent(QShowEvent* event) {
    openedFileName = fileName();
    openedSerialNumber = serialNumber();
    QDialog::showEvent(event);
}

// Escape and the window's close button end here.
void Dialog_Testmode::reject() {
    // Only these two go back; mode, interval and automatic saving keep their edits.
    setFileName(openedFileName);
    setSerialNumber(openedSerialNumber);
    QDialog::reject();
}
