/*
 * Holds the wavelength, range and pulse width choices as ready arrays that the constructor fills.
 */
#ifndef KESTRANE_PROTOCOLS_BORV_BORV_MEASURETABLE_H
#define KESTRANE_PROTOCOLS_BORV_BORV_MEASURETABLE_H

#include "protocols/borv/measurechoices.h"
#include "protocols/borv/optionslot.h"

#include <QtGlobal>

#include <array>

// The fixed choices of the BORV measuring-parameter dialog; nothing changes after construction.
struct BORV_MeasureTable {
    BORV_MeasureTable();

    std::array<quint32, MeasureChoices::waveCount> waves{};
    std::array<OptionSlot, MeasureChoices::rangeCount> ranges;
    std::array<OptionSlot, MeasureChoices::pulseWidthCount> pulses;
    RangePulseSlots rangePulses;
    // Parallel to waves: entry i comes from the same choice as waves[i], so both must keep one
    // order.
    std::array<double, MeasureChoices::waveCount> backscatterDefaults{};
};

#endif
