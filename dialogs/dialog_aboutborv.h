#ifndef KESTRANE_DIALOGS_DIALOG_ABOUTBORV_H
#define KESTRANE_DIALOGS_DIALOG_ABOUTBORV_H

#include "protocols/borv/param.h"

#include <QDialog>

class Ui_Dialog_AboutBORV;

// What the program knows about a BORV module. The MINF code decides which ten identity lines
// are shown; the four network lines are always filled.
class Dialog_AboutBORV : public QDialog {
    Q_OBJECT

public:
    Dialog_AboutBORV(QWidget* parent, param::ModuleInfoTyp info);
    ~Dialog_AboutBORV() override;

    void setModuleInfo(param::ModuleInfoTyp info);

private:
    Ui_Dialog_AboutBORV* ui;
};

#endif
