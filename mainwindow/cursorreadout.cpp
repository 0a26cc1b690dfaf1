/*
 * Formats cursor positions and A-B differences; the A-B texts use absolute differences, so
 * swapping A and B changes nothing.
 */
#include "mainwindow/cursorreadout.h"

#include <cmath>

QString cursorReadoutText(double key, double value) {
    // The lowest-numbered marker is filled first, so value takes %2 and the kilometres take %3.
    if (key > 1000)
        return QStringLiteral("x = %3km\ny = %2dB").arg(value).arg(key / 1000);
    return QStringLiteral("x = %1m\ny = %2dB").arg(key).arg(value);
}

QString abDistanceText(double keyA, double keyB) {
    const double d = std::abs(keyA - keyB);
    if (d < 1000)
        return QString::number(d, 'f', 3) + QStringLiteral("m");
    return QString::number(d / 1000, 'f', 3) + QStringLiteral("km");
}

QString abAttenuationText(double valueA, double valueB) {
    return QString::number(std::abs(valueA - valueB), 'f', 3) + QStringLiteral("dB");
}

QString abSlopeText(double keyA, double valueA, double keyB, double valueB) {
    // Metres become km for the divisor: 0.5 dB over 2500 m gives 0.200.
    const double slope =
        keyA == keyB ? 0.0 : std::abs(valueA - valueB) / (std::abs(keyA - keyB) / 1000);
    return QString::number(slope, 'f', 3) + QStringLiteral("dB/km");
}
