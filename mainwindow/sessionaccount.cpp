#include "mainwindow/sessionaccount.h"

#include "dialogs/uilog.h"

#include <array>
#include <iterator>

namespace {

using L = LinkState;
using A = Activity;

constexpr std::array<std::pair<LinkEnd, LossCause>, 6> causeOfEnd{{
    {LinkEnd::PeerClosed, LossCause::PeerClosed},
    {LinkEnd::PortLost, LossCause::PortLost},
    {LinkEnd::NoAnswer, LossCause::NoAnswer},
    {LinkEnd::HeartbeatSilence, LossCause::HeartbeatSilence},
    {LinkEnd::AnswerNeverEnded, LossCause::AnswerNeverEnded},
    {LinkEnd::ConnectFailed, LossCause::ConnectFailed},
}};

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
    {L::NotYetConnected, L::Disconnected},
    // The link layer's report of an end wins over what the window counted: a link the window
    // did not see come up is lost all the same.
    {L::NotYetConnected, L::Lost},
    {L::Connecting, L::Connected},
    // A failed connect goes back to the state before it.
    {L::Connecting, L::NotYetConnected},
    {L::Connecting, L::Disconnected},
    // After a network change or an update the connection's steps run again.
    {L::Connected, L::Connected},
    {L::Connected, L::Lost},
    {L::Connected, L::Disconnected},
    // The wait after an update reconnects to the restarted module.
    {L::Lost, L::Connected},
    {L::Lost, L::Disconnected},
    {L::Disconnected, L::Connecting},
    {L::Disconnected, L::Connected},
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
    // A new wait replaces the running one (Connect OFF during the wait for the new version).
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

bool SessionAccount::moveLink(LinkState to, LossCause why) {
    if (!linkMoveAllowed(linkState, to)) {
        qCDebug(lcUi) << "link move refused:" << int(linkState) << "->" << int(to);
        return false;
    }
    if (to == LinkState::Connecting)
        linkBeforeConnect = linkState;
    if (to == LinkState::Lost)
        cause = why;
    linkState = to;
    return true;
}

bool SessionAccount::moveActivity(Activity to) {
    if (!activityMoveAllowed(activityState, to)) {
        qCDebug(lcUi) << "activity move refused:" << int(activityState) << "->" << int(to);
        return false;
    }
    if (to == Activity::SendingFirmware)
        beforeSend = activityState;
    if (to != Activity::Measuring)
        stopOffered = false;
    activityState = to;
    return true;
}
