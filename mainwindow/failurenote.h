#ifndef KESTRANE_MAINWINDOW_FAILURENOTE_H
#define KESTRANE_MAINWINDOW_FAILURENOTE_H

#include "app/wording.h"
#include "mainwindow/sessionaccount.h"

#include <QString>

#include <optional>

// An end told in two lines: what ended or failed, then why. The box and the Log.txt line are
// made from the same two lines (EndTeller), so a user comparing them reads one event in the
// same words (the box in the interface language, Log.txt in English).
struct FailureNote {
    Wording what;
    Wording why = Wording();
    // What the user can do now, translated; only the box shows it.
    QString hint = QString();
};

// Why a measurement kept no result file.
enum class NoFile { None, Refused, NoAnswer, NotStarted, Unreadable, Unwritable };

// Why no result file came, in words: the cycle note, the failure box and Log.txt all read this.
// `tempFolder` is the folder a file could not be written to.
Wording noFileText(NoFile why, const QString& tempFolder);
// "fail to get sor" above the cause; where one helps, the hint for the module at `address`.
// The window's teller fills in its folder and address (EndTeller::noFileNote).
FailureNote noFileNote(NoFile why, const QString& tempFolder, const QString& address);

// What to check when the module's TFTP server did not answer a fetch: the simulator's root
// start for a module on this PC (loopback), the network path to port 69 for any other.
QString tftpNoAnswerHint(const QString& moduleAddress);

// Why the module link was lost, in words.
Wording lossCauseText(LossCause cause);

// A lost link: `what` above its cause, and what to do now.
FailureNote lossNote(const Wording& what, LossCause cause, bool firstAnswerMissing);

// Why a command failed whose answer ended before the size its head declared.
Wording answerCutText(qint64 received, qint64 declared);

// What to do after a lost link: how to connect again; when the connection's first answers never
// came, where else the module may be.
QString lossHint(LossCause cause, bool firstAnswerMissing);

// An update whose module came back with the version it had.
FailureNote sameVersionNote(const QString& version);

// A module wait the module answered, its link lost meanwhile: the outcome above the loss. An
// address wait: the new address `value` was taken; else the update, to version `value`, or,
// not `updated`, the version `value` it had.
FailureNote waitLossNote(bool addressWait, bool updated, const QString& value, LossCause cause);

// A module wait the module never answered (`update`, or an address change over the serial
// link), a cause lost meanwhile after its own.
FailureNote waitFailedNote(bool update, LossCause cause, std::optional<LossCause> lostMeanwhile);

// The port was lost in the version wait after a send that went out whole: the module has the
// file and restarts with it, which a user must know before sending it again or switching it off.
FailureNote fileTakenNote(LossCause cause);

#endif
