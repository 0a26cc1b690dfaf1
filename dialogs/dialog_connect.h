#ifndef KESTRANE_DIALOGS_DIALOG_CONNECT_H
#define KESTRANE_DIALOGS_DIALOG_CONNECT_H

#include "link/communicator.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class Ui_Dialog_Connect;

// Opens and closes the one link to the module, and owns the Communicator that every sender in
// the program uses. Holds the Communicator's megabyte buffers, so it is only made on the heap.
class Dialog_Connect : public QDialog {
    Q_OBJECT

public:
    explicit Dialog_Connect(QWidget* parent = nullptr);
    ~Dialog_Connect() override;

    Communicator* communicator() { return &communicatorObject; }
    // The address the TCP link was last opened with; empty after a failed TCP or USB attempt.
    QString moduleAddress() const { return address; }
    // Refills the address and port history from soft.ini as it is now.
    void loadHistory();
    void setConnectState(bool state);

signals:
    void ModuleConnectOK();
    void ModuleDisconnectOK();

private slots:
    void on_pushButton_reflash_clicked();
    void on_pushButton_connect_clicked();

private:
    enum Way { WayUart, WayTcp, WayUsb };

    int shownWay() const;
    bool openUart();
    bool openTcp();
    bool openUsb();
    void closeWay(int way);
    void fillPorts();
    void refuse(const QString& text);

    Communicator communicatorObject;
    QString address;
    quint16 modulePort = 0;
    QStringList connectWays;
    bool connected = false;
    // The way whose link is open, so a disconnection closes that one whatever the combo shows.
    int openWay = -1;
    Ui_Dialog_Connect* ui;
};

#endif
