#ifndef KESTRANE_DIALOGS_DIALOG_SELECTMODULE_H
#define KESTRANE_DIALOGS_DIALOG_SELECTMODULE_H

#include <QDialog>

class Communicator;
class Ui_Dialog_SelectModule;

// Chooses the protocol family. A pick only makes it the pending family and the active module
// in soft.ini; the window switches once the dialog is accepted.
class Dialog_SelectModule : public QDialog {
    Q_OBJECT

public:
    Dialog_SelectModule(QWidget* parent, Communicator* comm);
    ~Dialog_SelectModule() override;

private slots:
    void on_comboBox_SM_activated(int index);

private:
    Communicator* const comm;
    Ui_Dialog_SelectModule* ui;
};

#endif
