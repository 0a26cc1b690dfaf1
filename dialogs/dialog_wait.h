#ifndef KESTRANE_DIALOGS_DIALOG_WAIT_H
#define KESTRANE_DIALOGS_DIALOG_WAIT_H

#include "link/protocol.h"

#include <QByteArray>
#include <QDialog>
#include <QMetaType>
#include <QString>

#include <memory>

class Communicator;
class ModuleControl;
class QTimer;
class Ui_Dialog_Wait;

// What is waited for. At namespace scope, so the signal's signature reads the same to every
// receiver that connects by signature.
enum waitModetyp {
    waitForIPset = 0,
    waitForModuleUpdata = 1,
    waitForDisconnection = 2,
    waitForSwitchModule = 3,
};

// How a wait ended; 4 is sent at once when a switch begins, before its final result.
enum waitResultTyp {
    waitResultOK = 0,
    waitResultFailed = 1,
    waitResultSameVersion = 2,
    waitResultSwitching = 4,
};

Q_DECLARE_METATYPE(waitModetyp)
Q_DECLARE_METATYPE(waitResultTyp)

// The busy window shown while the module takes a new address, restarts after a firmware
// update, or the links close for a disconnection or a protocol switch. Receives Com_Result
// only while the window routes it here, and reports the end with updateResult.
class Dialog_Wait : public QDialog {
    Q_OBJECT

public:
    // Each timer runs once per wait; the reconnection goes to a fixed port, not the stored one.
    struct Timing {
        int ipSetMs = 5000;
        int updateMs = 23000;
        int disconnectMs = 1600;
        int resultMs = 2800;
        quint16 reconnectPort = 5000;
    };

    Dialog_Wait(QWidget* parent, Communicator* comm, waitModetyp mode);
    ~Dialog_Wait() override;

    void startWait(waitModetyp mode);
    // 0 the moving busy bar, 1 a full bar, red unless the wait succeeded.
    void setProgressState(int state);
    // The software version before a firmware update, to compare the new one with.
    void setOldVersion(QString version);
    // For tests: shorter waits and another reconnection port.
    void setTiming(const Timing& timing);

signals:
    void updateResult(waitModetyp, waitResultTyp);

public slots:
    void Show_Com_Result(protocol::ParseResult r, QByteArray answer);

private:
    enum class Road { Address, Version };

    // The one receiver of every timer; tells them apart by the sender.
    void on_Timer();
    void askModule(void (ModuleControl::*query)());
    void closeTcpAndSerial();
    void reopen(protocol::ParseResult r, Road road);
    void answerWithoutReopening(protocol::ParseResult r);
    // What the label says when the module does not come back by the road.
    QString failureText(Road road) const;
    void fail(const QString& text, Road road);
    void reportVersion();
    void finish(waitResultTyp ending);

    Communicator* comm = nullptr;
    std::unique_ptr<ModuleControl> control;
    QTimer* ipSetTimer;
    QTimer* updateTimer;
    QTimer* disconnectTimer;
    QTimer* resultTimer;
    waitModetyp mode;
    waitResultTyp result = waitResultOK;
    QString oldVersion;
    // Set once this wait's own query is queued: answers to queries made before the wait (the
    // ones sent at connection) must not end it.
    bool asked = false;
    quint16 reconnectPort = 0;
    Ui_Dialog_Wait* ui;
};

#endif
