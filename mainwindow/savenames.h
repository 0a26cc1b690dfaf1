#ifndef KESTRANE_MAINWINDOW_SAVENAMES_H
#define KESTRANE_MAINWINDOW_SAVENAMES_H

#include "protocols/borv/param.h"

#include <QString>

class QTableWidget;

// The four texts a saved SOR file is named by, taken from the parameter table as the user sees
// it: wavelength, range, pulse width and the averaging (BORV) or measuring time (TAMREK).
struct SaveNames {
    QString wave;
    QString range;
    QString pulse;
    QString time;
};

SaveNames saveNames(const QTableWidget* paramTable, int family,
                    const param::MeasureSettingTyp& settings);

#endif
