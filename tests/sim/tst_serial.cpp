// The TAMREK serial texts over the pty: every command's answer, settings read back, bursts
// told apart by silence, a reboot that closes and refuses TCP for a while, and a module muted on
// both command links that still serves its result over TFTP.

#include "ptyclient.h"
#include "rawframes.h"
#include "sim/simmodule.h"
#include "simclient.h"
#include "tftpfetch.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

std::unique_ptr<sim::SimModule> startModule(sim::Scenario scenario) {
    scenario.family = 1;
    scenario.serialPty = true;
    auto module = std::make_unique<sim::SimModule>(scenario);
    QString error;
    if (!module->start(&error))
        qWarning() << "simulator did not start:" << error;
    return module;
}

} // namespace

class SerialSimTest : public QObject {
    Q_OBJECT

private slots:
    void commandAnswers_data();
    void commandAnswers();
    void burstsEndedBySilence();
    void rebootClosesAndRefusesTcp();
    void muteSilencesCommandLinksNotTftp();
};

void SerialSimTest::commandAnswers_data() {
    QTest::addColumn<QStringList>("steps");
    auto row = [](const char* name, const QStringList& steps) { QTest::newRow(name) << steps; };
    row("ifconfig query", {"ifconfig", "127.0.0.1 255.255.255.0 127.0.0.1 vlanid:64"});
    row("ifconfig setting, broadcast kept as gateway",
        {"ifconfig eth0 10.0.0.5 netmask 255.255.0.0 broadcast 10.0.0.1", "setup succeeded",
         "ifconfig", "10.0.0.5 255.255.0.0 10.0.0.1 vlanid:64"});
    row("ifconfig malformed", {"ifconfig eth0 10.0.0.5 netmask", "incorrect network parameters",
                               "ifconfig eth0 10.0.0 netmask 255.0.0.0 broadcast 10.0.0.1",
                               "incorrect network parameters"});
    row("vlanid query and setting",
        {"vlanid", "vlanid = 64", "vlanid 1F", "setup succeeded", "vlanid", "vlanid = 1F",
         "ifconfig", "127.0.0.1 255.255.255.0 127.0.0.1 vlanid:1F"});
    row("vlanid of four digits refused", {"vlanid 1234", "incorrect format", "vlanid xyz",
                                          "incorrect format", "vlanid", "vlanid = 64"});
    row("version", {"version", "version:V1.2 20240101"});
    row("apdtemp", {"apdtemp", "apdtemp:35.5"});
    row("cputemp in tenths", {"cputemp", "cputemp:455"});
    row("wavelength list", {"wavelength", "wavelength:1310 1550 1625 1650"});
    row("modulesn", {"modulesn", "SIM0001"});
    row("ipreset restores the network",
        {"ifconfig eth0 10.0.0.5 netmask 255.255.0.0 broadcast 10.0.0.1", "setup succeeded",
         "ipreset", "setup succeeded", "ifconfig", "127.0.0.1 255.255.255.0 127.0.0.1 vlanid:64"});
    row("ldapdcfg", {"ldapdcfg", "setup succeeded"});
    row("savemerge", {"savemerge", "setup succeeded"});
    row("rs232cali", {"rs232cali", "setup succeeded"});
    row("unknown command", {"foo", "no this commod", "versions", "no this commod"});
}

void SerialSimTest::commandAnswers() {
    QFETCH(QStringList, steps);
    auto module = startModule(sim::Scenario());
    PtyClient port(module->serialPath());
    QVERIFY(port.isOpen());
    for (int i = 0; i + 1 < steps.size(); i += 2)
        QCOMPARE(port.exchange(steps[i].toLatin1()), steps[i + 1].toLatin1() + "\r\n");
    QVERIFY2(module->violations().isEmpty(), qPrintable(module->violations().join("; ")));
}

// No terminator: two commands are two only because of the silence between them, and one
// command written in two pieces is one. The module's silence is long enough that no stall of
// this thread between the pieces passes for one.
void SerialSimTest::burstsEndedBySilence() {
    sim::Scenario scenario;
    scenario.serialBurstGapMs = 1000;
    auto module = startModule(scenario);
    PtyClient port(module->serialPath());
    QVERIFY(port.isOpen());
    port.write("version");
    // The silence lasts until the module has taken the first command on its own.
    QVERIFY(module->waitForRequest(
        [](const sim::LogEntry& e) { return e.channel == sim::Channel::Serial; }, 10000));
    port.write("modulesn");
    // Reads until as many bytes as expected came (more would show as a mismatch) or time ran out.
    const auto readAtLeast = [&port](int size) {
        QByteArray in;
        QElapsedTimer waited;
        waited.start();
        while (in.size() < size && waited.elapsed() < 10000)
            in += port.readFor(50);
        return in + port.readFor(100);
    };
    const QByteArray both("version:V1.2 20240101\r\nSIM0001\r\n");
    QCOMPARE(readAtLeast(both.size()), both);

    port.write("vers");
    port.write("ion");
    const QByteArray one("version:V1.2 20240101\r\n");
    QCOMPARE(readAtLeast(one.size()), one);
}

void SerialSimTest::rebootClosesAndRefusesTcp() {
    sim::Scenario scenario;
    // Long enough that a close seen late on a loaded machine still leaves the port refusing.
    scenario.rebootMs = 3000;
    auto module = startModule(scenario);
    SimClient tcp;
    QVERIFY(tcp.connectTo(module->tcpPort()));
    PtyClient port(module->serialPath());
    QCOMPARE(port.exchange("reboot"), QByteArray("rebooting\r\n"));
    QVERIFY(tcp.waitForClose(3000));

    SimClient refused;
    QVERIFY(!refused.connectTo(module->tcpPort(), 200));
    // Back after the reboot.
    QTRY_VERIFY_WITH_TIMEOUT(SimClient().connectTo(module->tcpPort(), 200), 10000);
}

// A mute rule on the result frame lets the frame go out; then neither TCP nor the serial link
// answers until a new TCP connection, while the result file is still fetched over TFTP.
void SerialSimTest::muteSilencesCommandLinksNotTftp() {
    sim::Scenario scenario;
    scenario.measureMs = 300;
    sim::FaultRule mute;
    mute.id = 0x90000000u;
    mute.action = sim::FaultRule::Action::Mute;
    scenario.faults << mute;
    auto module = startModule(scenario);
    PtyClient port(module->serialPath());
    QVERIFY(port.isOpen());
    SimClient client;
    QVERIFY(client.connectTo(module->tcpPort()));
    client.send(raw::startShort(1, 1550, 1000));
    const auto hasResult = [](const QByteArray& bytes) {
        for (const QByteArray& frame : raw::split(bytes)) {
            if (raw::idOf(frame) == 0x90000000u)
                return true;
        }
        return false;
    };
    QVERIFY(hasResult(client.collectUntil(hasResult, 10000)));
    // What was owed before the rule fired has gone by now.
    client.collectUntil([](const QByteArray&) { return false; }, 500);
    const QByteArray heartbeat = raw::frame(0x10000003);
    QCOMPARE(client.exchange(heartbeat, 150, 1000), QByteArray());
    QCOMPARE(port.exchange("version", 1000), QByteArray());
    QTemporaryDir dir;
    QVERIFY(tftpGet(module->tftpPort(), "otdr_result.sor", dir.filePath("result.sor")));
    SimClient next;
    QVERIFY(next.connectTo(module->tcpPort()));
    QVERIFY(!next.exchange(heartbeat).isEmpty());
    QCOMPARE(port.exchange("version"), QByteArray("version:V1.2 20240101\r\n"));
}

QTEST_GUILESS_MAIN(SerialSimTest)
#include "tst_serial.moc"
