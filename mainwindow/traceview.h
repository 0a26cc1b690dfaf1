#ifndef KESTRANE_MAINWINDOW_TRACEVIEW_H
#define KESTRANE_MAINWINDOW_TRACEVIEW_H

#include "mainwindow/testlines.h"
#include "mainwindow/tracecursors.h"
#include "mainwindow/traceplot.h"

#include <QObject>

class QTableWidget;
class QVBoxLayout;
class QWidget;
class Ui_QTmodule;

// The form widgets the trace display works in.
struct TraceViewWidgets {
    QWidget* plotHost = nullptr;         // widget_otdr, which gets the plot and a layout
    QVBoxLayout* legend = nullptr;       // verticalLayout_Legend
    QTableWidget* eventTable = nullptr;  // tableWidget_event, emptied by addTestLine
    QTableWidget* resultTable = nullptr; // tableWidget_MeaResult, A-B rows 4 to 6

    static TraceViewWidgets fromForm(const Ui_QTmodule& ui);
};

// The window's trace display: the plot with its event markers, the test line and its legend,
// and the cursors A and B with their read-outs. Built complete (plot styled, cursors made,
// hidden); the window then adds its one test line.
//
// QTmodule owns one instance and forwards to it: setupPlot's work is this constructor;
// clearEventMarkers; addTestLine (with params.settings), selectTestLine, setCurveData,
// setLineRange, setLineSettings, setLineCurve, addEventMarkers; placeCursors,
// setCursorsVisible, updateCursorResults; on_tableWidget_event_cellClicked. It connects
// testLineSelected to its fillResultTable and fillEventTableFromLine, and its Ctrl key handling
// sets plot()->axisRect()->setRangeZoom. The plot's mouse signals are handled here.
class TraceView : public QObject {
    Q_OBJECT
public:
    // trace is the window's record (TraceStore::trace()); it must outlive this object.
    TraceView(const TraceViewWidgets& widgets, const TraceResult* trace, QObject* parent = nullptr);

    QCustomPlot* plot() const { return m_plot.plot(); }
    // Replots now, or once at the end of showing a trace.
    void replot() { m_plot.replots().replot(); }
    // Held while a trace is shown: the curve, markers and cursors end in one replot.
    PlotReplots& replots() { return m_plot.replots(); }

    void clearEventMarkers() { m_plot.clearEventMarkers(); }
    void addEventMarkers(const TraceResult* trace) { m_plot.addEventMarkers(trace); }
    const QList<customEventMarker*>& eventMarkers() const { return m_plot.eventMarkers(); }

    void addTestLine(const param::MeasureSettingTyp& current) { m_lines.addTestLine(current); }
    bool selectTestLine(quint8 index) { return m_lines.selectTestLine(index); }
    void setCurveData(CurveData curve) { m_lines.setCurveData(std::move(curve)); }
    void setLineRange(quint32 xRange, quint32 yRange) { m_lines.setLineRange(xRange, yRange); }
    void setLineSettings(param::MeasureSettingTyp settings) { m_lines.setLineSettings(settings); }
    void setLineCurve(CurveData curve) { m_lines.setLineCurve(std::move(curve)); }
    const QList<TestLine*>& testLines() const { return m_lines.testLines(); }
    // The axes to 0 .. the newest line's spans, the view a double-click comes back to; the
    // caller replots.
    void viewNewestLine();
    TestLines& lines() { return m_lines; }

    void placeCursors(quint8 lineIndex) { m_cursors.placeCursors(lineIndex); }
    void setCursorsVisible(bool visible) { m_cursors.setCursorsVisible(visible); }
    void updateCursorResults() { m_cursors.updateCursorResults(); }
    void on_tableWidget_event_cellClicked(int row, int column) {
        m_cursors.on_tableWidget_event_cellClicked(row, column);
    }
    TraceCursors& cursors() { return m_cursors; }

signals:
    // A test line was selected and the cursors placed on it; the tables follow.
    void testLineSelected(quint8 index);

public slots:
    // Axes back to the spans of the first selected line.
    void mouseDoubleClick(QMouseEvent* event);
    void on_customPoltReset();
    void contextMenu(QPoint position);

private:
    TracePlot m_plot;
    TraceCursors m_cursors;
    TestLines m_lines;
};

#endif
