#include "app/platform/appseams.h"
#include "app/platform/childreaper.h"
#include "app/platform/spawnedprogram.h"
#include "app/tftpclientprocess.h"
#include "tests/support/filebytes.h"
#include "tests/support/timergapmeter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <spawn.h>
#include <sys/syscall.h>
#include <unistd.h>

extern char** environ;

namespace {

// How long a killed child stays, standing in for I/O that does not return at once.
constexpr int HeldMs = 2000;
// A kill that waited for the child would take the rest of its hold; a loaded machine's
// scheduling costs far less than that.
constexpr int KillReturnsMs = HeldMs / 4;
constexpr int TimerMissMs = HeldMs / 4;
constexpr int WaitMs = 10000;

// The state letter of /proc/<pid>/stat: 'Z' for a zombie, 0 once the process is gone.
char processState(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The name in parentheses may hold blanks; the state follows its closing one.
    const int close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() ? line.at(close + 2) : 0;
}

bool runningNotZombie(pid_t pid) {
    const char state = processState(pid);
    return state != 0 && state != 'Z';
}

pid_t pidIn(const QByteArray& text) { return pid_t(text.trimmed().toLongLong()); }

} // namespace

// A killed child that has not ended yet is neither waited for on the window's thread nor left a
// zombie: the reaper takes it once it ends, after its owners are gone.
class ChildReapTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void heldChildIsNotWaitedForAndReapedOnceItEnds_data();
    void heldChildIsNotWaitedForAndReapedOnceItEnds();
    void adoptedChildIsReapedOnceItEnds_data();
    void adoptedChildIsReapedOnceItEnds();

private:
    QString pidFile() const { return root->filePath("pid.txt"); }

    std::unique_ptr<QTemporaryDir> root;
};

void ChildReapTest::init() {
    root = std::make_unique<QTemporaryDir>();
    QVERIFY(root->isValid());
    AppSeams::setAppDir(root->path());
    // The kill leaves the child running, as I/O that does not return would.
    AppSeams::setKillSignal(0);
}

void ChildReapTest::cleanup() {
    AppSeams::reset();
    root.reset();
}

void ChildReapTest::heldChildIsNotWaitedForAndReapedOnceItEnds_data() {
    QTest::addColumn<bool>("throughTftpClient");
    QTest::addColumn<bool>("ownerDestroyed");

    QTest::newRow("spawnedProgramKilled") << false << false;
    QTest::newRow("spawnedProgramDestroyed") << false << true;
    QTest::newRow("tftpClientAborted") << true << false;
    // The window closing mid-fetch.
    QTest::newRow("tftpClientDestroyed") << true << true;
}

void ChildReapTest::heldChildIsNotWaitedForAndReapedOnceItEnds() {
    QFETCH(bool, throughTftpClient);
    QFETCH(bool, ownerDestroyed);

    const QByteArray body = "echo $$ > '" + QFile::encodeName(pidFile()) + "'\nexec sleep " +
                            QByteArray::number(HeldMs / 1000.0);
    std::unique_ptr<SpawnedProgram> program;
    std::unique_ptr<TftpClientProcess> client;
    if (throughTftpClient) {
        const QString path = root->filePath("tools/MyClient");
        QVERIFY(QDir().mkpath(root->filePath("tools")));
        QVERIFY(writeFile(path, "#!/bin/sh\n" + body + "\n"));
        QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner));
        client = std::make_unique<TftpClientProcess>();
        client->start(QStringList(), QStringLiteral("Get successfully"));
    } else {
        program = std::make_unique<SpawnedProgram>();
        QVERIFY(program->start(QStringLiteral("/bin/sh"),
                               {QStringLiteral("-c"), QString::fromLocal8Bit(body)}));
    }
    QTRY_VERIFY_WITH_TIMEOUT(pidIn(readFile(pidFile())) > 0, WaitMs);
    const pid_t pid = pidIn(readFile(pidFile()));
    // Past the echo, the sleep runs under the same process.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))
                                 .endsWith(QLatin1String("sleep")),
                             WaitMs);

    const TimerGapMeter meter;
    QElapsedTimer clock;
    clock.start();
    if (ownerDestroyed) {
        program.reset();
        client.reset();
    } else if (program) {
        program->kill();
        QVERIFY(program->ended());
    } else {
        client->abort();
        QVERIFY(!client->isRunning());
    }
    const qint64 killMs = clock.elapsed();
    QVERIFY2(killMs <= KillReturnsMs, qPrintable(QString::number(killMs)));
    QVERIFY2(runningNotZombie(pid), "the seam did not hold the child");
    // Its owner goes before its end; the reaper alone takes it then.
    program.reset();
    client.reset();

    QTRY_COMPARE_WITH_TIMEOUT(processState(pid), char(0), WaitMs);
    QVERIFY2(meter.longestMissMs() <= TimerMissMs,
             qPrintable(QString::number(meter.longestMissMs())));
}

void ChildReapTest::adoptedChildIsReapedOnceItEnds_data() {
    QTest::addColumn<bool>("withPidFd");

    QTest::newRow("pidfdNotifier") << true;
    // A kernel older than 5.3.
    QTest::newRow("pollWithoutPidfd") << false;
}

void ChildReapTest::adoptedChildIsReapedOnceItEnds() {
    QFETCH(bool, withPidFd);

    pid_t pid = -1;
    char sleep[] = "sleep";
    char seconds[] = "0.3";
    char* argv[] = {sleep, seconds, nullptr};
    QCOMPARE(posix_spawnp(&pid, "sleep", nullptr, nullptr, argv, environ), 0);
    const int pidFd = withPidFd ? int(::syscall(SYS_pidfd_open, pid, 0)) : -1;
    if (withPidFd && pidFd < 0)
        QSKIP("This kernel has no pidfd");

    ChildReaper::adopt(pid, pidFd);
    QVERIFY(runningNotZombie(pid));
    QTRY_COMPARE_WITH_TIMEOUT(processState(pid), char(0), WaitMs);
}

QTEST_GUILESS_MAIN(ChildReapTest)
#include "tst_childreap.moc"
