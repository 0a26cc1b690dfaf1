#ifndef KESTRANE_DIALOGS_MEASUREPARAMSSET_H
#define KESTRANE_DIALOGS_MEASUREPARAMSSET_H

#include "protocols/borv/param.h"
#include "protocols/tamrek/tk_param.h"

#include <QDialog>
#include <QString>

#include <vector>

class Communicator;

namespace Ui {
class MeasureParamsSet;
}

// Measuring parameters of a TAMREK or TAMREKC module. The settings leave only through
// sendParams; the form keeps its values between openings. At construction the dialog takes
// its wavelengths from the module's list, or installs its own there while the list is empty.
// Holds two parameter models by value, so it is only ever made on the heap.
class MeasureParamsSet : public QDialog {
    Q_OBJECT
public:
    MeasureParamsSet(Communicator* comm, QWidget* parent);
    ~MeasureParamsSet() override;

    // 0 shows the ghost and accuracy rows (TAMREK), 1 hides them (TAMREKC).
    void setRowsMode(int mode);

signals:
    void sendParams(param::MeasureSettingTyp settings);

private slots:
    void on_pushButton_ok_clicked();
    void on_pushButton_default_clicked();
    void on_comboBox_Dis_currentIndexChanged(int index);
    void on_comboBox_Wave_activated(QString text);

private:
    TK_param::WavelengthTyp& moduleWavelengths();
    void takeModuleWavelengths();
    quint32 chosenWave();
    void setBackscatterAt(int index);

    Communicator* comm;
    Ui::MeasureParamsSet* ui;
    param tables;
    TK_param tkTables;
    // The entry of the module's list that each wavelength item stands for.
    std::vector<std::size_t> waveEntries;
};

#endif
