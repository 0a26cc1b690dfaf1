#ifndef KESTRANE_MAINWINDOW_CURVEDATA_H
#define KESTRANE_MAINWINDOW_CURVEDATA_H

#include <QVector>

struct TraceResult;

// A curve as the plot takes it: x in metres, y in dB, of equal length.
struct CurveData {
    QVector<double> x;
    QVector<double> y;
};

// The displayed curve of a trace record: x = i × metres per sample, y = sample / 1000 dB, with
// point 0 at 0 dB. The point count is held to the sample array's capacity; a null record or one
// without samples gives an empty curve.
CurveData traceCurve(const TraceResult* trace);

#endif
