#ifndef KESTRANE_TESTS_SIM_SIMSTART_H
#define KESTRANE_TESTS_SIM_SIMSTART_H

#include "sim/simmodule.h"

#include <QByteArray>

#include <memory>

// A started simulator of the family, its scenario read from JSON over the defaults; a scenario
// that does not read or a module that does not start gives a warning and an unstarted module,
// whose zero ports the tests then refuse.
std::unique_ptr<sim::SimModule> startSimulator(int family, const QByteArray& json = "{}",
                                               bool serialPty = false);

#endif
