#ifndef KESTRANE_SIM_MODSIMOPTIONS_H
#define KESTRANE_SIM_MODSIMOPTIONS_H

#include "sim/scenario.h"

#include <QStringList>

// The command line of kestrane-modsim, read into a scenario.
struct ModsimOptions {
    sim::Scenario scenario;
    bool verbose = false;

    // False with the reason for anything that cannot be served: an unknown option, an address
    // other than 127.0.0.1, a scenario file that cannot be read or has an unknown key.
    static bool parse(const QStringList& arguments, ModsimOptions& options, QString* error);
};

#endif
