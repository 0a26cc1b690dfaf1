/*
 * Drives the free command console on a built form and checks what it writes to its log view and
 * what it puts into the protocol's queue. The log tests call SendCMD() and appendAnswer() directly
 * and compare the view's plain text, character format or paragraph count. The user command test
 * types a line, calls the click slot and then looks either for one warning box or for one queued
 * command, which takeNext() has to make current before its fields can be read. The last test needs
 * no console and checks how AnswerPreview turns an answer's bytes into box text.
 */
#include "link/communicator.h"
#include "mainwindow/answerpreview.h"
#include "mainwindow/commandconsole.h"
#include "tests/mainwindow/form/formfixture.h"

#include <QMessageBox>
#include <QTextBlock>
#include <QtTest>

#include <memory>

namespace {

// Answers every warning box that turns modal while it lives and keeps what it showed, so the
// free command line's refusal cannot block the test.
class BoxAnswerer : public QObject {
public:
    struct Box {
        QString title;
        QString text;
    };

    // A modal box run with its own event loop keeps the caller waiting, but timers still fire in
    // that loop, so polling reaches the box while the slot under test has not returned.
    BoxAnswerer() {
        connect(&poll, &QTimer::timeout, this, [this] {
            auto* const box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // Title and text are read before accept(), which ends the box's modal run and lets its
            // owner go on. accept() also hides the box, so the next tick does not record it a
            // second time.
            boxes.append({box->windowTitle(), box->text()});
            box->accept();
        });
        poll.start(5);
    }

    QVector<Box> boxes;

private:
    QTimer poll;
};

struct Console {
    // The console is created in the body because it takes raw pointers to the form and the
    // Communicator, which must exist by then.
    Console() : comm(std::make_unique<Communicator>()) {
        console = std::make_unique<CommandConsole>(&form.ui, comm.get(), form.host.get());
    }
    QString log() const { return form.ui.textBrowserCMD->toPlainText(); }
    // Foreground of the log's first character in the given paragraph.
    QTextCharFormat lineFormat(int paragraph) const {
        // The cursor starts at the paragraph's beginning. charFormat() describes the character
        // before the cursor, so one step forward is needed to read the format of the first letter.
        QTextCursor cursor(form.ui.textBrowserCMD->document()->findBlockByNumber(paragraph));
        cursor.movePosition(QTextCursor::NextCharacter);
        return cursor.charFormat();
    }

    // Members are destroyed in reverse order: the console goes first, then the Communicator, then
    // the form, so the pointers the console was given outlive it.
    BuiltForm form;
    std::unique_ptr<Communicator> comm;
    std::unique_ptr<CommandConsole> console;
};

const QColor sentColour(QStringLiteral("#fff02f"));

} // namespace

class TestCommandConsole : public QObject {
    Q_OBJECT
private slots:
    void sentLine_data();
    void sentLine();
    void answerLine_data();
    void answerLine();
    void linesFollowInOrderAndViewEndsAtLast();
    void clearedConsoleStartsAfresh();
    void userCommandLine_data();
    void userCommandLine();
    void longAnswerShownAsItsFirstBytes();
    void consoleKeepsItsNewestLines();
    void boxText_data();
    void boxText();
};

void TestCommandConsole::sentLine_data() {
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QString>("line");
    QTest::newRow("borvCommandText") << QByteArray("LD?") << "Tx:LD?";
    QTest::newRow("serialTextShowsTxAlone") << QByteArray() << "Tx:";
    QTest::newRow("markupShownNotRendered") << QByteArray("<b>A</b>") << "Tx:<b>A</b>";
    // The two bytes are one UTF-8 character. Read as Latin-1 they would show as two.
    QTest::newRow("utf8Read") << QByteArray("\xce\xbc") << QString::fromUtf8("Tx:\u03bc");
}

void TestCommandConsole::sentLine() {
    QFETCH(QByteArray, display);
    QFETCH(QString, line);
    Console console;
    console.console->SendCMD(display);
    QCOMPARE(console.log(), line);
    if (line.size() > 0)
        QCOMPARE(console.lineFormat(0).foreground().color(), sentColour);
}

void TestCommandConsole::answerLine_data() {
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("text");
    QTest::newRow("lineFeedAdded") << QByteArray("WLS 1.625") << "Rx:WLS 1.625\n";
    // A line feed at the end of the answer is not doubled, so both this row and the one above end
    // in exactly one.
    QTest::newRow("ownLineFeedKept") << QByteArray("ANS 0\n") << "Rx:ANS 0\n";
    QTest::newRow("markupShownNotRendered") << QByteArray("a<b>c") << "Rx:a<b>c\n";
}

// An answer after a sent line is written without the sent line's colour.
void TestCommandConsole::answerLine() {
    QFETCH(QByteArray, payload);
    QFETCH(QString, text);
    Console console;
    console.console->SendCMD("LD?");
    console.console->appendAnswer(payload);
    QCOMPARE(console.log(), "Tx:LD?\n" + text);
    // The property has to be absent, not merely a different colour, so the answer is drawn in the
    // view's default text colour.
    QVERIFY(!console.lineFormat(1).hasProperty(QTextFormat::ForegroundBrush));
}

void TestCommandConsole::linesFollowInOrderAndViewEndsAtLast() {
    Console console;
    console.console->SendCMD("WLS?");
    console.console->appendAnswer("WLS 1.625");
    console.console->SendCMD("THF?");
    // The empty line comes from the answer's own line feed, after which the next sent line opens a
    // new paragraph. A sent line ends without a feed, so no gap precedes the answer.
    QCOMPARE(console.log(), QString("Tx:WLS?\nRx:WLS 1.625\n\nTx:THF?"));
    QVERIFY(console.form.ui.textBrowserCMD->textCursor().atEnd());
}

void TestCommandConsole::clearedConsoleStartsAfresh() {
    Console console;
    console.console->SendCMD("LD?");
    console.console->on_pushButtonClear_clicked();
    QVERIFY(console.log().isEmpty());
    console.console->SendCMD("WLS?");
    QCOMPARE(console.log(), QString("Tx:WLS?"));
}

// The expected codes equal the row indexes of the same words in the command panel: WLS is 1, THF
// is 7 and NET is 15.
void TestCommandConsole::userCommandLine_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<quint32>("code");
    QTest::addColumn<quint32>("query");
    QTest::newRow("queryUpperCased") << 0 << "wls?" << true << QByteArray("WLS?") << 1u << 1u;
    QTest::newRow("settingUpperCasedWhole")
        << 0 << "thf 5" << true << QByteArray("THF 5") << 7u << 0u;
    QTest::newRow("argumentsUpperCasedToo")
        << 0 << "net 1.2.3.4,80,a,b" << true << QByteArray("NET 1.2.3.4,80,A,B") << 15u << 0u;
    // INI without a question mark is refused here, although the command panel's own INI row sends
    // just that text.
    QTest::newRow("bareIniRefused") << 0 << "INI" << false << QByteArray() << 0u << 0u;
    QTest::newRow("leadingBlankRefused") << 0 << " WLS?" << false << QByteArray() << 0u << 0u;
    QTest::newRow("unknownWordRefused") << 0 << "FOO?" << false << QByteArray() << 0u << 0u;
    QTest::newRow("tamrekRefusesEveryLine") << 1 << "WLS?" << false << QByteArray() << 0u << 0u;
    // The whole input is refused, because RST on the second line would otherwise travel along with
    // the accepted WLS? query.
    QTest::newRow("lineBreakWouldAddAnUncheckedCommand")
        << 0 << "WLS?\nRST" << false << QByteArray() << 0u << 0u;
}

void TestCommandConsole::userCommandLine() {
    QFETCH(int, family);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QByteArray, frame);
    QFETCH(quint32, code);
    QFETCH(quint32, query);
    Console console;
    protocol& proto = console.comm->proto();
    proto.setFamily(family);
    console.form.ui.textEdit_CMD->setPlainText(typed);
    // The answerer must exist before the slot is called, since a refusal opens its box inside that
    // call.
    BoxAnswerer answerer;
    console.console->on_pushButton_userCMD_clicked();

    // The typed line stays in the input whether it was accepted or refused.
    QCOMPARE(console.form.ui.textEdit_CMD->toPlainText(), typed);
    if (!accepted) {
        QCOMPARE(proto.queuedCount(), 0);
        QCOMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes.at(0).title, QString("ERROR!"));
        QCOMPARE(answerer.boxes.at(0).text, QString("Unkonwn"));
        return;
    }
    QVERIFY(answerer.boxes.isEmpty());
    QCOMPARE(proto.queuedCount(), 1);
    proto.takeNext();
    const Command& sent = proto.borv().current;
    QCOMPARE(sent.frame, frame);
    QCOMPARE(sent.code, code);
    QCOMPARE(sent.query, query);
    QCOMPARE(sent.mode, 1u);
    QCOMPARE(sent.timeout, 0u);
    QCOMPARE(sent.interval, 0u);
}

void TestCommandConsole::longAnswerShownAsItsFirstBytes() {
    Console console;
    // The answer is 7 + 1048576 = 1048583 bytes long, and the closing note must give that full
    // size, not the size of the part shown.
    const QByteArray answer = "ANS 0\r\n" + QByteArray(1 << 20, 'x');
    console.console->appendAnswer(answer);
    const QString log = console.log();
    // The margin of 100 characters leaves room for the "Rx:" prefix and the byte count note.
    QVERIFY2(log.size() < AnswerPreview::consoleBytes + 100, qPrintable(QString::number(log.size())));
    QVERIFY(log.startsWith("Rx:ANS 0\n"));
    QVERIFY(log.endsWith(QString("xxx... (%1 bytes)\n").arg(answer.size())));
}

void TestCommandConsole::consoleKeepsItsNewestLines() {
    Console console;
    // Each round adds three paragraphs: the sent line, the answer and the empty one after its line
    // feed. That makes about 30000, of which the oldest must be dropped.
    for (int i = 0; i < 10000; ++i) {
        console.console->SendCMD("WLS?");
        console.console->appendAnswer("WLS " + QByteArray::number(i));
    }
    const QTextDocument* log = console.form.ui.textBrowserCMD->document();
    QCOMPARE(log->blockCount(), AnswerPreview::consoleBlocks);
    QVERIFY(console.log().endsWith("Rx:WLS 9999\n"));
}

void TestCommandConsole::boxText_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("text");
    QTest::newRow("shortTextAsItIs") << QByteArray("Code:19 BUSY\r\n") << "Code:19 BUSY";
    // The module's line ends are line breaks in the box, not escapes.
    QTest::newRow("lineEndsKeptAsBreaks")
        << QByteArray("Code:19 BUSY\r\nnext\rlast\nend") << "Code:19 BUSY\nnext\nlast\nend";
    // The literal is split so that the hex escape does not swallow the letter b. The length 5 is
    // given because the array would otherwise end at the zero byte.
    QTest::newRow("controlBytesEscaped")
        << QByteArray("a\x01\x00" "b\x7f", 5) << "a\\x01\\x00b\\x7f";
    QTest::newRow("utf8Kept") << QByteArray("\xce\xbc") << QString::fromUtf8("\u03bc");
    // 0xff cannot occur in UTF-8, and 0xce opens a two-byte character whose second byte is absent,
    // so both are shown as escapes.
    QTest::newRow("brokenUtf8Escaped") << QByteArray("a\xff\xce") << "a\\xff\\xce";
    QTest::newRow("atTheLimitWhole") << QByteArray(AnswerPreview::boxBytes, 'y')
                                     << QString(AnswerPreview::boxBytes, 'y');
    // One byte over the limit cuts the text. The total of 513 in the note fixes boxBytes at 512.
    QTest::newRow("pastTheLimitCut") << QByteArray(AnswerPreview::boxBytes + 1, 'y')
                                     << QString(AnswerPreview::boxBytes, 'y') + "... (513 bytes)";
}

void TestCommandConsole::boxText() {
    QFETCH(QByteArray, answer);
    QTEST(AnswerPreview::boxText(answer), "text");
}

QTEST_MAIN(TestCommandConsole)
#include "tst_commandconsole.moc"
