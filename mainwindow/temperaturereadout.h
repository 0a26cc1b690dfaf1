#ifndef KESTRANE_MAINWINDOW_TEMPERATUREREADOUT_H
#define KESTRANE_MAINWINDOW_TEMPERATUREREADOUT_H

#include <QString>

// How one module temperature is shown in the status bar: green inside the working range, red
// outside it, and a black "----" for values no sensor gives (the window blanks with 1000).
struct TemperatureReadout {
    QString style;
    QString text;
};

TemperatureReadout temperatureReadout(float celsius);

#endif
