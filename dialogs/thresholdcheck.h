#ifndef KESTRANE_DIALOGS_THRESHOLDCHECK_H
#define KESTRANE_DIALOGS_THRESHOLDCHECK_H

#include "protocols/borv/param.h"

#include <cstddef>

// One bound on a measuring setting the parameter dialogs refuse to send outside; the message is
// marked for translation in the dialog's own context, which translates it.
struct ThresholdCheck {
    float param::MeasureSettingTyp::*field;
    float lowest;
    float highest;
    const char* message;
};

// The message of the first check the settings fail, in the table's order; null when all pass.
template <std::size_t N>
const char* failedThreshold(const param::MeasureSettingTyp& settings,
                            const ThresholdCheck (&checks)[N]) {
    for (const ThresholdCheck& check : checks) {
        const float value = settings.*check.field;
        if (value < check.lowest || value > check.highest)
            return check.message;
    }
    return nullptr;
}

#endif
