/*
 * Holds the module's settings and carries a measurement from start to finished curve and SOR.
 * There is no timer here: callers pass in the time, and a timed run ends only when advance() is
 * called after its end. Both advance() and a keeping stop() go through finish(), which makes the
 * results that curve() and sor() hand out later.
 */
#include "sim/modulestate.h"

#include "sim/borvwords.h"

#include <QDateTime>

#include <algorithm>

namespace sim {

ModuleState::ModuleState(const Scenario& scenario)
    : version(scenario.version), setup(scenario), synthesiser(scenario.seed) {
    restoreDefaults();
}

void ModuleState::restoreDefaults() { applyBorvDefaults(borv); }

void ModuleState::resetNetwork(quint32 listeningPort) {
    network = NetworkState();
    network.port = listeningPort;
}

// The old curve is dropped at once, so hasCurve() is false until this run finishes. The previous
// SOR stays, and sor() still returns it meanwhile.
void ModuleState::startMeasurement(const Measurement& setupOfRun, qint64 now) {
    current = setupOfRun;
    current.running = true;
    current.startMs = now;
    current.generation = 0;
    lastLevels.clear();
    sorMeasured = false;
}

bool ModuleState::advance(qint64 now) {
    if (!current.due(now))
        return false;
    // The planned end counts, not the time of the call: a run started at 1000 for 5000 ms and
    // noticed at 6200 still measures 5000 ms.
    finish(current.startMs + current.durationMs);
    return true;
}

void ModuleState::stop(qint64 now, bool keep) {
    if (!current.running)
        return;
    if (keep) {
        finish(now);
    } else {
        // Nothing is made and the SOR count stays, so callers see no new file.
        current.running = false;
        current.workMode = 0;
    }
}

void ModuleState::finish(qint64 endMs) {
    // At least 1 ms, so a run stopped in the moment it started does not ask for a curve with no
    // averaging time.
    const qint64 measured = std::max<qint64>(endMs - current.startMs, 1);
    // Noise follows the averaging a real module would have done, not the sped-up clock.
    lastLevels = synthesiser.levels(current.params, measured / setup.timeScale, ~0u);
    lastSor = SorMaker::make(synthesiser, current.params, lastLevels, sorInfo(current, measured));
    sorMeasured = true;
    ++sorCount;
    finishedMs = measured;
    current.running = false;
    current.workMode = 0;
}

std::vector<float> ModuleState::curve(qint64 now) {
    if (current.running) {
        // Live curves are numbered from 1 within each run, which gives every call its own
        // generation; finish() uses ~0u for the final curve instead.
        ++current.generation;
        return synthesiser.levels(current.params, current.elapsed(now) / setup.timeScale,
                                  current.generation);
    }
    return lastLevels;
}

QByteArray ModuleState::sor() {
    // The default file is kept in lastSor, so later calls return the same bytes until a
    // measurement replaces it. sorMeasured and sorCount stay untouched, so it does not pass for a
    // measured one.
    if (lastSor.isEmpty()) {
        Measurement idle;
        idle.params.rangeM = 20000;
        idle.params.pulseNs = 250;
        const std::vector<float> levels = synthesiser.levels(idle.params, 10000.0, 0);
        lastSor = SorMaker::make(synthesiser, idle.params, levels, sorInfo(idle, 10000));
    }
    return lastSor;
}

SorInfo ModuleState::sorInfo(const Measurement& m, qint64 measuredMs) const {
    SorInfo info;
    info.dateTime = quint32(QDateTime::currentSecsSinceEpoch() + clockOffsetS);
    // Scaled back to the time a real module would have averaged, in whole seconds: 3000 ms at a
    // scale of 0.5 gives 6.
    info.averagingSeconds = quint32(measuredMs / setup.timeScale / 1000.0);
    info.moduleId = setup.family == 0 ? QString("OTDR-SIM") : setup.effectiveModelName();
    info.moduleSerial = serial;
    info.softwareRevision = version;
    info.lossThresholdDb = m.thresholds.lossDb;
    info.reflectanceThresholdDb = m.thresholds.reflectanceDb;
    info.endThresholdDb = m.thresholds.endDb;
    info.backscatterDb = m.thresholds.backscatterDb;
    return info;
}

} // namespace sim
