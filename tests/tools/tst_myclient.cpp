/*
 * Runs the MyClient program as a separate process against a TFTP server in a thread of the test,
 * and judges it by its exit code, its output and the files left on both sides. A test sets up the
 * server's files, filter or faults, starts it, and only then builds the client's arguments,
 * because they need the server's port. The exit codes told apart are 0 for success, 1 for bad
 * arguments, 2 for a local file or size limit problem, 3 for a time-out and 4 for an error sent by
 * the server.
 */
#include "tests/support/filebytes.h"
#include "tests/tools/clientrun.h"
#include "tools/tftpserver/serverthread.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Bounds every wait for the client; the checks never depend on how fast it is.
constexpr int ProcessWaitMs = 30000;
// Short waits so losses are recovered within a test run.
const QStringList FastRetry = {"--retry-ms", "200", "--deadline-ms", "15000"};

ClientRun runClient(const QStringList& arguments) {
    return runClientProgram(MYCLIENT_PROGRAM, arguments, ProcessWaitMs);
}

// The five positional arguments come first and the options after them. A caller's extra replaces
// FastRetry instead of adding to it, so a test that wants both has to pass FastRetry + its own
// options.
QStringList transferArguments(quint16 port, const QString& mode, const QString& remote,
                              const QString& local, const QStringList& extra = FastRetry) {
    return QStringList{"127.0.0.1", QString::number(port), mode, remote, local} + extra;
}

// Without i / 512 all 512-byte blocks would be equal, since 512 * 7 is a multiple of 256. With it
// byte 0 is 0 and byte 512 is 1, so a block that is lost, repeated or out of place nearby shows up
// in the comparison.
QByteArray pattern(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 512) & 0xff);
    return bytes;
}

bool hasSuccessText(const QString& out) {
    return out.contains("Get successfully") || out.contains("Sent successfully");
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name with _data adds; the one
// slot without such a partner that needs no rows runs once.
class MyClientTest : public QObject {
    Q_OBJECT
private slots:
    void transfersExactBytes_data();
    void transfersExactBytes();
    void serverErrorLeavesOldDestinationAndNoStrayFile_data();
    void serverErrorLeavesOldDestinationAndNoStrayFile();
    void writeFilterRefusesOtherNames_data();
    void writeFilterRefusesOtherNames();
    void silentServerTimesOutWithinDeadline();
    void fileOverTheSizeLimitFailsAndLeavesNoFile();
    void recoversFromServerFaults_data();
    void recoversFromServerFaults();
    void badArgumentsAreUsageErrors_data();
    void badArgumentsAreUsageErrors();
    void localFileProblemsExitWith2_data();
    void localFileProblemsExitWith2();

private:
    // Shared by the tests and their rows for as long as the test object lives, so file names in it
    // must differ. Tests that list a folder's contents make a temporary folder of their own.
    QTemporaryDir dir;
};

// TFTP ends a transfer with a block shorter than 512 bytes, so the sizes sit around that edge: 0
// is a single empty block, and 512 is a full block followed by an empty one. 70000 bytes make 136
// full blocks and a last one of 368.
void MyClientTest::transfersExactBytes_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("size");
    for (const QString& mode : {QString("get"), QString("put")}) {
        for (const int size : {0, 1, 511, 512, 513, 70000})
            QTest::newRow(qPrintable(QString("%1 %2 bytes").arg(mode).arg(size))) << mode << size;
    }
}

void MyClientTest::transfersExactBytes() {
    QFETCH(QString, mode);
    QFETCH(int, size);
    ServerThread server;
    const QByteArray bytes = pattern(size);
    // Mode and size are in the name so that no row finds a file left by another and passes on it.
    const QString local = dir.filePath(QString("exact-%1-%2").arg(mode).arg(size));
    if (mode == "get")
        server.setFile("remote.bin", bytes);
    else
        QVERIFY(writeFile(local, bytes));
    QVERIFY(server.start());

    const ClientRun run = runClient(transferArguments(server.port(), mode, "remote.bin", local));
    QVERIFY2(run.finished, qPrintable(run.err));
    QCOMPARE(run.exitCode, 0);
    // Compares the whole output, so any extra text on stdout fails the test too.
    QCOMPARE(run.out,
             mode == "get" ? QString("Get successfully\n") : QString("Sent successfully\n"));
    QCOMPARE(mode == "get" ? readFile(local) : server.file("remote.bin"), bytes);
}

void MyClientTest::serverErrorLeavesOldDestinationAndNoStrayFile_data() {
    QTest::addColumn<quint16>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("file not found") << quint16(1) << QString("File not found");
    // A server cannot make a failure look like success.
    QTest::newRow("message with the success text") << quint16(2) << QString("Get successfully");
}

void MyClientTest::serverErrorLeavesOldDestinationAndNoStrayFile() {
    QFETCH(quint16, code);
    QFETCH(QString, message);
    TftpFaults faults;
    faults.errorFor.insert("otdr_result.sor", {code, message});
    ServerThread server(faults);
    QVERIFY(server.start());
    QTemporaryDir target;
    const QString local = target.filePath("result.sor");
    QVERIFY(writeFile(local, "old contents"));

    const ClientRun run =
        runClient(transferArguments(server.port(), "get", "otdr_result.sor", local));
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 4);
    QVERIFY2(run.out.startsWith("Get failed: "), qPrintable(run.out));
    QVERIFY2(run.out.contains(QString::number(code)), qPrintable(run.out));
    // The row whose message is itself the success text makes this check bite: the client fails it
    // by repeating that message unchanged.
    QVERIFY(!hasSuccessText(run.out));
    QCOMPARE(readFile(local), QByteArray("old contents"));
    // Hidden files are listed as well, so a temporary file left under a dotted name would be
    // found.
    QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"result.sor"});
}

void MyClientTest::writeFilterRefusesOtherNames_data() {
    QTest::addColumn<QString>("remote");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("the one name taken") << QString("OTDR_Encode.bin") << true;
    QTest::newRow("another name gets ERROR 2") << QString("other.bin") << false;
    QTest::newRow("case matters") << QString("otdr_encode.bin") << false;
}

void MyClientTest::writeFilterRefusesOtherNames() {
    QFETCH(QString, remote);
    QFETCH(bool, accepted);
    ServerThread server;
    // The filter decides by the remote name alone; the local file is called firmware.bin in every
    // row and plays no part.
    server.setWriteFilter([](const QString& name) { return name == "OTDR_Encode.bin"; });
    QVERIFY(server.start());
    QTemporaryDir source;
    const QString local = source.filePath("firmware.bin");
    const QByteArray bytes = pattern(1500);
    QVERIFY(writeFile(local, bytes));

    const ClientRun run = runClient(transferArguments(server.port(), "put", remote, local));
    QVERIFY(run.finished);
    QCOMPARE(hasSuccessText(run.out), accepted);
    // A refused upload must leave no entry on the server, not even an empty one.
    QCOMPARE(server.hasFile(remote), accepted);
    if (accepted) {
        QCOMPARE(server.file(remote), bytes);
    } else {
        QCOMPARE(run.exitCode, 4);
        QVERIFY2(run.out.contains("2"), qPrintable(run.out));
    }
}

void MyClientTest::silentServerTimesOutWithinDeadline() {
    TftpFaults faults;
    faults.silent = true;
    ServerThread server(faults);
    QVERIFY(server.start());
    const QString local = dir.filePath("silent");
    QVERIFY(writeFile(local, "kept"));
    // These options take the place of FastRetry: with a retry after 100 ms and a deadline of 1500
    // ms the client gives up long before ProcessWaitMs.
    const ClientRun run = runClient(transferArguments(
        server.port(), "get", "f", local, {"--retry-ms", "100", "--deadline-ms", "1500"}));
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 3);
    QVERIFY(run.out.startsWith("Get failed: "));
    QCOMPARE(readFile(local), QByteArray("kept"));
    // Shows that the client did reach the server and timed out waiting for it. The exact number of
    // requests depends on timing, so only a minimum is checked.
    QVERIFY(server.counters().requests >= 1);
}

void MyClientTest::fileOverTheSizeLimitFailsAndLeavesNoFile() {
    ServerThread server;
    // 1536 * 1024 is 1572864 bytes, half as much again as the 1048576 allowed below, so the limit
    // is passed in the middle of the transfer.
    server.setFile("otdr_result.sor", pattern(1536 * 1024));
    QVERIFY(server.start());
    QTemporaryDir target;
    const QString local = target.filePath("result.sor");

    const ClientRun run =
        runClient(transferArguments(server.port(), "get", "otdr_result.sor", local,
                                    FastRetry + QStringList{"--max-bytes", "1048576"}));
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.out.startsWith("Get failed: ") && run.out.contains("limit of 1048576 bytes"),
             qPrintable(run.out));
    QVERIFY(QDir(target.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // The client reports its refusal to the server with an ERROR packet, which the server's thread
    // may count only after the client has exited, hence the repeated check.
    QTRY_COMPARE_WITH_TIMEOUT(server.counters().errorsReceived, 1, 5000);
}

// A 0 or false leaves that fault out. dropSentPacket counts the packets the server sends: for a
// get the second is DATA 2, but for a put it is ACK 1, because ACK 0 has already answered the
// write request.
void MyClientTest::recoversFromServerFaults_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("dropSentPacket");
    QTest::addColumn<int>("duplicateDataBlock");
    QTest::addColumn<bool>("foreignPacket");
    QTest::newRow("get, DATA 2 dropped") << "get" << 2 << 0 << false;
    QTest::newRow("put, ACK 1 dropped") << "put" << 2 << 0 << false;
    QTest::newRow("get, DATA 2 sent twice") << "get" << 0 << 2 << false;
    QTest::newRow("get, packet from a foreign port") << "get" << 0 << 0 << true;
    QTest::newRow("put, packet from a foreign port") << "put" << 0 << 0 << true;
}

void MyClientTest::recoversFromServerFaults() {
    QFETCH(QString, mode);
    QFETCH(int, dropSentPacket);
    QFETCH(int, duplicateDataBlock);
    QFETCH(bool, foreignPacket);
    TftpFaults faults;
    faults.retryMs = 200;
    faults.dropSentPacket = dropSentPacket;
    faults.duplicateDataBlock = duplicateDataBlock;
    faults.foreignPacket = foreignPacket;
    ServerThread server(faults);
    // 3000 bytes make five full blocks and one of 440, so a fault at block 2 falls inside the
    // transfer with more blocks to follow.
    const QByteArray bytes = pattern(3000);
    const QString local =
        dir.filePath("fault-" + QString(QTest::currentDataTag()).replace(' ', '_'));
    if (mode == "get")
        server.setFile("remote.bin", bytes);
    else
        QVERIFY(writeFile(local, bytes));
    QVERIFY(server.start());

    const ClientRun run = runClient(transferArguments(server.port(), mode, "remote.bin", local));
    QVERIFY2(run.finished, qPrintable(run.err));
    QCOMPARE(run.exitCode, 0);
    QVERIFY(hasSuccessText(run.out));
    QCOMPARE(mode == "get" ? readFile(local) : server.file("remote.bin"), bytes);
    // Proves that a packet really was lost and sent again; otherwise the row could pass without
    // its fault ever happening.
    if (dropSentPacket)
        QVERIFY(server.counters().resends >= 1);
    // The client's ERROR to the foreign port may reach the server's thread after the client
    // has ended.
    if (foreignPacket)
        QTRY_COMPARE_WITH_TIMEOUT(server.counters().foreignErrors, 1, 10000);
}

void MyClientTest::badArgumentsAreUsageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    // A path in an existing folder, so the rows that use it are wrong only in the argument they
    // name. The test checks afterwards that no file appeared there.
    const QString local = QDir::temp().filePath("never-written");
    QTest::newRow("four arguments") << QStringList{"127.0.0.1", "69", "get", "f"};
    QTest::newRow("three arguments") << QStringList{"127.0.0.1", "69", "get"};
    QTest::newRow("mode GET") << QStringList{"127.0.0.1", "69", "GET", "f", local};
    QTest::newRow("port 0") << QStringList{"127.0.0.1", "0", "get", "f", local};
    QTest::newRow("port 65536") << QStringList{"127.0.0.1", "65536", "get", "f", local};
    QTest::newRow("port x") << QStringList{"127.0.0.1", "x", "get", "f", local};
    QTest::newRow("empty host") << QStringList{"", "69", "get", "f", local};
    QTest::newRow("unknown option")
        << QStringList{"127.0.0.1", "69", "get", "f", local, "--x", "1"};
    QTest::newRow("size limit 0")
        << QStringList{"127.0.0.1", "69", "get", "f", local, "--max-bytes", "0"};
}

// No server is started, as the client has to reject these arguments by itself. The usage text is
// expected on stderr, unlike the transfer results, which go to stdout.
void MyClientTest::badArgumentsAreUsageErrors() {
    QFETCH(QStringList, arguments);
    const ClientRun run = runClient(arguments);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    QVERIFY(!hasSuccessText(run.out));
    QVERIFY2(run.err.contains("usage: MyClient"), qPrintable(run.err));
    QVERIFY(!QFile::exists(QDir::temp().filePath("never-written")));
}

void MyClientTest::localFileProblemsExitWith2_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("local");
    QTest::newRow("get into a missing folder") << "get"
                                               << "no-such-folder/f";
    QTest::newRow("put of a missing source") << "put"
                                             << "no-such-source";
}

void MyClientTest::localFileProblemsExitWith2() {
    QFETCH(QString, mode);
    QFETCH(QString, local);
    ServerThread server;
    // The remote file exists, so in the get row the missing local folder is the only thing that
    // can fail.
    server.setFile("remote.bin", "abc");
    QVERIFY(server.start());
    const ClientRun run =
        runClient(transferArguments(server.port(), mode, "remote.bin", dir.filePath(local)));
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(!hasSuccessText(run.out));
    // Nothing was asked of the server for a transfer that could not be done locally.
    QCOMPARE(server.counters().requests, 0);
}

QTEST_GUILESS_MAIN(MyClientTest)
#include "tst_myclient.moc"
