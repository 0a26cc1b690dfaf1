#ifndef KESTRANE_DIALOGS_MEASUREPARAMSSET_H
#define KESTRANE_DIALOGS_MEASUREPARAMSSET_H

#include "protocols/borv/param.h"
#include "protocols/tamrek/tk_param.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class Communicator;

namespace Ui {
class MeasureParamsSet;
}

// Measuring parameters of a TAMREK or TAMREKC module. The settings leave only through
// sendParams; the form keeps its values between openings. The wavelength items are the
// module's list while one is known, else the dialog's own; the number an item shows is the
// number sent. Holds two parameter models by value, so it is only ever made on the heap.
class MeasureParamsSet : public QDialog {
    Q_OBJECT
public:
    MeasureParamsSet(Communicator* comm, QWidget* parent);
    ~MeasureParamsSet() override;

    // 0 shows the ghost and accuracy rows (TAMREK), 1 hides them (TAMREKC).
    void setRowsMode(int mode);
    // Offers the module's wavelengths as they are now (its answer arrives after start-up),
    // keeping the chosen one when it is still offered. Called before each opening.
    void refillWavelengths();

signals:
    void sendParams(param::MeasureSettingTyp settings);

private slots:
    void on_pushButton_ok_clicked();
    void on_pushButton_default_clicked();
    void on_comboBox_Dis_currentIndexChanged(int index);
    void on_comboBox_Wave_activated(QString text);

private:
    const TK_param::WavelengthTyp& moduleWavelengths() const;
    QStringList offeredWavelengths() const;
    void fillWavelengths(bool keepChoice);
    quint32 chosenWave() const;
    void setBackscatterAt(int index);

    Communicator* comm;
    Ui::MeasureParamsSet* ui;
    param tables;
    TK_param tkTables;
};

#endif
