#ifndef KESTRANE_DIALOGS_DIALOG_CHECK_H
#define KESTRANE_DIALOGS_DIALOG_CHECK_H

#include <QDialog>

#include <functional>

class Communicator;
class ModuleControl;
class QTimer;
class Ui_dialog_check;

// Reads and sets the USB mode of a BORV module. The answer is not awaited: half a second after
// asking, the label shows whatever mode text the parser last stored.
class dialog_check : public QDialog {
    Q_OBJECT

public:
    dialog_check(QWidget* parent, ModuleControl* ctl, Communicator* comm);
    ~dialog_check() override;
    // Asked before each send: true when the link cannot carry it now (the dialog stayed open
    // while the link ended); the asker tells the user, and nothing is queued.
    void refuseSendsWhen(std::function<bool()> refuses) { sendRefused = std::move(refuses); }

private slots:
    void on_pushButtonSet_clicked();
    void on_pushButtonCheck_clicked();
    void on_comboBox_SM_activated(int index);

private:
    void on_timer();
    bool refused() const { return sendRefused && sendRefused(); }

    Ui_dialog_check* ui;
    Communicator* const comm;
    ModuleControl* const control;
    QTimer* const answerTimer;
    std::function<bool()> sendRefused;
};

#endif
