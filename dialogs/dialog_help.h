#ifndef KESTRANE_DIALOGS_DIALOG_HELP_H
#define KESTRANE_DIALOGS_DIALOG_HELP_H

#include <QDialog>

class Ui_Dialog_Help;

// How the mouse works on the trace plot; text only.
class Dialog_Help : public QDialog {
    Q_OBJECT

public:
    explicit Dialog_Help(QWidget* parent = nullptr);
    ~Dialog_Help() override;

private:
    Ui_Dialog_Help* ui;
};

#endif
