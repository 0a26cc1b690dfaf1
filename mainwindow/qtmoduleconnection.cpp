// The connection state, the waits that cut or change the link, and new network settings.
#include "mainwindow/qtmodule.h"

#include "app/appsettings.h"
#include "app/filestore.h"
#include "app/tftpclientprocess.h"
#include "dialogs/dialog_connect.h"
#include "dialogs/dialog_selectmodule.h"
#include "dialogs/dialog_wait.h"
#include "dialogs/ipv4text.h"
#include "dialogs/measureparamsset.h"
#include "dialogs/uilog.h"
#include "link/communicator.h"
#include "mainwindow/endteller.h"
#include "mainwindow/sessionwiring.h"
#include "mainwindow/traceview.h"
#include "operations/modulecontrol.h"
#include "ui_qtmodule.h"

#include <QLabel>
#include <QTimer>
#include <qcustomplot.h>

#include <optional>
#include <utility>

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
    countRefusal(SessionWiring::handOverToWait(session, *dialogWait, dialogConnect->moduleAddress(),
                                               dialogConnect->modulePort(), waitModetyp(mode)));
}

void QTmodule::beginDisconnect(bool) {
    abortFirmwareSend();
    if (session.link() == LinkState::Lost) {
        endClosedLink();
        return;
    }
    enterIdle(MeasureEnd::Disconnected, {Wording::verbatim("disconnected")});
    // The user ends the session now; the link's end follows with the wait's report.
    dropUnboxedErrors();
    handOverToWait(waitForDisconnection);
    qCDebug(lcUi) << "_waitForDisconnection...";
}

void QTmodule::ModuleConnecting() { moveLinkAfter(ConnectReport::Connecting); }

void QTmodule::ModuleConnectFailed() { moveLinkAfter(ConnectReport::ConnectFailed); }

void QTmodule::moveLinkAfter(ConnectReport report) {
    if (const std::optional<LinkState> to = SessionWiring::linkAfter(report, session))
        moveLink(*to);
}

void QTmodule::ModuleConnectOK() {
    // A wait's reconnection ends the wait; a connection made over a running measurement (the
    // connection dialog stays reachable from the menu) ends that measurement before the
    // connection's own queries are queued.
    if (session.activity() == Activity::ModuleWait)
        moveActivity(Activity::Idle);
    else if (session.activity() != Activity::Idle)
        enterIdle(MeasureEnd::Disconnected, {Wording::verbatim("reconnected")});

    const QString address = dialogConnect->moduleAddress();
    switch (family()) {
    case Family::Borv:
        appSettings->setBorvNetwork(address, QString(), QString());
        break;
    case Family::Tamrek:
    case Family::TamrekC:
        appSettings->setTamrekNetwork(address, QString(), QString());
        comm->proto().tamrek().setModuleKind(family() == Family::Tamrek ? 0 : 1);
        break;
    default:
        break;
    }

    clearModuleTexts();
    pendingEnd.reset();
    pendingCut.reset();
    awaitingFirstAnswer = true;
    serialBytesSeen = false;

    moduleControl->queryWavelength();
    moduleControl->queryNetwork();
    moduleControl->queryModuleInfo();
    moduleControl->querySerialNumber();
    moduleControl->queryTemperatures(isMeasuring());
    moduleControl->setResetPeriod();

    // Nothing of a lost link's end is left beside "Connected".
    statusLine.show(StatusLine::State::Ready);
    liveCurveSeen = 0;
    moveLinkAfter(ConnectReport::ConnectOK);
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
        session.noteLossDuringSend(cause);
        return;
    }
    // The module drops the link when it restarts; the PC's own port failing is no such drop,
    // nor is a link that ends after the module answered the wait.
    if (session.activity() == Activity::ModuleWait &&
        (cause == LossCause::PortLost || dialogWait->moduleAnswered())) {
        lostInWait(cause);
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

std::optional<Wording> QTmodule::takeAnswerCut() {
    const auto cut = std::exchange(pendingCut, std::nullopt);
    if (!cut)
        return std::nullopt;
    return answerCutText(cut->first, cut->second);
}

void QTmodule::checkInitialAnswers(protocol::ParseResult result, const QByteArray& payload) {
    // A BORV error is an "ANS" code read whole, a TAMREK serial error one of the module's own
    // refusal texts: the module's words, so the baud rate is right. Any other TAMREK answer
    // that fits no form is reported as a module error too and tells nothing.
    const bool moduleError =
        result == protocol::DeviceError &&
        (family() == Family::Borv || TAMREK_Protocol::answerTextCode(payload) > 0);
    if (result == protocol::ResultOK || moduleError)
        awaitingFirstAnswer = false;
}

bool QTmodule::loseLink(LossCause cause, const Wording& what, LossTold told) {
    if (session.activity() == Activity::SendingFirmware) {
        session.noteLossDuringSend(cause);
        return false;
    }
    if (session.link() == LinkState::Lost)
        return false;
    const FailureNote note = lossNote(what, cause, awaitingFirstAnswer);
    // The run's end names the loss in Log.txt; a second line would tell the one event twice.
    const bool runLogged = circulationOn && measurementActive();
    enterIdle(MeasureEnd::LinkLost, note);
    if (told == LossTold::BoxAndLog && !runLogged)
        teller->log(note);
    // Every link of the connection: one left open would carry nothing the window reads.
    comm->clearQueues();
    comm->tcp().disconnectFromServer();
    comm->uart().closePort();
    awaitingFirstAnswer = false;
    moveLink(LinkState::Lost, cause);
    forgetLostModule();
    if (told != LossTold::Later)
        teller->show(note);
    return true;
}

void QTmodule::lostInWait(LossCause cause) {
    if (cause == LossCause::PortLost)
        dialogWait->portLost();
    if (cause != LossCause::PortLost || !dialogWait->asksOverPort()) {
        session.noteLossInWait(cause);
        return;
    }
    if (dialogWait->waitMode() != waitForModuleUpdata) {
        loseLink(cause, Wording::window(QT_TR_NOOP("Timeout")), LossTold::BoxAndLog);
        return;
    }
    // The version wait follows a send that went out whole.
    loseLinkTelling(cause, fileTakenNote(cause));
}

void QTmodule::waitEndedWithLoss(waitModetyp mode, waitResultTyp result, LossCause cause) {
    const bool addressWait = mode == waitForIPset;
    // The lost link ends the wait; the TCP link the wait opened closes with the rest.
    loseLinkTelling(cause, waitLossNote(addressWait, result == waitResultOK,
                                        addressWait ? dialogWait->moduleAddress()
                                                    : moduleControl->softwareVersion(),
                                        cause));
}

bool QTmodule::loseLinkTelling(LossCause cause, const FailureNote& note) {
    if (!loseLink(cause, note.what, LossTold::Later))
        return false;
    teller->tell(note);
    return true;
}

void QTmodule::endClosedLink() {
    ModuleDisconnectOK();
    dialogConnect->setConnectState(false);
}

void QTmodule::showDisconnected() { moveLink(LinkState::Disconnected); }

void QTmodule::ModuleDisconnectOK() {
    abortFirmwareSend();
    enterIdle(MeasureEnd::Disconnected, {Wording::verbatim("disconnected")});
    showTemperatures(1000, 1000);
    moveLinkAfter(ConnectReport::DisconnectOK);
}

void QTmodule::updateResult(waitModetyp mode, waitResultTyp result) {
    // Only the wait the session runs reports; one it ended (Connect OFF, a loss) has no timer
    // left, and a report that came anyway changes nothing.
    if (session.activity() != Activity::ModuleWait)
        return;
    if (mode == waitForIPset || mode == waitForModuleUpdata || mode == waitForDisconnection)
        dialogWait->hide();
    // The module took the change, told over the serial link, but this PC cannot reach it over
    // TCP/IP: said last, in a box.
    QString unreachable = dialogWait->unreachableNote();

    switch (mode) {
    case waitForIPset:
    case waitForModuleUpdata: {
        if (result == waitResultFailed) {
            waitFailed(mode);
            break;
        }
        // The module's new address, reached over TCP or not, is the one to store and fetch
        // from, whether the connection began over TCP or serial.
        if (mode == waitForIPset)
            dialogConnect->setModuleAddress(dialogWait->moduleAddress());
        if (const std::optional<LossCause> lost = session.lossInWait()) {
            waitEndedWithLoss(mode, result, *lost);
            return;
        }
        // Read before the connection's steps empty it.
        const QString version = moduleControl->softwareVersion();
        // Ends the wait: the heartbeat and the poll run again with the link.
        ModuleConnectOK();
        if (mode == waitForModuleUpdata && result == waitResultSameVersion) {
            // The wait's label closes by itself; the update failed all the same.
            teller->tell(sameVersionNote(version));
            break;
        }
        if (mode == waitForModuleUpdata && !unreachable.isEmpty())
            unreachable.prepend(tr("OTDR module updated to version %1").arg(version) + '\n');
        break;
    }
    case waitForDisconnection:
        if (result == waitResultOK) {
            showTemperatures(1000, 1000);
            dialogConnect->setConnectState(false);
            // Entering Disconnected ends the wait.
            showDisconnected();
        } else {
            moveActivity(Activity::Idle);
        }
        break;
    case waitForSwitchModule:
        // The link was counted Disconnected when the switch began; only the dialog's button
        // follows now.
        if (result == waitResultSwitching)
            dialogConnect->setConnectState(false);
        else if (result == waitResultOK)
            protocolSwitched();
        break;
    default:
        break;
    }
    // Last: the box runs its own event loop, and the wait is over by now. The wait label
    // closes by itself; a user who looked away must still learn it.
    if (unreachable.isEmpty() || result == waitResultFailed)
        return;
    teller->notice(mode == waitForIPset ? tr("TCP/IP Settings") : tr("Updata OTDR module"),
                   Wording::verbatim(unreachable));
}

void QTmodule::waitFailed(waitModetyp mode) {
    // The module did not come back: after an update or an address change the link is gone with
    // it, told once in a box and once in Log.txt, with a port lost meanwhile.
    const LossCause cause =
        dialogWait->moduleReachedAgain() ? LossCause::NoAnswer : LossCause::ConnectFailed;
    if (!loseLinkTelling(cause,
                         waitFailedNote(mode == waitForModuleUpdata, cause, session.lossInWait())))
        moveActivity(Activity::Idle);
}

void QTmodule::selectProtocol(bool) {
    if (dialogSelectModule->exec() != QDialog::Accepted ||
        comm->proto().pendingFamilyName() == family())
        return;
    abortFirmwareSend();
    enterIdle(MeasureEnd::Disconnected, {Wording::verbatim("protocol switched")});
    // The switch closes every link: the session counts it Disconnected before the wait begins,
    // which ends a wait still running.
    moveLink(LinkState::Disconnected);
    handOverToWait(waitForSwitchModule);
    qCDebug(lcUi) << "_waitForSwitchModule...";
    // The old family's display goes now, with its session: the window stays usable during the
    // wait, and what the user sets or opens there belongs to the new family.
    clearFamilyDisplay();
    showFamilyRows(which::number(family()), false);
    if (family() == Family::Tamrek)
        measureParamsSet->setRowsMode(0);
    else if (family() == Family::TamrekC)
        measureParamsSet->setRowsMode(1);
}

void QTmodule::clearFamilyDisplay() {
    ui->tableWidget_MeaParam->clearContents();
    ui->tableWidget_MeaResult->clearContents();
    ui->tableWidget_event->clearContents();
    QCustomPlot* plot = traceView->plot();
    if (QCPGraph* graph = plot->graph(0))
        graph->data()->clear();
    clearEventMarkers();
    setCursorsVisible(false);
    plot->replot(QCustomPlot::rpRefreshHint);
    // The last measurement stays the user's: SAVE still copies its file under its own names,
    // and a close still asks while it is unsaved.
    traceRecordShown = false;
    liveCurveSeen = 0;
    showSession();
}

void QTmodule::protocolSwitched() {
    // The new family's receiver is attached by the move to Idle below.
    moveActivity(Activity::Idle);
    updateWindowTitle();
    dialogWait->hide();
    openConnectDialog(false);
}

void QTmodule::updateModuleFirmware(bool) {
    // The menu is disabled otherwise; a trigger from elsewhere must not start a send over a
    // measurement or a wait.
    if (session.activity() != Activity::Idle && session.activity() != Activity::RestartPending)
        return;
    if (linkRefuses(tr("Update error!")))
        return;
    if (which::isTamrek(family()) && comm->proto().openLinks() != LinkKind::UartAndTcp) {
        teller->notice(tr("Update error!"),
                       Wording::window(QT_TR_NOOP("Please select the communication connection "
                                                  "mode with uart & TCP/IP first!")));
        return;
    }
    // Only the module connected now may get the file: over serial the address it gave in its
    // answer at connection (emptied by ModuleConnectOK, so never one of an earlier session).
    QString address = dialogConnect->moduleAddress();
    if (address.isEmpty())
        address = moduleControl->ipAddress();
    if (address.isEmpty()) {
        teller->notice(tr("Update error!"),
                       Wording::window(
                           QT_TR_NOOP("The network address of the OTDR module is not known yet.")));
        return;
    }
    QStringList arguments;
    QString successText;
    if (fileStore->prepareUpgrade(address, arguments, successText))
        startFirmwareSend(address, arguments, successText);
}

bool QTmodule::isSendingFirmware() const { return firmwareSend && firmwareSend->isRunning(); }

bool QTmodule::linkRefuses(const QString& title) {
    if (session.linkCarries())
        return false;
    teller->notice(title, Wording::window(QT_TR_NOOP("The OTDR module is not connected.")));
    return true;
}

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
    // The choice of file ran its own event loop; the restart may have fallen due meanwhile, or
    // the link ended.
    if (session.activity() != Activity::Idle && session.activity() != Activity::RestartPending)
        return;
    if (linkRefuses(tr("Update error!")))
        return;
    firmwareAddress = address;
    // A module that has the file may restart and drop the link before the client's end
    // reaches this window: the session expects that close and stops the heartbeat and the
    // poll for the send.
    moveActivity(Activity::SendingFirmware);
    firmwareSend->start(arguments, successText);
    dialogWait->showSending(address);
}

void QTmodule::firmwareSent(bool sent, const Wording& cause) {
    dialogWait->hide();
    const Activity interrupted = session.interrupted();
    const std::optional<LossCause> lost = session.lossDuringSend();
    const bool restartHeld = session.restartIsHeld();
    if (sent) {
        // The module restarts with the new firmware: the version wait takes over, and its
        // restart explains a close seen during the send. A circulation run ends here.
        if (interrupted == Activity::RestartPending) {
            circulationTimer->stop();
            teller->runEnded({Wording::verbatim("firmware update")});
        }
        handOverToWait(waitForModuleUpdata);
        dialogWait->setOldVersion(moduleControl->softwareVersion());
        qCDebug(lcUi) << "_waitForModuleUpdata start...";
        // The PC's port failed during the send: the wait starts without it.
        if (lost == LossCause::PortLost)
            lostInWait(*lost);
        return;
    }
    moveActivity(interrupted);
    if (lost) {
        // The link went, and the send with it: one event, told once as the loss with the cause
        // the link gave; the server is not blamed for a module that went away. Taken before the
        // box runs its event loop, so the run ends and nothing starts on the dead link.
        loseLink(*lost, Wording::window(QT_TR_NOOP("Timeout")), LossTold::BoxAndLog);
        return;
    }
    if (restartHeld)
        circulationTimer->start(0);
    teller->firmwareNotSent(firmwareAddress, cause);
}

void QTmodule::abortFirmwareSend() {
    if (!isSendingFirmware())
        return;
    firmwareSend->abort();
    dialogWait->hide();
    moveActivity(session.interrupted());
}

void QTmodule::applyIpConfig(param::IP_SettingTyp settings) {
    // A malformed address would reach the module as it stands and could leave it unreachable.
    if (!isIpv4Text(settings.ip) || !isIpv4Text(settings.netmask) ||
        !isIpv4Text(settings.gateway)) {
        teller->show({Wording::window(QT_TR_NOOP("Invalid IP address, netmask or gateway"))},
                     EndTeller::Form::Lines);
        return;
    }
    // The network dialog is modal: the link may have ended while it was open.
    if (linkRefuses(tr("TCP/IP Settings")))
        return;
    settings.ip = plainIpv4(settings.ip);
    settings.netmask = plainIpv4(settings.netmask);
    settings.gateway = plainIpv4(settings.gateway);
    moduleControl->setNetwork(settings);
    lastIpSettings = settings;
}

void QTmodule::networkSettingTaken() {
    teller->notice(tr("TCP/IP Settings"),
                   Wording::window(QT_TR_NOOP("IP setting is successful,the OTDR module will take "
                                              "effect after restarting!")),
                   EndTeller::Kind::Information);
}

void QTmodule::tkNetworkSerialSet(protocol::ParseResult) {
    // The module takes its new address now; a circulation restart cannot wait for that.
    endCirculationRun({Wording::verbatim("network change")});
    handOverToWait(waitForIPset);
    qCDebug(lcUi) << "_waitForIPset start...";
    appSettings->setTamrekNetwork(lastIpSettings.ip, lastIpSettings.netmask,
                                  lastIpSettings.gateway);
}
