// The connection state, the waits that cut or change the link, and new network settings.
#include "mainwindow/qtmodule.h"

#include "app/appsettings.h"
#include "app/filestore.h"
#include "app/tftpclientprocess.h"
#include "dialogs/dialog_connect.h"
#include "dialogs/dialog_selectmodule.h"
#include "dialogs/dialog_wait.h"
#include "dialogs/measureparamsset.h"
#include "dialogs/uilog.h"
#include "link/communicator.h"
#include "mainwindow/failurenote.h"
#include "mainwindow/ipv4text.h"
#include "mainwindow/traceview.h"
#include "operations/modulecontrol.h"
#include "ui_qtmodule.h"

#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <qcustomplot.h>

void QTmodule::on_pushButton_connectModule_clicked() {
    if (connected) {
        beginDisconnect(false);
        return;
    }
    dialogConnect->loadHistory();
    dialogConnect->exec();
}

void QTmodule::on_pushButton_disconnectModule_clicked() { beginDisconnect(false); }

void QTmodule::handOverToWait(int mode) {
    // The module drops TCP on purpose during every wait; that close is the wait's to handle.
    comm->expectClose(true);
    detachResultReceiver();
    connect(comm, SIGNAL(Com_Result(protocol::ParseResult, QByteArray)), dialogWait,
            SLOT(Show_Com_Result(protocol::ParseResult, QByteArray)));
    dialogWait->setModuleTarget(dialogConnect->moduleAddress(), dialogConnect->modulePort());
    dialogWait->startWait(waitModetyp(mode));
    dialogWait->show();
}

void QTmodule::beginDisconnect(bool) {
    abortFirmwareSend();
    if (linkClosed) {
        endClosedLink();
        return;
    }
    enterIdle(MeasureEnd::Disconnected, QStringLiteral("disconnected"));
    handOverToWait(waitForDisconnection);
    comm->setHeartbeat(false);
    pollTimer->stop();
    qCDebug(lcUi) << "_waitForDisconnection...";
}

void QTmodule::ModuleConnectOK() {
    const QString address = dialogConnect->moduleAddress();
    switch (family()) {
    case 0:
        appSettings->setBorvNetwork(address, QString(), QString());
        break;
    case 1:
    case 2:
        appSettings->setTamrekNetwork(address, QString(), QString());
        comm->proto().tamrek().setModuleKind(family() == 1 ? 0 : 1);
        break;
    default:
        break;
    }

    clearModuleTexts();

    moduleControl->queryWavelength();
    moduleControl->queryNetwork();
    moduleControl->queryModuleInfo();
    moduleControl->querySerialNumber();
    moduleControl->queryTemperatures(measuring);
    moduleControl->setResetPeriod();

    pollTimer->start();
    ui->pushButton_MeaStartEnd->setEnabled(true);
    connectionLabel->setText(tr("Connected"));
    // Nothing of a lost link's end is left beside "Connected".
    statusLabel->setText(tr("Ready"));
    connected = true;
    linkClosed = false;
    ui->pushButton_connectModule->setText(tr("Connect\nOFF"));
    enableActions();
    setStartButton(true);
    liveCurveSeen = 0;
}

void QTmodule::clearModuleTexts() {
    moduleControl->clearSerialNumber();
    moduleControl->clearModuleInfo();
    moduleControl->clearNetworkInfo();
    moduleControl->clearNetmask();
    moduleControl->clearGateway();
    moduleControl->clearVlanId();
}

void QTmodule::forgetLostModule() {
    linkClosed = true;
    clearModuleTexts();
    showTemperatures(1000, 1000);
}

void QTmodule::endClosedLink() {
    ModuleDisconnectOK();
    dialogConnect->setConnectState(false);
}

void QTmodule::showDisconnected() {
    connectionLabel->setText(tr("Disconnected"));
    connected = false;
    linkClosed = false;
    ui->pushButton_connectModule->setText(tr("Connect\nModule"));
}

void QTmodule::ModuleDisconnectOK() {
    abortFirmwareSend();
    enterIdle(MeasureEnd::Disconnected, QStringLiteral("disconnected"));
    showTemperatures(1000, 1000);
    comm->setHeartbeat(false);
    pollTimer->stop();
    showDisconnected();
}

void QTmodule::updateResult(waitModetyp mode, waitResultTyp result) {
    if (mode == waitForIPset || mode == waitForModuleUpdata || mode == waitForDisconnection)
        dialogWait->hide();
    const auto linkBack = [this](bool on) {
        comm->setHeartbeat(on);
        if (on)
            pollTimer->start();
        else
            pollTimer->stop();
    };

    switch (mode) {
    case waitForIPset:
        if (result == waitResultOK) {
            // The module's new address, reached over TCP or not, is the one to store and fetch
            // from, whether the connection began over TCP or serial.
            dialogConnect->setModuleAddress(dialogWait->moduleAddress());
            ModuleConnectOK();
            linkBack(true);
            connectionLabel->setText(tr("Connected"));
        } else {
            linkBack(false);
        }
        attachResultReceiver();
        break;
    case waitForModuleUpdata:
        if (result == waitResultOK) {
            ModuleConnectOK();
            linkBack(true);
        } else if (result == waitResultFailed) {
            linkBack(false);
        } else {
            linkBack(true);
            ModuleConnectOK();
        }
        attachResultReceiver();
        break;
    case waitForDisconnection:
        if (result == waitResultOK) {
            showTemperatures(1000, 1000);
            dialogConnect->setConnectState(false);
            showDisconnected();
        }
        attachResultReceiver();
        break;
    case waitForSwitchModule:
        if (result == waitResultSwitching) {
            detachResultReceiver();
            dialogConnect->setConnectState(false);
            showDisconnected();
        } else if (result == waitResultOK) {
            protocolSwitched();
        }
        break;
    default:
        break;
    }
    disconnect(comm, SIGNAL(Com_Result(protocol::ParseResult, QByteArray)), dialogWait,
               SLOT(Show_Com_Result(protocol::ParseResult, QByteArray)));
    comm->expectClose(false);
    // Last: the box runs its own event loop, and the wait is over by now. The wait label
    // closes by itself; a user who looked away must still learn it.
    if (mode == waitForIPset && result == waitResultOK && !dialogWait->unreachableNote().isEmpty())
        QMessageBox::warning(this, tr("TCP/IP Settings"), dialogWait->unreachableNote(),
                             QMessageBox::Ok);
}

void QTmodule::selectProtocol(bool) {
    if (dialogSelectModule->exec() != QDialog::Accepted ||
        comm->proto().pendingFamily() == family())
        return;
    abortFirmwareSend();
    enterIdle(MeasureEnd::Disconnected, QStringLiteral("protocol switched"));
    handOverToWait(waitForSwitchModule);
    comm->setHeartbeat(false);
    pollTimer->stop();
    qCDebug(lcUi) << "_waitForSwitchModule...";
    showFamilyRows(family(), false);
}

void QTmodule::protocolSwitched() {
    enableActions();
    attachResultReceiver();
    ui->tableWidget_MeaParam->clearContents();
    ui->tableWidget_MeaResult->clearContents();
    ui->tableWidget_event->clearContents();
    QCustomPlot* plot = traceView->plot();
    if (QCPGraph* graph = plot->graph(0))
        graph->data()->clear();
    clearEventMarkers();
    setCursorsVisible(false);
    plot->replot(QCustomPlot::rpRefreshHint);
    tempSorShown = false;
    ui->actionSaveSor->setEnabled(false);
    ui->pushButton_SaveSor->setEnabled(false);
    setStartButton(true);
    liveCurveSeen = 0;
    updateWindowTitle();
    dialogWait->hide();
    openConnectDialog(false);
    if (family() == 1)
        measureParamsSet->setRowsMode(0);
    else if (family() == 2)
        measureParamsSet->setRowsMode(1);
}

void QTmodule::updateModuleFirmware(bool) {
    if ((family() == 1 || family() == 2) && comm->proto().linkKind() != 3) {
        QMessageBox::warning(this, tr("Update error!"),
                             tr("Please select the communication connection mode with uart & "
                                "TCP/IP first!"),
                             QMessageBox::Ok);
        return;
    }
    // Only the module connected now may get the file: over serial the address it gave in its
    // answer at connection (emptied by ModuleConnectOK, so never one of an earlier session).
    QString address = dialogConnect->moduleAddress();
    if (address.isEmpty())
        address = moduleControl->ipAddress();
    if (address.isEmpty()) {
        QMessageBox::warning(this, tr("Update error!"),
                             tr("The network address of the OTDR module is not known yet."),
                             QMessageBox::Ok);
        return;
    }
    QStringList arguments;
    QString successText;
    if (fileStore->prepareUpgrade(address, arguments, successText))
        startFirmwareSend(address, arguments, successText);
}

bool QTmodule::isSendingFirmware() const { return firmwareSend && firmwareSend->isRunning(); }

void QTmodule::startFirmwareSend(const QString& address, const QStringList& arguments,
                                 const QString& successText) {
    if (!firmwareSend) {
        firmwareSend = new TftpClientProcess(this);
        connect(firmwareSend, &TftpClientProcess::finished, this,
                [this](TftpClientProcess::Result result, const QString& output) {
                    qCDebug(lcUi).noquote() << "firmware send:" << output;
                    firmwareSent(result == TftpClientProcess::Result::Succeeded,
                                 FileStore::upgradeFailureText(result, output));
                });
    }
    firmwareAddress = address;
    // Nothing may reach the module while it takes the file, and a module that has it may
    // restart and drop the link before the client's end reaches this window.
    comm->setHeartbeat(false);
    pollTimer->stop();
    comm->expectClose(true);
    firmwareSend->start(arguments, successText);
    holdDuringFirmwareSend();
    dialogWait->showSending(address);
}

void QTmodule::holdDuringFirmwareSend() {
    if (!isSendingFirmware())
        return;
    for (QAction* action : {ui->actionUpdate, ui->actionIP, ui->actionSelectModule})
        action->setEnabled(false);
    ui->pushButton_MeaStartEnd->setEnabled(false);
}

void QTmodule::firmwareSent(bool sent, const QString& cause) {
    dialogWait->hide();
    enableActions();
    ui->pushButton_MeaStartEnd->setEnabled(true);
    if (sent) {
        // The module restarts with the new firmware: the version wait takes over.
        handOverToWait(waitForModuleUpdata);
        dialogWait->setOldVersion(moduleControl->softwareVersion());
        qCDebug(lcUi) << "_waitForModuleUpdata start...";
        return;
    }
    comm->expectClose(false);
    if (connected && !linkClosed) {
        comm->setHeartbeat(true);
        pollTimer->start();
    }
    const FailureNote note{tr("Update Failed"), firmwareAddress + ": " + cause};
    fileStore->appendLog(note.logText(), firmwareAddress);
    warn(note.boxText());
}

void QTmodule::abortFirmwareSend() {
    if (!isSendingFirmware())
        return;
    firmwareSend->abort();
    comm->expectClose(false);
    dialogWait->hide();
    enableActions();
}

void QTmodule::applyIpConfig(param::IP_SettingTyp settings) {
    // A malformed address would reach the module as it stands and could leave it unreachable.
    if (!isIpv4Text(settings.ip) || !isIpv4Text(settings.netmask) ||
        !isIpv4Text(settings.gateway)) {
        warn(tr("Invalid IP address, netmask or gateway"));
        return;
    }
    comm->setHeartbeat(true);
    pollTimer->stop();
    moduleControl->setNetwork(settings);
    lastIpSettings = settings;
}

void QTmodule::tkNetworkSerialSet(protocol::ParseResult) {
    handOverToWait(waitForIPset);
    qCDebug(lcUi) << "_waitForIPset start...";
    appSettings->setTamrekNetwork(lastIpSettings.ip, lastIpSettings.netmask,
                                  lastIpSettings.gateway);
}
