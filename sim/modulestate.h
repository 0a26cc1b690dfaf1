#ifndef KESTRANE_SIM_MODULESTATE_H
#define KESTRANE_SIM_MODULESTATE_H

#include "sim/measurement.h"
#include "sim/scenario.h"
#include "sim/sormaker.h"
#include "sim/tracesynth.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

#include <vector>

namespace sim {

struct NetworkState {
    QString ip = "127.0.0.1";
    QString mask = "255.255.255.0";
    QString gateway = "127.0.0.1";
    quint32 port = 0; // the listening port until a NET setting says otherwise
    QString vlan = "64";
};

// The one module behind every channel: settings, network, versions, usbmode and the
// measurement. It outlives connections; nothing here knows about transports.
class ModuleState {
public:
    explicit ModuleState(const Scenario& scenario);

    const Scenario& scenario() const { return setup; }
    const TraceSynth& synth() const { return synthesiser; }

    // BORV values by word, as stored by settings and read back by queries.
    QVector<double>& values(const QString& word) { return borv[word]; }
    void restoreDefaults();
    void resetNetwork(quint32 listeningPort);

    void startMeasurement(const Measurement& setup, qint64 now);
    // Ends a measurement whose time is over; true when it ended now and made its SOR.
    bool advance(qint64 now);
    // Ends it at once: keep makes the SOR of what was measured, otherwise it is discarded.
    void stop(qint64 now, bool keep);
    const Measurement& measurement() const { return current; }
    // The newest curve: a live one while measuring, else the last finished one.
    std::vector<float> curve(qint64 now);
    bool hasCurve() const { return !lastLevels.empty(); }
    // The newest SOR; a default one, made once, before any measurement.
    QByteArray sor();
    bool measuredSor() const { return sorMeasured; }
    // Counts the SOR files made by measurements, so callers notice a new one.
    int sorSerial() const { return sorCount; }
    // How long the last finished measurement ran on the module's clock.
    qint64 lastDurationMs() const { return finishedMs; }

    NetworkState network;
    QString version;
    QString serial = "SIM0001";
    QString usbmode = "TMC";
    qint64 clockOffsetS = 0;
    int timeZone = 8;
    // TAMREK extra measurement parameters and the idle reset period.
    float reflectanceDb = -65.0f;
    quint32 accuracy = 1;
    quint32 ghost = 0;
    float backscatterDb = -82.1f;
    quint32 resetPeriodMin = 0;

private:
    void finish(qint64 now);
    SorInfo sorInfo(const Measurement& m, qint64 measuredMs) const;

    const Scenario setup;
    TraceSynth synthesiser;
    QHash<QString, QVector<double>> borv;
    Measurement current;
    std::vector<float> lastLevels;
    QByteArray lastSor;
    bool sorMeasured = false;
    int sorCount = 0;
    qint64 finishedMs = 0;
};

} // namespace sim

#endif
