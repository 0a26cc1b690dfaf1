#include "mainwindow/failurenote.h"

#include <QCoreApplication>
#include <QHostAddress>

#include <array>
#include <utility>

QString moduleFailureHtml(const QString& text) {
    // Markup runs lines together; the module's line breaks stay breaks.
    return "<font size='16'>   " + text.toHtmlEscaped().replace('\n', "<br>") + "   </font>";
}

Wording Wording::window(const char* source) {
    return {QCoreApplication::translate("QTmodule", source), QString::fromUtf8(source)};
}

QString FailureNote::boxHtml() const {
    QString html = moduleFailureHtml(what.shown) + "<br>" + why.shown.toHtmlEscaped();
    if (!hint.isEmpty())
        html += "<br>" + hint.toHtmlEscaped();
    return html;
}

QString FailureNote::boxText() const {
    return what.shown + "\n" + why.shown + (hint.isEmpty() ? QString() : "\n" + hint);
}

QString FailureNote::logText() const { return what.logged + ": " + why.logged; }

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

QString tftpNoAnswerHint(const QString& moduleAddress) {
    if (QHostAddress(moduleAddress).isLoopback())
        return QCoreApplication::translate("QTmodule",
                                           "The module simulator serves TFTP on port 69 only when "
                                           "started as root with --tftp-port 69.");
    return QCoreApplication::translate("QTmodule",
                                       "The module's TFTP port 69 must be reachable over UDP from "
                                       "this PC: check its address and any firewall between.");
}

QString lossHint(LossCause cause, bool firstAnswerMissing) {
    // The connect button reads "Connect OFF" after a loss: it closes the lost link, and only
    // then does it read "Connect Module" and open the connection dialog.
    if (firstAnswerMissing && cause == LossCause::NoAnswer)
        return QCoreApplication::translate(
            "QTmodule", "The module may speak another protocol: choose Protocol > Select "
                        "protocol. Or it listens at another address or port: press \"Connect "
                        "OFF\", then \"Connect Module\", and correct them.");
    return QCoreApplication::translate("QTmodule",
                                       "To connect again, press \"Connect OFF\", then \"Connect "
                                       "Module\", and connect in the dialog.");
}

Wording lossCauseText(LossCause cause) {
    for (const auto& [lossCause, text] : lossTexts) {
        if (lossCause == cause)
            return Wording::window(text);
    }
    return Wording();
}

Wording answerCutText(qint64 received, qint64 declared) {
    return Wording::window(
               QT_TRANSLATE_NOOP("QTmodule", "The module's answer ended after %1 of %2 bytes."))
        .arg(QString::number(received))
        .arg(QString::number(declared));
}
