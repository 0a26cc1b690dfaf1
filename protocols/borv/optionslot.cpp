/*
 * Copies each range's widths and names into fixed lists, stopping at the first 0: the 1 km range
 * fills five slots and leaves eight at their defaults.
 */
#include "protocols/borv/optionslot.h"

RangePulseSlots rangePulseSlots() {
    RangePulseSlots lists;
    for (std::size_t r = 0; r < MeasureChoices::rangeCount; ++r) {
        const MeasureChoices::Range& range = MeasureChoices::ranges[r];
        for (std::size_t s = 0; s < MeasureChoices::pulseSlotsPerRange; ++s) {
            const quint32 ns = range.pulses[s];
            if (ns == 0)
                break;
            lists[r][s] = {ns, QString::fromUtf8(MeasureChoices::pulseName(ns))};
        }
    }
    return lists;
}
