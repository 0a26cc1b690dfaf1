#ifndef KESTRANE_MAINWINDOW_ENDTELLER_H
#define KESTRANE_MAINWINDOW_ENDTELLER_H

#include "mainwindow/failurenote.h"

#include <QList>
#include <QString>

#include <functional>

class FileStore;
class QWidget;

// The one place the window's ends, failures and outcomes are told: each one's box (title, text
// in the interface language, its form) and its single Log.txt line (the English source words,
// headed by the module address or the file step) come from one FailureNote or Wording, so no
// road can log the translation or word the box and the line apart. The window says what ended;
// this says it.
class EndTeller {
public:
    // The error box's layout: the module failure form (the first line large, as the module's
    // own errors are shown) or plain lines.
    enum class Form { ModuleFailure, Lines };
    enum class Kind { Warning, Information };
    // What a queued entry of the error display is: a module error (shown as the family shows
    // its errors), one that ended a circulation run (always shown), or a lost link (shown last).
    enum class Queued { ModuleError, RunEnd, Loss };

    // Boxes are modal to `window`; Log.txt lines go through `files`, headed by `moduleAddress`.
    EndTeller(QWidget* window, FileStore& files, std::function<QString()> moduleAddress);

    // The error box alone.
    void show(const FailureNote& note, Form form = Form::ModuleFailure) const;
    // The error box and one Log.txt line.
    void tell(const FailureNote& note, Form form = Form::ModuleFailure) const;
    // One Log.txt line alone: "what: why".
    void log(const FailureNote& note) const;
    // A circulation run's end: one Log.txt line, whatever line breaks `why` holds.
    void runEnded(const FailureNote& why) const;
    // A result file step that failed ("read", "write", "autosave"): one Log.txt line.
    void fileFailed(const char* step, const Wording& why) const;
    // What File > Open found of the chosen file: a box, and a line headed "sor:open" when the
    // file itself is at fault (`logged`), not the user's choice.
    void fileOpened(const Wording& text, bool logged) const;
    // A firmware send that failed: the box names `address` beside the cause, which heads the
    // Log.txt line.
    void firmwareNotSent(const QString& address, const Wording& cause) const;
    // A box titled `title` that ends nothing: a refusal, a notice, an outcome.
    void notice(const QString& title, const Wording& text, Kind kind = Kind::Warning) const;

    // No result file, for the cycle note, the box and Log.txt: its folder and the module's
    // address filled in.
    FailureNote noFileNote(NoFile why) const;

    // The error display's entries, collected for its short delay.
    void queue(const FailureNote& note, Queued how);
    // The session ended: the module errors it left unshown go; a loss stays. True when nothing
    // is left to show.
    bool dropUnboxed();
    // Shows the entries in arrival order, a module error only when `moduleErrorShown` says so;
    // a loss ends the walk, and so does the session's end while a box is open.
    void showQueued(const std::function<bool(const QString& text)>& moduleErrorShown);

private:
    void box(const QString& text) const;
    void line(const QString& text, const QString& prefix) const;

    QWidget* const window;
    FileStore& files;
    const std::function<QString()> moduleAddress;
    struct Entry {
        FailureNote note;
        Queued how;
    };
    QList<Entry> errorTexts;
    // Counts the session's ends: entries taken for the box before an end are not shown after it.
    quint32 sessionEnds = 0;
};

#endif
