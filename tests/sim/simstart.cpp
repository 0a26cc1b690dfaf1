/*
 * Sets the family and pty choice in a scenario, reads the JSON on top of them and starts a module
 * from the result, which is returned even after a warning.
 */
#include "simstart.h"

#include <QDebug>

std::unique_ptr<sim::SimModule> startSimulator(int family, const QByteArray& json, bool serialPty) {
    sim::Scenario scenario;
    scenario.family = family;
    scenario.serialPty = serialPty;
    QString error;
    if (!sim::Scenario::fromJson(json.isEmpty() ? "{}" : json, scenario, &error))
        qWarning() << "scenario:" << error;
    auto module = std::make_unique<sim::SimModule>(scenario);
    if (!module->start(&error))
        qWarning() << "simulator did not start:" << error;
    return module;
}
