/*
 * Checks which commands ModuleControl queues for a given device family and link kind, and how its
 * getters, trace copy and clear methods treat stored answers. For the queue tests a row names a
 * family, a link kind and an operation; the operation runs on a fresh control, drain() empties
 * both protocol queues into CommandRecords, and these are compared in order with the expected
 * ones. For the other tests answers are written straight into the protocol's records, so no link
 * or parser takes part. Family and link kind live in the protocol object that the test and the
 * control share, and they are set before the operation runs.
 */
#include "link/communicator.h"
#include "operations/modulecontrol.h"
#include "protocols/borv/commandwords.h"
#include "protocols/tamrek/commandids.h"
#include "protocols/tamrek/serialwords.h"
#include "tests/operations/commandrecord.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Operation = std::function<void(ModuleControl&)>;
using W = CommandWords::Index;
using K = SerialWords::Key;

const QByteArray model("NavroOtdr-5200X");

// Values of the flag field that tell a setting from a query; some words, such as ifconfig, are
// used both ways.
constexpr quint32 setting = 0;
constexpr quint32 query = 1;

// Expected record from the BORV queue. The time-out and the interval default to 0, so rows spell
// them out only for commands that need special values, such as 20000 and 1000 for DAT?.
CommandRecord borv(quint32 code, const QByteArray& frame, quint32 flag, quint32 timeout = 0,
                   quint32 interval = 0) {
    return {'B', code, timeout, interval, flag, 1, frame};
}

// Expected serial text command. It carries the same 'T' tag as a binary frame because drain()
// takes both from the TAMREK side.
CommandRecord serial(quint32 code, const QByteArray& text, quint32 flag, quint32 mode = 1) {
    return {'T', code, 0, 0, flag, mode, text};
}

// Expected binary frame, built by sentFrame() from the model name, the id and the parameters, so
// rows give just the parameter bytes. Time-out and mode have no defaults because they differ
// between the commands.
CommandRecord tamrekFrame(quint32 id, const QByteArray& params, quint32 timeout, quint32 mode) {
    return {'T', id, timeout, 1, 0, mode, sentFrame(model, id, params)};
}

// Distinct values in every field the start paths read, some wider than the wire takes.
param::MeasureSettingTyp measureSettings() {
    param::MeasureSettingTyp s;
    s.disRangeMode = 0;
    s.disRange = 5000;
    s.pulseWidthMode = 0;
    s.pulseWidth = 100;
    // The TAMREK start frame carries this time, while BORV's ALA takes aveCount or aveTime
    // depending on aveMode. The three values differ, so a mixed-up field shows in the frame.
    s.measureTime = 30000;
    s.aveMode = 1;
    s.aveCount = 7;
    s.aveTime = 30;
    s.wave = 1550;
    s.measureMode = 2;
    s.ior = 1.4682f;
    s.reflectThreshold = -65.0f;
    s.ghost = 1;
    s.lossThreshold = 0.2f;
    s.backscatter = -81.5f;
    s.endThreshold = 0x105; // BORV sends the low byte, 5; TAMREK the whole value
    s.samplingMode = 0x101; // likewise: 1 in STP, 0x101 in the parameter frame
    return s;
}

// Range 5000 and pulse 100 stay set, so the zeros expected in the frames can only come from the
// automatic modes.
param::MeasureSettingTyp automaticSettings() {
    param::MeasureSettingTyp s = measureSettings();
    s.disRangeMode = 1;
    s.pulseWidthMode = 1;
    return s;
}

// The ten start settings in sending order. ALA is a parameter because it is what differs between
// averaging by time and by count. The texts also pin the number formats: IOR has six decimals, the
// thresholds have two, and wave 1550 is written as 1.550.
CommandRecords borvStart(const QByteArray& ala) {
    return {borv(W::WLS, "WLS 1.550", setting),
            borv(W::SRLV, "SRLV 3", setting, 600),
            borv(W::ALA, ala, setting),
            borv(W::STP, "STP 0,5000,0,100,1", setting),
            borv(W::THS, "THS 0.20", setting),
            borv(W::THR2, "THR2 -65.00", setting),
            borv(W::IOR, "IOR 1.468200", setting),
            borv(W::BSL2, "BSL2 -81.50", setting),
            borv(W::THF, "THF 5", setting),
            borv(W::LD, "LD 1", setting)};
}

// Twelve words shared by the short start frame and the beginning of the long one. Range and pulse
// are passed in because automatic modes turn them into 0. The end threshold travels whole and as a
// float: 0x105 gives 261.0, where BORV sends 5.
QByteArray startWords(quint32 range, quint32 pulse) {
    return littleWords({2, 0, 0, 1, 1000, 1550, range, pulse, 30000, floatBits(1.4682f),
                        floatBits(261.0f), floatBits(0.2f)});
}

// The separate parameter frame of family 1, eight words long. Floats are sent as their bit
// patterns, and the sampling mode keeps its full value 0x101.
QByteArray measureParamsWords() {
    return littleWords({floatBits(-65.0f), 0x101, 1, floatBits(-81.5f), 0, 0, 0, 0});
}

QByteArray addressFields(const QByteArray& ip, const QByteArray& mask, const QByteArray& gw) {
    return ip.leftJustified(16, '\0') + mask.leftJustified(16, '\0') + gw.leftJustified(16, '\0');
}

// Only the address varies between rows. Port 8000 is unlike both the 6000 expected in BORV's NET
// command and the 5000 the TAMREK getters return, so a port taken from this record would be
// noticed.
param::IP_SettingTyp network(const QString& ip) {
    param::IP_SettingTyp n;
    n.ip = ip;
    n.port = "8000";
    n.portValue = 8000;
    n.netmask = "255.255.255.0";
    n.gateway = "192.168.1.1";
    return n;
}

} // namespace

// Lets a test data column hold an Operation.
Q_DECLARE_METATYPE(Operation)

class ModuleControlTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void queuesPerFamilyAndLinkKind_data();
    void queuesPerFamilyAndLinkKind();
    void gettersReadTheActiveFamily_data();
    void gettersReadTheActiveFamily();
    void traceDataStaysWithinItsBuffers_data();
    void traceDataStaysWithinItsBuffers();
    void clearMethodsEmptyOnlyTheirTexts_data();
    void clearMethodsEmptyOnlyTheirTexts();

private:
    // Refers into `com`, which init() replaces before each row, so the reference must not be kept
    // from one row to the next.
    protocol& proto() { return com->proto(); }
    // Takes everything queued, BORV queue first, and leaves the family as it was.
    CommandRecords drain();
    void fillAnswers();
    QStringList texts(ModuleControl& control);

    std::unique_ptr<Communicator> com;
};

void ModuleControlTest::init() {
    com = std::make_unique<Communicator>();
    // The scheduler stays idle: nothing is taken but by the test.
    QObject::disconnect(&com->proto(), SIGNAL(Enqueue()), com.get(), SLOT(StartToSendList()));
}

void ModuleControlTest::cleanup() { com.reset(); }

// Both queues are emptied whatever the family under test, so a command put into the wrong queue
// appears as an extra record. Family 2 has no pass of its own because its commands are found in
// the TAMREK queue, read here with family 1.
CommandRecords ModuleControlTest::drain() {
    const int family = proto().family();
    CommandRecords taken;
    proto().setFamily(0);
    // takeNext() returns only the bytes; time-out, interval, flag and mode are read from
    // `current`, which must happen before the next take replaces it.
    while (!proto().takeNext().isEmpty())
        taken << CommandRecord::of('B', proto().borv().current);
    proto().setFamily(1);
    while (!proto().takeNext().isEmpty())
        taken << CommandRecord::of('T', proto().tamrek().current);
    proto().setFamily(family);
    return taken;
}

// Families are 0 for BORV, 1 for TAMREK, 2 for TAMREKC and 3 for an unknown one. Link kinds are 0
// for serial only, 1 for TCP, 2 for USB and 3 for serial together with TCP.
void ModuleControlTest::queuesPerFamilyAndLinkKind_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("linkKind");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<CommandRecords>("expected");

    // The settings are captured by value, because the operation runs long after a local such as
    // byCount has gone out of scope.
    const auto start = [](param::MeasureSettingTyp s) {
        return Operation([s](ModuleControl& c) { c.startStopMeasure(true, s); });
    };
    const Operation stop = [](ModuleControl& c) { c.startStopMeasure(false, measureSettings()); };
    const auto setNet = [](const QString& ip) {
        return Operation([ip](ModuleControl& c) { c.setNetwork(network(ip)); });
    };
    const Operation ack = [](ModuleControl& c) { c.acknowledgeFrame(); };
    const Operation moduleInfo = [](ModuleControl& c) { c.queryModuleInfo(); };
    const Operation measureStatus = [](ModuleControl& c) { c.queryMeasureStatus(); };
    const Operation netQuery = [](ModuleControl& c) { c.queryNetwork(); };
    const auto usbMode = [](quint8 mode) {
        return Operation([mode](ModuleControl& c) { c.setUsbMode(mode); });
    };
    const auto temperatures = [](bool measuring) {
        return Operation([measuring](ModuleControl& c) { c.queryTemperatures(measuring); });
    };

    // Start and stop.
    QTest::newRow("borv start: ten settings, exact texts, SRLV 600")
        << 0 << 1 << start(measureSettings()) << borvStart("ALA 1,30");
    {
        // The counterpart of the row above: aveMode 1 sends "ALA 1,30" with the time, aveMode 0
        // sends "ALA 0,7" with the count.
        param::MeasureSettingTyp byCount = measureSettings();
        byCount.aveMode = 0;
        QTest::newRow("borv start averaging by count sends the count")
            << 0 << 1 << start(byCount) << borvStart("ALA 0,7");
    }
    // The same LD command as at the end of a start, but with a time-out of 2000 where the start
    // leaves it at 0.
    QTest::newRow("borv stop: one LD 0, timeout 2000")
        << 0 << 1 << stop << CommandRecords{borv(W::LD, "LD 0", setting, 2000)};
    // The order matters: the parameters are queued ahead of the start frame, and the two differ in
    // time-out (1000 and 2000) and in mode (1 and 0).
    QTest::newRow("tamrek start: parameters then short start")
        << 1 << 1 << start(measureSettings())
        << CommandRecords{tamrekFrame(TamrekIds::SetMeasureParams, measureParamsWords(), 1000, 1),
                          tamrekFrame(TamrekIds::StartMeasure, startWords(5000, 100), 2000, 0)};
    QTest::newRow("tamrek start automatic range and pulse give 0")
        << 1 << 3 << start(automaticSettings())
        << CommandRecords{tamrekFrame(TamrekIds::SetMeasureParams, measureParamsWords(), 1000, 1),
                          tamrekFrame(TamrekIds::StartMeasure, startWords(0, 0), 2000, 0)};
    // Family 2 gets no separate parameter frame. Four more words follow the usual twelve, sixteen
    // in all, and the sampling mode 0x101 is not among them.
    QTest::newRow("tamrekc start: one long frame")
        << 2 << 1 << start(automaticSettings())
        << CommandRecords{tamrekFrame(TamrekIds::StartMeasure,
                                      startWords(0, 0) +
                                          littleWords({floatBits(-65.0f), 0, floatBits(-81.5f), 0}),
                                      2000, 0)};
    QTest::newRow("tamrek stop: cancel kind 2, timeout 20000")
        << 1 << 1 << stop
        << CommandRecords{tamrekFrame(TamrekIds::CancelMeasure, littleWords({2}), 20000, 0)};
    // The start consists of binary frames, which are not queued on a link that has only the serial
    // line.
    QTest::newRow("tamrek start over serial only is dropped")
        << 1 << 0 << start(measureSettings()) << CommandRecords{};
    QTest::newRow("unknown family starts nothing")
        << 3 << 1 << start(measureSettings()) << CommandRecords{};

    // Network settings.
    QTest::newRow("borv NET carries 6000 for a record with port 8000")
        << 0 << 1 << setNet("192.168.1.10")
        << CommandRecords{borv(W::NET, "NET 192.168.1.10,6000,255.255.255.0,192.168.1.1", setting)};
    QTest::newRow("tamrek network over serial: ifconfig setting")
        << 1 << 0 << setNet("192.168.1.10")
        << CommandRecords{serial(
               K::Ifconfig,
               "ifconfig eth0 192.168.1.10 netmask 255.255.255.0 broadcast 192.168.1.1", setting)};
    // The same call as in the row above; the link kind alone turns the serial text into a binary
    // frame.
    QTest::newRow("tamrek network over tcp: address frame")
        << 1 << 1 << setNet("192.168.1.10")
        << CommandRecords{tamrekFrame(TamrekIds::SetIP,
                                      addressFields("192.168.1.10", "255.255.255.0", "192.168.1.1"),
                                      0, 1)};
    // With both links present the binary frame is chosen, and no ifconfig text is queued beside
    // it.
    QTest::newRow("tamrekc network over serial and tcp: address frame")
        << 2 << 3 << setNet("10.0.0.2")
        << CommandRecords{tamrekFrame(
               TamrekIds::SetIP, addressFields("10.0.0.2", "255.255.255.0", "192.168.1.1"), 0, 1)};
    QTest::newRow("tamrek network over usb: nothing")
        << 1 << 2 << setNet("192.168.1.10") << CommandRecords{};
    // Sixteen characters would fill the field without leaving a closing zero. The call must then
    // queue nothing at all, not a frame that still holds an earlier address.
    QTest::newRow("tamrek 16-character address: no frame with a stale address")
        << 1 << 1 << setNet("192.168.100.1000") << CommandRecords{};

    // Acknowledgement.
    QTest::newRow("acknowledgement for borv: nothing, not even in the tamrek queue")
        << 0 << 1 << ack << CommandRecords{};
    QTest::newRow("acknowledgement for tamrek: no answer expected")
        << 1 << 1 << ack << CommandRecords{tamrekFrame(TamrekIds::AckFrame, {}, 0, 2)};
    QTest::newRow("acknowledgement over serial only is dropped")
        << 2 << 0 << ack << CommandRecords{};

    // Queries.
    QTest::newRow("temperatures while measuring: mode 0")
        << 1 << 0 << temperatures(true)
        << CommandRecords{serial(K::Apdtemp, "apdtemp", setting, 0),
                          serial(K::Cputemp, "cputemp", setting, 0)};
    QTest::newRow("temperatures when idle: mode 1")
        << 2 << 3 << temperatures(false)
        << CommandRecords{serial(K::Apdtemp, "apdtemp", setting, 1),
                          serial(K::Cputemp, "cputemp", setting, 1)};
    QTest::newRow("temperatures for borv: nothing")
        << 0 << 0 << temperatures(false) << CommandRecords{};
    // One call queues two commands, and the order of the two answers depends on the order checked
    // here.
    QTest::newRow("borv measure status: AVE? then STP?")
        << 0 << 1 << measureStatus
        << CommandRecords{borv(W::AVE, "AVE?", query), borv(W::STP, "STP?", query)};
    QTest::newRow("tamrek measure status: status frame, mode 0")
        << 1 << 1 << measureStatus
        << CommandRecords{tamrekFrame(TamrekIds::CheckMeaStatus, {}, 0, 0)};
    QTest::newRow("tamrekc measure status: nothing") << 2 << 1 << measureStatus << CommandRecords{};
    QTest::newRow("tamrek wavelength")
        << 1 << 0 << Operation([](ModuleControl& c) { c.queryWavelength(); })
        << CommandRecords{serial(K::Wavelength, "wavelength", query)};
    QTest::newRow("borv error query")
        << 0 << 2 << Operation([](ModuleControl& c) { c.queryError(); })
        << CommandRecords{borv(W::ERR, "ERR?", query)};
    QTest::newRow("tamrek error query: nothing")
        << 1 << 3 << Operation([](ModuleControl& c) { c.queryError(); }) << CommandRecords{};
    QTest::newRow("borv network query")
        << 0 << 0 << netQuery << CommandRecords{borv(W::NET, "NET?", query)};
    QTest::newRow("tamrek network query: ifconfig")
        << 1 << 3 << netQuery << CommandRecords{serial(K::Ifconfig, "ifconfig", query)};
    QTest::newRow("borv status: timeout 20000")
        << 0 << 1 << Operation([](ModuleControl& c) { c.queryStatus(); })
        << CommandRecords{borv(W::STATUS, "STATUS?", query, 20000)};
    QTest::newRow("tamrekc serial number")
        << 2 << 0 << Operation([](ModuleControl& c) { c.querySerialNumber(); })
        << CommandRecords{serial(K::Modulesn, "modulesn", query)};
    // The interval of 1000 is the idle gap for an answer read as raw bytes; DAT? below uses the
    // same value.
    QTest::newRow("borv SOR file: idle gap 1000, exact bytes")
        << 0 << 1 << Operation([](ModuleControl& c) { c.getSorFile(); })
        << CommandRecords{borv(W::GETFILE, "GETFILE?", query, 0, 1000)};
    // The query is the bare word without a question mark, so the flag is what distinguishes it
    // from the two settings that follow.
    QTest::newRow("borv usb mode query")
        << 0 << 2 << Operation([](ModuleControl& c) { c.queryUsbMode(); })
        << CommandRecords{borv(W::USBMODE, "usbmode", query)};
    QTest::newRow("usb mode 0 is TMC")
        << 0 << 2 << usbMode(0) << CommandRecords{borv(W::USBMODE, "usbmode TMC", setting)};
    QTest::newRow("usb mode 1 is COM")
        << 0 << 0 << usbMode(1) << CommandRecords{borv(W::USBMODE, "usbmode COM", setting)};
    // Only 0 and 1 have a text. Another mode must not leave a command with an empty frame in the
    // queue, where takeNext() would make it look like the end of the queue.
    QTest::newRow("usb mode 2 queues no empty frame") << 0 << 0 << usbMode(2) << CommandRecords{};
    QTest::newRow("borv module info")
        << 0 << 1 << moduleInfo << CommandRecords{borv(W::MINF, "MINF?", query)};
    // The version word needs the serial line: kinds 1 and 2 lack it and give nothing, while kind 3
    // has it beside TCP.
    QTest::newRow("tamrek module info over tcp: nothing")
        << 1 << 1 << moduleInfo << CommandRecords{};
    QTest::newRow("tamrek module info over usb: nothing")
        << 1 << 2 << moduleInfo << CommandRecords{};
    QTest::newRow("tamrek module info over serial and tcp: version")
        << 1 << 3 << moduleInfo << CommandRecords{serial(K::Version, "version", query)};
    QTest::newRow("borv trace data: timeout 20000, idle gap 1000")
        << 0 << 1 << Operation([](ModuleControl& c) { c.queryTraceData(); })
        << CommandRecords{borv(W::DAT, "DAT?", query, 20000, 1000)};
    QTest::newRow("borv wave ready: timeout 20000")
        << 0 << 1 << Operation([](ModuleControl& c) { c.queryWaveReady(); })
        << CommandRecords{borv(W::WAV, "WAV?", query, 20000)};
    QTest::newRow("tamrek reset period: 5 minutes")
        << 1 << 1 << Operation([](ModuleControl& c) { c.setResetPeriod(); })
        << CommandRecords{tamrekFrame(TamrekIds::SetResetPeriod, littleWords({5}), 0, 1)};
    QTest::newRow("borv reset period: nothing")
        << 0 << 1 << Operation([](ModuleControl& c) { c.setResetPeriod(); }) << CommandRecords{};
}

void ModuleControlTest::queuesPerFamilyAndLinkKind() {
    QFETCH(int, family);
    QFETCH(int, linkKind);
    QFETCH(Operation, operation);
    QFETCH(CommandRecords, expected);

    // Set before the operation runs, since both values decide what is queued and for which
    // protocol.
    proto().setFamily(family);
    proto().setLinkKind(linkKind);
    ModuleControl control(com.get());
    operation(control);
    const CommandRecords taken = drain();
    // Comparing the sizes first reports missing or extra commands and keeps the index below within
    // both lists.
    QCOMPARE(taken.size(), expected.size());
    for (int i = 0; i < taken.size(); ++i)
        QCOMPARE(taken.at(i), expected.at(i));
}

void ModuleControlTest::fillAnswers() {
    param::CmdRecordsTyp& records = proto().borv().checkRecords;
    records.minf.maker = "maker";
    records.minf.modelName = "model";
    records.minf.comment = "comment";
    records.minf.serialNumber = "SN-B";
    records.minf.MAC = "02:00:00:00:00:01";
    records.minf.softVer = "V-B";
    records.net.ip = "10.0.0.2";
    records.net.port = "6000";
    records.net.netmask = "255.0.0.0";
    records.net.gateway = "10.0.0.1";
    records.stp.disRange.value = 5000;
    records.stp.pulseWidth.value = 100;
    TAMREK_Protocol& tamrek = proto().tamrek();
    tamrek.serialNumber = "SN-T";
    tamrek.version.softwareVersion = "V-T";
    tamrek.network.ip = "10.1.0.2";
    tamrek.network.netmask = "255.255.0.0";
    tamrek.network.gateway = "10.1.0.1";
    tamrek.vlan = "0x12";
}

// Fixes the order of the eleven texts for all expected lists below: serial number is fifth, port
// tenth and VLAN last. A getter added or moved here shifts those lists.
QStringList ModuleControlTest::texts(ModuleControl& c) {
    return {c.makerName(),       c.moduleName(), c.comment(), c.macAddress(), c.serialNumber(),
            c.softwareVersion(), c.ipAddress(),  c.netmask(), c.gateway(),    c.port(),
            c.vlanId()};
}

void ModuleControlTest::gettersReadTheActiveFamily_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<quint32>("range");
    QTest::addColumn<quint32>("pulse");

    QTest::newRow("borv: MINF, NET and STP answers")
        << 0 << QStringList{"maker",    "model", "comment",  "02:00:00:00:00:01",
                            "SN-B",     "V-B",   "10.0.0.2", "255.0.0.0",
                            "10.0.0.1", "6000",  ""}
        << 5000u << 100u;
    // Port 5000 is not among the values stored by fillAnswers(), so it comes from the getter
    // itself. The texts without a TAMREK source are empty, and range and pulse are 0 even though
    // the BORV record holds 5000 and 100.
    QTest::newRow("tamrek: serial answers and the fixed port")
        << 1 << QStringList{"",         "",     "",    "", "SN-T", "V-T", "10.1.0.2", "255.255.0.0",
                            "10.1.0.1", "5000", "0x12"}
        << 0u << 0u;
    QTest::newRow("tamrekc: as tamrek")
        << 2 << QStringList{"",         "",     "",    "", "SN-T", "V-T", "10.1.0.2", "255.255.0.0",
                            "10.1.0.1", "5000", "0x12"}
        << 0u << 0u;
    // The fixed port belongs to the TAMREK families; here even the port is empty.
    QTest::newRow("unknown family: all empty")
        << 3 << QStringList{"", "", "", "", "", "", "", "", "", "", ""} << 0u << 0u;
}

void ModuleControlTest::gettersReadTheActiveFamily() {
    QFETCH(int, family);
    QFETCH(QStringList, expected);
    QFETCH(quint32, range);
    QFETCH(quint32, pulse);

    fillAnswers();
    proto().setFamily(family);
    ModuleControl control(com.get());
    QCOMPARE(texts(control), expected);
    QCOMPARE(control.rangeDistance(), range);
    QCOMPARE(control.pulseWidth(), pulse);
    // Expected to be 0 in all rows, whichever family is active.
    QCOMPARE(control.measureTime(), 0u);
}

void ModuleControlTest::traceDataStaysWithinItsBuffers_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("minfCode");
    QTest::addColumn<quint32>("count32");
    QTest::addColumn<quint32>("expectedCount");
    // Tells which buffer was copied: the 16-bit trace is filled from 1000 upwards and the 32-bit
    // trace from 2000.
    QTest::addColumn<int>("expectedBase"); // sample i is base + i

    // The 16-bit trace holds 3 samples and the other one 4, so a count of 3 proves that the code 6
    // picked the 16-bit trace.
    QTest::newRow("six-field module: 16-bit count widened") << 0 << 6 << 4u << 3u << 1000;
    QTest::newRow("eight-field module: 32-bit trace") << 0 << 8 << 4u << 4u << 2000;
    QTest::newRow("module not yet asked: 32-bit trace") << 0 << 0 << 5u << 5u << 2000;
    // A reported count beyond the buffer is cut to 65536 samples and does not lead to a read past
    // its end.
    QTest::newRow("count 70000 gives 65536") << 0 << 10 << 70000u << 65536u << 2000;
    // With a count of 0 the base is not used; the row checks that the whole result is zero
    // although the BORV traces are filled.
    QTest::newRow("tamrek: all zero") << 1 << 8 << 4u << 0u << 0;
    QTest::newRow("tamrekc: all zero") << 2 << 6 << 4u << 0u << 0;
}

void ModuleControlTest::traceDataStaysWithinItsBuffers() {
    QFETCH(int, family);
    QFETCH(int, minfCode);
    QFETCH(quint32, count32);
    QFETCH(quint32, expectedCount);
    QFETCH(int, expectedBase);

    param::CmdRecordsTyp& records = proto().borv().checkRecords;
    records.minf.code = minfCode;
    param::DAT_Typ& dat = records.dat;
    dat.trace16.count = 3;
    // Both buffers are filled to their capacity, well past the count, so copying too many samples
    // leaves non-zero values that the last loop finds.
    for (quint32 i = 0; i < param::DAT_Typ::Trace16Typ::capacity; ++i)
        dat.trace16.samples[i] = quint16(1000 + i);
    dat.trace32.count = count32;
    // The values wrap at 16 bits: sample 63536 is 2000 + 63536 = 65536, stored as 0. The check
    // below casts in the same way, so the long row still matches.
    for (quint32 i = 0; i < param::DAT_Typ::Trace32Typ::capacity; ++i)
        dat.trace32.samples[i] = quint16(2000 + i);
    proto().setFamily(family);

    ModuleControl control(com.get());
    // Held on the heap because the result has room for at least 65536 samples, which is a lot for
    // a stack frame.
    const auto trace = std::make_unique<TraceSamplesTyp>(control.traceData());
    QCOMPARE(trace->count, expectedCount);
    for (quint32 i = 0; i < expectedCount; ++i) {
        // A plain comparison with QFAIL builds the message only for a wrong sample and names its
        // index.
        if (trace->samples[i] != quint16(expectedBase + int(i)))
            QFAIL(qPrintable(QString("sample %1 is %2").arg(i).arg(trace->samples[i])));
    }
    // Beyond the count nothing was copied.
    for (quint32 i = expectedCount; i < TraceSamplesTyp::capacity; ++i) {
        if (trace->samples[i] != 0)
            QFAIL(qPrintable(
                QString("sample %1 beyond the count is %2").arg(i).arg(trace->samples[i])));
    }
}

void ModuleControlTest::clearMethodsEmptyOnlyTheirTexts_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<Operation>("clear");
    QTest::addColumn<QStringList>("expected");

    const Operation network = [](ModuleControl& c) { c.clearNetworkInfo(); };
    const Operation moduleInfo = [](ModuleControl& c) { c.clearModuleInfo(); };
    // Four single clears share one operation because they touch different texts; the expected list
    // shows the effect of each.
    const Operation singles = [](ModuleControl& c) {
        c.clearSerialNumber();
        c.clearNetmask();
        c.clearGateway();
        c.clearVlanId();
    };

    // The cleared port shows as empty here because BORV reads it from the NET answer, unlike the
    // fixed TAMREK port.
    QTest::newRow("borv network: address, port, netmask, gateway")
        << 0 << network
        << QStringList{"maker", "model", "comment", "02:00:00:00:00:01", "SN-B", "V-B", "", "",
                       "",      "",      ""};
    QTest::newRow("borv module info: the six MINF texts")
        << 0 << moduleInfo
        << QStringList{"", "", "", "", "", "", "10.0.0.2", "255.0.0.0", "10.0.0.1", "6000", ""};
    // These four clears have no effect under BORV, even though its records do hold a serial
    // number, netmask and gateway.
    QTest::newRow("borv single clears touch nothing")
        << 0 << singles << QStringList{"maker",    "model", "comment",  "02:00:00:00:00:01",
                                       "SN-B",     "V-B",   "10.0.0.2", "255.0.0.0",
                                       "10.0.0.1", "6000",  ""};
    // Netmask and gateway survive, as they have clear methods of their own, and the fixed port
    // cannot be emptied.
    QTest::newRow("tamrek network: the address only")
        << 1 << network
        << QStringList{"",         "",     "",    "", "SN-T", "V-T", "", "255.255.0.0",
                       "10.1.0.1", "5000", "0x12"};
    QTest::newRow("tamrekc module info: the version only")
        << 2 << moduleInfo
        << QStringList{"",         "",     "",    "", "SN-T", "", "10.1.0.2", "255.255.0.0",
                       "10.1.0.1", "5000", "0x12"};
    QTest::newRow("tamrek single clears: serial number, netmask, gateway, vlan")
        << 1 << singles << QStringList{"", "", "", "", "", "V-T", "10.1.0.2", "", "", "5000", ""};
}

void ModuleControlTest::clearMethodsEmptyOnlyTheirTexts() {
    QFETCH(int, family);
    QFETCH(Operation, clear);
    QFETCH(QStringList, expected);

    fillAnswers();
    proto().setFamily(family);
    ModuleControl control(com.get());
    clear(control);
    // All eleven texts are compared, not just the cleared ones, so a clear that reaches too far
    // fails as well.
    QCOMPARE(texts(control), expected);
}

QTEST_GUILESS_MAIN(ModuleControlTest)
#include "tst_modulecontrol.moc"
