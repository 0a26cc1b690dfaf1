#include "mainwindow/sessionaccount.h"

#include "dialogs/dialog_wait.h"
#include "link/communicator.h"

#include <QTimer>
#include <QtGlobal>

#include <array>
#include <iterator>

namespace {

using L = LinkState;
using A = Activity;

constexpr std::array<std::pair<LinkEnd, LossCause>, 5> causeOfEnd{{
    {LinkEnd::PeerClosed, LossCause::PeerClosed},
    {LinkEnd::PortLost, LossCause::PortLost},
    {LinkEnd::NoAnswer, LossCause::NoAnswer},
    {LinkEnd::HeartbeatSilence, LossCause::HeartbeatSilence},
    {LinkEnd::AnswerNeverEnded, LossCause::AnswerNeverEnded},
}};

// For the warning of a refused move, in the order of the enums.
constexpr const char* linkNames[] = {"NotYetConnected", "Connecting", "Connected", "Lost",
                                     "Disconnected"};
constexpr const char* activityNames[] = {"Idle",           "Starting",        "Measuring",
                                         "Stopping",       "Fetching",        "RestartPending",
                                         "SendingFirmware", "ModuleWait"};
const char* nameOf(LinkState state) { return linkNames[int(state)]; }
const char* nameOf(Activity state) { return activityNames[int(state)]; }

template <typename State, std::size_t N>
bool listed(const Move<State> (&moves)[N], State from, State to) {
    for (const Move<State>& move : moves) {
        if (move.from == from && move.to == to)
            return true;
    }
    return false;
}

} // namespace

constexpr Move<LinkState> linkMoves[] = {
    {L::NotYetConnected, L::Connecting},
    {L::NotYetConnected, L::Connected},
    // A protocol switch before any connection.
    {L::NotYetConnected, L::Disconnected},
    // The link layer's report of an end wins over what the window counted: a link the window
    // did not see come up (one the USB mode dialog opened) is lost all the same.
    {L::NotYetConnected, L::Lost},
    {L::Connecting, L::Connected},
    // A failed connect goes back to the state before it.
    {L::Connecting, L::NotYetConnected},
    {L::Connecting, L::Disconnected},
    // After a network change or an update the connection's steps run again.
    {L::Connected, L::Connected},
    {L::Connected, L::Lost},
    {L::Connected, L::Disconnected},
    // Only the user's Connect OFF ends a lost link; a connect needs it ended first.
    {L::Lost, L::Disconnected},
    {L::Disconnected, L::Connecting},
    {L::Disconnected, L::Connected},
    // A protocol switch after a disconnection.
    {L::Disconnected, L::Disconnected},
    {L::Disconnected, L::Lost},
};
const std::size_t linkMoveCount = std::size(linkMoves);

constexpr Move<Activity> activityMoves[] = {
    {A::Idle, A::Idle},
    {A::Idle, A::Starting},
    // TAMREK: the result of a stopped run comes after the stop's acknowledgement.
    {A::Idle, A::Fetching},
    // A measurement that ended with its trace shown arms circulation's restart.
    {A::Idle, A::RestartPending},
    {A::Idle, A::SendingFirmware},
    {A::Idle, A::ModuleWait},
    // A start sent by hand from the command panel is acknowledged like START's.
    {A::Idle, A::Measuring},
    {A::Starting, A::Idle},
    {A::Starting, A::Measuring},
    {A::Starting, A::Fetching},
    {A::Measuring, A::Idle},
    {A::Measuring, A::Stopping},
    {A::Measuring, A::Fetching},
    {A::Stopping, A::Idle},
    {A::Stopping, A::Fetching},
    {A::Fetching, A::Idle},
    // A new result frame replaces the fetch still running.
    {A::Fetching, A::Fetching},
    {A::Fetching, A::RestartPending},
    {A::RestartPending, A::Idle},
    {A::RestartPending, A::Starting},
    // The restart waits for the send; a restart due meanwhile runs when the send failed.
    {A::RestartPending, A::SendingFirmware},
    {A::SendingFirmware, A::Idle},
    {A::SendingFirmware, A::RestartPending},
    // The module took the file: the wait for its new version.
    {A::SendingFirmware, A::ModuleWait},
    {A::ModuleWait, A::Idle},
    // A new wait replaces the running one, which ends (Connect OFF during the wait for the new
    // version or the new address).
    {A::ModuleWait, A::ModuleWait},
};
const std::size_t activityMoveCount = std::size(activityMoves);

LossCause lossCauseOf(LinkEnd end) {
    for (const auto& [linkEnd, lossCause] : causeOfEnd) {
        if (linkEnd == end)
            return lossCause;
    }
    return LossCause::NoAnswer;
}

bool SessionAccount::linkMoveAllowed(LinkState from, LinkState to) {
    return listed(linkMoves, from, to);
}

bool SessionAccount::activityMoveAllowed(Activity from, Activity to) {
    return listed(activityMoves, from, to);
}

void SessionAccount::own(const Parts& owned) {
    parts = owned;
    applyRules();
}

bool SessionAccount::linkCarries() const {
    return linkState == LinkState::Connected && activityState != Activity::SendingFirmware &&
           activityState != Activity::ModuleWait && !fetchLoss;
}

void SessionAccount::noteLossDuringSend(LossCause why) {
    if (activityState == Activity::SendingFirmware && !sendLoss)
        sendLoss = why;
}

void SessionAccount::noteLossDuringFetch(LossCause why) {
    if (activityState != Activity::Fetching || fetchLoss)
        return;
    fetchLoss = why;
    applyRules();
}

void SessionAccount::noteLossInWait(LossCause why) {
    if (activityState == Activity::ModuleWait && !waitLoss)
        waitLoss = why;
}

bool SessionAccount::moveLink(LinkState to, LossCause why) {
    if (!linkMoveAllowed(linkState, to)) {
        refuse("link", nameOf(linkState), nameOf(to));
        return false;
    }
    const LinkState fromLink = linkState;
    const Activity fromActivity = activityState;
    if (to == LinkState::Connecting)
        linkBeforeConnect = linkState;
    if (to == LinkState::Lost)
        cause = why;
    linkState = to;
    // Whatever waited on the link waits no more.
    if ((to == LinkState::Lost || to == LinkState::Disconnected) &&
        activityState == Activity::ModuleWait)
        leaveActivity(Activity::Idle);
    applyRules();
    emit changed(fromLink, fromActivity);
    return true;
}

bool SessionAccount::moveActivity(Activity to) {
    if (!activityMoveAllowed(activityState, to)) {
        refuse("activity", nameOf(activityState), nameOf(to));
        return false;
    }
    const Activity fromActivity = activityState;
    leaveActivity(to);
    applyRules();
    emit changed(linkState, fromActivity);
    return true;
}

void SessionAccount::refuse(const char* what, const char* from, const char* to) {
    qWarning("session: %s move refused: %s -> %s", what, from, to);
    if (refusalCount++ == 0)
        firstRefused = QStringLiteral("%1 %2 -> %3")
                           .arg(QLatin1String(what), QLatin1String(from), QLatin1String(to));
}

void SessionAccount::setStopReady(bool ready) {
    stopOffered = ready;
    emit changed(linkState, activityState);
}

void SessionAccount::leaveActivity(Activity to) {
    if (activityState == Activity::ModuleWait && parts.wait)
        parts.wait->endWait();
    if (to == Activity::SendingFirmware) {
        beforeSend = activityState;
        sendLoss.reset();
        restartHeld = false;
    }
    if (to == Activity::ModuleWait)
        waitLoss.reset();
    if (to != Activity::Fetching)
        fetchLoss.reset();
    if (to != Activity::Measuring)
        stopOffered = false;
    activityState = to;
}

void SessionAccount::applyRules() {
    const bool held =
        activityState == Activity::SendingFirmware || activityState == Activity::ModuleWait;
    const bool carries = linkCarries();
    if (Communicator* comm = parts.comm) {
        comm->expectClose(held);
        if (comm->heartbeatOn() != carries)
            comm->setHeartbeat(carries);
    }
    if (QTimer* poll = parts.poll) {
        if (poll->isActive() != carries) {
            if (carries)
                poll->start();
            else
                poll->stop();
        }
    }
}
