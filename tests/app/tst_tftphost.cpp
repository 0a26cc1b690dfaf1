/*
 * Checks how the host drives its TFTP client when it fetches results and sends firmware: the
 * arguments it passes, the code and text it makes of the client's end, and the processes and files
 * that remain afterwards. Before a test, init builds a fresh folder tree and points AppSeams at it
 * and at a UDP port the test holds; cleanup undoes this. A test then puts a shell script or the
 * real client into the tools folder and runs it, either through FileStore's blocking calls or by
 * preparing the arguments, starting TftpClientProcess and waiting for its finished signal. The
 * scripts report back through small files under the same root: their arguments, their own pid and
 * a child's pid.
 */
#include "app/filestore.h"
#include "app/platform/appseams.h"
#include "app/tftpclientprocess.h"
#include "sor/tracestore.h"
#include "sorfixture.h"
#include "tests/app/tempsorpath.h"
#include "tests/support/filebytes.h"
#include "tests/support/heldport.h"
#include "tools/tftpserver/serverthread.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// Holds a space as well as multi-byte characters, so a path built on it shows up both wrong
// quoting and wrong encoding on its way to the client.
const QString NonAsciiBase = QString::fromUtf8("数据 目录");
// Short waits stand in for the program's 30 s ones.
constexpr int StartWaitMs = 10000;
constexpr int FinishWaitMs = 10000;
// Far below the 30 s the scripts sleep, so the wait is sure to run out first while the test itself
// stays quick.
constexpr int ShortFinishWaitMs = 500;

// No such process, or one that has ended and waits only to be reaped.
bool processGone(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // Without a stat file, signal 0 asks the kernel whether the pid exists. Only ESRCH means gone;
    // a refusal for lack of rights would mean the process is still there.
    if (!stat.open(QIODevice::ReadOnly))
        return ::kill(pid, 0) != 0 && errno == ESRCH;
    // "pid (name) state ...": the name may hold spaces and brackets, the state follows the last.
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    // With "42 (a) b) Z 1" the last bracket is at index 8 and the state at index 10. A line
    // without a bracket, or one cut short, counts as not gone, so a caller that polls simply looks
    // again.
    return close >= 0 && line.size() > close + 2 &&
           (line.at(close + 2) == 'Z' || line.at(close + 2) == 'X');
}

} // namespace

// FileStore's side of the transfers, with shell scripts in place of the client program and,
// end to end, with the real one.
class TftpHostTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fetchResults_data();
    void fetchResults();
    void abortedFetchEndsTheClientAndItsFile_data();
    void abortedFetchEndsTheClientAndItsFile();
    void clientGetsNoDescriptorOfOurs();
    void fetchPassesItsArguments();
    void fetchMakesTheToolsFolder();
    void upgrade_data();
    void upgrade();
    void upgradeFailureNamesTheClientsReason_data();
    void upgradeFailureNamesTheClientsReason();
    void endToEndWithTheRealClient();

private:
    QString appDir() const { return root->filePath("app"); }
    QString toolsDir() const { return appDir() + "/tools"; }
    QString argsFile() const { return root->filePath("args.txt"); }
    // The script's own pid, written by the bodies that keep running, so a test can check that the
    // client was killed and reaped.
    QString pidFile() const { return root->filePath("pid.txt"); }
    // The pid of a background child the script started. The test process is not its parent and so
    // cannot reap it, which is why it is kept apart from the client's pid.
    QString lingerFile() const { return root->filePath("linger.txt"); }
    bool installClient(const QByteArray& body);
    QStringList recordedArguments() const;
    QString silentPortText() const { return QString::number(silentPort->port()); }

    // Made anew by init and dropped by cleanup. The path helpers above dereference it, so they may
    // only be called between the two.
    std::unique_ptr<QTemporaryDir> root;
    // The module's TFTP port: one the system gave, where nothing answers.
    std::unique_ptr<HeldPort> silentPort;
};

// Runs before each data row too, not just each test function, so no row sees files or settings of
// the one before. A test that needs other waits, another port or another data folder overrides
// them after this.
void TftpHostTest::init() {
    root = std::make_unique<QTemporaryDir>();
    QVERIFY(root->isValid());
    QVERIFY(QDir().mkpath(toolsDir()));
    AppSeams::setAppDir(appDir());
    AppSeams::setDataBase(root->filePath(NonAsciiBase));
    AppSeams::setTftpWaits(StartWaitMs, FinishWaitMs);
    // TFTP runs over UDP, hence the datagram socket. Holding it for the whole test keeps another
    // process from taking the port and answering.
    silentPort = std::make_unique<HeldPort>(SOCK_DGRAM);
    QVERIFY(silentPort->port() != 0);
    AppSeams::setTftpPort(silentPortText());
}

// The seams are reset first, while the port and the folder they were pointed at still exist.
void TftpHostTest::cleanup() {
    AppSeams::reset();
    silentPort.reset();
    root.reset();
}

// Writes a shell script as the client. It records its arguments before the body runs, so the
// record exists even if the body kills the shell or replaces it with exec. The body may use
// PIDFILE and LINGERFILE, and its exit status becomes the client's. The paths stand between single
// quotes, so they must not contain one.
bool TftpHostTest::installClient(const QByteArray& body) {
    const QString program = toolsDir() + "/MyClient";
    const QByteArray script = "#!/bin/sh\nPIDFILE='" + QFile::encodeName(pidFile()) +
                              "'\nLINGERFILE='" + QFile::encodeName(lingerFile()) +
                              "'\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(argsFile()) +
                              "'\n" + body + "\n";
    return writeFile(program, script) &&
           QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
}

// Reads back the one argument per line the script printed. Skipping empty parts drops the piece
// after the last newline, but an empty argument would vanish as well, so the count covers
// non-empty ones only.
QStringList TftpHostTest::recordedArguments() const {
    return QString::fromUtf8(readFile(argsFile())).split('\n', Qt::SkipEmptyParts);
}

void TftpHostTest::fetchResults_data() {
    QTest::addColumn<QByteArray>("client"); // "<none>": no program at all
    QTest::addColumn<bool>("blockTempFolder");
    QTest::addColumn<int>("finishWaitMs");
    // 0 is a fetched file, 1 a temp folder that could not be made, 2 a client that did not start
    // and 3 a client that ran without a good end.
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("errorText");
    const QString responseFail = "tftp:response fail";
    QTest::newRow("text, exit 0") << QByteArray("echo 'Get successfully'") << false << FinishWaitMs
                                  << 0 << QString();
    QTest::newRow("no text") << QByteArray("echo 'Get failed: timed out'") << false << FinishWaitMs
                             << 3 << responseFail;
    // The success text alone is not enough: the exit code has to be 0 as well.
    QTest::newRow("text, exit 1") << QByteArray("echo 'Get successfully'; exit 1") << false
                                  << FinishWaitMs << 3 << responseFail;
    // The shell signals itself, so it ends by a crash after printing the right text. That must
    // count as a failure like a non-zero exit.
    QTest::newRow("text, then SIGSEGV") << QByteArray("echo 'Get successfully'; kill -SEGV $$")
                                        << false << FinishWaitMs << 3 << responseFail;
    // More than a pipe holds: read while it runs, not only at its end.
    QTest::newRow("output past the pipe's buffer")
        << QByteArray("yes 0123456789abcdef | head -c 300000\necho 'Get successfully'") << false
        << FinishWaitMs << 0 << QString();
    // The end of the output comes about a second before the end of the process, so a reader that
    // takes the closed pipe for the exit would ask for the exit code too early.
    QTest::newRow("closes its output, ends later")
        << QByteArray("echo 'Get successfully'\nexec >&-\nsleep 1") << false << FinishWaitMs << 0
        << QString();
    // Its end counts, not the pipe's: a process it left behind still holds the pipe.
    QTest::newRow("ends, a child of its own keeps the output")
        << QByteArray("echo 'Get successfully'\nsleep 30 &\necho $! > \"$LINGERFILE\"") << false
        << FinishWaitMs << 0 << QString();
    // exec turns the shell into sleep under the same pid, so the pid in the file is that of the
    // process that has to be killed. The success text is already out, yet running past the wait
    // still gives 3.
    QTest::newRow("runs past the wait")
        << QByteArray("echo $$ > \"$PIDFILE\"\necho 'Get successfully'\nexec sleep 30") << false
        << ShortFinishWaitMs << 3 << responseFail;
    // init has made the tools folder, so only the program itself is missing here.
    QTest::newRow("no program") << QByteArray("<none>") << false << FinishWaitMs << 2
                                << QString("tftp:Qprocess waitForStarted fail");
    QTest::newRow("temp folder unmakeable")
        << QByteArray("echo 'Get successfully'") << true << FinishWaitMs << 1
        << QString("tftp:create sorpath fail");
}

// Runs each row twice, first through the blocking tftpGetSor and then through prepareFetch,
// TftpClientProcess and finishFetch. Both ways must end in the same code and the same error text.
void TftpHostTest::fetchResults() {
    QFETCH(QByteArray, client);
    QFETCH(bool, blockTempFolder);
    QFETCH(int, finishWaitMs);
    QFETCH(int, result);
    QFETCH(QString, errorText);
    if (client != "<none>")
        QVERIFY(installClient(client));
    const auto endLingering = [this] {
        // What the client left behind is not ours to reap; it only must not outlive the test.
        const pid_t pid = pid_t(readFile(lingerFile()).trimmed().toLongLong());
        // Text that is no number converts to 0, and kill with pid 0 would signal the test's own
        // process group.
        if (pid > 0)
            ::kill(pid, SIGKILL);
        // Removed so that the second run cannot kill by a stale pid, which the system may have
        // given to another process by then.
        QFile::remove(lingerFile());
    };
    // No folder can be made below a plain file, not even by root, so this fails whichever account
    // runs the test.
    if (blockTempFolder) {
        QVERIFY(writeFile(root->filePath("plain-file"), "not a folder"));
        AppSeams::setDataBase(root->filePath("plain-file"));
    }
    AppSeams::setTftpWaits(StartWaitMs, finishWaitMs);
    FileStore store(nullptr);
    QCOMPARE(store.tftpErrorText(), QString());
    // Rows whose script writes no pid have nothing to check and pass at once. For the others a
    // zombie still answers signal 0, so ESRCH proves the client was reaped and not merely killed.
    const auto clientGone = [this] {
        if (!QFile::exists(pidFile()))
            return true;
        // The client left running was killed and reaped, not left behind; the reap follows
        // from the event loop.
        const pid_t pid = pid_t(readFile(pidFile()).trimmed().toLongLong());
        return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
    };
    QCOMPARE(store.tftpGetSor("127.0.0.1"), result);
    endLingering();
    QCOMPARE(store.tftpErrorText(), errorText);
    QTRY_VERIFY(clientGone());
    // The second run must write its own pid; a leftover file would let its check pass on the first
    // client's.
    QFile::remove(pidFile());

    // The same fetch driven by the event loop, as the window runs it.
    FileStore later(nullptr);
    QStringList arguments;
    QString successText;
    int got = later.prepareFetch("127.0.0.1", arguments, successText);
    // Any other code means the fetch already failed in preparation, so there is no client to start
    // and the code itself is the result to compare.
    if (got == 0) {
        TftpClientProcess client;
        // Connected before start, so that an early end is not missed.
        QSignalSpy ended(&client, &TftpClientProcess::finished);
        client.start(arguments, successText);
        // The end has to arrive later through the event loop, not from within start, also when the
        // client ends at once.
        QVERIFY(client.isRunning());
        QVERIFY(ended.wait(StartWaitMs + FinishWaitMs));
        QCOMPARE(ended.size(), 1);
        QVERIFY(!client.isRunning());
        // The signal carries the kind of end and a text; finishFetch turns the two into the codes
        // the blocking call returns.
        got = later.finishFetch(ended.first().at(0).value<TftpClientProcess::Result>(),
                                ended.first().at(1).toString());
    }
    endLingering();
    QCOMPARE(got, result);
    QCOMPARE(later.tftpErrorText(), errorText);
    QTRY_VERIFY(clientGone());
    QFile::remove(pidFile());
}

void TftpHostTest::abortedFetchEndsTheClientAndItsFile_data() {
    QTest::addColumn<bool>("destroyed");
    // A wrapper script in the client's place: it starts the transfer as a child and waits.
    QTest::addColumn<bool>("forks");
    QTest::newRow("aborted") << false << false;
    // The window closing mid-fetch: the client must not stay behind, not even as a zombie.
    QTest::newRow("its owner destroyed") << true << false;
    QTest::newRow("aborted, its child too") << false << true;
    QTest::newRow("its owner destroyed, its child too") << true << true;
}

// Ends a fetch while the client sleeps with a partly written file, then checks that the process,
// its child and the file are gone and that no finished signal reports the end.
void TftpHostTest::abortedFetchEndsTheClientAndItsFile() {
    QFETCH(bool, destroyed);
    QFETCH(bool, forks);
    // "$5" is the local file the fetch writes to. The forking script writes the child's pid before
    // its own, so once the pid file has content the child's pid can be read too. The other script
    // uses exec, so that it has no child at all.
    QVERIFY(installClient(forks ? "sleep 30 &\necho $! > \"$LINGERFILE\"\necho $$ > "
                                  "\"$PIDFILE\"\necho partial > \"$5\"\nwait"
                                : "echo $$ > \"$PIDFILE\"\necho partial > \"$5\"\nexec sleep 30"));
    FileStore store(nullptr);
    QStringList arguments;
    QString successText;
    QCOMPARE(store.prepareFetch("127.0.0.1", arguments, successText), 0);
    // Held by pointer so that the test can destroy it in the middle of a run.
    auto client = std::make_unique<TftpClientProcess>();
    QSignalSpy ended(client.get(), &TftpClientProcess::finished);
    client->start(arguments, successText);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile()) && !tempSorPath(store).isEmpty(), 10000);
    // The shell creates the file before it writes into it, so the file's existence alone does not
    // yet give a pid.
    QTRY_VERIFY(!readFile(pidFile()).trimmed().isEmpty());
    const pid_t pid = pid_t(readFile(pidFile()).trimmed().toLongLong());
    const pid_t child = forks ? pid_t(readFile(lingerFile()).trimmed().toLongLong()) : 0;
    if (destroyed) {
        client.reset();
    } else {
        // abort has to take effect for the caller at once, although the reaping may follow later.
        client->abort();
        QVERIFY(!client->isRunning());
    }
    // Called after the client was ended, since a client still running could write the file again
    // after its removal.
    store.discardFetch();
    // Gone and reaped: a zombie would still answer. The reap follows from the event loop.
    QVERIFY(pid > 0);
    QTRY_VERIFY(::kill(pid, 0) != 0 && errno == ESRCH);
    if (forks) {
        // Not ours to reap: whoever adopted it does, so a zombie counts as gone here.
        QVERIFY(child > 0);
        QTRY_VERIFY2(processGone(child), "the client's own child outlived the kill");
    }
    QCOMPARE(tempSorPath(store), QString());
    // Gives a late, queued signal time to arrive before the count is checked.
    QTest::qWait(50);
    QCOMPARE(ended.size(), 0);
}

void TftpHostTest::clientGetsNoDescriptorOfOurs() {
    // A descriptor of ours without close-on-exec, as a link or a library may leave one.
    const int ours =
        ::open(QFile::encodeName(root->filePath("held")).constData(), O_WRONLY | O_CREAT, 0600);
    // Numbers 0 to 2 are the standard streams, which the client has anyway, so the script could
    // not tell an inherited one from its own.
    QVERIFY(ours > 2);
    QVERIFY(
        installClient("if [ -e /proc/$$/fd/" + QByteArray::number(ours) +
                      " ]; then echo 'descriptor inherited'; else echo 'Get successfully'; fi"));
    // The script looks for the number among its own descriptors and prints the success text only
    // if it is absent. So a plain success, by the blocking way and by the event loop, is the proof
    // that nothing was inherited.
    FileStore store(nullptr);
    const int blocking = store.tftpGetSor("127.0.0.1");
    QStringList arguments;
    QString successText;
    QCOMPARE(store.prepareFetch("127.0.0.1", arguments, successText), 0);
    TftpClientProcess client;
    QSignalSpy ended(&client, &TftpClientProcess::finished);
    client.start(arguments, successText);
    const bool endedInTime = ended.wait(StartWaitMs + FinishWaitMs);
    ::close(ours);
    // Compared only after the close, because a failing check returns from the function and would
    // leave the descriptor open for later tests.
    QCOMPARE(blocking, 0);
    QVERIFY(endedInTime);
    QCOMPARE(ended.first().at(0).value<TftpClientProcess::Result>(),
             TftpClientProcess::Result::Succeeded);
}

void TftpHostTest::fetchPassesItsArguments() {
    QVERIFY(installClient("echo 'Get successfully'"));
    FileStore store(nullptr);
    QCOMPARE(store.tftpGetSor("127.0.0.1"), 0);
    const QStringList arguments = recordedArguments();
    QCOMPARE(arguments.size(), 5);
    // The order is address, port, direction and remote name, with the local path last. The list
    // stands in brackets of its own because the macro would otherwise split it at its commas.
    QCOMPARE(arguments.mid(0, 4),
             (QStringList{"127.0.0.1", silentPortText(), "get", "otdr_result.sor"}));
    const QString local = arguments.at(4);
    QVERIFY2(local.startsWith(store.tempFolder() + "/Tempfile{"), qPrintable(local));
    QVERIFY(local.endsWith("}.sor"));
    // The path went through the process arguments, the shell and a file, and still has to decode
    // to the same characters.
    QVERIFY(local.contains(NonAsciiBase));
}

void TftpHostTest::fetchMakesTheToolsFolder() {
    QVERIFY(QDir(toolsDir()).removeRecursively());
    FileStore store(nullptr);
    // The client went with the folder, so the fetch fails to start; what counts is that the folder
    // is there again afterwards.
    QCOMPARE(store.tftpGetSor("127.0.0.1"), 2);
    QVERIFY(QFileInfo(toolsDir()).isDir());
}

void TftpHostTest::upgrade_data() {
    QTest::addColumn<QByteArray>("client"); // "<no tools>": no tools folder
    QTest::addColumn<bool>("chooseFile");
    // The codes differ from those of a fetch: 1 is sent, 0 is failed and 2 is cancelled in the
    // file dialog.
    QTest::addColumn<int>("result");
    QTest::newRow("cancelled") << QByteArray("echo 'Sent successfully'") << false << 2;
    QTest::newRow("no tools folder") << QByteArray("<no tools>") << true << 0;
    QTest::newRow("sent") << QByteArray("echo 'Sent successfully'") << true << 1;
    QTest::newRow("text, exit 1") << QByteArray("echo 'Sent successfully'; exit 1") << true << 0;
    QTest::newRow("no text") << QByteArray("echo 'Send failed: server error 2'") << true << 0;
}

void TftpHostTest::upgrade() {
    QFETCH(QByteArray, client);
    QFETCH(bool, chooseFile);
    QFETCH(int, result);
    if (client == "<no tools>")
        QVERIFY(QDir(toolsDir()).removeRecursively());
    else
        QVERIFY(installClient(client));
    const QString firmware = root->filePath(NonAsciiBase + " firmware.bin");
    QVERIFY(writeFile(firmware, "firmware"));
    QStringList captions;
    // Captures local variables by reference, so it may only be called while this function runs;
    // cleanup resets the seams afterwards.
    AppSeams::setFileChooser(
        [&](const QString& caption, const QString& start, const QString& filter) {
            captions << caption << start << filter;
            // An empty path is what a cancelled file dialog gives.
            return chooseFile ? firmware : QString();
        });
    FileStore store(nullptr);
    QCOMPARE(int(store.upgradeFirmware("127.0.0.1")), result);
    // Exactly three strings mean the dialog was opened once, also in the row where the tools
    // folder is missing.
    QCOMPARE(captions, (QStringList{"", "/", "updata file(*.bin*)"}));
    if (client == "<no tools>") {
        // Unlike a fetch, an upgrade does not make the folder.
        QVERIFY(!QFileInfo::exists(toolsDir()));
        QVERIFY(!QFileInfo::exists(argsFile()));
    } else if (chooseFile) {
        // The remote name stays the same whatever the chosen file is called, and the local path
        // arrives as one argument in spite of its spaces.
        QCOMPARE(recordedArguments(),
                 (QStringList{"127.0.0.1", silentPortText(), "put", "OTDR_Encode.bin", firmware}));
    }
}

void TftpHostTest::upgradeFailureNamesTheClientsReason_data() {
    QTest::addColumn<QString>("server");   // "refusing", "silent" or "<no client>"
    QTest::addColumn<QString>("firmware"); // "kept", "removed" or "unreadable" once chosen
    // Passed to the client as its resend interval. At 100 ms the client has time to give up by
    // itself within the 10 s wait; at 60000 ms with a 500 ms wait it is killed before it resends
    // once.
    QTest::addColumn<int>("retryMs");
    QTest::addColumn<int>("finishWaitMs");
    QTest::addColumn<QString>("text"); // %1: the firmware file's path
    struct End {
        const char* tag;
        const char* server;
        const char* firmware;
        int retryMs;
        int finishWaitMs;
        const char* text;
    };
    // "no result": killed at the finish wait, long before its first resend, it printed nothing.
    const End ends[] = {
        {"server error", "refusing", "kept", 100, FinishWaitMs,
         "server error 3: Disk full or allocation exceeded"},
        {"file removed once chosen", "silent", "removed", 100, FinishWaitMs, "cannot open %1"},
        {"file unreadable", "silent", "unreadable", 100, FinishWaitMs, "cannot open %1"},
        {"no answer", "silent", "kept", 100, FinishWaitMs, "no answer from the server"},
        {"no result", "silent", "kept", 60000, ShortFinishWaitMs, "the TFTP client gave no result"},
        {"client not started", "<no client>", "kept", 100, FinishWaitMs,
         "the TFTP client could not be started"}};
    for (const End& end : ends)
        QTest::newRow(end.tag) << QString(end.server) << QString(end.firmware) << end.retryMs
                               << end.finishWaitMs << QString(end.text);
}

// The window's send: prepareUpgrade, the real client started from the event loop, and the words
// upgradeFailureText makes of its end for the box and Log.txt.
void TftpHostTest::upgradeFailureNamesTheClientsReason() {
    QFETCH(QString, server);
    QFETCH(QString, firmware);
    QFETCH(int, retryMs);
    QFETCH(int, finishWaitMs);
    QFETCH(QString, text);
    if (firmware == "unreadable" && geteuid() == 0)
        QSKIP("root reads a file without read permission");
    if (server != "<no client>")
        QVERIFY(QFile::copy(MYCLIENT_PROGRAM, toolsDir() + "/MyClient"));
    // Started only for the "refusing" rows. In the others the port stays the held one, where a
    // request gets no answer.
    ServerThread refusing;
    if (server == "refusing") {
        TftpFaults faults;
        faults.errorFor.insert("OTDR_Encode.bin", {3, "Disk full or allocation exceeded"});
        refusing.setFaults(faults);
        QVERIFY(refusing.start());
        AppSeams::setTftpPort(QString::number(refusing.port()));
    }
    const QString path = root->filePath("firmware.bin");
    // At TFTP's default block of 512 bytes this is six blocks, the last of them partly filled.
    QVERIFY(writeFile(path, QByteArray(3000, 'f')));
    AppSeams::setFileChooser(
        [path](const QString&, const QString&, const QString&) { return path; });
    AppSeams::setTftpWaits(StartWaitMs, finishWaitMs);

    FileStore store(nullptr);
    QStringList arguments;
    QString successText;
    QVERIFY(store.prepareUpgrade("127.0.0.1", arguments, successText));
    // Done after prepareUpgrade has accepted the file, so it is the client that meets the missing
    // or unreadable file and has to give the reason.
    if (firmware == "removed")
        QVERIFY(QFile::remove(path));
    else if (firmware == "unreadable")
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
    TftpClientProcess client;
    QSignalSpy ended(&client, &TftpClientProcess::finished);
    client.start(arguments << "--retry-ms" << QString::number(retryMs), successText);
    QVERIFY(ended.wait(StartWaitMs + finishWaitMs));
    const auto result = ended.first().at(0).value<TftpClientProcess::Result>();
    QVERIFY(result != TftpClientProcess::Result::Succeeded);
    // Only the texts about the file contain %1. With a path of /tmp/x/firmware.bin the expected
    // words are "cannot open /tmp/x/firmware.bin"; the other texts are compared as they stand.
    QCOMPARE(FileStore::upgradeFailureText(result, ended.first().at(1).toString()).shown,
             text.contains("%1") ? text.arg(path) : text);
}

void TftpHostTest::endToEndWithTheRealClient() {
    QVERIFY(QFile::copy(MYCLIENT_PROGRAM, toolsDir() + "/MyClient"));
    TraceStore source;
    const QByteArray sor = makeSorFile(source, 2000, 0, 0);
    ServerThread server;
    server.setFile("otdr_result.sor", sor);
    QVERIFY(server.start());
    AppSeams::setTftpPort(QString::number(server.port()));

    FileStore store(nullptr);
    QCOMPARE(store.tftpGetSor("127.0.0.1"), 0);
    TraceStore loaded;
    QVERIFY(store.loadSorFile(loaded.trace()));
    // Index 1999 is the last of the 2000 samples, so a file cut short on the way would not pass.
    QCOMPARE(loaded.trace()->Samples[1999], sampleAt(1999));

    TftpFaults faults;
    // The server keeps running on the same port and now answers the same name with an error, so
    // the second fetch differs from the first in the reply alone.
    faults.errorFor.insert("otdr_result.sor", {1, "File not found"});
    server.setFaults(faults);
    QCOMPARE(store.tftpGetSor("127.0.0.1"), 3);
    QCOMPARE(store.tftpErrorText(), QString("tftp:response fail"));
    // The last fetch's file is gone, so nothing can pass it off as this one's result.
    QCOMPARE(tempSorPath(store), QString());
    // Loading must fail instead of returning the trace of the first, successful fetch.
    QVERIFY(!store.loadSorFile(loaded.trace()));
    QVERIFY(store.appendLog(store.tftpErrorText(), "127.0.0.1"));
}

QTEST_GUILESS_MAIN(TftpHostTest)
#include "tst_tftphost.moc"
