#ifndef KESTRANE_MAINWINDOW_LIVECURVES_H
#define KESTRANE_MAINWINDOW_LIVECURVES_H

#include "mainwindow/curvedata.h"

#include <QtGlobal>

struct TraceSamplesTyp;

// Curves of a running measurement, spread over the range in force; point 0 always at 0 dB.
// A count beyond the sample array is held to the array.

// BORV: levels in thousandths of a dB; a range of 0 spaces the points 1 m apart.
CurveData borvLiveCurve(const TraceSamplesTyp& samples, quint32 rangeM);

// TAMREK: family 1 levels are thousandths of a dB offset by 5 dB, family 2 levels count down
// from 65535.
CurveData tamrekLiveCurve(const quint16* samples, quint32 count, quint32 capacity, quint32 rangeM,
                          bool kind1);

#endif
