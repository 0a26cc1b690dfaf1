#ifndef KESTRANE_PROTOCOLS_TAMREK_TAMREK_PROTOCOL_H
#define KESTRANE_PROTOCOLS_TAMREK_TAMREK_PROTOCOL_H

#include "link/command.h"
#include "link/protocolbase.h"
#include "protocols/borv/param.h"
#include "protocols/tamrek/tk_param.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>

// The TAMREK family: frames over TCP, short text commands over the serial link, on top of the
// family's model. About 290 KiB with its buffers, so it is only ever made on the heap.
class TAMREK_Protocol : public ProtocolBase, public TK_param {
    Q_OBJECT
public:
    TAMREK_Protocol();
    ~TAMREK_Protocol() override;

    int lastErrorCode() override;
    QString errorText() override;
    ParseResult parseAnswer(QByteArray answer) override;
    int checkUserCommand(QByteArray line) override;
    QByteArray packFrame(QByteArray bytes) override;

    QByteArray displayText(QByteArray frame) const;

    // 0 sends "NavroOtdr-5200X", 1 "PD-OTDR-MODULE"; other kinds keep the name. The heartbeat
    // is rebuilt every time.
    void setModuleKind(int kind);
    QByteArray modelName() const;
    // For tests only: puts back the name the object started with.
    void resetModelName();

    QByteArray buildStartMeasure(const StartMeasureTyp& record) const;
    QByteArray buildStartMeasureLong(const StartMeasureLongTyp& record) const;
    QByteArray buildCancelMeasure(quint32 stopKind) const;
    // Empty bytes when a field lacks its NUL: the module would read past it.
    QByteArray buildSetIP(const SetIpTyp& record) const;
    QByteArray buildHeartbeat() const;
    QByteArray buildAckFrame() const;
    QByteArray buildCheckMeaStatus() const;
    QByteArray buildSetMeasureParams(const MeasureParamsTyp& record) const;
    QByteArray buildSetResetPeriod(quint32 minutes) const;

    // Serial texts, Latin-1 without line end. Flag 1 gives the query, 0 the setting and
    // anything else empty bytes for ifconfig and vlanid; the others are their bare word.
    QByteArray buildIfconfig(quint32 flag, const param::IfconfigTyp& record) const;
    QByteArray buildVlanid(quint32 flag, const QString& record) const;
    QByteArray buildIpreset(quint32 flag, const QString& record) const;
    QByteArray buildReboot(quint32 flag, const QString& record) const;
    QByteArray buildVersion(quint32 flag, const VersionTyp& record) const;
    QByteArray buildApdtemp(quint32 flag, float record) const;
    QByteArray buildCputemp(quint32 flag, float record) const;
    QByteArray buildWavelength(quint32 flag, const WavelengthTyp& record) const;
    QByteArray buildModulesn(quint32 flag, const QString& record) const;
    QByteArray buildLdapdcfg(quint32 flag, quint32 record) const;
    QByteArray buildSavemerge(quint32 flag, quint32 record) const;
    QByteArray buildRs232cali(quint32 flag, quint32 record) const;

    int moduleKind = 0;
    Command current;
    Command previous;
    Command user;
    Command heartbeat;
    QList<quint32> validIds;
    QMap<int, QString> words; // by serial key, 0 "ifconfig" to 11 "rs232cali"

private:
    // The only place the name changes, so the heartbeat always carries the current one.
    void switchModelName(const QByteArray& name);
    void rebuildHeartbeat();
    QByteArray emptyFrame(quint32 id) const;
    QByteArray wordFrame(quint32 id, quint32 value) const;
    QByteArray bareWord(quint32 key) const;

    QByteArray headerModelName;
};

#endif
