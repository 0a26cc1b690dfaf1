#ifndef KESTRANE_MAINWINDOW_SESSIONACCOUNT_H
#define KESTRANE_MAINWINDOW_SESSIONACCOUNT_H

#include "link/linkend.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <optional>

class Communicator;
class Dialog_Wait;
class QTimer;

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
    // A wait after a firmware update or an address change could not reach the module again.
    ConnectFailed,
    AnswersUnreadable,
};

LossCause lossCauseOf(LinkEnd end);

// One allowed move of the link or the activity.
template <typename State> struct Move {
    State from;
    State to;
};

// The window's one account of the module session, and the owner of what runs with it. Every
// change goes through moveLink or moveActivity, which refuse a move the tables below do not list:
// false to the caller, a warning, and a count that stays (refusals()), so a refusal reaches the
// tests whatever becomes of the warning. The moves carry their entry and exit actions:
// - leaving ModuleWait, by any road (a new wait too), ends the wait: every timer of the wait
//   dialog stopped, its connect dropped, the dialog hidden;
// - entering Lost or Disconnected ends a running wait, so the activity is Idle at once;
// - after every move the heartbeat and the poll run exactly while the link can carry them
//   (Connected, neither a firmware send nor a wait holds it, and no silence was noted during
//   a fetch), and the Communicator expects
//   the module to drop the link exactly during a firmware send or a wait.
// Then changed() lets the window set its controls and route the answers.
class SessionAccount : public QObject {
    Q_OBJECT
public:
    // What runs by the session's state; any may be null.
    struct Parts {
        Communicator* comm = nullptr;
        QTimer* poll = nullptr;
        Dialog_Wait* wait = nullptr;
    };

    explicit SessionAccount(QObject* parent = nullptr) : QObject(parent) {}
    void own(const Parts& owned);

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
    // A module command can go out now: connected, no firmware send or wait holds the link, and
    // the module did not fall silent during the fetch.
    bool linkCarries() const;

    // SendingFirmware: the command link ended meanwhile (the module may drop it once it has the
    // file); the send's end decides whether it was lost. The first cause is kept.
    void noteLossDuringSend(LossCause why);
    std::optional<LossCause> lossDuringSend() const { return sendLoss; }
    // Fetching: the module fell silent on the command link meanwhile; its result file comes over
    // TFTP all the same, so the fetch's end tells the loss. Until then nothing is sent on the
    // link. The first cause is kept; forgotten when the fetch ends, so take it before.
    void noteLossDuringFetch(LossCause why);
    std::optional<LossCause> lossDuringFetch() const { return fetchLoss; }
    // ModuleWait: a link ended that was no restart of the module's (the PC's port failed while
    // the wait reaches the module another way, or the module went after it answered); the
    // wait's end tells it. The first cause is kept; cleared when a wait begins.
    void noteLossInWait(LossCause why);
    std::optional<LossCause> lossInWait() const { return waitLoss; }
    // SendingFirmware: circulation's restart fell due meanwhile and waits for the send's end;
    // an end of the run drops it.
    void setRestartHeld(bool held) { restartHeld = held; }
    bool restartIsHeld() const { return restartHeld; }

    // False, with nothing changed, for a move the tables do not list.
    [[nodiscard]] bool moveLink(LinkState to, LossCause why = LossCause::NoAnswer);
    [[nodiscard]] bool moveActivity(Activity to);
    void setStopReady(bool ready);
    // The moves refused so far, and the first of them in words ("link Lost -> Lost"); a road of
    // the window that asks for an unlisted move is a fault of the window.
    int refusals() const { return refusalCount; }
    QString firstRefusal() const { return firstRefused; }

    static bool linkMoveAllowed(LinkState from, LinkState to);
    static bool activityMoveAllowed(Activity from, Activity to);

signals:
    // After every move, once its actions have run: the link and the activity before it.
    void changed(LinkState fromLink, Activity fromActivity);

private:
    // The activity changes, with the exit actions of the one left; no signal.
    void leaveActivity(Activity to);
    // Heartbeat, poll and the expected close set from the state.
    void applyRules();
    void refuse(const char* what, const char* from, const char* to);

    Parts parts;
    LinkState linkState = LinkState::NotYetConnected;
    LinkState linkBeforeConnect = LinkState::NotYetConnected;
    Activity activityState = Activity::Idle;
    Activity beforeSend = Activity::Idle;
    LossCause cause = LossCause::NoAnswer;
    std::optional<LossCause> sendLoss;
    bool restartHeld = false;
    std::optional<LossCause> waitLoss;
    std::optional<LossCause> fetchLoss;
    bool stopOffered = false;
    int refusalCount = 0;
    QString firstRefused;
};

// The tables, for a reader to check and for tests.
extern const Move<LinkState> linkMoves[];
extern const std::size_t linkMoveCount;
extern const Move<Activity> activityMoves[];
extern const std::size_t activityMoveCount;

#endif
