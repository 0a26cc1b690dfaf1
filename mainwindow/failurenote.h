#ifndef KESTRANE_MAINWINDOW_FAILURENOTE_H
#define KESTRANE_MAINWINDOW_FAILURENOTE_H

#include "mainwindow/sessionaccount.h"

#include <QByteArray>
#include <QString>

// A window text as the user reads it, translated, and as Log.txt keeps it: in the program's
// own English words whatever the interface language, so that one search finds a line on any
// machine.
struct Wording {
    QString shown;
    QString logged;

    // Words that are never translated: the module's own, a path, a tool's output.
    static Wording verbatim(const QString& text) { return {text, text}; }
    // A source text of the window's context ("QTmodule"), translated for the user.
    static Wording window(const char* source);
    Wording arg(const QString& value) const { return {shown.arg(value), logged.arg(value)}; }
};

// A failure told in two lines: what failed, then why. The box and the Log.txt line are made
// from the same two lines, so a user comparing them reads one event in the same words (the
// box in the interface language, Log.txt in English).
struct FailureNote {
    Wording what;
    Wording why;
    // What the user can do now, translated; only the box shows it.
    QString hint = QString();

    // The module failure box's text: the first line as the error boxes show a module failure,
    // the cause below it in the ordinary size.
    QString boxHtml() const;
    // Two plain lines, for a box without markup.
    QString boxText() const;
    // Both lines on one line of Log.txt.
    QString logText() const;
};

// A module failure as the error boxes show it: large, set off by spaces.
QString moduleFailureHtml(const QString& text);

// What to check when the module's TFTP server did not answer a fetch: the simulator's root
// start for a module on this PC (loopback), the network path to port 69 for any other.
QString tftpNoAnswerHint(const QString& moduleAddress);

// Why the module link was lost, in words.
Wording lossCauseText(LossCause cause);

// Why a command failed whose answer ended before the size its head declared.
Wording answerCutText(qint64 received, qint64 declared);

// What to do after a lost link: how to connect again; when the connection's first answers never
// came, where else the module may be.
QString lossHint(LossCause cause, bool firstAnswerMissing);

#endif
