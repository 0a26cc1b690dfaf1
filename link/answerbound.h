#ifndef KESTRANE_LINK_ANSWERBOUND_H
#define KESTRANE_LINK_ANSWERBOUND_H

#include <QByteArray>
#include <QtGlobal>

// What the largest answer to a command carries, as its family's word table knows it. The link
// sizes the answer's deadline from it: a command that only ever gets a line of text is not kept
// waiting as long as one that gets a file.
enum class AnswerCarries : quint8 {
    Unknown, // nothing known of the answer: the link's size limit stands for it
    Line,    // a line of text or an acknowledgement
    Trace,   // a line of trace samples
    File,    // a whole file
};

namespace AnswerBound {

// No bound known: the link uses its size limit.
inline constexpr qint64 none = 0;
// The longest text answer with ample room: the module information, sixteen texts, is a few
// hundred bytes.
inline constexpr qint64 textLine = 4096;

} // namespace AnswerBound

// Reads the whole size an answer declares in its head (a file's length, a frame's length field):
// 0 while the head has not come or the answer is not of that form.
using AnswerSizer = qint64 (*)(const QByteArray& answer);

#endif
