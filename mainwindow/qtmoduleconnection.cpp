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

#include <optional>

void QTmodule::on_pushButton_connectModule_clicked() {
    if (isConnected()) {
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
    moveActivity(Activity::ModuleWait);
    detachResultReceiver();
    connect(comm, SIGNAL(Com_Result(protocol::ParseResult, QByteArray)), dialogWait,
            SLOT(Show_Com_Result(protocol::ParseResult, QByteArray)));
    dialogWait->setModuleTarget(dialogConnect->moduleAddress(), dialogConnect->modulePort());
    dialogWait->startWait(waitModetyp(mode));
    dialogWait->show();
}

void QTmodule::beginDisconnect(bool) {
    abortFirmwareSend();
    if (session.link() == LinkState::Lost) {
        endClosedLink();
        return;
    }
    enterIdle(MeasureEnd::Disconnected, QStringLiteral("disconnected"));
    handOverToWait(waitForDisconnection);
    comm->setHeartbeat(false);
    pollTimer->stop();
    qCDebug(lcUi) << "_waitForDisconnection...";
}

void QTmodule::ModuleConnecting() { moveLink(LinkState::Connecting); }

void QTmodule::ModuleConnectFailed() {
    if (session.link() == LinkState::Connecting)
        moveLink(session.beforeConnecting());
}

void QTmodule::ModuleConnectOK() {
    // A wait's reconnection ends the wait; a connection made over a running measurement (the
    // connection dialog stays reachable from the menu) ends that measurement before the
    // connection's own queries are queued.
    if (session.activity() == Activity::ModuleWait)
        moveActivity(Activity::Idle);
    else if (session.activity() != Activity::Idle)
        enterIdle(MeasureEnd::Disconnected, QStringLiteral("reconnected"));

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
    pendingEnd.reset();
    lossDuringSend.reset();
    awaitingFirstAnswer = true;
    serialBytesSeen = false;

    moduleControl->queryWavelength();
    moduleControl->queryNetwork();
    moduleControl->queryModuleInfo();
    moduleControl->querySerialNumber();
    moduleControl->queryTemperatures(isMeasuring());
    moduleControl->setResetPeriod();

    pollTimer->start();
    // Nothing of a lost link's end is left beside "Connected".
    statusLabel->setText(tr("Ready"));
    liveCurveSeen = 0;
    moveLink(LinkState::Connected);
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
    clearModuleTexts();
    showTemperatures(1000, 1000);
}

void QTmodule::onLinkEnded(LinkEnd end) {
    const LossCause cause = lossCauseOf(end);
    // The module may drop the link when it has the file; the send's end decides.
    if (session.activity() == Activity::SendingFirmware) {
        if (!lossDuringSend)
            lossDuringSend = cause;
        return;
    }
    // A wait's own close, or a link the window already counts lost.
    if (comm->isCloseExpected() || session.link() == LinkState::Lost)
        return;
    pendingEnd = cause;
}

LossCause QTmodule::takeLinkEnd() {
    LossCause cause = pendingEnd.value_or(LossCause::NoAnswer);
    pendingEnd.reset();
    if (cause == LossCause::NoAnswer && answersUnreadable())
        cause = LossCause::AnswersUnreadable;
    return cause;
}

void QTmodule::checkInitialAnswers(protocol::ParseResult result, const QByteArray& payload) {
    // A BORV error is an "ANS" code read whole, a TAMREK serial error one of the module's own
    // refusal texts: the module's words, so the baud rate is right. Any other TAMREK answer
    // that fits no form is reported as a module error too and tells nothing.
    const bool moduleError =
        result == protocol::DeviceError &&
        (family() == 0 || TAMREK_Protocol::answerTextCode(payload) > 0);
    if (result == protocol::ResultOK || moduleError)
        awaitingFirstAnswer = false;
}

bool QTmodule::loseLink(LossCause cause, const QString& what, bool boxNow) {
    if (session.activity() == Activity::SendingFirmware) {
        if (!lossDuringSend)
            lossDuringSend = cause;
        return false;
    }
    if (session.link() == LinkState::Lost)
        return false;
    const FailureNote note{what, lossCauseText(cause)};
    enterIdle(MeasureEnd::LinkLost, note.logText());
    // Every link of the connection: one left open would carry nothing the window reads.
    comm->clearQueues();
    comm->tcp().disconnectFromServer();
    comm->uart().closePort();
    awaitingFirstAnswer = false;
    moveLink(LinkState::Lost, cause);
    forgetLostModule();
    if (boxNow)
        warn(note.boxHtml());
    return true;
}

void QTmodule::endClosedLink() {
    ModuleDisconnectOK();
    dialogConnect->setConnectState(false);
}

void QTmodule::showDisconnected() { moveLink(LinkState::Disconnected); }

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
        } else {
            linkBack(false);
            moveActivity(Activity::Idle);
        }
        attachResultReceiver();
        break;
    case waitForModuleUpdata:
        if (result == waitResultOK) {
            ModuleConnectOK();
            linkBack(true);
        } else if (result == waitResultFailed) {
            linkBack(false);
            moveActivity(Activity::Idle);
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
        moveActivity(Activity::Idle);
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
    liveCurveSeen = 0;
    moveActivity(Activity::Idle);
    updateWindowTitle();
    dialogWait->hide();
    openConnectDialog(false);
    if (family() == 1)
        measureParamsSet->setRowsMode(0);
    else if (family() == 2)
        measureParamsSet->setRowsMode(1);
}

void QTmodule::updateModuleFirmware(bool) {
    // The menu is disabled otherwise; a trigger from elsewhere must not start a send over a
    // measurement or a wait.
    if (session.activity() != Activity::Idle && session.activity() != Activity::RestartPending)
        return;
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
    // The choice of file ran its own event loop; the restart may have fallen due meanwhile.
    if (session.activity() != Activity::Idle && session.activity() != Activity::RestartPending)
        return;
    firmwareAddress = address;
    restartDue = false;
    lossDuringSend.reset();
    // A module that has the file may restart and drop the link before the client's end
    // reaches this window. The account stops the heartbeat and the poll for the send.
    comm->expectClose(true);
    moveActivity(Activity::SendingFirmware);
    firmwareSend->start(arguments, successText);
    dialogWait->showSending(address);
}

void QTmodule::firmwareSent(bool sent, const QString& cause) {
    dialogWait->hide();
    const Activity interrupted = session.interrupted();
    if (sent) {
        // The module restarts with the new firmware: the version wait takes over, and its
        // restart explains a close seen during the send. A circulation run ends here.
        lossDuringSend.reset();
        if (interrupted == Activity::RestartPending) {
            circulationTimer->stop();
            restartDue = false;
            fileStore->appendLog(QStringLiteral("circulation stopped: firmware update"),
                                 dialogConnect->moduleAddress());
        }
        handOverToWait(waitForModuleUpdata);
        dialogWait->setOldVersion(moduleControl->softwareVersion());
        qCDebug(lcUi) << "_waitForModuleUpdata start...";
        return;
    }
    comm->expectClose(false);
    moveActivity(interrupted);
    // The address leads the Log.txt line already; the box names it beside the cause.
    fileStore->appendLog(FailureNote{tr("Update Failed"), cause}.logText(), firmwareAddress);
    const FailureNote note{tr("Update Failed"), firmwareAddress + ": " + cause};
    const std::optional<LossCause> lost = lossDuringSend;
    lossDuringSend.reset();
    if (lost) {
        // Told right after the send's own end, so both boxes belong to one event.
        warn(note.boxText());
        loseLink(*lost, tr("Timeout"));
        return;
    }
    if (session.link() == LinkState::Connected) {
        comm->setHeartbeat(true);
        pollTimer->start();
    }
    if (restartDue) {
        restartDue = false;
        circulationTimer->start(0);
    }
    warn(note.boxText());
}

void QTmodule::abortFirmwareSend() {
    if (!isSendingFirmware())
        return;
    firmwareSend->abort();
    comm->expectClose(false);
    dialogWait->hide();
    lossDuringSend.reset();
    moveActivity(session.interrupted());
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
    // The module takes its new address now; a circulation restart cannot wait for that.
    endCirculationRun(QStringLiteral("network change"));
    handOverToWait(waitForIPset);
    qCDebug(lcUi) << "_waitForIPset start...";
    appSettings->setTamrekNetwork(lastIpSettings.ip, lastIpSettings.netmask,
                                  lastIpSettings.gateway);
}
