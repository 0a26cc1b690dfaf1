#ifndef KESTRANE_TESTS_MAINWINDOW_SHOWNWORDS_H
#define KESTRANE_TESTS_MAINWINDOW_SHOWNWORDS_H

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QTextDocumentFragment>

// What the window wrote to Log.txt in its folder; empty when it wrote nothing yet.
inline QString logText(const QString& folder) {
    QFile log(folder + "/Log.txt");
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
}

// The last line of the box after a lost link: how to connect again.
const QString ReconnectHint = QStringLiteral(
    "To connect again, press \"Connect OFF\", then \"Connect Module\", and connect in the dialog.");

// The lines a box shows, markup gone.
inline QStringList boxLines(const QString& text) {
    const QString plain =
        Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    QStringList lines;
    for (const QString& line : plain.split('\n'))
        lines << line.trimmed();
    return lines;
}

#endif
