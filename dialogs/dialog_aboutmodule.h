#ifndef KESTRANE_DIALOGS_DIALOG_ABOUTMODULE_H
#define KESTRANE_DIALOGS_DIALOG_ABOUTMODULE_H

#include <QDialog>
#include <QString>

class Ui_Dialog_AboutModule;

// What the information dialog shows for a TAMREK module, as the module getters give it.
struct TK_ModuleInfoTyp {
    QString serialNumber;
    QString softwareVersion;
    QString ip;
    QString netmask;
    QString gateway;
    QString vlanId; // hexadecimal digits
};

// What the program knows about a TAMREK or TAMREKC module.
class Dialog_AboutModule : public QDialog {
    Q_OBJECT

public:
    // The int has no effect; the window passes 1.
    Dialog_AboutModule(QWidget* parent, TK_ModuleInfoTyp info, int);
    ~Dialog_AboutModule() override;

private:
    Ui_Dialog_AboutModule* ui;
};

#endif
