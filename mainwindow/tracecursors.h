#ifndef KESTRANE_MAINWINDOW_TRACECURSORS_H
#define KESTRANE_MAINWINDOW_TRACECURSORS_H

#include <QObject>

class CustomTracer;
class PlotReplots;
class QCPAbstractItem;
class QCPItemText;
class QCustomPlot;
class QMouseEvent;
class QTableWidget;
struct TraceResult;

// The measuring cursors A and B with their read-out labels and the A-B rows of the result
// table. Exactly one cursor is active; a press on a handle makes it active and drags it.
class TraceCursors : public QObject {
    Q_OBJECT
public:
    // trace is the record whose events the event table lists; it must outlive this object.
    TraceCursors(QCustomPlot* plot, PlotReplots& replots, const TraceResult* trace,
                 QTableWidget* resultTable);

    // A at 25 %, B at 50 % of the trace on graph lineIndex, A active; an index beyond the
    // plot's graphs is ignored.
    void placeCursors(quint8 lineIndex);
    // No replot.
    void setCursorsVisible(bool visible);
    // Moves the active cursor to the event of that row; a row beyond the events is ignored.
    void on_tableWidget_event_cellClicked(int row, int column);
    // Rows 4 to 6 of the result table.
    void updateCursorResults();

    CustomTracer* cursorA() const { return m_cursorA; }
    QCPItemText* cursorALabel() const { return m_cursorALabel; }
    bool draggingA() const { return m_draggingA; }
    CustomTracer* cursorB() const { return m_cursorB; }
    QCPItemText* cursorBLabel() const { return m_cursorBLabel; }
    bool draggingB() const { return m_draggingB; }

public slots:
    void mousePress(QMouseEvent* event);
    void mouseMove(QMouseEvent* event);
    void mouseRelease(QMouseEvent* event);
    void itemClick(QCPAbstractItem* item, QMouseEvent* event);

private:
    void createCursors();
    // Metres per pixel of the distance axis at the current zoom; 0 before the plot is laid out.
    float metresPerPixel() const;
    // Read-out text and place of a cursor's label; ratio is its height in the axis rect.
    void showReadout(CustomTracer* cursor, QCPItemText* label, double ratio, float mpp);

    QCustomPlot* const m_plot;
    PlotReplots& m_replots;
    const TraceResult* const m_trace;
    QTableWidget* const m_resultTable;
    CustomTracer* m_cursorA = nullptr;
    QCPItemText* m_cursorALabel = nullptr;
    bool m_draggingA = false;
    CustomTracer* m_cursorB = nullptr;
    QCPItemText* m_cursorBLabel = nullptr;
    bool m_draggingB = false;
};

#endif
