#include "mainwindow/failurenote.h"

#include <QCoreApplication>

QString moduleFailureHtml(const QString& text) {
    return "<font size='16'>   " + text.toHtmlEscaped() + "   </font>";
}

QString FailureNote::boxHtml() const {
    return moduleFailureHtml(what) + "<br>" + why.toHtmlEscaped();
}

QString FailureNote::boxText() const { return what + "\n" + why; }

QString FailureNote::logText() const { return what + ": " + why; }

namespace {

// The link reports every loss as a time-out; the words after it tell the three causes apart.
struct LossCause {
    const char* payload;
    const char* text;
};
constexpr LossCause lossCauses[] = {
    {"Timeout (link closed)", QT_TRANSLATE_NOOP("QTmodule", "The module closed the connection.")},
    {"Heartbeat Timeout",
     QT_TRANSLATE_NOOP("QTmodule", "The module did not answer the heartbeat.")},
};
constexpr const char* noAnswerText = QT_TRANSLATE_NOOP("QTmodule", "The module did not answer.");

} // namespace

QString linkLossCause(const QByteArray& payload) {
    const QByteArray words = payload.trimmed();
    for (const LossCause& cause : lossCauses) {
        if (words == cause.payload)
            return QCoreApplication::translate("QTmodule", cause.text);
    }
    return QCoreApplication::translate("QTmodule", noAnswerText);
}
