/*
 * Shows dashes from 1000 degrees either way, otherwise one decimal, red below -50 or above 80;
 * exactly 80 stays green.
 */
#include "mainwindow/temperaturereadout.h"

TemperatureReadout temperatureReadout(float celsius) {
    if (celsius <= -1000.0f || celsius >= 1000.0f)
        return {"color:rgb(0,0,0);", "----"};
    const bool outside = celsius < -50.0f || celsius > 80.0f;
    return {outside ? "color:rgb(180,0,0);" : "color:rgb(0,180,0);",
            QString::number(double(celsius), 'f', 1) + QChar(0x2103)};
}
