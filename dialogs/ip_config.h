#ifndef KESTRANE_DIALOGS_IP_CONFIG_H
#define KESTRANE_DIALOGS_IP_CONFIG_H

#include "protocols/borv/param.h"

#include <QDialog>

class CustomIpEdit;
class Ui_IP_Config;

// New network address, mask and gateway for the module. "ok" checks the three, closes the
// dialog and then hands them on with sendParams; an incomplete one keeps the dialog open.
class IP_Config : public QDialog {
    Q_OBJECT

public:
    explicit IP_Config(QWidget* parent = nullptr);
    ~IP_Config() override;

signals:
    void sendParams(param::IP_SettingTyp);

private slots:
    void on_pushButton_ok_clicked();
    void on_pushButton_cancel_clicked();

private:
    CustomIpEdit* ipEdit;
    CustomIpEdit* netmaskEdit;
    CustomIpEdit* gatewayEdit;
    Ui_IP_Config* ui;
};

#endif
