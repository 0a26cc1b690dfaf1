// The simulator's fault rules as the program's side meets them: what the link delivers and
// what the parsers, the splitter and the TFTP fetch make of it.

#include "app/filestore.h"
#include "app/platform/appseams.h"
#include "modulecommands.h"
#include "programside.h"
#include "protocols/tamrek/commandids.h"
#include "simstart.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

namespace M = ModuleCommands;
using W = CommandWords::Index;
using Build = std::function<Command(ProgramSide&)>;

// What happens after the first answer.
enum class Then {
    Nothing,
    ErrorCode41,  // the code is kept for the error text
    SecondAnswer, // another answer follows, unasked, and reads like the first
    Closed,       // the module has closed the connection
    GluedPair,    // an answer holding a status and a result, cut in two by the splitter
    TftpFails,    // FileStore's fetch reports a failed transfer
};

constexpr int strayWaitMs = 3000;
constexpr int clientWaitMs = 10000;

Build borvQuery(W word) {
    return [word](ProgramSide& side) { return M::borvQuery(side.borv(), word); };
}

Build wlsSetting(float micrometres) {
    return [micrometres](ProgramSide& side) {
        BORV_Protocol& p = side.borv();
        p.setRecords.wls.wave.value = micrometres;
        return makeCommand(W::WLS, p.buildWls(0, p.setRecords.wls));
    };
}

// An average measurement that reports no curves on the way, so its result is the next frame.
Build quietStart() {
    return [](ProgramSide& side) {
        TK_param::StartMeasureTyp start;
        start.otdrMode = 1;
        start.refreshPeriod = 1000;
        start.wavelength = 1550;
        start.measureTime = 1000;
        start.ior = 1.4683f;
        start.endThreshold = 5.0f;
        start.lossThreshold = 0.2f;
        return frameCommand(TamrekIds::StartMeasure, side.tamrek().buildStartMeasure(start), 0,
                            2000);
    };
}

// Puts the program's own places, port and waits back, however the test ends.
struct SeamsReset {
    ~SeamsReset() { AppSeams::reset(); }
};

QList<int> results(const QList<ProgramSide::Piece>& pieces) {
    QList<int> out;
    for (const ProgramSide::Piece& piece : pieces)
        out.append(piece.result);
    return out;
}

} // namespace

Q_DECLARE_METATYPE(Build)
Q_DECLARE_METATYPE(Then)

class ProgramFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void faults_data();
    void faults();
};

void ProgramFaultsTest::faults_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<QByteArray>("scenario");
    QTest::addColumn<Build>("prelude"); // answered with ResultOK before the request
    QTest::addColumn<Build>("request"); // none: nothing is asked over the link
    QTest::addColumn<QList<int>>("results");
    QTest::addColumn<Then>("then");
    const QList<int> ok = {ProtocolBase::ResultOK};
    const QList<int> timeout = {ProtocolBase::Timeout};
    auto faults = [](const char* rules) { return QByteArray(R"({"faults":[)") + rules + "]}"; };

    QTest::newRow("silence: the link's time-out")
        << 0 << faults(R"({"word":"WLS","action":"silence"})") << Build() << borvQuery(W::WLS)
        << timeout << Then::Nothing;
    QTest::newRow("ANS41: a device error with its code")
        << 0 << faults(R"({"word":"WLS","action":"errorCode","code":41})") << Build()
        << wlsSetting(1.31f) << QList<int>{ProtocolBase::DeviceError} << Then::ErrorCode41;
    QTest::newRow("GETFILE cut short: parse error")
        << 0 << faults(R"({"word":"GETFILE","action":"cut","cutAfter":100})") << Build()
        << borvQuery(W::GETFILE) << QList<int>{ProtocolBase::ParseError} << Then::Nothing;
    QTest::newRow("GETFILE length not the file's: parse error")
        << 0 << faults(R"({"word":"GETFILE","action":"lengthMismatch"})") << Build()
        << borvQuery(W::GETFILE) << QList<int>{ProtocolBase::ParseError} << Then::Nothing;
    QTest::newRow("MINF with five fields: parse error")
        << 0 << faults(R"({"word":"MINF","action":"replace","bytes":"MINF a,b,c,d,e\r\n"})")
        << Build() << borvQuery(W::MINF) << QList<int>{ProtocolBase::ParseError} << Then::Nothing;
    QTest::newRow("repeat: a second answer after the first")
        << 0 << faults(R"({"word":"WLS","action":"repeat"})") << Build() << borvQuery(W::WLS) << ok
        << Then::SecondAnswer;
    QTest::newRow("late answer: time-out, then a stray answer")
        << 0 << faults(R"({"word":"WLS","action":"delay","delayMs":900})") << Build()
        << borvQuery(W::WLS) << timeout << Then::SecondAnswer;
    QTest::newRow("dropped connection: time-out and the close")
        << 0 << faults(R"({"word":"WLS","action":"drop"})") << Build() << borvQuery(W::WLS)
        << timeout << Then::Closed;
    QTest::newRow("start refused with state code 16")
        << 1 << faults(R"({"id":"0x10000000","action":"errorCode","code":16})") << Build()
        << quietStart() << QList<int>{ProtocolBase::DeviceError} << Then::Nothing;
    // The program does not read the length field of module frames.
    QTest::newRow("wrong length field still reads")
        << 1 << faults(R"({"id":"0x10000003","action":"wrongLength"})") << Build()
        << Build([](ProgramSide& s) { return s.tamrek().heartbeat; }) << ok << Then::Nothing;
    QTest::newRow("glued status and result: two pieces, both read")
        << 1 << faults(R"({"id":"0x10000005","action":"glue"})") << quietStart()
        << Build([](ProgramSide& s) { return M::tamrekStatus(s.tamrek()); }) << QList<int>()
        << Then::GluedPair;
    QTest::newRow("TFTP ERROR 1 before any measurement")
        << 1 << QByteArray("{}") << Build() << Build() << QList<int>() << Then::TftpFails;
    QTest::newRow("TFTP error scripted after a measurement")
        << 1 << faults(R"({"word":"otdr_result.sor","action":"errorCode","code":2})") << Build()
        << Build() << QList<int>() << Then::TftpFails;
}

void ProgramFaultsTest::faults() {
    QFETCH(int, family);
    QFETCH(QByteArray, scenario);
    QFETCH(Build, prelude);
    QFETCH(Build, request);
    QFETCH(QList<int>, results);
    QFETCH(Then, then);
    auto module = startSimulator(family, scenario);
    auto side = std::make_unique<ProgramSide>(family);
    // Only the rows about the time-out keep the commands' own; a loaded machine must not turn
    // the others' answers into time-outs.
    if (!results.contains(ProtocolBase::Timeout))
        side->setAnswerTimeoutFloor(ProgramSide::roomyTimeoutMs);
    QVERIFY(side->connectTcp(module->tcpPort()));
    if (prelude)
        QCOMPARE(int(side->askOne(prelude(*side))), int(ProtocolBase::ResultOK));

    QList<ProgramSide::Piece> first;
    if (request && then == Then::GluedPair) {
        // Held back until the result goes out; the link may time out on it first.
        QVERIFY(side->send(request(*side)));
        for (int i = 0; i < 3 && first.isEmpty(); ++i) {
            const ProgramSide::Answer answer = side->nextAnswer(strayWaitMs);
            if (!answer.bytes.isEmpty() && answer.bytes != "time out")
                first = side->parse(answer.bytes);
        }
    } else if (request) {
        first = side->ask(request(*side));
    }
    if (then != Then::GluedPair)
        QCOMPARE(::results(first), results);

    switch (then) {
    case Then::Nothing:
        break;
    case Then::ErrorCode41:
        QCOMPARE(side->borv().lastErrorCode(), 41);
        QCOMPARE(side->borv().errorText(), QString("ERROR:CODE_EXECUT_OUTOFRANGE"));
        break;
    case Then::SecondAnswer: {
        const ProgramSide::Answer stray = side->nextAnswer(strayWaitMs);
        QCOMPARE(::results(side->parse(stray.bytes)), QList<int>{ProtocolBase::ResultOK});
        QCOMPARE(stray.bytes, QByteArray("WLS 1.550\r\n"));
        break;
    }
    case Then::Closed:
        QVERIFY(side->waitForClose(strayWaitMs));
        break;
    case Then::GluedPair:
        QCOMPARE(first.size(), 2);
        QCOMPARE(::results(first), (QList<int>{ProtocolBase::ResultOK, ProtocolBase::ResultOK}));
        QCOMPARE(side->tamrek().workStatus[0], 1u);
        QCOMPARE(side->tamrek().current.code, TamrekIds::Result);
        QCOMPARE(side->tamrek().result.sampleCount, 16000u);
        break;
    case Then::TftpFails: {
        QTemporaryDir root;
        const SeamsReset seams;
        QVERIFY(QDir().mkpath(root.filePath("app/tools")));
        QVERIFY(QFile::copy(MYCLIENT_PROGRAM, root.filePath("app/tools/MyClient")));
        AppSeams::setAppDir(root.filePath("app"));
        AppSeams::setDataBase(root.filePath("data"));
        AppSeams::setTftpWaits(clientWaitMs, clientWaitMs);
        AppSeams::setTftpPort(QString::number(module->tftpPort()));
        if (scenario != "{}") {
            for (const Command& command : M::tamrekStart(side->tamrek(), 1, 1, 1550, 1000))
                QVERIFY(side->askAllOk(command));
            QTRY_VERIFY_WITH_TIMEOUT(!module->lastSor().isEmpty(), 10000);
        }
        FileStore store(nullptr);
        QCOMPARE(store.tftpGetSor("127.0.0.1"), 3);
        break;
    }
    }
    QVERIFY2(module->violations().isEmpty(), qPrintable(module->violations().join("; ")));
}

QTEST_GUILESS_MAIN(ProgramFaultsTest)
#include "tst_programfaults.moc"
