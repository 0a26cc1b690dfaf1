#ifndef KESTRANE_DIALOGS_DIALOG_CONNECT_H
#define KESTRANE_DIALOGS_DIALOG_CONNECT_H

#include "link/communicator.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class Ui_Dialog_Connect;

// Opens and closes the one link to the module, and owns the Communicator that every sender in
// the program uses. Holds the Communicator's megabyte buffers, so it is only made on the heap.
class Dialog_Connect : public QDialog {
    Q_OBJECT

public:
    explicit Dialog_Connect(QWidget* parent = nullptr);
    ~Dialog_Connect() override;

    Communicator* communicator() { return &communicatorObject; }
    // The network address of the module connected now: the one the TCP link was opened with,
    // or the one the window learnt later (the module's answer, an address change). Emptied by
    // every connection attempt, so an address of an earlier session is never used.
    QString moduleAddress() const { return address; }
    void setModuleAddress(const QString& moduleAddress) { address = moduleAddress; }
    // The port the TCP link was opened on; over serial alone, the one the port box shows (the
    // family's stored port), for a later TCP reconnection. 0 when none is known.
    quint16 modulePort() const { return port; }
    // Refills the address and port history from soft.ini as it is now.
    void loadHistory();
    // The button's text, and with false no link counts as the dialog's own any more; whether a
    // press connects or disconnects is the session's to say.
    void setConnectState(bool state);
    // The window's session keeps the link's account and runs the heartbeat; the dialog asks it
    // whether a link is up. Until it follows one, no link counts as up.
    void followSession(std::function<bool()> linkUp) { sessionLinkUp = std::move(linkUp); }

signals:
    void ModuleConnectOK();
    void ModuleDisconnectOK();
    // A connect has begun and runs on without blocking; ModuleConnectOK or ModuleConnectFailed
    // ends it.
    void ModuleConnecting();
    void ModuleConnectFailed();

private slots:
    void on_pushButton_reflash_clicked();
    void on_pushButton_connect_clicked();

private:
    LinkKind shownWay() const;
    bool linkUp() const;
    void showEvent(QShowEvent* event) override;
    bool openUart();
    // Checks the address and port texts; a wrong one is refused with the network warning, which
    // names each wrong field and what it must hold.
    bool takeTcpTarget();
    // Empty when the text is right; else the field, the text and the rule.
    static QString addressProblem(const QString& text);
    static QString portProblem(const QString& text);
    // Starts the TCP connect of `way`; tcpConnectEnded goes on from there.
    void beginTcp(LinkKind way);
    void tcpConnectEnded(LinkKind way, bool connectedNow);
    // Closing the dialog gives up a connect still running.
    void abandonTcp();
    // What a TCP attempt that did not connect leaves behind: nothing open, no address.
    void dropTcpAttempt(LinkKind way);
    void linkOpened(LinkKind way, Link link);
    bool openUsb();
    void closeEveryLink();
    void fillPorts();
    void fitCaptions();
    void refuse(const QString& text);

    Communicator communicatorObject;
    QString address;
    quint16 port = 0;
    QStringList connectWays;
    std::function<bool()> sessionLinkUp = [] { return false; };
    // The way opened here, for the link kind a disconnection leaves; a wait may open more links.
    LinkKind openWay = LinkKind::Unknown;
    // The way whose TCP connect runs now; Unknown when none. Other connects of the same link (the
    // wait dialog's) are not ours to report.
    LinkKind connectingWay = LinkKind::Unknown;
    Ui_Dialog_Connect* ui;
};

#endif
