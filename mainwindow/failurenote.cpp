/*
 * Builds the notes that tell the user what became of a link, a restart wait, an update or a result
 * file. A note has up to three parts: what happened, why, and a hint on what to do. Enum causes
 * are looked up in constant tables of English source texts, and Wording::window turns the chosen
 * text into a Wording before arguments are filled in or a second sentence is joined with then. The
 * functions combine these smaller pieces and keep no state, so they can be called in any order.
 */
#include "mainwindow/failurenote.h"

#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>

#include <array>
#include <utility>

namespace {

// QT_TRANSLATE_NOOP only marks a literal for translation and leaves it in English here. The array
// size is written out, so a new cause needs it raised as well as a row.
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

// An address that does not parse is not loopback, so it gets the general hint.
QString tftpNoAnswerHint(const QString& moduleAddress) {
    if (QHostAddress(moduleAddress).isLoopback())
        return QCoreApplication::translate("QTmodule",
                                           "The module simulator serves TFTP on port 69 only when "
                                           "started as root with --tftp-port 69.");
    return QCoreApplication::translate("QTmodule",
                                       "The module's TFTP port 69 must be reachable over UDP from "
                                       "this PC: check its address and any firewall between.");
}

// The protocol hint needs both conditions; a first answer missing for another cause, such as
// PeerClosed, gets the reconnect hint.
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

// A cause without a row gives an empty Wording, which leaves the note without a reason.
Wording lossCauseText(LossCause cause) {
    for (const auto& [lossCause, text] : lossTexts) {
        if (lossCause == cause)
            return Wording::window(text);
    }
    return Wording();
}

FailureNote lossNote(const Wording& what, LossCause cause, bool firstAnswerMissing) {
    return {what, lossCauseText(cause), lossHint(cause, firstAnswerMissing)};
}

Wording answerCutText(qint64 received, qint64 declared) {
    return Wording::window(
               QT_TRANSLATE_NOOP("QTmodule", "The module's answer ended after %1 of %2 bytes."))
        .arg(QString::number(received))
        .arg(QString::number(declared));
}

FailureNote sameVersionNote(const QString& version) {
    return {Wording::window(QT_TRANSLATE_NOOP("QTmodule", "OTDR module update failed")),
            Wording::window(QT_TRANSLATE_NOOP("QTmodule", "The module still reports version %1."))
                .arg(version)};
}

// value is the new address when addressWait is set and a version otherwise. addressWait wins over
// updated, so updated matters for a version wait alone.
FailureNote waitLossNote(bool addressWait, bool updated, const QString& value, LossCause cause) {
    const Wording lost = lossCauseText(cause);
    if (!addressWait && !updated) {
        const FailureNote same = sameVersionNote(value);
        // The unchanged version comes first and the lost link after it, both in the reason.
        return {same.what, same.why.then(lost), lossHint(cause, false)};
    }
    const Wording what = Wording::window(
        addressWait ? QT_TRANSLATE_NOOP("QTmodule", "The OTDR module took the new IP address %1")
                    : QT_TRANSLATE_NOOP("QTmodule", "OTDR module updated to version %1"));
    return {what.arg(value), lost, lossHint(cause, false)};
}

// The hint stays empty here. A link lost during the wait is added after the cause that the wait
// failed with.
FailureNote waitFailedNote(bool update, LossCause cause, std::optional<LossCause> lostMeanwhile) {
    FailureNote note{
        Wording::window(update ? QT_TRANSLATE_NOOP("QTmodule", "OTDR module update failed")
                               : QT_TRANSLATE_NOOP("QTmodule", "Reconnect the OTDR module failed!")),
        lossCauseText(cause)};
    if (lostMeanwhile)
        note.why = note.why.then(lossCauseText(*lostMeanwhile));
    return note;
}

// The advice sits in the reason rather than the hint, so it follows the cause in the log line as
// well as in the box.
FailureNote fileTakenNote(LossCause cause) {
    return {Wording::window(QT_TRANSLATE_NOOP(
                "QTmodule", "The OTDR module took the update file and is restarting with it")),
            lossCauseText(cause).then(Wording::window(
                QT_TRANSLATE_NOOP("QTmodule", "Do not switch it off; connect again once it has "
                                              "restarted to read its new version.")))};
}

namespace {

// A hint goes to the box only, where a user can act on it.
struct NoFileRow {
    NoFile why;
    const char* text;
    bool hinted;
};

constexpr NoFileRow noFileRows[] = {
    {NoFile::Refused, QT_TRANSLATE_NOOP("QTmodule", "the module refused the file"), false},
    {NoFile::NoAnswer, QT_TRANSLATE_NOOP("QTmodule", "no answer from the module's TFTP server"),
     true},
    {NoFile::NotStarted, QT_TRANSLATE_NOOP("QTmodule", "the TFTP client could not be started"),
     false},
    {NoFile::Unreadable, QT_TRANSLATE_NOOP("QTmodule", "the file could not be read"), false},
    {NoFile::Unwritable, QT_TRANSLATE_NOOP("QTmodule", "the file could not be written: %1"),
     false},
};

// Points into the constant table, so the result stays valid; null means there is no row for why.
const NoFileRow* noFileRow(NoFile why) {
    for (const NoFileRow& row : noFileRows) {
        if (row.why == why)
            return &row;
    }
    return nullptr;
}

} // namespace

Wording noFileText(NoFile why, const QString& tempFolder) {
    const NoFileRow* row = noFileRow(why);
    if (!row)
        return Wording();
    const Wording text = Wording::window(row->text);
    // Only the Unwritable text has a %1 to take the folder.
    return why == NoFile::Unwritable ? text.arg(QDir::toNativeSeparators(tempFolder)) : text;
}

// A reason without a row still gives the headline, with an empty reason and hint. Of the listed
// rows only NoAnswer carries a hint.
FailureNote noFileNote(NoFile why, const QString& tempFolder, const QString& address) {
    const NoFileRow* row = noFileRow(why);
    return {Wording::window(QT_TRANSLATE_NOOP("QTmodule", "fail to get sor")),
            noFileText(why, tempFolder),
            row && row->hinted ? tftpNoAnswerHint(address) : QString()};
}
