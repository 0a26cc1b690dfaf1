#ifndef KESTRANE_MAINWINDOW_CURSORREADOUT_H
#define KESTRANE_MAINWINDOW_CURSORREADOUT_H

#include <QString>

// The texts beside a cursor and in the A-B rows of the result table; keys in metres, values in
// dB.

// Two lines, "x = ..." and "y = ...dB"; x in km beyond 1000 m.
QString cursorReadoutText(double key, double value);
QString abDistanceText(double keyA, double keyB);
QString abAttenuationText(double valueA, double valueB);
// dB per km between the cursors; 0 when they stand at the same distance.
QString abSlopeText(double keyA, double valueA, double keyB, double valueB);

#endif
