/*
 * Turns module operations into command bytes for the active family and puts them on that family's
 * queue in the protocol object. A call picks the family, writes the wanted values into a record,
 * has the family's builder encode it, and hands the bytes to queueBorv() or queueTamrek(); it
 * returns without an answer. On the BORV side setRecords holds what is sent and checkRecords what
 * came back, so the getters read checkRecords while the builders are given setRecords. The TAMREK
 * getters read members of the TAMREK protocol object instead. An operation the active family does
 * not have queues nothing, and a getter then gives an empty text or 0.
 */
#include "operations/modulecontrol.h"

#include "link/communicator.h"
#include "operations/opslog.h"
#include "protocols/borv/commandwords.h"
#include "protocols/tamrek/commandids.h"
#include "protocols/tamrek/serialwords.h"

#include <algorithm>
#include <cstring>

namespace {

using Settings = param::MeasureSettingTyp;
using W = CommandWords::Index;
using K = SerialWords::Key;

// These two go both to the builder and into Command::query, so one call must use the same value in
// both places; otherwise the bytes and the queue entry would disagree about what was asked.
constexpr quint32 setting = 0;
constexpr quint32 query = 1;
// Command::interval has two meanings: for TAMREK it tells a serial text from a TCP frame, for BORV
// it is 0 or binaryGap.
constexpr quint32 serialText = 0; // TAMREK command types, in Command::interval
constexpr quint32 tcpFrame = 1;
constexpr quint32 awaited = 1; // Command::mode
constexpr quint32 unawaited = 0;
constexpr quint32 noAnswer = 2;

constexpr quint32 stopKind = 2;
constexpr quint32 resetMinutes = 5;
constexpr quint32 netPort = 6000;
constexpr quint32 srlvLevel = 3;
constexpr quint32 refreshPeriodMs = 1000;
// Compared with disRangeMode and pulseWidthMode; shortStart() then replaces the manual value with
// 0.
constexpr quint8 automatic = 1;
constexpr qint32 sixFieldMinf = 6;

// These waits go into Command::timeout. Commands with no need of their own pass 0 there.
constexpr quint32 slowTimeout = 20000; // answers the module may think about
constexpr quint32 stopTimeout = 2000;
constexpr quint32 srlvTimeout = 600;
constexpr quint32 binaryGap = 1000; // binary answers may pause longer between their pieces

// The BORV start sequence: each step writes its setting record from the settings, then builds.
struct StartStep {
    W word;
    quint32 timeout;
    // A plain function pointer: the lambdas in the table convert to it only while they capture
    // nothing, so a step gets all it needs through its two parameters.
    QByteArray (*build)(BORV_Protocol& borv, const Settings& settings);
};

// The order of the rows is the order on the wire. LD must stay last, because it starts the
// measurement and the rows before it set the parameters that measurement runs with.
const StartStep startSequence[] = {
    {W::WLS, 0,
     [](BORV_Protocol& b, const Settings& s) {
         // A wave of 1550 becomes 1550 / 1000 = 1.55. The TAMREK start sends the same setting
         // undivided.
         b.setRecords.wls.wave.value = float(s.wave) / 1000.0f; // micrometres
         return b.buildWls(setting, b.setRecords.wls);
     }},
    {W::SRLV, srlvTimeout,
     [](BORV_Protocol& b, const Settings&) {
         // A fixed level, the same for every measurement; nothing in the settings changes it.
         b.setRecords.srlv.level.value = srlvLevel;
         return b.buildSrlv(setting, b.setRecords.srlv);
     }},
    {W::ALA, 0,
     [](BORV_Protocol& b, const Settings& s) {
         // The record outlives the call, so it still holds the values of the previous start.
         param::ALA_Typ& ala = b.setRecords.ala;
         ala.mode.value = s.aveMode;
         // Only the limit that belongs to the mode is renewed: mode 0 takes the count, mode 1 the
         // time. The other field keeps what an earlier start left in it, and with a further mode
         // both do.
         if (s.aveMode == 0)
             ala.count.value = s.aveCount;
         else if (s.aveMode == 1)
             ala.sec.value = s.aveTime;
         return b.buildAla(setting, ala);
     }},
    {W::STP, 0,
     [](BORV_Protocol& b, const Settings& s) {
         // Both the modes and the manual values are sent here, and the range stays in the record
         // even when its mode is automatic. This differs from shortStart(), which expresses
         // automatic through a 0.
         param::STP_Typ& stp = b.setRecords.stp;
         stp.disRangeMode.value = s.disRangeMode;
         stp.disRange.value = s.disRange;
         stp.pulseWidthMode.value = s.pulseWidthMode;
         stp.pulseWidth.value = s.pulseWidth;
         stp.samplingMode.value = quint8(s.samplingMode);
         return b.buildStp(setting, stp);
     }},
    {W::THS, 0,
     [](BORV_Protocol& b, const Settings& s) {
         b.setRecords.ths.threshold.value = s.lossThreshold;
         return b.buildThs(setting, b.setRecords.ths);
     }},
    {W::THR2, 0,
     [](BORV_Protocol& b, const Settings& s) {
         b.setRecords.thr2.threshold.value = s.reflectThreshold;
         return b.buildThr2(setting, b.setRecords.thr2);
     }},
    {W::IOR, 0,
     [](BORV_Protocol& b, const Settings& s) {
         // The field is called threshold in this record and in BSL2 too, though it carries the ior
         // and the backscatter setting.
         b.setRecords.ior.threshold.value = s.ior;
         return b.buildIor(setting, b.setRecords.ior);
     }},
    {W::BSL2, 0,
     [](BORV_Protocol& b, const Settings& s) {
         b.setRecords.bsl2.threshold.value = s.backscatter;
         return b.buildBsl2(setting, b.setRecords.bsl2);
     }},
    {W::THF, 0,
     [](BORV_Protocol& b, const Settings& s) {
         // This record takes the end threshold as a quint8, so the value must fit 0 to 255;
         // shortStart() passes the same setting as a float.
         b.setRecords.thf.threshold.value = quint8(s.endThreshold);
         return b.buildThf(setting, b.setRecords.thf);
     }},
    {W::LD, 0,
     [](BORV_Protocol& b, const Settings&) {
         // The stop branch of startStopMeasure() writes 0 into this same field, so the 1 has to be
         // set again at each start.
         b.setRecords.ld.startEnd.value = 1;
         return b.buildLd(setting, b.setRecords.ld);
     }},
};

// Fills the part of the start command that all TAMREK families share. The short command sends it
// as it is, the long one adds its own fields on top.
TK_param::StartMeasureTyp shortStart(const Settings& s) {
    TK_param::StartMeasureTyp start;
    start.otdrMode = s.measureMode;
    start.dataRefresh = 1;
    start.refreshPeriod = refreshPeriodMs;
    start.wavelength = s.wave;
    // The TAMREK start has no mode field for range or pulse width, so automatic goes out as 0.
    // With disRangeMode 1 and disRange 80 the range sent is 0; with disRangeMode 0 it is 80.
    start.range = s.disRangeMode == automatic ? 0 : s.disRange;
    start.pulseWidth = s.pulseWidthMode == automatic ? 0 : s.pulseWidth;
    start.measureTime = s.measureTime;
    start.ior = s.ior;
    start.endThreshold = float(s.endThreshold);
    start.lossThreshold = s.lossThreshold;
    return start;
}

} // namespace

// The communicator is borrowed, not owned, and is reached through this pointer on each call, so it
// must outlive this object.
ModuleControl::ModuleControl(Communicator* comm) : comm(comm) {}

protocol& ModuleControl::proto() const { return comm->proto(); }

// The family is looked up afresh at each call and not kept, so a switch between two calls takes
// effect at once. Within one call the checks and the later proto() uses must see the same family.
bool ModuleControl::isBorv() const { return proto().activeFamily() == Family::Borv; }

// True for more than Family::Tamrek alone. Code that needs that one family, such as tamrekStart()
// and queryMeasureStatus(), compares activeFamily() directly.
bool ModuleControl::isTamrek() const { return which::isTamrek(proto().activeFamily()); }

int ModuleControl::linkKind() const { return proto().linkKind(); }

// Callers fill Shape by position, as {code, timeout, interval, query, mode}. All five are quint32,
// so a swapped pair or a reordered struct would still compile and send a wrong command.
void ModuleControl::queueBorv(const Shape& shape, QByteArray frame) {
    if (frame.isEmpty()) {
        qCDebug(lcOps) << "ModuleControl: no bytes for BORV command" << shape.code << "- nothing queued";
        return;
    }
    Command command;
    command.code = shape.code;
    command.timeout = shape.timeout;
    command.interval = shape.interval;
    command.query = shape.query;
    command.mode = shape.mode;
    command.frame = std::move(frame);
    proto().enqueueBorv(std::move(command));
}

// Shape::interval must name the kind of bytes the builder made: serialText for the K words,
// tcpFrame for the TamrekIds commands.
void ModuleControl::queueTamrek(const Shape& shape, QByteArray frame) {
    if (frame.isEmpty()) {
        qCDebug(lcOps).nospace() << "ModuleControl: no bytes for TAMREK command 0x" << Qt::hex
                           << shape.code << " - nothing queued";
        return;
    }
    Command command;
    command.code = shape.code;
    command.timeout = shape.timeout;
    command.interval = shape.interval;
    command.query = shape.query;
    command.mode = shape.mode;
    command.frame = std::move(frame);
    proto().enqueueTamrek(std::move(command));
}

// The settings come by value so that the BORV branch can move them into its record; the TAMREK
// branches copy just the three address texts.
void ModuleControl::setNetwork(param::IP_SettingTyp settings) {
    if (isBorv()) {
        BORV_Protocol& borv = proto().borv();
        borv.setRecords.net = std::move(settings);
        // The module serves its commands on this port, whatever the record says.
        borv.setRecords.net.portValue = netPort;
        queueBorv({W::NET, 0, 0, setting, awaited}, borv.buildNet(setting, borv.setRecords.net));
        return;
    }
    if (!isTamrek())
        return;
    TAMREK_Protocol& tamrek = proto().tamrek();
    // The open link, not the family, decides the form. Uart alone gets the serial ifconfig text; a
    // link with a TCP part gets the binary frame, even if it has a serial part as well. With
    // neither, nothing is queued.
    const LinkKind kind = proto().openLinks();
    if (kind == LinkKind::Uart) {
        param::IfconfigTyp ifconfig;
        ifconfig.ip = settings.ip;
        ifconfig.netmask = settings.netmask;
        ifconfig.gateway = settings.gateway;
        queueTamrek({K::Ifconfig, 0, serialText, setting, awaited},
                    tamrek.buildIfconfig(setting, ifconfig));
    } else if (which::hasTcp(kind)) {
        TK_param::SetIpTyp address;
        // A text too long for its 16-byte field would leave an empty or stale one in the frame.
        if (!address.setTexts(settings.ip, settings.netmask, settings.gateway)) {
            qCDebug(lcOps) << "ModuleControl: network texts too long for the frame - nothing queued";
            return;
        }
        queueTamrek({TamrekIds::SetIP, 0, tcpFrame, setting, awaited}, tamrek.buildSetIP(address));
    }
}

// The settings matter only when start is true; a stop ignores them.
void ModuleControl::startStopMeasure(bool start, param::MeasureSettingTyp settings) {
    if (isBorv()) {
        if (start) {
            borvStart(settings);
            return;
        }
        BORV_Protocol& borv = proto().borv();
        // Has to come before buildLd(): after a start the record still holds 1, and the same word
        // would then start again instead of stopping.
        borv.setRecords.ld.startEnd.value = 0;
        queueBorv({W::LD, stopTimeout, 0, setting, awaited},
                  borv.buildLd(setting, borv.setRecords.ld));
        return;
    }
    if (!isTamrek())
        return;
    if (start) {
        tamrekStart(settings);
        return;
    }
    // The stop gets the long timeout and is queued as unawaited, like the TAMREK start.
    queueTamrek({TamrekIds::CancelMeasure, slowTimeout, tcpFrame, setting, unawaited},
                proto().tamrek().buildCancelMeasure(stopKind));
}

void ModuleControl::borvStart(const param::MeasureSettingTyp& settings) {
    BORV_Protocol& borv = proto().borv();
    // Each build runs as its command is queued, so the settings are encoded now and later changes
    // to them do not reach commands already waiting.
    for (const StartStep& step : startSequence)
        queueBorv({step.word, step.timeout, 0, setting, awaited}, step.build(borv, settings));
}

void ModuleControl::tamrekStart(const param::MeasureSettingTyp& settings) {
    constexpr quint32 paramsTimeout = 1000;
    constexpr quint32 startTimeout = 2000;
    const TAMREK_Protocol& tamrek = proto().tamrek();
    const Shape startShape{TamrekIds::StartMeasure, startTimeout, tcpFrame, setting, unawaited};
    // Family::Tamrek needs two commands, the other TAMREK families one long frame. Sampling
    // accuracy and ghost are sent only in the two-command form.
    if (proto().activeFamily() == Family::Tamrek) {
        TK_param::MeasureParamsTyp extra;
        extra.reflectThreshold = settings.reflectThreshold;
        extra.samplingAccuracy = settings.samplingMode;
        extra.ghost = settings.ghost;
        extra.backscatter = settings.backscatter;
        // Queued ahead of the start, and awaited, so that the module has the extra parameters
        // before it begins.
        queueTamrek({TamrekIds::SetMeasureParams, paramsTimeout, tcpFrame, setting, awaited},
                    tamrek.buildSetMeasureParams(extra));
        queueTamrek(startShape, tamrek.buildStartMeasure(shortStart(settings)));
        return;
    }
    TK_param::StartMeasureLongTyp start;
    // The long record derives from the short one. Assigning through the base reference fills the
    // shared fields; the two lines below add the rest.
    static_cast<TK_param::StartMeasureTyp&>(start) = shortStart(settings);
    start.reflectThreshold = settings.reflectThreshold;
    start.backscatter = settings.backscatter;
    queueTamrek(startShape, tamrek.buildStartMeasureLong(start));
}

void ModuleControl::acknowledgeFrame() {
    // Only a TAMREK family may leave it queued: after a later switch a stale acknowledgement
    // would reach a module that sent nothing to acknowledge.
    if (isTamrek())
        queueTamrek({TamrekIds::AckFrame, 0, tcpFrame, setting, noAnswer},
                    proto().tamrek().buildAckFrame());
}

void ModuleControl::queryTemperatures(bool measuring) {
    if (!isTamrek())
        return;
    const TAMREK_Protocol& tamrek = proto().tamrek();
    // During a measurement the two readings are queued without waiting for their answers; at rest
    // they are awaited like other queries.
    const quint32 mode = measuring ? unawaited : awaited;
    queueTamrek({K::Apdtemp, 0, serialText, setting, mode}, tamrek.buildApdtemp(setting, 0));
    queueTamrek({K::Cputemp, 0, serialText, setting, mode}, tamrek.buildCputemp(setting, 0));
}

void ModuleControl::queryMeasureStatus() {
    if (isBorv()) {
        const BORV_Protocol& borv = proto().borv();
        // Two queries for one status: AVE refreshes the averaging values, STP the range and pulse
        // width that rangeDistance() and pulseWidth() return.
        queueBorv({W::AVE, 0, 0, query, awaited}, borv.buildAve(query, borv.setRecords.ave));
        queueBorv({W::STP, 0, 0, query, awaited}, borv.buildStp(query, borv.setRecords.stp));
    } else if (proto().activeFamily() == Family::Tamrek) {
        queueTamrek({TamrekIds::CheckMeaStatus, 0, tcpFrame, setting, unawaited},
                    proto().tamrek().buildCheckMeaStatus());
    }
}

void ModuleControl::queryWavelength() {
    if (isTamrek())
        queueTamrek({K::Wavelength, 0, serialText, query, awaited},
                    proto().tamrek().buildWavelength(query, {}));
}

void ModuleControl::queryError() {
    if (isBorv())
        queueBorv({W::ERR, 0, 0, query, awaited},
                  proto().borv().buildErr(query, proto().borv().setRecords.err));
}

void ModuleControl::queryNetwork() {
    if (isBorv())
        queueBorv({W::NET, 0, 0, query, awaited},
                  proto().borv().buildNet(query, proto().borv().setRecords.net));
    else if (isTamrek())
        queueTamrek({K::Ifconfig, 0, serialText, query, awaited},
                    proto().tamrek().buildIfconfig(query, {}));
}

void ModuleControl::queryStatus() {
    if (isBorv())
        queueBorv({W::STATUS, slowTimeout, 0, query, awaited},
                  proto().borv().buildStatus(query, proto().borv().setRecords.status));
}

void ModuleControl::querySerialNumber() {
    if (isTamrek())
        queueTamrek({K::Modulesn, 0, serialText, query, awaited},
                    proto().tamrek().buildModulesn(query, {}));
}

void ModuleControl::getSorFile() {
    // GETFILE's record is a megabyte: the builder reads it where it lives.
    if (isBorv())
        queueBorv({W::GETFILE, 0, binaryGap, query, awaited},
                  proto().borv().buildGetfile(query, proto().borv().setRecords.getfile));
}

void ModuleControl::queryUsbMode() {
    if (isBorv())
        queueBorv({W::USBMODE, 0, 0, query, awaited},
                  proto().borv().buildUsbmode(query, proto().borv().setRecords.usbmode));
}

void ModuleControl::setUsbMode(quint8 mode) {
    if (!isBorv())
        return;
    BORV_Protocol& borv = proto().borv();
    // Written to the sending record only. The mode read back from the module lives in checkRecords
    // and changes with an answer, not here.
    borv.setRecords.usbmode.status.value = mode;
    queueBorv({W::USBMODE, 0, 0, setting, awaited},
              borv.buildUsbmode(setting, borv.setRecords.usbmode));
}

void ModuleControl::queryModuleInfo() {
    if (isBorv()) {
        queueBorv({W::MINF, 0, 0, query, awaited},
                  proto().borv().buildMinf(query, proto().borv().setRecords.minf));
        return;
    }
    // The version is a serial text: asked only where the link has a serial part.
    if (isTamrek() && which::hasSerial(proto().openLinks()))
        queueTamrek({K::Version, 0, serialText, query, awaited},
                    proto().tamrek().buildVersion(query, {}));
}

void ModuleControl::queryTraceData() {
    // The one query with both long waits: slowTimeout for the answer to begin and binaryGap for
    // the pauses inside it. traceData() reads the curve once it has been stored.
    if (isBorv())
        queueBorv({W::DAT, slowTimeout, binaryGap, query, awaited},
                  proto().borv().buildDat(query, proto().borv().setRecords.dat));
}

void ModuleControl::queryWaveReady() {
    if (isBorv())
        queueBorv({W::WAV, slowTimeout, 0, query, awaited},
                  proto().borv().buildWav(query, proto().borv().setRecords.wav));
}

void ModuleControl::setResetPeriod() {
    if (isTamrek())
        queueTamrek({TamrekIds::SetResetPeriod, 0, tcpFrame, setting, awaited},
                    proto().tamrek().buildSetResetPeriod(resetMinutes));
}

QString ModuleControl::makerName() const {
    return isBorv() ? proto().borv().checkRecords.minf.maker : QString();
}

QString ModuleControl::moduleName() const {
    return isBorv() ? proto().borv().checkRecords.minf.modelName : QString();
}

QString ModuleControl::comment() const {
    return isBorv() ? proto().borv().checkRecords.minf.comment : QString();
}

QString ModuleControl::macAddress() const {
    return isBorv() ? proto().borv().checkRecords.minf.MAC : QString();
}

QString ModuleControl::serialNumber() const {
    if (isBorv())
        return proto().borv().checkRecords.minf.serialNumber;
    return isTamrek() ? proto().tamrek().serialNumber : QString();
}

QString ModuleControl::softwareVersion() const {
    if (isBorv())
        return proto().borv().checkRecords.minf.softVer;
    return isTamrek() ? proto().tamrek().version.softwareVersion : QString();
}

QString ModuleControl::ipAddress() const {
    if (isBorv())
        return proto().borv().checkRecords.net.ip;
    return isTamrek() ? proto().tamrek().network.ip : QString();
}

QString ModuleControl::netmask() const {
    if (isBorv())
        return proto().borv().checkRecords.net.netmask;
    return isTamrek() ? proto().tamrek().network.netmask : QString();
}

QString ModuleControl::gateway() const {
    if (isBorv())
        return proto().borv().checkRecords.net.gateway;
    return isTamrek() ? proto().tamrek().network.gateway : QString();
}

QString ModuleControl::port() const {
    if (isBorv())
        return proto().borv().checkRecords.net.port;
    // A TAMREK module's port is not read from an answer; this text is constant. For BORV it is the
    // text the module reported.
    return isTamrek() ? QStringLiteral("5000") : QString();
}

QString ModuleControl::vlanId() const { return isTamrek() ? proto().tamrek().vlan : QString(); }

// The range the module reported for STP, not the one requested in the settings; it can differ from
// setRecords, and is 0 for a TAMREK family.
quint32 ModuleControl::rangeDistance() const {
    return isBorv() ? proto().borv().checkRecords.stp.disRange.value : 0;
}

quint32 ModuleControl::pulseWidth() const {
    return isBorv() ? proto().borv().checkRecords.stp.pulseWidth.value : 0;
}

TraceSamplesTyp ModuleControl::traceData() const {
    TraceSamplesTyp trace;
    if (!isBorv())
        return trace;
    const param::CmdRecordsTyp& records = proto().borv().checkRecords;
    const param::DAT_Typ& dat = records.dat;
    // The curve sits in one of two buffers, and minf.code tells which: 6 means trace16, anything
    // else trace32. The module information therefore has to be in place before a curve is read.
    const bool narrow = records.minf.code == sixFieldMinf;
    const quint16* samples = narrow ? dat.trace16.samples : dat.trace32.samples;
    // Widened to quint32 because std::min over a list needs one common type.
    const quint32 held = narrow ? quint32(dat.trace16.count) : dat.trace32.count;
    const quint32 room =
        narrow ? param::DAT_Typ::Trace16Typ::capacity : param::DAT_Typ::Trace32Typ::capacity;
    // The last guard before the plot: never more than either buffer holds.
    trace.count = std::min({held, room, TraceSamplesTyp::capacity});
    // Relies on the limit just applied: a held count of 70000 is cut to 65536 or less, so at most
    // 131072 bytes are copied. With a count of 0 nothing is copied and the samples stay zero.
    std::memcpy(trace.samples, samples, trace.count * sizeof(quint16));
    return trace;
}

quint32 ModuleControl::measureTime() const { return 0; }

void ModuleControl::clearNetworkInfo() {
    if (isBorv()) {
        param::IP_SettingTyp& net = proto().borv().checkRecords.net;
        net.ip.clear();
        net.port.clear();
        net.netmask.clear();
        net.gateway.clear();
    } else if (isTamrek()) {
        // Just the address: for TAMREK the netmask, gateway and VLAN id have clear calls of their
        // own, which in turn do nothing for BORV.
        proto().tamrek().network.ip.clear();
    }
}

void ModuleControl::clearModuleInfo() {
    if (isBorv()) {
        // Clears the six texts one by one and leaves minf.code alone. Resetting the whole record
        // would also reset the code, and traceData() chooses its buffer by it.
        param::MINF_Typ& minf = proto().borv().checkRecords.minf;
        minf.maker.clear();
        minf.modelName.clear();
        minf.comment.clear();
        minf.serialNumber.clear();
        minf.MAC.clear();
        minf.softVer.clear();
    } else if (isTamrek()) {
        // The TAMREK serial number is kept apart from the version, so it survives this call until
        // clearSerialNumber().
        proto().tamrek().version = {};
    }
}

void ModuleControl::clearSerialNumber() {
    if (isTamrek())
        proto().tamrek().serialNumber.clear();
}

void ModuleControl::clearNetmask() {
    if (isTamrek())
        proto().tamrek().network.netmask.clear();
}

void ModuleControl::clearGateway() {
    if (isTamrek())
        proto().tamrek().network.gateway.clear();
}

void ModuleControl::clearVlanId() {
    if (isTamrek())
        proto().tamrek().vlan.clear();
}
