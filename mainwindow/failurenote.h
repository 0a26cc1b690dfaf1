#ifndef KESTRANE_MAINWINDOW_FAILURENOTE_H
#define KESTRANE_MAINWINDOW_FAILURENOTE_H

#include "mainwindow/sessionaccount.h"

#include <QByteArray>
#include <QString>

// A failure told in two lines: what failed, then why. The box and the Log.txt line are made
// from the same two lines, so a user comparing them reads one event in the same words.
struct FailureNote {
    QString what;
    QString why;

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

// Why the module link was lost, in words, translated.
QString lossCauseText(LossCause cause);

#endif
