#ifndef KESTRANE_MAINWINDOW_SESSIONACCOUNT_H
#define KESTRANE_MAINWINDOW_SESSIONACCOUNT_H

#include "link/linkend.h"

#include <cstddef>

// The module link as the window counts it.
enum class LinkState {
    NotYetConnected, // no link was opened since start-up
    Connecting,      // the connection dialog is opening one
    Connected,
    Lost,         // the link ended without the program asking; lossCause() says why
    Disconnected, // closed by the user, a protocol switch or the connection dialog
};

// What the window is doing with the module.
enum class Activity {
    Idle,
    Starting, // START sent, the module has not acknowledged it yet
    Measuring,
    Stopping,        // STOP sent
    Fetching,        // the result file is on its way
    RestartPending,  // circulation waits for its next START
    SendingFirmware, // the firmware file is on its way
    ModuleWait,      // the wait dialog: the module's restart, new address, disconnection, switch
};

// Why the window counts the link lost: the link layer's ends, and the window's own finding that
// none of the module's answers on a serial link could be read.
enum class LossCause {
    PeerClosed,
    PortLost,
    NoAnswer,
    HeartbeatSilence,
    AnswerNeverEnded,
    ConnectFailed,
    AnswersUnreadable,
};

LossCause lossCauseOf(LinkEnd end);

// One allowed move of the link or the activity.
template <typename State> struct Move {
    State from;
    State to;
};

// The window's one account of the module session. Every change goes through moveLink or
// moveActivity, which refuse a move the tables below do not list; the window sets its controls
// from the account after each change and reads nothing back from its widgets or timers.
class SessionAccount {
public:
    LinkState link() const { return linkState; }
    Activity activity() const { return activityState; }
    // Meaningful in LinkState::Lost.
    LossCause lossCause() const { return cause; }
    // Measuring: the module has reported the run, so STOP can be taken.
    bool stopReady() const { return stopOffered; }
    // SendingFirmware: the activity the send interrupted, to go back to when it fails.
    Activity interrupted() const { return beforeSend; }
    // The link before Connecting, to go back to when the connect fails.
    LinkState beforeConnecting() const { return linkBeforeConnect; }

    bool moveLink(LinkState to, LossCause why = LossCause::NoAnswer);
    bool moveActivity(Activity to);
    void setStopReady(bool ready) { stopOffered = ready; }

    static bool linkMoveAllowed(LinkState from, LinkState to);
    static bool activityMoveAllowed(Activity from, Activity to);

private:
    LinkState linkState = LinkState::NotYetConnected;
    LinkState linkBeforeConnect = LinkState::NotYetConnected;
    Activity activityState = Activity::Idle;
    Activity beforeSend = Activity::Idle;
    LossCause cause = LossCause::NoAnswer;
    bool stopOffered = false;
};

// The tables, for a reader to check and for tests.
extern const Move<LinkState> linkMoves[];
extern const std::size_t linkMoveCount;
extern const Move<Activity> activityMoves[];
extern const std::size_t activityMoveCount;

#endif
