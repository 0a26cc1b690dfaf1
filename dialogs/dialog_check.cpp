#include "dialogs/dialog_check.h"

#include "link/communicator.h"
#include "operations/modulecontrol.h"
#include "ui_dialog_check.h"

#include <QTimer>

namespace {

constexpr int AnswerWaitMs = 500;
constexpr int UsbModeCount = 2; // 0 TMC, 1 COM

} // namespace

// The timer is the dialog's own child, so it goes with the dialog whoever owns that.
dialog_check::dialog_check(QWidget* parent, ModuleControl* ctl, Communicator* comm)
    : QDialog(parent), ui(new Ui_dialog_check), comm(comm), control(ctl),
      answerTimer(new QTimer(this)) {
    ui->setupUi(this);
    answerTimer->setInterval(AnswerWaitMs);
    connect(answerTimer, &QTimer::timeout, this, &dialog_check::on_timer);
}

dialog_check::~dialog_check() { delete ui; }

void dialog_check::on_pushButtonSet_clicked() {
    if (refused())
        return;
    const int mode = ui->comboBox_SM->currentIndex();
    if (mode >= 0 && mode < UsbModeCount)
        control->setUsbMode(quint8(mode));
    control->queryUsbMode();
    answerTimer->start();
}

void dialog_check::on_pushButtonCheck_clicked() {
    if (refused())
        return;
    control->queryUsbMode();
    answerTimer->start();
}

void dialog_check::on_timer() {
    if (sender() != answerTimer)
        return;
    answerTimer->stop();
    ui->label_usbmode->setText(comm->proto().borv().checkRecords.usbmode.status.text);
}

// Picking a mode sends nothing; the set button does.
void dialog_check::on_comboBox_SM_activated(int) {}
