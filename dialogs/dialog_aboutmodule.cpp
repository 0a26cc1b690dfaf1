#include "dialogs/dialog_aboutmodule.h"

#include "ui_dialog_aboutmodule.h"

namespace {

// The VLAN id travels as hexadecimal digits; only its low 16 bits count, and 0 (also an
// unreadable text) means none is set.
quint16 vlanOf(const QString& hex) {
    bool ok = false;
    const uint value = hex.toUInt(&ok, 16);
    return ok ? quint16(value & 0xFFFFu) : 0;
}

} // namespace

Dialog_AboutModule::Dialog_AboutModule(QWidget* parent, TK_ModuleInfoTyp info, int)
    : QDialog(parent), ui(new Ui_Dialog_AboutModule) {
    ui->setupUi(this);
    ui->label_serialVer->setText(info.serialNumber);
    ui->label_solfVer->setText(info.softwareVersion);
    ui->label_IP->setText(info.ip);
    ui->label_mask->setText(info.netmask);
    ui->label_gate->setText(info.gateway);
    const quint16 vlan = vlanOf(info.vlanId);
    if (vlan)
        ui->label_vlan->setText(QString::number(vlan));
    // A TAMREK module tells all of these over the serial link alone: connected over TCP/IP the
    // dialog stays blank, and says why.
    const bool blank = vlan == 0 && info.serialNumber.isEmpty() && info.softwareVersion.isEmpty() &&
                       info.ip.isEmpty() && info.netmask.isEmpty() && info.gateway.isEmpty();
    ui->label_source->setVisible(blank);
}

Dialog_AboutModule::~Dialog_AboutModule() { delete ui; }
