/*
 * Checks how parseAnswer chooses a reading for an answer from the current command and the frame's
 * own id, and what it leaves in current, previous, the heartbeat and the model name. Most tests
 * set the command state with protocolFor, parse an answer and compare the state afterwards, often
 * with a copy of the command taken before. Timed-out and unmatched answers must leave that command
 * as it was, while answers that reach a reading end in mode 0. The last tests cover displayText
 * and errorText, whose output depends on the command's interval field.
 */
#include "protocols/tamrek/tamrek_protocol.h"
#include "tests/protocols/tamrek/tkframe.h"

#include <QtTest>

#include <memory>

namespace {

const QByteArray navro("NavroOtdr-5200X");
const QByteArray qex("QEX-OTDR-MODULE");
const QByteArray untouched("untouched");

// Interval 0 makes the command a serial one and 1 a frame command. Mode 0 means nothing in flight,
// 1 a command awaiting its answer, 2 a command without an answer and 3 the heartbeat.
std::unique_ptr<TAMREK_Protocol> protocolFor(quint32 code, quint32 interval, quint32 mode) {
    auto protocol = std::make_unique<TAMREK_Protocol>();
    protocol->current = Command{code, 500, interval, 0, mode, {}};
    return protocol;
}

// Compares all six fields that protocolFor fills, the frame bytes included, so an unchanged
// command means more than an unchanged mode.
bool sameCommand(const Command& a, const Command& b) {
    return a.code == b.code && a.timeout == b.timeout && a.interval == b.interval &&
           a.query == b.query && a.mode == b.mode && a.frame == b.frame;
}

} // namespace

class TestAnswerModes : public QObject {
    Q_OBJECT

private slots:
    void init() { ProtocolBase::lastAnswer.clear(); }

    void timeOutInEveryMode_data();
    void timeOutInEveryMode();
    void failedAnswersKeepTheMode_data();
    void failedAnswersKeepTheMode();
    void dispatchedAnswersEndInModeZero_data();
    void dispatchedAnswersEndInModeZero();
    void frameOfAnotherIdReadByItsOwnId();
    void traceDuringHeartbeatReadAsTrace();
    void heartbeatAnsweredByStateCodeIsNoError_data();
    void heartbeatAnsweredByStateCodeIsNoError();
    void unknownIdAfterOwnFrameAnswersNothing_data();
    void unknownIdAfterOwnFrameAnswersNothing();
    void unknownIdAfterStartReadAsItsAnswer();
    void ownFramesDecidePrevious_data();
    void ownFramesDecidePrevious();

    void recognitionSwitchesNameOnce();
    void recognitionKeepsModuleKind();
    void pieceWithoutIdIsNoFrame_data();
    void pieceWithoutIdIsNoFrame();

    void displayTextOfHeartbeat();
    void displayTextOfOddFrames_data();
    void displayTextOfOddFrames();
    void errorTextByCommandType_data();
    void errorTextByCommandType();
};

void TestAnswerModes::timeOutInEveryMode_data() {
    QTest::addColumn<quint32>("interval");
    QTest::addColumn<quint32>("mode");
    for (quint32 interval : {0u, 1u}) {
        for (quint32 mode : {0u, 1u, 2u, 3u}) {
            const QByteArray name =
                "interval " + QByteArray::number(interval) + ", mode " + QByteArray::number(mode);
            QTest::newRow(name.constData()) << interval << mode;
        }
    }
}

void TestAnswerModes::timeOutInEveryMode() {
    QFETCH(quint32, interval);
    QFETCH(quint32, mode);
    const auto protocol = protocolFor(5, interval, mode);
    const Command before = protocol->current;
    ProtocolBase::lastAnswer = untouched;

    // The bare text is a timeout in each mode; with a leading blank it is a CheckError in
    // failedAnswersKeepTheMode. Neither changes the command, so its mode is still there for the
    // caller.
    QCOMPARE(protocol->parseAnswer("time out"), ProtocolBase::Timeout);
    QVERIFY(sameCommand(protocol->current, before));
    QCOMPARE(ProtocolBase::lastAnswer, untouched);
}

void TestAnswerModes::failedAnswersKeepTheMode_data() {
    QTest::addColumn<quint32>("code");
    QTest::addColumn<quint32>("interval");
    QTest::addColumn<quint32>("mode");
    QTest::addColumn<QByteArray>("answer");

    // Interval 1 expects a frame, so text in the form of a serial answer does not count as the
    // answer.
    QTest::newRow("frame command answered by text")
        << 0x10000005u << 1u << 1u << QByteArray("apdtemp:30\r\n");
    QTest::newRow("frame command answered by nothing") << 0x10000005u << 1u << 1u << QByteArray();
    QTest::newRow("unmatched text with nothing in flight")
        << 0x10000005u << 1u << 0u << QByteArray("hello\r\n");
    QTest::newRow("unmatched text after a no-answer command")
        << 0x10000005u << 1u << 2u << QByteArray("hello\r\n");
    QTest::newRow("text merely containing time out")
        << 0x10000005u << 1u << 1u << QByteArray(" time out");
}

void TestAnswerModes::failedAnswersKeepTheMode() {
    QFETCH(quint32, code);
    QFETCH(quint32, interval);
    QFETCH(quint32, mode);
    QFETCH(QByteArray, answer);

    const auto protocol = protocolFor(code, interval, mode);
    const Command before = protocol->current;
    // A CheckError must leave the command in flight, or a stray text would end the wait for the
    // real answer.
    QCOMPARE(protocol->parseAnswer(answer), ProtocolBase::CheckError);
    QVERIFY(sameCommand(protocol->current, before));
}

void TestAnswerModes::dispatchedAnswersEndInModeZero_data() {
    QTest::addColumn<quint32>("code");
    QTest::addColumn<quint32>("interval");
    QTest::addColumn<quint32>("mode");
    QTest::addColumn<QByteArray>("answer");
    // The mode ends at 0 whatever the result: 1 for success, 3 for a frame that is too short, 5
    // for a reported error or missing data. Reaching a reading is what ends the wait.
    QTest::addColumn<int>("expected");

    QTest::newRow("frame answer") << 0x10000005u << 1u << 1u
                                  << tkFrame(navro, 0x10000005, {1, 2, 3, 4, 5, 6}) << 1;
    QTest::newRow("heartbeat answer") << 0x10000003u << 1u << 3u << tkFrame(navro, 0x10000003) << 1;
    QTest::newRow("module error") << 0x1000000au << 1u << 1u << tkFrame(navro, 0x1000000a, {19})
                                  << 5;
    // This frame has 52 bytes where six status words need 76. Its id is matched, so the command is
    // finished although the reading fails.
    QTest::newRow("frame without its words")
        << 0x10000005u << 1u << 1u << tkFrame(navro, 0x10000005) << 3;
    QTest::newRow("serial answer") << 6u << 0u << 1u << QByteArray("cputemp:455\r\n") << 1;
    QTest::newRow("serial answer without data")
        << 6u << 0u << 1u << QByteArray("cputemp:\r\n") << 5;
    // Mode 2 expects no answer, yet a frame that arrives is read by its id and clears the mode.
    QTest::newRow("frame after a no-answer command")
        << 0x10000001u << 1u << 2u << tkFrame(navro, 0x90000002, {1, 2, 3, 4, 5, 6}) << 1;
}

void TestAnswerModes::dispatchedAnswersEndInModeZero() {
    QFETCH(quint32, code);
    QFETCH(quint32, interval);
    QFETCH(quint32, mode);
    QFETCH(QByteArray, answer);
    QFETCH(int, expected);

    const auto protocol = protocolFor(code, interval, mode);
    QCOMPARE(int(protocol->parseAnswer(answer)), expected);
    QCOMPARE(protocol->current.mode, 0u);
}

void TestAnswerModes::frameOfAnotherIdReadByItsOwnId() {
    // The address setting is in flight; a status frame arrives and must not be read with the
    // address setting's layout, where its first word would be a state code.
    const auto protocol = protocolFor(0x10000002, 1, 1);
    // Previous names the address setting too, so neither current nor previous may win over the
    // frame's own id.
    protocol->previous.code = 0x10000002;
    protocol->stateCode = 77;
    QCOMPARE(protocol->parseAnswer(tkFrame(navro, 0x90000002, {2, 1550, 3, 4, 5, 6})),
             ProtocolBase::ResultOK);
    QCOMPARE(protocol->stateCode, 77u);
    QCOMPARE(protocol->workStatus[1], 1550u);
    QCOMPARE(protocol->current.code, 0x90000002u);
}

void TestAnswerModes::traceDuringHeartbeatReadAsTrace() {
    const auto protocol = std::make_unique<TAMREK_Protocol>();
    // Copies the heartbeat that the protocol holds, so the test runs with its real fields and not
    // with those of protocolFor.
    protocol->current = protocol->heartbeat;

    QCOMPARE(protocol->parseAnswer(tkFrame(navro, 0x90000001, {2}, {5, 6})),
             ProtocolBase::ResultOK);
    QCOMPARE(protocol->trace.sampleCount, 2u);
    QCOMPARE(protocol->trace.samples[0], quint16(5));
    QCOMPARE(protocol->trace.samples[1], quint16(6));
    // The heartbeat never becomes the command an answer is matched against later.
    QVERIFY(protocol->previous.code != 0x10000003u);
}

void TestAnswerModes::heartbeatAnsweredByStateCodeIsNoError_data() {
    QTest::addColumn<quint32>("code");
    QTest::newRow("busy measuring") << 19u;
    QTest::newRow("code outside the table") << 999u;
}

// A busy module answers the heartbeat with its state code: the module is there, and the code
// is no outcome of a command the window sent (a start's, say).
void TestAnswerModes::heartbeatAnsweredByStateCodeIsNoError() {
    QFETCH(quint32, code);
    const auto protocol = std::make_unique<TAMREK_Protocol>();
    protocol->current = protocol->heartbeat;
    protocol->previous.code = 0x10000000;
    // Starting at 0 makes a stored 19 or 999 visible. With no heartbeat in flight, the same frame
    // with code 19 gives result 5 and its code is stored, as tst_answerframes checks.
    protocol->stateCode = 0;

    QCOMPARE(protocol->parseAnswer(tkFrame(navro, 0xa0000000, {code})), ProtocolBase::ResultOK);
    QCOMPARE(protocol->current.code, 0x10000003u);
    QCOMPARE(protocol->previous.code, 0x10000000u);
    QCOMPARE(protocol->stateCode, 0u);
}

void TestAnswerModes::unknownIdAfterOwnFrameAnswersNothing_data() {
    // The module sends these frames on its own, so a later frame with an unknown id cannot be the
    // answer to one of them.
    QTest::addColumn<quint32>("code");
    QTest::newRow("after a trace") << 0x90000001u;
    QTest::newRow("after a result") << 0x90000000u;
    QTest::newRow("after a result in header id") << 0x20000000u;
    QTest::newRow("after a status report") << 0x90000002u;
    QTest::newRow("after a measuring status") << 0x90000005u;
    QTest::newRow("after 0x11000001") << 0x11000001u;
    QTest::newRow("after 0x91000000") << 0x91000000u;
    QTest::newRow("after a state code") << 0xa0000000u;
}

void TestAnswerModes::unknownIdAfterOwnFrameAnswersNothing() {
    QFETCH(quint32, code);
    // As the module's own frame left it.
    const auto protocol = protocolFor(code, 1, 0);
    protocol->trace.sampleCount = 3;
    protocol->stateCode = 77;
    const Command before = protocol->current;
    ProtocolBase::lastAnswer = untouched;

    // Eight zero words are enough for a trace, a status or a state code, so a reading by the
    // earlier id would succeed and turn sampleCount 3 or stateCode 77 into 0.
    QCOMPARE(protocol->parseAnswer(tkFrame(navro, 0x12345678, {0, 0, 0, 0, 0, 0, 0, 0})),
             ProtocolBase::CheckError);
    QVERIFY(sameCommand(protocol->current, before));
    QCOMPARE(protocol->trace.sampleCount, 3u);
    QCOMPARE(protocol->stateCode, 77u);
    QCOMPARE(ProtocolBase::lastAnswer, untouched);
}

void TestAnswerModes::unknownIdAfterStartReadAsItsAnswer() {
    // A start can be answered, so here the unknown id falls back to the current command, unlike in
    // the test above.
    const auto protocol = protocolFor(0x10000000, 1, 0);
    const QByteArray frame = tkFrame(navro, 0x12345678, {5, 6});
    QCOMPARE(protocol->parseAnswer(frame), ProtocolBase::ResultOK);
    // The text begins at byte 44 and so includes the unknown id itself; the 60-byte frame gives 16
    // bytes.
    QCOMPARE(ProtocolBase::lastAnswer, frame.mid(44));
    QCOMPARE(protocol->current.code, 0x10000000u);
}

void TestAnswerModes::ownFramesDecidePrevious_data() {
    QTest::addColumn<quint32>("id");
    QTest::addColumn<QVector<quint32>>("words");
    // Each row carries the shortest valid content for its id, so all of them parse and only the id
    // decides whether previous changes.
    QTest::addColumn<bool>("remembered");

    const QVector<quint32> status{1, 2, 3, 4, 5, 6};
    QTest::newRow("address set") << 0x10000002u << QVector<quint32>{0} << true;
    QTest::newRow("reset period set") << 0x1000000au << QVector<quint32>{0} << true;
    // The status ids differ here: 0x90000002 is remembered, while 0x90000005 and the poll answer
    // 0x10000005 are not.
    QTest::newRow("status report") << 0x90000002u << status << true;
    QTest::newRow("0x11000001") << 0x11000001u << QVector<quint32>{} << true;
    QTest::newRow("state code") << 0xa0000000u << QVector<quint32>{0} << false;
    QTest::newRow("status poll answer") << 0x10000005u << status << false;
    QTest::newRow("measuring status") << 0x90000005u << status << false;
    QTest::newRow("trace") << 0x90000001u << QVector<quint32>{0} << false;
    QTest::newRow("acknowledge") << 0x10000004u << QVector<quint32>{} << false;
}

void TestAnswerModes::ownFramesDecidePrevious() {
    QFETCH(quint32, id);
    QFETCH(QVector<quint32>, words);
    QFETCH(bool, remembered);

    // A serial command was last: a frame turns the current command into a frame command.
    const auto protocol = protocolFor(5, 0, 0);
    protocol->previous.code = 0x10000000;
    QCOMPARE(protocol->parseAnswer(tkFrame(navro, id, words)), ProtocolBase::ResultOK);
    QCOMPARE(protocol->current.code, id);
    QCOMPARE(protocol->current.interval, 1u);
    QCOMPARE(protocol->previous.code, remembered ? id : 0x10000000u);
}

void TestAnswerModes::recognitionSwitchesNameOnce() {
    const auto protocol = protocolFor(0x10000005, 1, 0);
    const QByteArray answer = tkFrame(qex, 0x90000002, {1, 2, 3, 4, 5, 6});

    QCOMPARE(protocol->parseAnswer(answer), ProtocolBase::ResultOK);
    QCOMPARE(protocol->modelName(), qex);
    // The zero is the 16th byte, so the whole name field is compared. The new name must reach both
    // the stored heartbeat and a frame built on demand.
    QVERIFY(protocol->heartbeat.frame.startsWith(qex + '\0'));
    QVERIFY(protocol->buildCheckMeaStatus().startsWith(qex + '\0'));

    // A rebuild would bring the timeout back; the same model again must change nothing.
    protocol->heartbeat.timeout = 1234;
    QCOMPARE(protocol->parseAnswer(answer), ProtocolBase::ResultOK);
    QCOMPARE(protocol->heartbeat.timeout, 1234u);
    QCOMPARE(protocol->modelName(), qex);
}

void TestAnswerModes::recognitionKeepsModuleKind() {
    const auto protocol = protocolFor(0x10000005, 1, 0);
    protocol->setModuleKind(1);
    // The sixteen zeros fill 13 head words and 3 extra words; the appended 1 is the count. In the
    // kind 0 layout the count would be the 14th word, a 0, and the sample 42 would be lost.
    QVector<quint32> words(16, 0);
    words.append(1);
    QCOMPARE(protocol->parseAnswer(tkFrame(navro, 0x90000000, words, {42})),
             ProtocolBase::ResultOK);
    QCOMPARE(protocol->modelName(), navro);
    QCOMPARE(protocol->moduleKind, 1);
    // Read with the kind 1 layout, which the family set.
    QCOMPARE(protocol->resultKind1.sampleCount, 1u);
    QCOMPARE(protocol->resultKind1.samples[0], quint16(42));
    QCOMPARE(protocol->result.sampleCount, 0u);
}

void TestAnswerModes::pieceWithoutIdIsNoFrame_data() {
    QTest::addColumn<quint32>("mode");
    QTest::newRow("nothing in flight") << 0u;
    QTest::newRow("frame command in flight") << 1u;
    QTest::newRow("heartbeat in flight") << 3u;
}

void TestAnswerModes::pieceWithoutIdIsNoFrame() {
    QFETCH(quint32, mode);
    const auto protocol = protocolFor(0x10000003, 1, mode);
    const Command before = protocol->current;
    ProtocolBase::lastAnswer = untouched;
    // The id lies in bytes 44 to 47, so 40 bytes end inside the reserved ones. The piece does
    // carry the other model's name, which must not be taken over.
    const QByteArray piece = tkFrame(qex, 0x10000003).left(40);

    // A piece that still has its id but lacks its words is a ParseError instead, as the 48-byte
    // row in tst_answerframes shows.
    QCOMPARE(protocol->parseAnswer(piece), ProtocolBase::CheckError);
    QCOMPARE(protocol->modelName(), navro);
    QVERIFY(sameCommand(protocol->current, before));
    QCOMPARE(ProtocolBase::lastAnswer, untouched);
}

void TestAnswerModes::displayTextOfHeartbeat() {
    const auto protocol = protocolFor(0x10000003, 1, 3);
    // The name field is shown as text with its zero byte as a blank, each later byte as /x and two
    // hex digits. 0x38 is 56, the full frame length: 16 + 4 + 24 + 4 + 8.
    QByteArray expected("NavroOtdr-5200X /x38/x00/x00/x00");
    for (int i = 0; i < 24; ++i)
        expected += "/x00";
    expected += "/x03/x00/x00/x10/x00/x00/x00/x00/x00/x00/x00/x00";
    QCOMPARE(protocol->displayText(protocol->heartbeat.frame), expected);
}

void TestAnswerModes::displayTextOfOddFrames_data() {
    QTest::addColumn<quint32>("interval");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("serial command shows nothing") << 0u << QByteArray("version") << QByteArray();
    // The explicit length keeps the two zero bytes, which would otherwise end the literal. They
    // appear as blanks, and nothing is padded up to 16.
    QTest::newRow("frame shorter than the name field")
        << 1u << QByteArray("PD\0\0", 4) << QByteArray("PD  ");
    QTest::newRow("empty frame") << 1u << QByteArray() << QByteArray();
    // Sixteen letters fill the name field, so the hex part begins with 0xab. A sign-extended 0xff
    // would give more than two digits.
    QTest::newRow("high bytes in lowercase hex")
        << 1u << QByteArray(16, 'A') + QByteArray("\xab\xff\x0a", 3)
        << QByteArray(16, 'A') + "/xab/xff/x0a";
}

void TestAnswerModes::displayTextOfOddFrames() {
    QFETCH(quint32, interval);
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, expected);
    const auto protocol = protocolFor(0, interval, 1);
    QCOMPARE(protocol->displayText(frame), expected);
}

void TestAnswerModes::errorTextByCommandType_data() {
    QTest::addColumn<quint32>("interval");
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("codeAfter");
    QTest::addColumn<QString>("secondText");

    QTest::newRow("command type 5")
        << 5u << 19 << QString("\ncmdTyp Error") << 19 << QString("\ncmdTyp Error");
    // Reading the text of a known code resets errorCode to 0, so a second call returns the text
    // for code 0. A caller that needs the text twice must keep it.
    QTest::newRow("frame: state-code name, then code 0")
        << 1u << 19 << QString("\nERROR:STATE_CODE_OTDR_BUSY_MEASURE") << 0
        << QString("\nERROR:STATE_CODE_CMD_OK");
    // Code 7 lies in the table with an empty name, so it counts as found and is reset, unlike 256.
    QTest::newRow("frame: unnamed code")
        << 1u << 7 << QString("\nERROR:") << 0 << QString("\nERROR:STATE_CODE_CMD_OK");
    QTest::newRow("frame: code beyond the table")
        << 1u << 256 << QString("\nNo match ErrorCode") << 256 << QString("\nNo match ErrorCode");
    QTest::newRow("frame: negative code")
        << 1u << -1 << QString("\nNo match ErrorCode") << -1 << QString("\nNo match ErrorCode");
    QTest::newRow("serial: last answer text")
        << 0u << 5 << QString("\nERROR:no waveconfig") << 0 << QString("\nERROR:setup succeeded");
    QTest::newRow("serial: code beyond the texts")
        << 0u << 6 << QString("\nNo match ErrorCode") << 6 << QString("\nNo match ErrorCode");
}

void TestAnswerModes::errorTextByCommandType() {
    QFETCH(quint32, interval);
    QFETCH(int, errorCode);
    QFETCH(QString, text);
    QFETCH(int, codeAfter);
    QFETCH(QString, secondText);

    const auto protocol = protocolFor(0, interval, 1);
    protocol->errorCode = errorCode;
    QCOMPARE(protocol->errorText(), text);
    // Checked between the two calls, because the first may change the code that the second reads.
    QCOMPARE(protocol->errorCode, codeAfter);
    QCOMPARE(protocol->errorText(), secondText);
}

// A console main is enough, as these tests open no window.
QTEST_GUILESS_MAIN(TestAnswerModes)
#include "tst_answermodes.moc"
