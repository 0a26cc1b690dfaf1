#ifndef KESTRANE_MAINWINDOW_TESTLINES_H
#define KESTRANE_MAINWINDOW_TESTLINES_H

#include "mainwindow/testline.h"

#include <QObject>

class PlotReplots;
class QCustomPlot;
class QTableWidget;
class QVBoxLayout;

// The displayed traces: one graph and one legend row per line. Every trace is written into the
// newest line; a new line is only made while there is none, so the window keeps exactly one.
class TestLines : public QObject {
    Q_OBJECT
public:
    TestLines(QCustomPlot* plot, PlotReplots& replots, QVBoxLayout* legend,
              QTableWidget* eventTable, QTableWidget* resultTable);
    ~TestLines() override;

    // Makes the first line with the current settings' range as its x span; nothing when a line
    // exists.
    void addTestLine(const param::MeasureSettingTyp& current);
    QColor randomLineColor();
    // False, and nothing changed, for an index beyond the lines. Emits lineSelected for the line.
    bool selectTestLine(quint8 index);

    // Each of these works on the newest line and does nothing while there is none.
    void setCurveData(CurveData curve);
    void setLineRange(quint32 xRange, quint32 yRange);
    void setLineSettings(param::MeasureSettingTyp settings);
    void setLineCurve(CurveData curve);

    const QList<TestLine*>& testLines() const { return m_lines; }
    const QList<LineColor>& lineColors() const { return m_lineColors; }

signals:
    // Emitted while the line is being selected: cursors and tables follow it.
    void lineSelected(quint8 index);

public slots:
    // Check boxes (visibility) and swatches (selection).
    void on_TestLine_Click(int state);
    // Del buttons.
    void on_TestLine_Click();

private:
    void removeLine(int index);

    QCustomPlot* const m_plot;
    PlotReplots& m_replots;
    QVBoxLayout* const m_legend;
    QTableWidget* const m_eventTable;
    QTableWidget* const m_resultTable;
    QList<TestLine*> m_lines;
    QList<LineColor> m_lineColors;
};

#endif
