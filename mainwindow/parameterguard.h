#ifndef KESTRANE_MAINWINDOW_PARAMETERGUARD_H
#define KESTRANE_MAINWINDOW_PARAMETERGUARD_H

class QTableWidget;

// START is refused until the parameter table shows settings the module can use: a wavelength,
// an accuracy and, for the TAMREK families, a measuring time.
bool parametersSet(const QTableWidget* paramTable, int family);

#endif
