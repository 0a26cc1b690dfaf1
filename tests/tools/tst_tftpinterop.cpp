#include "tests/tools/clientrun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

namespace {

const QString ServerProgram = "/usr/sbin/in.tftpd";
constexpr int ProcessWaitMs = 30000;

ClientRun runClient(const QStringList& arguments) {
    return runClientProgram(MYCLIENT_PROGRAM, arguments, ProcessWaitMs);
}

quint16 freeUdpPort() {
    QUdpSocket probe;
    return probe.bind(QHostAddress(QHostAddress::LocalHost), 0) ? probe.localPort() : 0;
}

QByteArray pattern(int size) {
    QByteArray bytes(size, '\0');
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
    QProcess server;
    quint16 port = 0;
};

void TftpInteropTest::init() {
    if (!QFile::exists(ServerProgram))
        QSKIP("tftpd-hpa not installed (apt-get install tftpd-hpa)");
    // Its per-request child needs root for initgroups and chroot, and reports only to syslog.
    if (geteuid() != 0)
        QSKIP("in.tftpd needs root");
    const passwd* user = getpwuid(geteuid());
    QVERIFY(user);
    port = freeUdpPort();
    QVERIFY(port != 0);
    server.start(ServerProgram, {"--foreground", "--address", QString("127.0.0.1:%1").arg(port),
                                 "--secure", "--create", "--permissive", "--user",
                                 QString::fromLocal8Bit(user->pw_name), served.path()});
    if (!server.waitForStarted(ProcessWaitMs))
        QSKIP(qPrintable("in.tftpd did not start: " + server.errorString()));
    // A server that cannot bind exits at once; one that runs is ready.
    if (server.waitForFinished(500))
        QSKIP(qPrintable("in.tftpd failed: " +
                         QString::fromLocal8Bit(server.readAllStandardError())));
}

void TftpInteropTest::cleanup() {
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
    return {"127.0.0.1", QString::number(port), mode, remote, localPath, "--retry-ms", "300"};
}

void TftpInteropTest::getAndPut70000Bytes() {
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
