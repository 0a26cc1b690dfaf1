#include "mainwindow/failurenote.h"

#include <QCoreApplication>

#include <array>
#include <utility>

QString moduleFailureHtml(const QString& text) {
    // Markup runs lines together; the module's line breaks stay breaks.
    return "<font size='16'>   " + text.toHtmlEscaped().replace('\n', "<br>") + "   </font>";
}

QString FailureNote::boxHtml() const {
    return moduleFailureHtml(what) + "<br>" + why.toHtmlEscaped();
}

QString FailureNote::boxText() const { return what + "\n" + why; }

QString FailureNote::logText() const { return what + ": " + why; }

namespace {

constexpr std::array<std::pair<LossCause, const char*>, 7> lossTexts{{
    {LossCause::PeerClosed, QT_TRANSLATE_NOOP("QTmodule", "The module closed the connection.")},
    {LossCause::PortLost, QT_TRANSLATE_NOOP("QTmodule", "The port to the module was lost.")},
    {LossCause::NoAnswer, QT_TRANSLATE_NOOP("QTmodule", "The module did not answer.")},
    {LossCause::HeartbeatSilence,
     QT_TRANSLATE_NOOP("QTmodule", "The module did not answer the heartbeat.")},
    {LossCause::AnswerNeverEnded,
     QT_TRANSLATE_NOOP("QTmodule", "The module's answer did not end; the link was closed.")},
    {LossCause::ConnectFailed,
     QT_TRANSLATE_NOOP("QTmodule", "The connection to the module could not be made.")},
    {LossCause::AnswersUnreadable,
     QT_TRANSLATE_NOOP("QTmodule",
                       "The module's answers could not be read: check the port's baud rate.")},
}};

} // namespace

QString lossCauseText(LossCause cause) {
    for (const auto& [lossCause, text] : lossTexts) {
        if (lossCause == cause)
            return QCoreApplication::translate("QTmodule", text);
    }
    return QString();
}
