#include "dialogs/ip_config.h"

#include "dialogs/customipedit.h"
#include "ui_ip_config.h"

namespace {

CustomIpEdit* addEditor(QWidget* parent, QHBoxLayout* row) {
    auto* const editor = new CustomIpEdit(parent);
    editor->setGeometry(10, 10, 120, 30);
    row->addWidget(editor);
    return editor;
}

} // namespace

IP_Config::IP_Config(QWidget* parent)
    : QDialog(parent), ipEdit(nullptr), netmaskEdit(nullptr), gatewayEdit(nullptr),
      ui(new Ui_IP_Config) {
    ui->setupUi(this);
    ipEdit = addEditor(this, ui->horizontalLayout_ip);
    netmaskEdit = addEditor(this, ui->horizontalLayout_mask);
    gatewayEdit = addEditor(this, ui->horizontalLayout_gateway);
}

IP_Config::~IP_Config() { delete ui; }

// The form closed the dialog before this runs; with delete-on-close the deletion is deferred,
// so the receiver still sees a live sender.
void IP_Config::on_pushButton_ok_clicked() {
    param::IP_SettingTyp settings;
    settings.ip = ipEdit->toIpString();
    settings.netmask = netmaskEdit->toIpString();
    settings.gateway = gatewayEdit->toIpString();
    emit sendParams(settings);
}

void IP_Config::on_pushButton_cancel_clicked() {}
