#ifndef KESTRANE_SIM_SCENARIO_H
#define KESTRANE_SIM_SCENARIO_H

#include "sim/faultrule.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace sim {

// Everything that makes one simulated module differ from another: family, pace, options of
// the module-side choices, and fault rules. Endpoints are runtime options, not JSON.
struct Scenario {
    // What the module does after a stop of kind 2 during a measurement.
    enum class StopReply { Result, AckOnly, TracesThenSilence };

    int family = 0;    // 0 BORV, 1 TAMREK, 2 TAMREKC
    QString modelName; // empty: the family's own
    double timeScale = 1.0;
    quint32 seed = 1;
    int answerDelayMs = 5;
    int measureMs = 0;    // > 0: every measurement lasts this long, whatever was set
    // When the first live curve comes; 0: BORV after 1 s times the time scale, TAMREK after the
    // refresh interval set at START.
    int firstCurveMs = 0;
    int minfFields = 6;   // 6, 8 or 10
    bool rstAnswers = false;
    bool startEcho = false;
    bool statusUnderOwnId = false;
    bool stateCodesUnderA0 = false;
    StopReply stopReply = StopReply::Result;
    int rebootMs = 3000;
    // The silence that ends a TAMREK serial command, which has no terminator.
    int serialBurstGapMs = 50;
    QString version = "V1.2 20240101";
    QString versionAfterUpgrade = "V1.3 20240601";
    bool rebootAfterUpgrade = false;
    // Frames the module still owed a client that went away (a result that came meanwhile) go
    // to the next client, as a real module does; false drops them at the new connection.
    bool pushesToNextClient = true;
    // The wavelengths the module has lasers for (nm), as its "wavelength" answer lists them;
    // the TAMREK parameter dialog's default, 1650, is among them so a demo runs on defaults.
    QList<quint32> wavelengths{1310, 1550, 1625, 1650};
    QList<FaultRule> faults;

    // Runtime endpoints, all on 127.0.0.1; port 0 picks a free one.
    quint16 tcpPort = 0;
    quint16 tftpPort = 0;
    bool serialPty = false;

    QString effectiveModelName() const;
    int firstCurveDelayMs() const;
    bool hasWavelength(quint32 nm) const { return wavelengths.contains(nm); }

    // Reads the JSON keys of the fields above (not the endpoints) over the given scenario.
    // False with a reason for an unknown key, a wrong type or a value out of range.
    static bool fromJson(const QByteArray& json, Scenario& scenario, QString* error);
};

} // namespace sim

#endif
