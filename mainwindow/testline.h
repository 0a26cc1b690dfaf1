#ifndef KESTRANE_MAINWINDOW_TESTLINE_H
#define KESTRANE_MAINWINDOW_TESTLINE_H

#include "mainwindow/curvedata.h"
#include "protocols/borv/param.h"

#include <QColor>
#include <QList>
#include <QString>

class QCPGraph;
class QCheckBox;
class QHBoxLayout;
class QPushButton;
class MyLabel;

// An event kept with a line, already in display units.
struct StoredEvent {
    qint32 type = 0;
    float distance = 0; // km
    float loss = 0;
    float reflectance = 0;
    float cumulativeLoss = 0;
    float attenuation = 0; // dB/km
};

// One trace on display: its graph (graph index = position in the list of lines), its legend row
// and copies of the curve and settings last written into it. The widgets belong to the legend.
struct TestLine {
    bool kept = false;
    bool selected = false;
    QCPGraph* graph = nullptr;
    quint32 xRange = 0; // m
    quint32 yRange = 0; // dB
    QHBoxLayout* row = nullptr;
    QCheckBox* checkBox = nullptr;
    MyLabel* swatch = nullptr;
    QPushButton* delButton = nullptr;
    CurveData curve;
    param::MeasureSettingTyp settings;
    QList<StoredEvent> storedEvents;
};

// A swatch colour and the style sheet that paints it.
struct LineColor {
    QString style;
    QColor color;
};

#endif
