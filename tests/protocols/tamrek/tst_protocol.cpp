/*
 * Checks what a TAMREK_Protocol object keeps between calls: its model name, the ready-made
 * heartbeat command, the id and word tables, the other commands and the error code. Name and
 * heartbeat belong together, because the name opens the frame stored in the heartbeat; changing
 * the module kind or resetting the name must therefore rebuild it. Each test makes its own object,
 * so a switched name cannot carry over through a shared fixture.
 */
#include "protocols/tamrek/tamrek_protocol.h"

#include <QtTest>

#include <cstring>
#include <memory>
#include <new>

namespace {

// In order: 16 name bytes, the length 0x38 = 56, 24 zero bytes, the id 0x10000003, a payload count
// of 0 and the closing word.
const QByteArray initialHeartbeat =
    QByteArray::fromHex("4e 61 76 72 6f 4f 74 64 72 2d 35 32 30 30 58 00"
                        "38 00 00 00"
                        "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                        "03 00 00 10"
                        "00 00 00 00"
                        "00 00 00 00");

// The name may have at most 16 characters. The 15 of NavroOtdr-5200X get one NUL, the 14 of
// PD-OTDR-MODULE get two.
QByteArray paddedName(const char* name) {
    QByteArray field(name);
    field.append(16 - field.size(), '\0');
    return field;
}

} // namespace

class TestProtocol : public QObject {
    Q_OBJECT

private slots:
    void heartbeatRightAfterConstruction();
    void moduleKindChoosesNameAndRebuildsHeartbeat_data();
    void moduleKindChoosesNameAndRebuildsHeartbeat();
    void resetModelNameRestoresNameAndHeartbeat();
    void modelNameIsNotSharedBetweenObjects();

    void validIdsKeepAllSixteenInOrder();
    void wordsMapKeysToSerialWords();
    void constructionZeroesCommandsInDirtyMemory();

    void packFrameKeepsBytes_data();
    void packFrameKeepsBytes();
    void typedLinesAreRefused();
    void lastErrorCodeReportsErrorCode();
};

void TestProtocol::heartbeatRightAfterConstruction() {
    const auto protocol = std::make_unique<TAMREK_Protocol>();
    QCOMPARE(initialHeartbeat.size(), 56);
    QCOMPARE(protocol->buildHeartbeat(), initialHeartbeat);
    QCOMPARE(protocol->modelName(), QByteArray("NavroOtdr-5200X"));
    QCOMPARE(protocol->moduleKind, 0);

    const Command& beat = protocol->heartbeat;
    QCOMPARE(beat.code, 0x10000003u);
    QCOMPARE(beat.timeout, 500u);
    QCOMPARE(beat.interval, 1u);
    QCOMPARE(beat.query, 0u);
    QCOMPARE(beat.mode, 3u);
    QCOMPARE(beat.frame, initialHeartbeat);
}

// Only kinds 0 and 1 choose a name. Another kind, such as 7 or -1, is still stored in moduleKind
// but leaves the current name alone, so the result depends on the earlier kind.
void TestProtocol::moduleKindChoosesNameAndRebuildsHeartbeat_data() {
    QTest::addColumn<int>("earlierKind");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("kind 1 is the second family's module") << 0 << 1 << QByteArray("PD-OTDR-MODULE");
    QTest::newRow("kind 0 switches back") << 1 << 0 << QByteArray("NavroOtdr-5200X");
    QTest::newRow("kind 7 keeps the initial name") << 0 << 7 << QByteArray("NavroOtdr-5200X");
    QTest::newRow("kind 7 keeps a switched name") << 1 << 7 << QByteArray("PD-OTDR-MODULE");
    QTest::newRow("negative kind keeps the name") << 1 << -1 << QByteArray("PD-OTDR-MODULE");
}

void TestProtocol::moduleKindChoosesNameAndRebuildsHeartbeat() {
    QFETCH(int, earlierKind);
    QFETCH(int, kind);
    QFETCH(QByteArray, name);

    const auto protocol = std::make_unique<TAMREK_Protocol>();
    protocol->setModuleKind(earlierKind);
    // Spoil the stored heartbeat: only a rebuild brings its words and frame back.
    protocol->heartbeat.timeout = 1234;
    protocol->heartbeat.mode = 0;
    protocol->heartbeat.frame = "stale";

    protocol->setModuleKind(kind);

    QCOMPARE(protocol->moduleKind, kind);
    QCOMPARE(protocol->modelName(), name);
    // A second frame type shows that the name reaches other builders too, not just the stored
    // heartbeat.
    const QByteArray status = protocol->buildCheckMeaStatus();
    QCOMPARE(status.left(16), paddedName(name.constData()));

    const Command& beat = protocol->heartbeat;
    QCOMPARE(beat.code, 0x10000003u);
    QCOMPARE(beat.timeout, 500u);
    QCOMPARE(beat.interval, 1u);
    QCOMPARE(beat.mode, 3u);
    QCOMPARE(beat.frame, protocol->buildHeartbeat());
    QCOMPARE(beat.frame.left(16), paddedName(name.constData()));
}

void TestProtocol::resetModelNameRestoresNameAndHeartbeat() {
    const auto protocol = std::make_unique<TAMREK_Protocol>();
    protocol->setModuleKind(1);
    // Without this check the comparison after the reset could pass even if setModuleKind had never
    // changed the frame.
    QVERIFY(protocol->heartbeat.frame != initialHeartbeat);

    protocol->resetModelName();

    QCOMPARE(protocol->modelName(), QByteArray("NavroOtdr-5200X"));
    QCOMPARE(protocol->heartbeat.frame, initialHeartbeat);
    QCOMPARE(protocol->buildHeartbeat(), initialHeartbeat);
}

// The order of construction matters. If the name were static, second would either start with the
// switched name or put the initial one back into first, and one of the comparisons would fail.
void TestProtocol::modelNameIsNotSharedBetweenObjects() {
    const auto first = std::make_unique<TAMREK_Protocol>();
    first->setModuleKind(1);
    const auto second = std::make_unique<TAMREK_Protocol>();

    QCOMPARE(second->modelName(), QByteArray("NavroOtdr-5200X"));
    QCOMPARE(second->heartbeat.frame, initialHeartbeat);
    QCOMPARE(first->modelName(), QByteArray("PD-OTDR-MODULE"));
}

// QList equality compares position by position, so a reordered, missing or extra id fails.
void TestProtocol::validIdsKeepAllSixteenInOrder() {
    const auto protocol = std::make_unique<TAMREK_Protocol>();
    const QList<quint32> expected{0x10000000, 0x10000001, 0x10000002, 0x10000003,
                                  0x10000004, 0x10000005, 0x10000006, 0x1000000a,
                                  0x11000001, 0x20000000, 0x90000000, 0x90000001,
                                  0x90000002, 0x90000005, 0x91000000, 0xa0000000};
    QCOMPARE(protocol->validIds, expected);
}

// Keys and values are both compared in order, which ties each number to its word: 3 to reboot, 11
// to rs232cali.
void TestProtocol::wordsMapKeysToSerialWords() {
    const auto protocol = std::make_unique<TAMREK_Protocol>();
    const QStringList expected{"ifconfig", "vlanid",   "ipreset",   "reboot",
                               "version",  "apdtemp",  "cputemp",   "wavelength",
                               "modulesn", "ldapdcfg", "savemerge", "rs232cali"};
    QCOMPARE(protocol->words.size(), 12);
    QCOMPARE(protocol->words.keys(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    QCOMPARE(protocol->words.values(), expected);
}

void TestProtocol::constructionZeroesCommandsInDirtyMemory() {
    std::unique_ptr<unsigned char[]> raw(new unsigned char[sizeof(TAMREK_Protocol)]);
    std::memset(raw.get(), 0xA5, sizeof(TAMREK_Protocol));
    // Default initialisation without parentheses, so memory is not zeroed before the constructor
    // runs and a forgotten member keeps 0xA5 bytes.
    TAMREK_Protocol* dirty = new (raw.get()) TAMREK_Protocol;

    QCOMPARE(dirty->moduleKind, 0);
    QCOMPARE(dirty->errorCode, 0);
    // These three start blank; the heartbeat is the exception, since construction already fills
    // it.
    for (const Command* command : {&dirty->current, &dirty->previous, &dirty->user}) {
        QCOMPARE(command->code, 0u);
        QCOMPARE(command->timeout, 0u);
        QCOMPARE(command->interval, 0u);
        QCOMPARE(command->query, 0u);
        QCOMPARE(command->mode, 0u);
        QVERIFY(command->frame.isEmpty());
    }
    QCOMPARE(dirty->heartbeat.frame, initialHeartbeat);
    QCOMPARE(dirty->stateCode, 0u);

    // raw frees only bytes, so the object's destructor has to be called by hand first.
    dirty->~TAMREK_Protocol();
}

// Binary frames and serial text pass through the same call, and neither may gain or lose a byte.
// The frame row contains NULs, which QByteArray equality compares like other bytes.
void TestProtocol::packFrameKeepsBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("frame") << initialHeartbeat;
    QTest::newRow("serial text gets no line end") << QByteArray("version");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("line end already there stays single") << QByteArray("reboot\r\n");
}

void TestProtocol::packFrameKeepsBytes() {
    QFETCH(QByteArray, bytes);
    const auto protocol = std::make_unique<TAMREK_Protocol>();
    QCOMPARE(protocol->packFrame(bytes), bytes);
}

// Even version and ifconfig, which are in the word table, return 0 and leave the user command
// blank. One object takes all four lines, so anything kept from an earlier line would show.
void TestProtocol::typedLinesAreRefused() {
    const auto protocol = std::make_unique<TAMREK_Protocol>();
    for (const QByteArray& line :
         {QByteArray("version"), QByteArray("ifconfig"), QByteArray("WLS?"), QByteArray()}) {
        QCOMPARE(protocol->checkUserCommand(line), 0);
        QCOMPARE(protocol->user.code, 0u);
        QCOMPARE(protocol->user.mode, 0u);
        QVERIFY(protocol->user.frame.isEmpty());
    }
}

void TestProtocol::lastErrorCodeReportsErrorCode() {
    const auto protocol = std::make_unique<TAMREK_Protocol>();
    QCOMPARE(protocol->lastErrorCode(), 0);
    // Written straight to the field; another non-zero number would serve as well.
    protocol->errorCode = 19;
    QCOMPARE(protocol->lastErrorCode(), 19);
}

QTEST_GUILESS_MAIN(TestProtocol)
#include "tst_protocol.moc"
