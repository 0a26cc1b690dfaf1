#include "mainwindow/answerpreview.h"

#include <QTextCodec>

namespace {

// Only the text part is escaped; "... (N bytes)" is the window's own.
struct Cut {
    QByteArray shown;
    QByteArray tail;
};

Cut cut(const QByteArray& answer, int limit) {
    if (answer.size() <= limit)
        return {answer, {}};
    return {answer.left(limit), "... (" + QByteArray::number(answer.size()) + " bytes)"};
}

bool validUtf8(const QByteArray& bytes) {
    QTextCodec::ConverterState state;
    QTextCodec::codecForMib(106)->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

} // namespace

namespace AnswerPreview {

QByteArray bounded(const QByteArray& answer, int limit) {
    const Cut part = cut(answer, limit);
    return part.shown + part.tail;
}

QString consoleText(const QByteArray& answer) {
    return QString::fromUtf8(bounded(answer, consoleBytes));
}

QString boxText(const QByteArray& answer) {
    const Cut part = cut(answer, boxBytes);
    // A line end of the module's, CR LF or either alone, is a line break in the box.
    QByteArray shown = part.shown.trimmed();
    shown.replace("\r\n", "\n");
    shown.replace('\r', '\n');
    const bool keepHigh = validUtf8(shown);
    QByteArray escaped;
    escaped.reserve(shown.size());
    for (const char c : shown) {
        const uchar byte = uchar(c);
        if (c == '\n')
            escaped += c;
        else if (byte < 0x20 || byte == 0x7f || (byte > 0x7f && !keepHigh))
            escaped += "\\x" + QByteArray::number(byte, 16).rightJustified(2, '0');
        else
            escaped += c;
    }
    return QString::fromUtf8(escaped + part.tail);
}

} // namespace AnswerPreview
