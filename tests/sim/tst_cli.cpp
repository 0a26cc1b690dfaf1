// kestrane-modsim as a program: its endpoints on stdout, a whole TAMREK measurement and the
// TFTP fetch against it, SIGTERM, and what it refuses to start with.

#include "app/filestore.h"
#include "app/platform/appseams.h"
#include "modulecommands.h"
#include "programside.h"
#include "protocols/tamrek/serialwords.h"
#include "rawframes.h"
#include "simclient.h"
#include "sor/tracestore.h"
#include "tamrekcourse.h"
#include "tftpfetch.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include <csignal>
#include <memory>

#include <unistd.h>

namespace {

// What the simulator has announced on stdout. A port of 0 or an empty path means that its line has
// not been read.
struct Endpoints {
    quint16 tcp = 0;
    quint16 tftp = 0;
    QString serial;
    bool ready = false;
};

// Reads lines until `ready` or the timeout. On a timeout it returns what it has found so far, so
// callers must look at `ready` before they use the rest.
Endpoints readEndpoints(QProcess& process, int timeoutMs) {
    Endpoints endpoints;
    QElapsedTimer waited;
    waited.start();
    while (!endpoints.ready && waited.elapsed() < timeoutMs) {
        // Lines already buffered are looked for first, because waitForReadyRead waits for new data
        // and would pass them over. Its 100 ms steps let the loop notice the timeout.
        if (!process.canReadLine() && !process.waitForReadyRead(100))
            continue;
        while (process.canReadLine()) {
            const QString line = QString::fromLocal8Bit(process.readLine()).trimmed();
            // The offsets 14, 15 and 7 are the lengths of the three prefixes, so what remains is
            // the bare port or path.
            if (line.startsWith("tcp 127.0.0.1:"))
                endpoints.tcp = quint16(line.mid(14).toUInt());
            else if (line.startsWith("tftp 127.0.0.1:"))
                endpoints.tftp = quint16(line.mid(15).toUInt());
            else if (line.startsWith("serial "))
                endpoints.serial = line.mid(7);
            else if (line == "ready")
                endpoints.ready = true;
        }
    }
    return endpoints;
}

// The kernel keeps port 69 for root: it is below the unprivileged start.
bool port69NeedsRoot() {
    QFile start("/proc/sys/net/ipv4/ip_unprivileged_port_start");
    // The file holds the first port open to everyone: 1024 gives true, 69 or less gives false. If
    // it cannot be read, the port counts as reserved.
    return !start.open(QIODevice::ReadOnly) || start.readAll().trimmed().toInt() > 69;
}

// The simulator as a user without root starts it. As root (CI, ./test.sh in a container) it
// runs as nobody through setpriv, which util-linux brings on every Debian.
bool startUnprivileged(QString& program, QStringList& arguments) {
    // An ordinary user already has what the test needs, so program and arguments stay as they are.
    if (::geteuid() != 0)
        return true;
    const QString setpriv = QStandardPaths::findExecutable("setpriv");
    if (setpriv.isEmpty())
        return false;
    // setpriv expects its own options, then the command to run. The old program name must move
    // into the list before `program` is overwritten below, or setpriv would be told to start
    // itself.
    arguments =
        QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", program} + arguments;
    program = setpriv;
    return true;
}

} // namespace

// The simulator runs as a separate process here. Where a start is meant to succeed, TCP port 0
// lets the system choose a free port, which the test then learns from stdout.
class CliSimTest : public QObject {
    Q_OBJECT

private slots:
    void measurementAndFetch();
    void programSideMeasurementAndFetch();
    void refusedStarts_data();
    void refusedStarts();
};

// Drives the simulator with hand-built frames, without the program's own protocol code, so a
// mistake shared by builder and parser cannot hide in this test.
void CliSimTest::measurementAndFetch() {
    QProcess process;
    process.start(MODSIM_PROGRAM, {"--family", "tamrek", "--tcp", "127.0.0.1:0", "--serial-pty",
                                   "--time-scale", "0.2", "--seed", "9"});
    QVERIFY(process.waitForStarted(10000));
    const Endpoints endpoints = readEndpoints(process, 15000);
    QVERIFY(endpoints.ready);
    QVERIFY(endpoints.tcp != 0 && endpoints.tftp != 0);
    QVERIFY(QFile::exists(endpoints.serial));

    SimClient client;
    QVERIFY(client.connectTo(endpoints.tcp));
    const QByteArray heartbeat = client.exchange(raw::frame(0x10000003), 350);
    QCOMPARE(raw::idOf(heartbeat), 0x10000003u);

    client.send(raw::frame(0x10000006, raw::f32(-65) + raw::le32(1) + raw::le32(0) +
                                           raw::f32(-82.1f) + QByteArray(16, '\0')));
    // A frame without payload is 56 bytes long, so 60 bytes hold one 32-bit value. It stands at
    // offset 52, in front of the last four bytes, and must be zero.
    QCOMPARE(raw::u32At(
                 client.collectUntil([](const QByteArray& b) { return b.size() >= 60; }, 3000), 52),
             0u);
    client.send(raw::startShort(1, 1550, 3000));
    QByteArray all;
    bool result = false;
    QElapsedTimer waited;
    waited.start();
    while (!result && waited.elapsed() < 15000) {
        all +=
            client.collectUntil([](const QByteArray& b) { return !raw::split(b).isEmpty(); }, 200);
        const QList<QByteArray> frames = raw::split(all);
        // Counts the bytes of the whole frames handled in this turn. They are removed at the end
        // of the turn, and the start of an unfinished frame stays in `all` for the next one.
        int used = 0;
        for (const QByteArray& f : frames) {
            used += f.size();
            const quint32 id = raw::idOf(f);
            if (id == 0xa0000000)
                QCOMPARE(raw::u32At(f, 52), 0u);
            // Traces and the result each get an acknowledgement, the same rule that takeOne
            // follows on the program's side.
            if (id == 0x90000001 || id == 0x90000000)
                client.send(raw::frame(0x10000004));
            // The OR keeps a hit from being lost when further frames follow the result in the same
            // batch.
            result = result || id == 0x90000000;
        }
        all.remove(0, used);
    }
    QVERIFY(result);

    QTemporaryDir dir;
    const QString local = dir.filePath("result.sor");
    // Comes after the result frame because the module refuses this file before any measurement.
    QVERIFY(tftpGet(endpoints.tftp, "otdr_result.sor", local));
    QFile file(local);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A SOR file opens with its Map block, which tells it from an empty or foreign file.
    QVERIFY(file.readAll().startsWith("Map"));

    ::kill(pid_t(process.processId()), SIGTERM);
    QVERIFY(process.waitForFinished(10000));
    // A process that died of the signal would report CrashExit, so this proves that the simulator
    // handles SIGTERM and ends by itself.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

// The same against the program's own builders, links, parsers and FileStore's fetch.
void CliSimTest::programSideMeasurementAndFetch() {
    QProcess process;
    process.start(MODSIM_PROGRAM, {"--family", "tamrek", "--tcp", "127.0.0.1:0", "--serial-pty",
                                   "--time-scale", "0.2"});
    QVERIFY(process.waitForStarted(10000));
    const Endpoints endpoints = readEndpoints(process, 15000);
    QVERIFY(endpoints.ready);

    auto side = std::make_unique<ProgramSide>(1);
    side->setAnswerTimeoutFloor(ProgramSide::roomyTimeoutMs);
    QVERIFY(side->connectTcp(endpoints.tcp));
    QVERIFY(side->openSerial(endpoints.serial));
    TAMREK_Protocol& tamrek = side->tamrek();
    QCOMPARE(int(side->askOne(tamrek.heartbeat)), int(ProtocolBase::ResultOK));
    const Command version =
        serialCommand(SerialWords::Version, tamrek.buildVersion(1, TK_param::VersionTyp()), 1);
    QCOMPARE(int(side->askOne(version)), int(ProtocolBase::ResultOK));
    QCOMPARE(tamrek.version.softwareVersion, QString("V1.2"));
    for (const Command& command : ModuleCommands::tamrekStart(tamrek, 1, 1, 1550, 3000))
        QVERIFY(side->askAllOk(command));
    TamrekCourse course;
    // follow returns at the result or after 20 seconds without saying which, so the count of
    // results below has to tell the two apart.
    follow(*side, course, true, 20000);
    QCOMPARE(course.failedPieces, 0);
    QCOMPARE(course.results, 1);
    QCOMPARE(tamrek.result.sampleCount, 16000u);

    QTemporaryDir root;
    // FileStore gets a scratch application directory, so the client program must be copied to
    // where the application keeps it.
    QVERIFY(QDir().mkpath(root.filePath("app/tools")));
    QVERIFY(QFile::copy(MYCLIENT_PROGRAM, root.filePath("app/tools/MyClient")));
    AppSeams::setAppDir(root.filePath("app"));
    AppSeams::setDataBase(root.filePath("data"));
    AppSeams::setTftpPort(QString::number(endpoints.tftp));
    FileStore store(nullptr);
    const int fetched = store.tftpGetSor("127.0.0.1");
    auto opened = std::make_unique<TraceStore>();
    const bool loaded = store.loadSorFile(opened->trace());
    // Put before the checks on purpose: a failing QCOMPARE leaves the function at once and would
    // keep the overrides alive for later tests. That is also why the outcomes are first stored in
    // variables.
    AppSeams::reset();
    QCOMPARE(fetched, 0);
    QVERIFY(loaded);
    QCOMPARE(int(opened->trace()->ModuleEventCount), 4);

    ::kill(pid_t(process.processId()), SIGTERM);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);
}

void CliSimTest::refusedStarts_data() {
    // Entries that begin with @ are filled in by refusedStarts, since busy ports and temporary
    // paths are known only when the test runs.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    QTest::newRow("address other than loopback")
        << QStringList{"--family", "borv", "--tcp", "10.0.0.1:5000"} << "127.0.0.1";
    // A refusal that failed would serve on port 0, never on the simulator's default port.
    QTest::newRow("unknown option")
        << QStringList{"--tcp", "127.0.0.1:0", "--colour", "red"} << "unknown";
    QTest::newRow("unknown family")
        << QStringList{"--tcp", "127.0.0.1:0", "--family", "other"} << "family";
    QTest::newRow("unknown scenario key")
        << QStringList{"--tcp", "127.0.0.1:0", "--scenario", "@bad"} << "colour";
    QTest::newRow("port in use") << QStringList{"--tcp", "@busy"} << "tcp";
    QTest::newRow("TFTP port in use")
        << QStringList{"--tcp", "127.0.0.1:0", "--tftp-port", "@busyudp"} << "in use";
    // Without root the simulator's own message names the cause, not just the failed bind.
    QTest::newRow("TFTP port 69 without root")
        << QStringList{"--tcp", "127.0.0.1:0", "--tftp-port", "69"} << "ports below 1024 need root";
}

void CliSimTest::refusedStarts() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    const bool lowPort = arguments.contains("69");
    // Where ordinary users may bind the port there is no refusal to observe.
    if (lowPort && !port69NeedsRoot())
        QSKIP("every user may bind port 69 here (ip_unprivileged_port_start lowered)");
    QTemporaryDir dir;
    QTcpServer busy;
    // Both sockets stay bound until the function returns, so the simulator meets ports that are
    // really taken.
    QVERIFY(busy.listen(QHostAddress::LocalHost, 0));
    QUdpSocket busyUdp;
    QVERIFY(busyUdp.bind(QHostAddress(QHostAddress::LocalHost), 0));
    // Taken by reference, so the placeholders are replaced in the list itself.
    for (QString& argument : arguments) {
        if (argument == "@bad") {
            argument = dir.filePath("bad.json");
            QFile bad(argument);
            QVERIFY(bad.open(QIODevice::WriteOnly));
            // The file object goes out of scope after this, which closes it and writes its
            // contents out before the simulator starts.
            bad.write(R"({"family": 1, "colour": "red"})");
        } else if (argument == "@busy") {
            argument = QString("127.0.0.1:%1").arg(busy.serverPort());
        } else if (argument == "@busyudp") {
            argument = QString::number(busyUdp.localPort());
        }
    }
    QString program = MODSIM_PROGRAM;
    if (lowPort)
        QVERIFY2(startUnprivileged(program, arguments),
                 "no setpriv to start the simulator as nobody");
    QProcess process;
    process.start(program, arguments);
    // A refusal has to end the process. A simulator that started after all would go on serving and
    // fail this wait.
    QVERIFY(process.waitForFinished(15000));
    // setpriv replaces itself with the command it runs, so in the port 69 row too the exit code
    // and the error text are the simulator's own.
    QCOMPARE(process.exitCode(), 1);
    QVERIFY2(QString::fromLocal8Bit(process.readAllStandardError()).contains(reason),
             qPrintable(reason));
}

QTEST_GUILESS_MAIN(CliSimTest)
#include "tst_cli.moc"
