#ifndef KESTRANE_MAINWINDOW_ANSWERPREVIEW_H
#define KESTRANE_MAINWINDOW_ANSWERPREVIEW_H

#include <QByteArray>
#include <QString>

// What the window shows of a module's answer. A broken module can answer a megabyte, and Qt takes
// minutes to lay out one unbroken paragraph or box text of that size, so the console and the
// error boxes show the first bytes and the answer's length. The parsers always get it whole.
namespace AnswerPreview {

// Console paragraphs kept; the oldest go first.
inline constexpr int consoleBlocks = 5000;
inline constexpr int consoleBytes = 4096;
inline constexpr int boxBytes = 512;

// The first `limit` bytes and "... (N bytes)" when the answer is longer, else the answer.
QByteArray bounded(const QByteArray& answer, int limit);
// A console line: the bounded answer read as UTF-8.
QString consoleText(const QByteArray& answer);
// An error box's text: the bounded answer without its outer white space, its line ends as "\n",
// every other control byte and, unless the shown bytes are valid UTF-8, every byte above 0x7e
// written as \xNN.
QString boxText(const QByteArray& answer);

} // namespace AnswerPreview

#endif
