#include "protocols/tamrek/tamrek_protocol.h"

#include "protocols/tamrek/commandids.h"
#include "protocols/tamrek/framewriter.h"
#include "protocols/tamrek/modelnames.h"
#include "protocols/tamrek/serialwords.h"

#include <cstring>

namespace {

constexpr quint32 settingFlag = 0;
constexpr quint32 queryFlag = 1;

constexpr quint32 heartbeatTimeout = 500;
constexpr quint32 frameCommandType = 1;
constexpr quint32 heartbeatMode = 3;

void writeStartWords(FrameWriter& writer, const TK_param::StartMeasureTyp& record) {
    writer.word(record.otdrMode);
    writer.word(record.word1);
    writer.word(0); // reserved
    writer.word(record.dataRefresh);
    writer.word(record.refreshPeriod);
    writer.word(record.wavelength);
    writer.word(record.range);
    writer.word(record.pulseWidth);
    writer.word(record.measureTime);
    writer.real(record.ior);
    writer.real(record.endThreshold);
    writer.real(record.lossThreshold);
}

bool hasNul(const char* field) {
    return std::memchr(field, '\0', TK_param::SetIpTyp::fieldSize) != nullptr;
}

} // namespace

TAMREK_Protocol::TAMREK_Protocol() {
    for (quint32 id : TamrekIds::accepted)
        validIds.append(id);
    for (std::size_t key = 0; key < SerialWords::count; ++key)
        words.insert(int(key), QString::fromLatin1(SerialWords::listed[key]));
    switchModelName(ModelNames::initial);
}

TAMREK_Protocol::~TAMREK_Protocol() = default;

int TAMREK_Protocol::lastErrorCode() { return errorCode; }

QString TAMREK_Protocol::errorText() { return QString(); }

ProtocolBase::ParseResult TAMREK_Protocol::parseAnswer(QByteArray answer) {
    Q_UNUSED(answer);
    return Unkonwn;
}

int TAMREK_Protocol::checkUserCommand(QByteArray line) {
    // Typed lines are never accepted for this family.
    Q_UNUSED(line);
    return 0;
}

QByteArray TAMREK_Protocol::packFrame(QByteArray bytes) { return bytes; }

QByteArray TAMREK_Protocol::displayText(QByteArray frame) const {
    Q_UNUSED(frame);
    return QByteArray();
}

void TAMREK_Protocol::setModuleKind(int kind) {
    moduleKind = kind;
    if (kind >= 0 && kind < ModelNames::kindCount)
        switchModelName(ModelNames::known[kind]);
    else
        rebuildHeartbeat();
}

QByteArray TAMREK_Protocol::modelName() const { return headerModelName; }

void TAMREK_Protocol::resetModelName() { switchModelName(ModelNames::initial); }

void TAMREK_Protocol::switchModelName(const QByteArray& name) {
    headerModelName = name;
    rebuildHeartbeat();
}

void TAMREK_Protocol::rebuildHeartbeat() {
    heartbeat = Command{TamrekIds::Heartbeat, heartbeatTimeout, frameCommandType, 0,
                        heartbeatMode,        buildHeartbeat()};
}

QByteArray TAMREK_Protocol::emptyFrame(quint32 id) const {
    return FrameWriter(headerModelName, id).finish();
}

QByteArray TAMREK_Protocol::wordFrame(quint32 id, quint32 value) const {
    FrameWriter writer(headerModelName, id);
    writer.word(value);
    return writer.finish();
}

QByteArray TAMREK_Protocol::buildStartMeasure(const StartMeasureTyp& record) const {
    FrameWriter writer(headerModelName, TamrekIds::StartMeasure);
    writeStartWords(writer, record);
    return writer.finish();
}

QByteArray TAMREK_Protocol::buildStartMeasureLong(const StartMeasureLongTyp& record) const {
    FrameWriter writer(headerModelName, TamrekIds::StartMeasure);
    writeStartWords(writer, record);
    writer.real(record.reflectThreshold);
    writer.real(record.word13);
    writer.real(record.backscatter);
    writer.word(0); // reserved
    return writer.finish();
}

QByteArray TAMREK_Protocol::buildCancelMeasure(quint32 stopKind) const {
    return wordFrame(TamrekIds::CancelMeasure, stopKind);
}

QByteArray TAMREK_Protocol::buildSetIP(const SetIpTyp& record) const {
    if (!hasNul(record.ip) || !hasNul(record.netmask) || !hasNul(record.gateway))
        return QByteArray();
    FrameWriter writer(headerModelName, TamrekIds::SetIP);
    writer.field(record.ip, SetIpTyp::fieldSize);
    writer.field(record.netmask, SetIpTyp::fieldSize);
    writer.field(record.gateway, SetIpTyp::fieldSize);
    return writer.finish();
}

QByteArray TAMREK_Protocol::buildHeartbeat() const { return emptyFrame(TamrekIds::Heartbeat); }

QByteArray TAMREK_Protocol::buildAckFrame() const { return emptyFrame(TamrekIds::AckFrame); }

QByteArray TAMREK_Protocol::buildCheckMeaStatus() const {
    return emptyFrame(TamrekIds::CheckMeaStatus);
}

QByteArray TAMREK_Protocol::buildSetMeasureParams(const MeasureParamsTyp& record) const {
    FrameWriter writer(headerModelName, TamrekIds::SetMeasureParams);
    writer.real(record.reflectThreshold);
    writer.word(record.samplingAccuracy);
    writer.word(record.ghost);
    writer.real(record.backscatter);
    for (std::size_t i = 0; i < record.reserved.size(); ++i)
        writer.word(0);
    return writer.finish();
}

QByteArray TAMREK_Protocol::buildSetResetPeriod(quint32 minutes) const {
    return wordFrame(TamrekIds::SetResetPeriod, minutes);
}

QByteArray TAMREK_Protocol::bareWord(quint32 key) const { return words.value(int(key)).toLatin1(); }

QByteArray TAMREK_Protocol::buildIfconfig(quint32 flag, const param::IfconfigTyp& record) const {
    if (flag == queryFlag)
        return bareWord(SerialWords::Ifconfig);
    if (flag != settingFlag)
        return QByteArray();
    // The module takes the gateway as its "broadcast" argument; the VLAN id has its own command.
    const QString text = words.value(SerialWords::Ifconfig) + " eth0 " + record.ip + " netmask " +
                         record.netmask + " broadcast " + record.gateway;
    return text.toLatin1();
}

QByteArray TAMREK_Protocol::buildVlanid(quint32 flag, const QString& record) const {
    if (flag == queryFlag)
        return bareWord(SerialWords::Vlanid);
    if (flag != settingFlag)
        return QByteArray();
    return (words.value(SerialWords::Vlanid) + ' ' + record).toLatin1();
}

QByteArray TAMREK_Protocol::buildIpreset(quint32, const QString&) const {
    return bareWord(SerialWords::Ipreset);
}

QByteArray TAMREK_Protocol::buildReboot(quint32, const QString&) const {
    return bareWord(SerialWords::Reboot);
}

QByteArray TAMREK_Protocol::buildVersion(quint32, const VersionTyp&) const {
    return bareWord(SerialWords::Version);
}

QByteArray TAMREK_Protocol::buildApdtemp(quint32, float) const {
    return bareWord(SerialWords::Apdtemp);
}

QByteArray TAMREK_Protocol::buildCputemp(quint32, float) const {
    return bareWord(SerialWords::Cputemp);
}

QByteArray TAMREK_Protocol::buildWavelength(quint32, const WavelengthTyp&) const {
    return bareWord(SerialWords::Wavelength);
}

QByteArray TAMREK_Protocol::buildModulesn(quint32, const QString&) const {
    return bareWord(SerialWords::Modulesn);
}

QByteArray TAMREK_Protocol::buildLdapdcfg(quint32, quint32) const {
    return bareWord(SerialWords::Ldapdcfg);
}

QByteArray TAMREK_Protocol::buildSavemerge(quint32, quint32) const {
    return bareWord(SerialWords::Savemerge);
}

QByteArray TAMREK_Protocol::buildRs232cali(quint32, quint32) const {
    return bareWord(SerialWords::Rs232cali);
}
