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

// An incomplete value keeps the dialog open with what was typed, instead of being refused
// after it closed. Closed before the record goes out; with delete-on-close the deletion is
// deferred, so the receiver still sees a live sender.
void IP_Config::on_pushButton_ok_clicked() {
    const struct {
        const CustomIpEdit* editor;
        QString param::IP_SettingTyp::*value;
        const char* incomplete;
    } rows[] = {
        {ipEdit, &param::IP_SettingTyp::ip, QT_TR_NOOP("The IP address is incomplete.")},
        {netmaskEdit, &param::IP_SettingTyp::netmask,
         QT_TR_NOOP("The network mask is incomplete.")},
        {gatewayEdit, &param::IP_SettingTyp::gateway, QT_TR_NOOP("The gateway is incomplete.")},
    };
    param::IP_SettingTyp settings;
    for (const auto& row : rows) {
        settings.*row.value = row.editor->completeAddress();
        if ((settings.*row.value).isEmpty()) {
            ui->label_4->setText(tr(row.incomplete));
            return;
        }
    }
    ui->label_4->clear();
    close();
    emit sendParams(settings);
}

void IP_Config::on_pushButton_cancel_clicked() {}
