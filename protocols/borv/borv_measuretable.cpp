/*
 * Fills the dialog's table once from the MeasureChoices lists, decoding the names as UTF-8, so
 * that an index in a list is also the index in the array made from it.
 */
#include "protocols/borv/borv_measuretable.h"

BORV_MeasureTable::BORV_MeasureTable() : rangePulses(rangePulseSlots()) {
    for (std::size_t i = 0; i < MeasureChoices::waveCount; ++i) {
        waves[i] = MeasureChoices::waves[i].nm;
        backscatterDefaults[i] = MeasureChoices::waves[i].backscatter;
    }
    for (std::size_t i = 0; i < MeasureChoices::rangeCount; ++i)
        ranges[i] = {MeasureChoices::ranges[i].metres,
                     QString::fromUtf8(MeasureChoices::ranges[i].name)};
    for (std::size_t i = 0; i < MeasureChoices::pulseWidthCount; ++i)
        pulses[i] = {MeasureChoices::pulseWidths[i].ns,
                     QString::fromUtf8(MeasureChoices::pulseWidths[i].name)};
}
