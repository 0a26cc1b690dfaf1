#include "mainwindow/commandconsole.h"

#include "link/communicator.h"
#include "mainwindow/answerpreview.h"
#include "ui_qtmodule.h"

#include <QColor>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QColor sentColour(0xff, 0xf0, 0x2f);

} // namespace

CommandConsole::CommandConsole(Ui_QTmodule* form, Communicator* communicator, QWidget* owner,
                               QObject* parent)
    : QObject(parent), ui(form), comm(communicator), window(owner) {
    // A circulation run writes thousands of lines an hour; the oldest go.
    ui->textBrowserCMD->document()->setMaximumBlockCount(AnswerPreview::consoleBlocks);
}

void CommandConsole::SendCMD(const QByteArray& text) {
    QTextCharFormat format;
    format.setForeground(sentColour);
    appendLine(QStringLiteral("Tx:") + QString::fromUtf8(text), format);
}

void CommandConsole::appendAnswer(const QByteArray& payload) {
    QString line = QStringLiteral("Rx:") + AnswerPreview::consoleText(payload);
    if (!line.endsWith(QLatin1Char('\n')))
        line += QLatin1Char('\n');
    appendLine(line, QTextCharFormat());
}

// Written as plain text into a paragraph of its own: module texts and typed commands are shown
// as they are, never read as markup.
void CommandConsole::appendLine(const QString& line, const QTextCharFormat& format) {
    QTextDocument* const log = ui->textBrowserCMD->document();
    QTextCursor cursor(log);
    cursor.movePosition(QTextCursor::End);
    if (!log->isEmpty())
        cursor.insertBlock(QTextBlockFormat(), format);
    cursor.insertText(line, format);
    ui->textBrowserCMD->moveCursor(QTextCursor::End);
}

void CommandConsole::on_pushButtonClear_clicked() { ui->textBrowserCMD->clear(); }

void CommandConsole::on_pushButton_userClear_clicked() { ui->textEdit_CMD->clear(); }

void CommandConsole::on_pushButton_userCMD_clicked() {
    const QString line = ui->textEdit_CMD->toPlainText().toUpper();
    protocol& proto = comm->proto();
    // One command per line: a line break would carry a second, unchecked command.
    const bool oneLine = !line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r'));
    const int result = oneLine ? proto.checkUserCommand(line.toLatin1()) : 0;
    if (result == 1) {
        proto.enqueueUserCommand();
        return;
    }
    QMessageBox::warning(window, QCoreApplication::translate("QTmodule", "ERROR!"),
                         proto.resultNames.value(result));
}
