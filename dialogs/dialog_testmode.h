#ifndef KESTRANE_DIALOGS_DIALOG_TESTMODE_H
#define KESTRANE_DIALOGS_DIALOG_TESTMODE_H

#include <QDialog>

class Ui_Dialog_Testmode;

// Normal or circulation mode, with the file name and serial number of saved files, automatic
// saving and the repeat interval. The dialog only edits and checks; the window reads the values
// back through the getters after exec(), however the dialog was closed; closed without OK, it
// gives back the file name and serial number it was opened with, never a refused one.
class Dialog_Testmode : public QDialog {
    Q_OBJECT

public:
    explicit Dialog_Testmode(QWidget* parent = nullptr);
    ~Dialog_Testmode() override;

    int testMode() const;
    int interval() const; // seconds
    int serialNumber() const;
    QString fileName() const;
    bool autoSave() const;

    void setSerialNumber(int number);
    void setFileName(const QString& name);

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_comboBox_mode_currentIndexChanged(int index);
    void on_pushButton_clicked();

private:
    Ui_Dialog_Testmode* ui;
    QString openedFileName;
    int openedSerialNumber = 1;
};

#endif
