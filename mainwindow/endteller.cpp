#include "mainwindow/endteller.h"

#include "app/filestore.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>

#include <algorithm>
#include <utility>

namespace {

// The first line as the error boxes show a module failure, large and set off by spaces; the
// module's own line breaks stay breaks. The rest below it in the ordinary size.
QString moduleFailureHtml(const FailureNote& note) {
    QString html = "<font size='16'>   " + note.what.shown.toHtmlEscaped().replace('\n', "<br>") +
                   "   </font>";
    for (const QString& below : {note.why.shown, note.hint}) {
        if (!below.isEmpty())
            html += "<br>" + below.toHtmlEscaped();
    }
    return html;
}

QString plainLines(const FailureNote& note) {
    QStringList lines{note.what.shown};
    for (const QString& below : {note.why.shown, note.hint}) {
        if (!below.isEmpty())
            lines << below;
    }
    return lines.join('\n');
}

QString boxText(const FailureNote& note, EndTeller::Form form) {
    return form == EndTeller::Form::ModuleFailure ? moduleFailureHtml(note) : plainLines(note);
}

// Both lines on one line; what to do is the user's, Log.txt keeps what happened.
QString logText(const FailureNote& note) {
    return note.why.isEmpty() ? note.what.logged : note.what.logged + ": " + note.why.logged;
}

const QString OpenLogPrefix = QStringLiteral("sor:open");

} // namespace

EndTeller::EndTeller(QWidget* window, FileStore& files, std::function<QString()> moduleAddress)
    : window(window), files(files), moduleAddress(std::move(moduleAddress)) {}

void EndTeller::show(const FailureNote& note, Form form) const { box(boxText(note, form)); }

void EndTeller::tell(const FailureNote& note, Form form) const {
    log(note);
    show(note, form);
}

void EndTeller::log(const FailureNote& note) const { line(logText(note), moduleAddress()); }

void EndTeller::runEnded(const FailureNote& why) const {
    // A module error's own line breaks would split the one event over several lines.
    line("circulation stopped: " + logText(why).replace('\n', ' '), moduleAddress());
}

void EndTeller::fileFailed(const char* step, const Wording& why) const {
    line(QStringLiteral("sor:%1 fail %2").arg(QLatin1String(step), why.logged), moduleAddress());
}

void EndTeller::fileOpened(const Wording& text, bool logged) const {
    if (logged)
        line(text.logged, OpenLogPrefix);
    box(text.shown);
}

void EndTeller::firmwareNotSent(const QString& address, const Wording& cause) const {
    const Wording failed = Wording::window(QT_TRANSLATE_NOOP("QTmodule", "Update Failed"));
    // The address leads the Log.txt line already; the box names it beside the cause.
    line(logText({failed, cause}), address);
    show({failed, Wording::verbatim(address + ": " + cause.shown)}, Form::Lines);
}

void EndTeller::notice(const QString& title, const Wording& text, Kind kind) const {
    if (kind == Kind::Information)
        QMessageBox::information(window, title, text.shown, QMessageBox::Ok);
    else
        QMessageBox::warning(window, title, text.shown, QMessageBox::Ok);
}

FailureNote EndTeller::noFileNote(NoFile why) const {
    return ::noFileNote(why, files.tempFolder(), moduleAddress());
}

void EndTeller::queue(const FailureNote& note, Queued how) { errorTexts.append({note, how}); }

bool EndTeller::dropUnboxed() {
    ++sessionEnds;
    errorTexts.erase(std::remove_if(errorTexts.begin(), errorTexts.end(),
                                    [](const Entry& entry) { return entry.how != Queued::Loss; }),
                     errorTexts.end());
    return errorTexts.isEmpty();
}

void EndTeller::showQueued(const std::function<bool(const QString&)>& moduleErrorShown) {
    // Copied: a box runs its own event loop, in which new entries may come.
    const QList<Entry> entries = std::exchange(errorTexts, {});
    const quint32 endsBefore = sessionEnds;
    for (const Entry& entry : entries) {
        // The session ended while a box was open: the rest belonged to it.
        if (sessionEnds != endsBefore)
            return;
        if (entry.how == Queued::Loss) {
            show(entry.note);
            return;
        }
        if (entry.how == Queued::RunEnd || moduleErrorShown(entry.note.what.shown))
            show(entry.note);
    }
    errorTexts.clear();
}

void EndTeller::box(const QString& text) const {
    QMessageBox::warning(window, QCoreApplication::translate("QTmodule", "ERROR!"), text,
                         QMessageBox::Ok);
}

void EndTeller::line(const QString& text, const QString& prefix) const {
    files.appendLog(text, prefix);
}
