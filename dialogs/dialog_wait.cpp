#include "dialogs/dialog_wait.h"

#include "dialogs/uilog.h"
#include "link/communicator.h"
#include "operations/modulecontrol.h"
#include "protocols/borv/commandwords.h"
#include "protocols/tamrek/commandids.h"
#include "protocols/tamrek/serialwords.h"
#include "ui_dialog_wait.h"

#include <QTimer>

namespace {

const char* const FailedBarStyle = "QProgressBar::chunk{background-color:rgb(255,0,0)}";

// What an answer during a wait leads to, by the TAMREK command it belongs to.
enum class Reaction { AddressRoad, VersionRoad, ResetPeriodNote };
struct AnswerReaction {
    quint32 previousCode;
    Reaction reaction;
};
constexpr AnswerReaction Reactions[] = {
    {SerialWords::Ifconfig, Reaction::AddressRoad},
    {TamrekIds::SetIP, Reaction::AddressRoad},
    {SerialWords::Version, Reaction::VersionRoad},
    {TamrekIds::SetResetPeriod, Reaction::ResetPeriodNote},
};

} // namespace

Dialog_Wait::Dialog_Wait(QWidget* parent, Communicator* comm, waitModetyp mode)
    : QDialog(parent), ui(new Ui_Dialog_Wait) {
    qRegisterMetaType<waitModetyp>("waitModetyp");
    qRegisterMetaType<waitResultTyp>("waitResultTyp");
    ui->setupUi(this);
    this->comm = comm;
    this->mode = mode;
    control = std::make_unique<ModuleControl>(comm);
    setProgressState(0);

    for (QTimer** timer :
         {&ipSetTimer, &updateTimer, &disconnectTimer, &resultTimer, &deadlineTimer, &retryTimer}) {
        *timer = new QTimer(this);
        connect(*timer, &QTimer::timeout, this, &Dialog_Wait::on_Timer);
    }
    setTiming(Timing());
}

Dialog_Wait::~Dialog_Wait() { delete ui; }

void Dialog_Wait::setTiming(const Timing& timing) {
    ipSetTimer->setInterval(timing.ipSetMs);
    updateTimer->setInterval(timing.updateMs);
    disconnectTimer->setInterval(timing.disconnectMs);
    resultTimer->setInterval(timing.resultMs);
    deadlineTimer->setInterval(timing.deadlineMs);
    retryTimer->setInterval(timing.retryMs);
}

void Dialog_Wait::setModuleTarget(const QString& address, quint16 port) {
    targetAddress = address;
    targetPort = port;
}

void Dialog_Wait::setOldVersion(QString version) { oldVersion = std::move(version); }

void Dialog_Wait::setProgressState(int state) {
    QProgressBar* const bar = ui->progressBar;
    if (state == 0) {
        bar->setOrientation(Qt::Horizontal);
        bar->setMinimum(0);
        bar->setMaximum(0);
        bar->setStyleSheet(QString());
    } else if (state == 1) {
        bar->setMaximum(100);
        bar->setMinimum(0);
        bar->setValue(100);
        bar->setStyleSheet(result != waitResultOK ? QLatin1String(FailedBarStyle) : QString());
    }
}

// Every open link is closed: a disconnection reported with a link still open would leave the
// module talking to a program that believes it is alone. A command still waiting for its
// answer must not be sent again over the next connection, which may reach another family.
void Dialog_Wait::closeLinks() {
    dropTcpConnect();
    comm->tcp().disconnectFromServer();
    comm->uart().closePort();
    comm->usb().close();
    comm->abandonCommand();
}

void Dialog_Wait::startWait(waitModetyp mode) {
    this->mode = mode;
    // A connect of an earlier wait must not decide this one.
    dropTcpConnect();
    asked = false;
    settled = false;
    reachFailed = false;
    portFailed = false;
    answered = false;
    unreachable.clear();
    deadlineTimer->stop();
    retryTimer->stop();
    switch (mode) {
    case waitForIPset:
        setProgressState(0);
        ipSetTimer->start();
        ui->label->setText(tr("Waiting for the OTDR module to reset IP..."));
        break;
    case waitForModuleUpdata:
        setProgressState(0);
        updateTimer->start();
        ui->label->setText(tr("Waiting for the OTDR module to update..."));
        break;
    case waitForDisconnection:
        setProgressState(0);
        closeLinks();
        disconnectTimer->start();
        ui->label->setText(tr("Waiting for disconnection..."));
        break;
    case waitForSwitchModule: {
        setProgressState(0);
        closeLinks();
        ui->label->setText(tr("Waiting for switching OTDR Module..."));
        // The receiver runs now, while the old family is still the active one.
        emit updateResult(waitForSwitchModule, waitResultSwitching);
        result = waitResultOK;
        protocol& proto = comm->proto();
        proto.setFamily(proto.pendingFamily());
        resultTimer->start();
        break;
    }
    default:
        break;
    }
}

void Dialog_Wait::endWait() {
    for (QTimer* timer :
         {ipSetTimer, updateTimer, disconnectTimer, resultTimer, deadlineTimer, retryTimer})
        timer->stop();
    dropTcpConnect();
    settled = true;
    hide();
}

void Dialog_Wait::showSending(const QString& address) {
    setProgressState(0);
    ui->label->setText(tr("Sending the update file to the OTDR module at %1...").arg(address));
    show();
}

Dialog_Wait::Road Dialog_Wait::road() const {
    return mode == waitForModuleUpdata ? Road::Version : Road::Address;
}

bool Dialog_Wait::reconnectsOverTcp() const {
    return comm->proto().activeFamily() == Family::Borv && which::hasTcp(comm->proto().openLinks());
}

bool Dialog_Wait::asksOverPort() const {
    if (settled || (mode != waitForIPset && mode != waitForModuleUpdata))
        return false;
    return !(road() == Road::Version && reconnectsOverTcp());
}

bool Dialog_Wait::settle() {
    if (settled)
        return false;
    settled = true;
    deadlineTimer->stop();
    retryTimer->stop();
    // A reconnection still trying has nothing left to decide.
    if (connecting == Connecting::Reconnect)
        dropTcpConnect();
    return true;
}

// Nothing would ever answer a query that the family or the link could not take; such a wait
// ends at once instead of never.
void Dialog_Wait::askModule(void (ModuleControl::*query)()) {
    const int before = comm->proto().queuedCount();
    (control.get()->*query)();
    if (comm->proto().queuedCount() > before) {
        asked = true;
        return;
    }
    if (settle())
        fail(failureText());
}

void Dialog_Wait::reconnectThenAsk() {
    if (settled)
        return;
    if (targetAddress.isEmpty() || targetPort == 0) {
        reachFailed = true;
        if (settle())
            fail(failureText());
        return;
    }
    beginTcp(Connecting::Reconnect, targetAddress);
}

void Dialog_Wait::reconnectEnded(bool connected) {
    if (settled)
        return;
    if (connected) {
        reachFailed = false;
        comm->setLink(Link::Tcp);
        askModule(&ModuleControl::queryModuleInfo);
        return;
    }
    // Still restarting; the deadline ends the tries.
    reachFailed = true;
    retryTimer->start();
}

// The connects run on while the window goes on; the end of each comes back to the step that
// began it, and a dropped one never does.
void Dialog_Wait::beginTcp(Connecting purpose, const QString& address) {
    tcpClient& tcp = comm->tcp();
    tcp.disconnectFromServer();
    connecting = purpose;
    tcp.beginConnect(address, targetPort, [this, purpose](bool connected) {
        connecting = Connecting::None;
        if (purpose == Connecting::Reconnect)
            reconnectEnded(connected);
        else
            reopenEnded(connected);
    });
}

void Dialog_Wait::dropTcpConnect() {
    if (connecting == Connecting::None)
        return;
    connecting = Connecting::None;
    comm->tcp().cancelConnect();
}

void Dialog_Wait::on_Timer() {
    auto* const timer = qobject_cast<QTimer*>(sender());
    if (!timer)
        return;
    timer->stop();
    if (timer == ipSetTimer) {
        deadlineTimer->start();
        askModule(&ModuleControl::queryNetwork);
    } else if (timer == updateTimer) {
        deadlineTimer->start();
        if (reconnectsOverTcp())
            reconnectThenAsk();
        else
            askModule(&ModuleControl::queryModuleInfo);
    } else if (timer == retryTimer) {
        reconnectThenAsk();
    } else if (timer == deadlineTimer) {
        if (fallsBackToSerial())
            askOverSerial();
        else if (settle())
            fail(failureText());
    } else if (timer == disconnectTimer) {
        comm->tcp().disconnectFromServer();
        ui->label->setText(tr("Disconnect the OTDR module successfully!"));
        result = waitResultOK;
        setProgressState(1);
        resultTimer->start();
    } else if (timer == resultTimer) {
        setProgressState(1);
        emit updateResult(mode, result);
    }
}

void Dialog_Wait::Show_Com_Result(protocol::ParseResult r, QByteArray answer) {
    Q_UNUSED(answer)
    protocol& proto = comm->proto();
    if (proto.activeFamily() == Family::Borv) {
        answerWithoutReopening(r);
        return;
    }
    if (!which::isTamrek(proto.activeFamily()))
        return;
    const quint32 previous = proto.tamrek().previous.code;
    for (const AnswerReaction& row : Reactions) {
        if (row.previousCode != previous)
            continue;
        switch (row.reaction) {
        case Reaction::AddressRoad:
        case Reaction::VersionRoad: {
            // Only the answer to this wait's own query ends it, and only once.
            const Road answered =
                row.reaction == Reaction::VersionRoad ? Road::Version : Road::Address;
            if (asked && answered == road() && settle())
                reopen(r);
            break;
        }
        case Reaction::ResetPeriodNote:
            qCDebug(lcUi) << "ip set OKKKKKKKKKKKKKKKKKKKKK!";
            break;
        }
        return;
    }
}

// A BORV module answers over the link it was reached by (reopened by reconnectThenAsk where it
// restarts); only the answer to this wait's own query ends it, so that a wait never hangs.
void Dialog_Wait::answerWithoutReopening(protocol::ParseResult r) {
    const quint32 awaited = mode == waitForModuleUpdata ? CommandWords::MINF
                            : mode == waitForIPset      ? CommandWords::NET
                                                        : quint32(-1);
    if (!asked || awaited == quint32(-1) || comm->proto().borv().current.code != awaited ||
        !settle())
        return;
    setProgressState(0);
    if (r != protocol::ResultOK) {
        fail(failureText());
        return;
    }
    if (road() == Road::Version) {
        reportVersion();
        return;
    }
    ui->label->setText(tr("Reconnect the OTDR module successfully!"));
    finish(waitResultOK);
}

QString Dialog_Wait::failureText() const {
    return road() == Road::Version ? tr("OTDR module update failed")
                                   : tr("Reconnect the OTDR module failed!");
}

void Dialog_Wait::fail(const QString& text) {
    finish(waitResultFailed);
    ui->label->setText(text);
    if (road() == Road::Address)
        qCDebug(lcUi) << "IP set failed";
}

void Dialog_Wait::finish(waitResultTyp ending) {
    result = ending;
    answered = ending != waitResultFailed;
    setProgressState(1);
    resultTimer->start();
}

// Runs settled: a second answer, a retry or the deadline change nothing from here on, also
// while the reopening connect runs on.
void Dialog_Wait::reopen(protocol::ParseResult r) {
    setProgressState(0);
    if (r != protocol::ResultOK) {
        fail(failureText());
        return;
    }

    QString address = control->ipAddress();
    if (road() == Road::Address)
        targetAddress = address; // the module's own answer: its new address
    else if (!targetAddress.isEmpty())
        address = targetAddress;
    reopenAddress = address;
    if (targetPort == 0) {
        comm->tcp().disconnectFromServer();
        reopenEnded(false);
        return;
    }
    beginTcp(Connecting::Reopen, address);
}

void Dialog_Wait::reopenEnded(bool connected) {
    if (!connected) {
        if (road() == Road::Address)
            keepSerialAfterAddressChange(reopenAddress);
        else
            keepSerialAfterUpdate(reopenAddress);
        return;
    }
    comm->setLink(Link::Tcp);
    // A change made over the serial link leaves it open beside the new TCP connection; with the
    // link kind still "UART" every frame the window queues next would be dropped.
    if (comm->proto().openLinks() == LinkKind::Uart)
        comm->proto().setLinkKind(LinkKind::UartAndTcp);
    if (road() == Road::Address) {
        qCDebug(lcUi) << "IP set succeed";
        ui->label->setText(tr("Reconnect the OTDR module successfully!"));
        finish(waitResultOK);
        return;
    }
    qCDebug(lcUi) << "open network port ok";
    reportVersion();
}

// The change went over the serial cable, usually because this PC cannot reach the module's
// network; the module took the address all the same, and the serial link carries on.
void Dialog_Wait::keepSerialAfterAddressChange(const QString& address) {
    keepSerial();
    unreachable = tr("The OTDR module took the new IP address %1,\nbut this computer cannot "
                     "reach it over TCP/IP. The serial link stays connected.")
                      .arg(address);
    ui->label->setText(unreachable);
    finish(waitResultOK);
}

// The module told its version over the serial link: the update is what that answer says,
// whether or not this PC reaches the module over TCP/IP afterwards.
void Dialog_Wait::keepSerialAfterUpdate(const QString& address) {
    keepSerialWithoutTcp(address);
    reportVersion();
}

void Dialog_Wait::keepSerialWithoutTcp(const QString& address) {
    keepSerial();
    unreachable = tr("This computer cannot reach the OTDR module at %1 over TCP/IP.\nThe serial "
                     "link stays connected.")
                      .arg(address);
}

void Dialog_Wait::keepSerial() {
    comm->setLink(Link::Serial);
    comm->proto().setLinkKind(LinkKind::Uart);
}

// A BORV module over "UART & TCP/IP" is asked over TCP, where it restarts; one that this PC
// cannot reach there again may still answer on the serial cable, which the restart leaves be.
bool Dialog_Wait::fallsBackToSerial() const {
    return !settled && !asked && road() == Road::Version && !portFailed &&
           comm->proto().activeFamily() == Family::Borv &&
           comm->proto().openLinks() == LinkKind::UartAndTcp;
}

// The question goes over the serial link with a deadline of its own; its answer settles the
// update as the TCP answer would, the note on TCP beside it.
void Dialog_Wait::askOverSerial() {
    dropTcpConnect();
    comm->tcp().disconnectFromServer();
    keepSerialWithoutTcp(targetAddress);
    deadlineTimer->start();
    askModule(&ModuleControl::queryModuleInfo);
}

void Dialog_Wait::reportVersion() {
    const QString version = control->softwareVersion();
    if (version != oldVersion) {
        result = waitResultOK;
        ui->label->setText(tr("OTDR module update successfully!\nupdate verious from ") +
                           oldVersion + tr(" to ") + version);
    } else {
        result = waitResultSameVersion;
        ui->label->setText(tr("OTDR module update failed!\nupdate verious from ") + oldVersion +
                           tr(" to ") + version);
    }
    if (!unreachable.isEmpty())
        ui->label->setText(ui->label->text() + QLatin1Char('\n') + unreachable);
    finish(result);
}
