#ifndef KESTRANE_DIALOGS_DIALOG_BORV_MEASUREPARAMSET_H
#define KESTRANE_DIALOGS_DIALOG_BORV_MEASUREPARAMSET_H

#include "protocols/borv/borv_measuretable.h"
#include "protocols/borv/param.h"

#include <QDialog>
#include <QString>

class Communicator;

namespace Ui {
class Dialog_BORV_MeasureParamSet;
}

// Default group index of refraction for a wavelength in nm.
float defaultIOR(int nm);

// Measuring parameters of a BORV module. The settings leave only through sendParams; the
// dialog never talks to the module and keeps the form's values between openings.
class Dialog_BORV_MeasureParamSet : public QDialog {
    Q_OBJECT
public:
    // Both may be null when the dialog is only wanted for pulseWidthText.
    Dialog_BORV_MeasureParamSet(Communicator* comm, QWidget* parent);
    ~Dialog_BORV_MeasureParamSet() override;

    // Display text of a pulse width in ns.
    QString pulseWidthText(int ns) const;

signals:
    void sendParams(param::MeasureSettingTyp settings);

private slots:
    void on_pushButton_ok_clicked();
    void on_pushButton_default_clicked();
    void on_comboBox_Dis_currentIndexChanged(int index);
    void on_comboBox_Wave_activated(QString text);
    void on_comboBox_Wave_activated(int index);
    void on_comboBox_AveMode_currentIndexChanged(int index);
    void on_spinBox_ALA_valueChanged(int value);

private:
    param::MeasureSettingTyp formSettings() const;
    quint32 chosenWave() const;

    Communicator* comm;
    Ui::Dialog_BORV_MeasureParamSet* ui;
    BORV_MeasureTable table;
    int savedAveCount = 15;
    int savedAveTime = 15;
};

#endif
