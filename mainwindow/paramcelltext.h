#ifndef KESTRANE_MAINWINDOW_PARAMCELLTEXT_H
#define KESTRANE_MAINWINDOW_PARAMCELLTEXT_H

#include <QString>
#include <QtGlobal>

class param;

// Texts of the parameter table's cells; numbers always with "." as decimal point.

// A range in metres: "500.000m", "2km", "2.5km", "1.25km".
QString rangeText(quint32 metres);
// A pulse width of at least 1000 ns in microseconds: "5μs", "2.5μs", "1.28μs".
QString microsecondText(qint32 ns);
// A pulse width without any name table: "750ns" below 1000 (also 0 and below), else microseconds.
QString plainPulseText(qint32 ns);
// A pulse width as the window names it: the first of params' pulse labels with that width,
// "- -" for none, else the plain text.
QString formatParamCell(const param& params, qint32 ns);

#endif
