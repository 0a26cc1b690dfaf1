#ifndef KESTRANE_OPERATIONS_MODULECONTROL_H
#define KESTRANE_OPERATIONS_MODULECONTROL_H

#include "operations/tracesamples.h"
#include "protocols/borv/param.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class Communicator;
class protocol;

// One call per module operation, whatever family is active: each call reads the family (and,
// where it matters, the link kind) when it is made, builds the family's bytes and queues them.
// Answers arrive later through Com_Result; the getters read what the parsers stored from them.
class ModuleControl {
public:
    explicit ModuleControl(Communicator* comm);

    void setNetwork(param::IP_SettingTyp settings);
    void startStopMeasure(bool start, param::MeasureSettingTyp settings);
    void acknowledgeFrame();
    void queryTemperatures(bool measuring);
    void queryMeasureStatus();
    void queryWavelength();
    void queryError();
    void queryNetwork();
    void queryStatus();
    void querySerialNumber();
    void getSorFile();
    void queryUsbMode();
    void setUsbMode(quint8 mode);
    void queryModuleInfo();
    void queryTraceData();
    void queryWaveReady();
    void setResetPeriod();

    QString makerName() const;
    QString moduleName() const;
    QString comment() const;
    QString macAddress() const;
    QString serialNumber() const;
    QString softwareVersion() const;
    QString ipAddress() const;
    QString netmask() const;
    QString gateway() const;
    QString port() const;
    QString vlanId() const;
    quint32 rangeDistance() const;
    quint32 pulseWidth() const;
    // 128 KiB by value, asked for about once a second while a curve is live.
    TraceSamplesTyp traceData() const;
    quint32 measureTime() const;

    void clearNetworkInfo();
    void clearModuleInfo();
    void clearSerialNumber();
    void clearNetmask();
    void clearGateway();
    void clearVlanId();

private:
    // How one command goes out, apart from its bytes.
    struct Shape {
        quint32 code;
        quint32 timeout;
        quint32 interval;
        quint32 query;
        quint32 mode;
    };

    protocol& proto() const;
    bool isBorv() const;
    bool isTamrek() const;
    int linkKind() const;

    void borvStart(const param::MeasureSettingTyp& settings);
    void tamrekStart(const param::MeasureSettingTyp& settings);
    // A builder that refused gives empty bytes: nothing is queued then, with a debug line.
    void queueBorv(const Shape& shape, QByteArray frame);
    void queueTamrek(const Shape& shape, QByteArray frame);

    Communicator* comm;
};

#endif
