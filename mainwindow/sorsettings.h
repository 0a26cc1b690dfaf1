#ifndef KESTRANE_MAINWINDOW_SORSETTINGS_H
#define KESTRANE_MAINWINDOW_SORSETTINGS_H

#include "protocols/borv/param.h"

struct TraceResult;

// The measurement settings an opened SOR file stands for. Ghost and sampling mode get 3, which
// no dialog sets, so the table shows them as unknown and START asks for parameters again.
param::MeasureSettingTyp settingsFromTrace(const TraceResult& trace, int family);

#endif
