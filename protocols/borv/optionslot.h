#ifndef KESTRANE_PROTOCOLS_BORV_OPTIONSLOT_H
#define KESTRANE_PROTOCOLS_BORV_OPTIONSLOT_H

#include "protocols/borv/measurechoices.h"

#include <QString>
#include <QtGlobal>

#include <array>

// One selector position: the value it stands for and the text it shows.
struct OptionSlot {
    quint32 value = 0;
    QString name;
};

using PulseSlotList = std::array<OptionSlot, MeasureChoices::pulseSlotsPerRange>;
using RangePulseSlots = std::array<PulseSlotList, MeasureChoices::rangeCount>;

// The allowed pulse widths of every range, named; unused slots stay {0, ""}.
RangePulseSlots rangePulseSlots();

#endif
