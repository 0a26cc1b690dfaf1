#ifndef KESTRANE_MAINWINDOW_STATUSLINE_H
#define KESTRANE_MAINWINDOW_STATUSLINE_H

class QLabel;
class QProgressBar;

// The left side of the status bar: what the window is doing, in the label and in the progress
// bar beside it. Both are set from the one state kept here, so they never tell two stories.
class StatusLine {
public:
    enum class State {
        Ready,
        Measuring,
        Fetching,
        Finished,
        Stopped,
        Failed,
        LinkLost,
        Disconnected,
        NoFile,
    };

    StatusLine() = default;
    StatusLine(QLabel* label, QProgressBar* bar) : label(label), bar(bar) {}

    State state() const { return current; }
    // The state's words as the program writes them, untranslated: for Log.txt.
    static const char* sourceText(State state);
    // The label and the bar as the state says. The bar stays hidden until a measurement first
    // shows it; Measuring leaves it to running() and the countdown.
    void show(State state);
    // Measuring: the bar shown busy, or as a percentage from 0.
    void running(bool busy);
    // Measuring: the module has not answered for `seconds`; 0 when it answers again. The
    // label says so; the bar runs on, as the deadline does.
    void showSilence(int seconds);

private:
    void setLabel();

    QLabel* label = nullptr;
    QProgressBar* bar = nullptr;
    State current = State::Ready;
    int silentSeconds = 0;
};

#endif
