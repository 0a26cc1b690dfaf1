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
// only while the window routes it here, and reports the end with updateResult. The window's
// session runs the heartbeat and tells a failed wait; the dialog touches neither.
class Dialog_Wait : public QDialog {
    Q_OBJECT

public:
    // Each timer runs once per wait. From the follow-up step on (query, reconnection) a wait
    // ends within deadlineMs whatever the module does; a refused reconnection is tried again
    // every retryMs until then.
    struct Timing {
        int ipSetMs = 5000;
        int updateMs = 23000;
        int disconnectMs = 1600;
        int resultMs = 2800;
        int deadlineMs = 40000;
        int retryMs = 1000;
    };

    Dialog_Wait(QWidget* parent, Communicator* comm, waitModetyp mode);
    ~Dialog_Wait() override;

    void startWait(waitModetyp mode);
    // Ends a running wait with no report: every timer of it stopped, a connect of its own
    // dropped, the dialog hidden. What the links are left as is the caller's.
    void endWait();
    // After a failed wait: whether the module was reached again over TCP where the wait had to
    // reconnect or reopen; false when it never was.
    bool moduleReachedAgain() const { return !reachFailed; }
    // Shown while the firmware file goes to the module at `address`; the version wait follows
    // with startWait once it is sent. Starts no timer and takes no answers.
    void showSending(const QString& address);
    // 0 the moving busy bar, 1 a full bar, red unless the wait succeeded.
    void setProgressState(int state);
    // The software version before a firmware update, to compare the new one with.
    void setOldVersion(QString version);
    // For tests: shorter waits.
    void setTiming(const Timing& timing);
    // The module connected now: its network address (empty when unknown) and the port its TCP
    // link was opened on (0 when unknown). A reconnection after a restart or an address change
    // goes to this port.
    void setModuleTarget(const QString& address, quint16 port);
    // The network address the module has at the end of the wait: after an address change the
    // new one, whether or not this PC could reach it over TCP.
    QString moduleAddress() const { return targetAddress; }
    // Of a running wait: its own question goes, or is still to go, over the serial port or the
    // USB device, so a failing port leaves it nothing to wait for. False once the module has
    // answered, and on the road that reaches the module again over TCP.
    bool asksOverPort() const;
    // After an address change the module took, or an update whose version it told over the
    // serial link, where this PC then cannot reach it over TCP/IP: that note, for a box that
    // stays until read. Empty after any other wait.
    QString unreachableNote() const { return unreachable; }
    // The module's answer settled the wait (a version, a new address taken): it is up, so a link
    // that ends from here on is lost, not the module restarting.
    bool moduleAnswered() const { return answered; }
    // The PC's serial port or USB device failed during the wait: no question goes over it
    // any more.
    void portLost() { portFailed = true; }
    waitModetyp waitMode() const { return mode; }

signals:
    void updateResult(waitModetyp, waitResultTyp);

public slots:
    void Show_Com_Result(protocol::ParseResult r, QByteArray answer);

private:
    enum class Road { Address, Version };
    // Which of this dialog's TCP connects runs now: none, a retry of the version wait's
    // reconnection, or the reopening after the module's answer.
    enum class Connecting { None, Reconnect, Reopen };

    // The one receiver of every timer; tells them apart by the sender.
    void on_Timer();
    void askModule(void (ModuleControl::*query)());
    void closeLinks();
    Road road() const;
    // A first-family module's version is asked over TCP, reconnected after its restart.
    bool reconnectsOverTcp() const;
    // True for the first caller only: the outcome is being decided.
    bool settle();
    // A first-family module restarting after an update drops its TCP connection; it is
    // reached again on the address and port it was connected on, then asked for its version.
    void reconnectThenAsk();
    void reconnectEnded(bool connected);
    void reopen(protocol::ParseResult r);
    void reopenEnded(bool connected);
    void beginTcp(Connecting purpose, const QString& address);
    // Ends a connect of this dialog's that still runs, without a report.
    void dropTcpConnect();
    void answerWithoutReopening(protocol::ParseResult r);
    // What the label says when the module does not come back by the road.
    QString failureText() const;
    void fail(const QString& text);
    void keepSerialAfterAddressChange(const QString& address);
    void keepSerialAfterUpdate(const QString& address);
    // The link goes on over the serial cable, with the note that TCP to `address` failed.
    void keepSerialWithoutTcp(const QString& address);
    void keepSerial();
    bool fallsBackToSerial() const;
    void askOverSerial();
    void reportVersion();
    // Settles the outcome; it is reported resultMs later, and nothing changes it any more.
    void finish(waitResultTyp ending);

    Communicator* comm = nullptr;
    std::unique_ptr<ModuleControl> control;
    QTimer* ipSetTimer;
    QTimer* updateTimer;
    QTimer* disconnectTimer;
    QTimer* resultTimer;
    QTimer* deadlineTimer;
    QTimer* retryTimer;
    waitModetyp mode;
    waitResultTyp result = waitResultOK;
    QString oldVersion;
    // Set once this wait's own query is queued: answers to queries made before the wait (the
    // ones sent at connection) must not end it.
    bool asked = false;
    // Set when the outcome is decided: later answers, retries and the deadline change nothing,
    // also while the reopening connect runs on.
    bool settled = false;
    // A reconnection or reopening of this wait did not connect.
    bool reachFailed = false;
    bool portFailed = false;
    bool answered = false;
    QString targetAddress;
    quint16 targetPort = 0;
    Connecting connecting = Connecting::None;
    // The address the reopening connect goes to.
    QString reopenAddress;
    QString unreachable;
    Ui_Dialog_Wait* ui;
};

#endif
