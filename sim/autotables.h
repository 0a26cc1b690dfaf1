#ifndef KESTRANE_SIM_AUTOTABLES_H
#define KESTRANE_SIM_AUTOTABLES_H

#include <QtGlobal>

namespace sim {

// The module's ranges and the pulse it picks for each when the pulse is automatic.
struct RangePulse {
    quint32 rangeM;
    quint32 pulseNs;
};

constexpr RangePulse rangePulseTable[] = {
    {1000, 10},    {5000, 50},     {10000, 100},   {20000, 250},    {40000, 500},    {60000, 1000},
    {80000, 1000}, {100000, 2500}, {160000, 5000}, {200000, 10000}, {300000, 20000},
};

// Automatic range (0): the smallest range that holds the fibre with a fifth to spare.
inline quint32 resolveRange(quint32 rangeM, double fibreEndM) {
    if (rangeM != 0)
        return rangeM;
    for (const RangePulse& row : rangePulseTable) {
        if (row.rangeM >= fibreEndM * 1.2)
            return row.rangeM;
    }
    return rangePulseTable[sizeof rangePulseTable / sizeof rangePulseTable[0] - 1].rangeM;
}

// Automatic pulse (0): the pulse of the nearest range at or above the one measured.
inline quint32 resolvePulse(quint32 pulseNs, quint32 rangeM) {
    if (pulseNs != 0)
        return pulseNs;
    for (const RangePulse& row : rangePulseTable) {
        if (row.rangeM >= rangeM)
            return row.pulseNs;
    }
    return rangePulseTable[sizeof rangePulseTable / sizeof rangePulseTable[0] - 1].pulseNs;
}

} // namespace sim

#endif
