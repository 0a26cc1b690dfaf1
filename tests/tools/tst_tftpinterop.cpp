/*
 * Runs the client program against a real in.tftpd over the loopback address and compares the files
 * both sides end up with. The test object holds the UDP socket and both temporary directories,
 * while init() starts a server process for each test function and cleanup() stops it, so the port
 * stays the same throughout. A test function runs the client to its end, then checks exit code,
 * printed line and file contents. Without the server program or root rights the tests are skipped,
 * not failed.
 */
#include "tests/support/heldport.h"
#include "tests/tools/clientrun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

namespace {

const QString ServerProgram = "/usr/sbin/in.tftpd";
constexpr int ProcessWaitMs = 30000;

ClientRun runClient(const QStringList& arguments) {
    return runClientProgram(MYCLIENT_PROGRAM, arguments, ProcessWaitMs);
}

// in.tftpd in its inetd mode: the UDP socket it serves is its standard input. The test binds it
// and holds it from before the start, so the port cannot be taken in between and requests wait
// in it until the server reads them.
class InetdServer : public QProcess {
public:
    // Keeps only a reference, so the socket must outlive this object.
    explicit InetdServer(const HeldPort& socket) : socket(socket) {}

protected:
    // Runs in the child between fork and exec, replacing the standard input that QProcess set up
    // with the held socket.
    void setupChildProcess() override { ::dup2(socket.descriptor(), STDIN_FILENO); }

private:
    const HeldPort& socket;
};

QByteArray pattern(int size) {
    QByteArray bytes(size, '\0');
    // 13 * 512 is a multiple of 256, so i * 13 alone would repeat in every 512-byte block. Adding
    // i / 512 tells neighbours apart: byte 0 is 0, byte 512 is 1.
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 13 + i / 512) & 0xff);
    return bytes;
}

} // namespace

// Our client against a TFTP server we did not write.
class TftpInteropTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void getAndPut70000Bytes();
    void missingFileIsServerError();

private:
    QStringList clientArguments(const QString& mode, const QString& remote,
                                const QString& local) const;

    QTemporaryDir served;
    QTemporaryDir local;
    HeldPort socket{SOCK_DGRAM};
    // Declared after socket, so it is destroyed before the socket it refers to.
    InetdServer server{socket};
};

void TftpInteropTest::init() {
    if (!QFile::exists(ServerProgram))
        QSKIP("tftpd-hpa not installed (apt-get install tftpd-hpa)");
    // Its per-request child needs root for initgroups and chroot, and reports only to syslog.
    if (geteuid() != 0)
        QSKIP("in.tftpd needs root");
    const passwd* user = getpwuid(geteuid());
    QVERIFY(user);
    QVERIFY(socket.port() != 0);
    server.start(ServerProgram, {"--secure", "--create", "--permissive", "--user",
                                 QString::fromLocal8Bit(user->pw_name), served.path()});
    if (!server.waitForStarted(ProcessWaitMs))
        QSKIP(qPrintable("in.tftpd did not start: " + server.errorString()));
}

void TftpInteropTest::cleanup() {
    // A skipped test never started the server. A running one must be gone before the next init(),
    // since QProcess refuses to start twice.
    if (server.state() != QProcess::NotRunning) {
        server.terminate();
        if (!server.waitForFinished(5000)) {
            server.kill();
            server.waitForFinished(5000);
        }
    }
}

QStringList TftpInteropTest::clientArguments(const QString& mode, const QString& remote,
                                             const QString& localPath) const {
    return {"127.0.0.1", QString::number(socket.port()), mode, remote, localPath, "--retry-ms",
            "300"};
}

void TftpInteropTest::getAndPut70000Bytes() {
    // 136 full blocks of 512 bytes and a last one of 368.
    const QByteArray bytes = pattern(70000);
    {
        QFile file(QDir(served.path()).filePath("served.bin"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }
    const QString fetched = QDir(local.path()).filePath("fetched.bin");
    ClientRun run = runClient(clientArguments("get", "served.bin", fetched));
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QString("Get successfully\n"));
    QFile got(fetched);
    QVERIFY(got.open(QIODevice::ReadOnly));
    QCOMPARE(got.readAll(), bytes);

    // Uploads the file just fetched, so this half relies on the get above.
    run = runClient(clientArguments("put", "sent.bin", fetched));
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QString("Sent successfully\n"));
    QFile sent(QDir(served.path()).filePath("sent.bin"));
    QVERIFY(sent.open(QIODevice::ReadOnly));
    QCOMPARE(sent.readAll(), bytes);
}

void TftpInteropTest::missingFileIsServerError() {
    const ClientRun run =
        runClient(clientArguments("get", "absent.bin", QDir(local.path()).filePath("absent")));
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 4);
    QVERIFY(run.out.startsWith("Get failed: "));
}

QTEST_GUILESS_MAIN(TftpInteropTest)
#include "tst_tftpinterop.moc"
