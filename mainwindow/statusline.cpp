#include "mainwindow/statusline.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include <array>

namespace {

// What the bar shows beside each state's words.
enum class Bar {
    Running, // set by the measurement: busy, a percentage or the countdown
    Busy,    // something runs whose length is not known
    Empty,   // nothing runs, nothing was achieved
    Full,    // the measurement came to its end
    Reached, // the measurement was ended where it stood: a percentage stays, a busy bar empties
};

struct StateShow {
    StatusLine::State state;
    const char* text;
    Bar bar;
    // The state's words also stand in the bar.
    bool barText;
};

using S = StatusLine::State;
constexpr std::array<StateShow, 9> stateShows{{
    {S::Ready, QT_TRANSLATE_NOOP("QTmodule", "Ready"), Bar::Empty, false},
    {S::Measuring, QT_TRANSLATE_NOOP("QTmodule", "Measuring"), Bar::Running, false},
    {S::Fetching, QT_TRANSLATE_NOOP("QTmodule", "Fetching the result..."), Bar::Busy, false},
    {S::Finished, QT_TRANSLATE_NOOP("QTmodule", "Finished"), Bar::Full, true},
    // "Stopped" is the user's STOP only: a module's failure must not read as what the user did.
    {S::Stopped, QT_TRANSLATE_NOOP("QTmodule", "Stopped"), Bar::Reached, true},
    {S::Failed, QT_TRANSLATE_NOOP("QTmodule", "Failed"), Bar::Empty, false},
    {S::LinkLost, QT_TRANSLATE_NOOP("QTmodule", "Connection abnormal"), Bar::Empty, false},
    {S::Disconnected, QT_TRANSLATE_NOOP("QTmodule", "Disconnected"), Bar::Empty, false},
    {S::NoFile, QT_TRANSLATE_NOOP("QTmodule", "No result file"), Bar::Empty, false},
}};

const StateShow& showOf(StatusLine::State state) {
    for (const StateShow& show : stateShows) {
        if (show.state == state)
            return show;
    }
    return stateShows.front();
}

QString translated(const char* text) { return QCoreApplication::translate("QTmodule", text); }

} // namespace

const char* StatusLine::sourceText(State state) { return showOf(state).text; }

void StatusLine::show(State state) {
    current = state;
    silentSeconds = 0;
    setLabel();
    const StateShow& shown = showOf(state);
    if (shown.bar == Bar::Running)
        return;
    if (shown.bar == Bar::Busy) {
        running(true);
        return;
    }
    // A bar never shown stays hidden: nothing was measured yet.
    if (bar->isHidden())
        return;
    const bool busyBefore = bar->maximum() == 0;
    bar->setRange(0, 100);
    if (shown.bar == Bar::Full)
        bar->setValue(100);
    else if (shown.bar == Bar::Empty || busyBefore)
        bar->setValue(0);
    bar->setFormat(shown.barText ? translated(shown.text) : QString());
}

void StatusLine::running(bool busy) {
    bar->setFormat(QString());
    bar->show();
    if (busy) {
        bar->setOrientation(Qt::Horizontal);
        bar->setRange(0, 0);
    } else {
        bar->setRange(0, 100);
        bar->setValue(0);
    }
}

void StatusLine::showSilence(int seconds) {
    if (current != State::Measuring || seconds == silentSeconds)
        return;
    silentSeconds = seconds;
    setLabel();
}

void StatusLine::setLabel() {
    if (current == State::Measuring && silentSeconds > 0) {
        label->setText(
            translated(QT_TRANSLATE_NOOP("QTmodule", "Measuring: the module has not answered for "
                                                     "%1 s"))
                .arg(silentSeconds));
        return;
    }
    label->setText(translated(showOf(current).text));
}
