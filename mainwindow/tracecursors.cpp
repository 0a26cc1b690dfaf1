/*
 * Two tracers ride on one graph of the plot, each with a text label, and the differences between
 * them fill rows 4 to 6 of the result table. placeCursors binds both to a graph and shows them.
 * From then on a press picks the active cursor and sets its drag flag, moves shift the flagged
 * cursor, and a release clears the flags. A click in the event table moves the active cursor
 * instead. In each case the key is set first, the position is recomputed from the graph, and only
 * then are label and table texts read from it.
 */
#include "mainwindow/tracecursors.h"

#include "mainwindow/cursorreadout.h"
#include "mainwindow/customtracer.h"
#include "mainwindow/plotreplots.h"
#include "mainwindow/tracerposition.h"
#include "sor/traceresult.h"

#include <QTableWidget>

#include <algorithm>

namespace {

// Pixels, like the mouse's y that a drag later stores in handleY.
constexpr int HandleStartY = 240;
// Turned into metres at the current zoom: at 2 m per pixel the label starts 60 m right of its
// cursor.
constexpr float LabelOffsetPixels = 30;
// A label dragged below the axis rect stops just inside it, B a little higher than A.
constexpr double LowestRatioA = 0.99;
constexpr double LowestRatioB = 0.96;

// The plot takes ownership of the item. It stays hidden because it has no graph yet; placeCursors
// shows it.
CustomTracer* makeCursor(QCustomPlot* plot, int id) {
    auto* cursor = new CustomTracer(plot);
    cursor->setLayer(QStringLiteral("overlay"));
    cursor->cursorId = id;
    cursor->setPen(QPen(Qt::red, 1));
    cursor->setBrush(QBrush(Qt::red));
    cursor->setStyle(QCPItemTracer::tsCircle);
    cursor->setSize(20);
    cursor->setVisible(false);
    return cursor;
}

// The two position types differ on purpose: x is a distance, so the label follows its cursor
// through zooming, while y is a fraction of the axis rect (0 top, 1 bottom), so zooming the level
// axis does not move it.
QCPItemText* makeLabel(QCustomPlot* plot) {
    auto* label = new QCPItemText(plot);
    label->setLayer(QStringLiteral("overlay"));
    label->position->setTypeX(QCPItemPosition::ptPlotCoords);
    label->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
    label->setColor(QColor(233, 150, 122));
    // The position is the text's top-left corner; at ratio 1 the whole text would lie below the
    // axis rect.
    label->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// With B's lowest of 0.96, -0.2 gives 0, 0.4 stays 0.4 and 1.3 gives 0.96.
double clampedRatio(double ratio, double lowest) {
    if (ratio < 0)
        return 0;
    if (ratio > 1.0)
        return lowest;
    return ratio;
}

// setGraphKey only stores the key; position->key() and position->value() change when
// updateTracerPosition runs, so that call comes last. Interpolation takes the level between two
// samples instead of jumping to the nearest one.
void placeOnGraph(CustomTracer* cursor, QCPGraph* graph, double key, bool active) {
    setTracerGraph(cursor, graph);
    cursor->setGraphKey(key);
    cursor->setInterpolating(true);
    cursor->handleY = HandleStartY;
    cursor->active = active;
    updateTracerPosition(cursor);
}

// The table owns the new item and deletes the one it replaces, so a fresh item per update does not
// leak.
void setResultCell(QTableWidget* table, int row, const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    table->setItem(row, 0, item);
}

} // namespace

TraceCursors::TraceCursors(QCustomPlot* plot, PlotReplots& replots, const TraceResult* trace,
                           QTableWidget* resultTable)
    : m_plot(plot), m_replots(replots), m_trace(trace), m_resultTable(resultTable) {
    createCursors();
}

void TraceCursors::createCursors() {
    // The ids 0 for A and 1 for B must match the ones passed to handleRect and handleTopRatio
    // further down.
    m_cursorA = makeCursor(m_plot, 0);
    m_cursorALabel = makeLabel(m_plot);
    m_cursorB = makeCursor(m_plot, 1);
    m_cursorBLabel = makeLabel(m_plot);

    connect(m_plot, &QCustomPlot::mousePress, this, &TraceCursors::mousePress);
    connect(m_plot, &QCustomPlot::mouseMove, this, &TraceCursors::mouseMove);
    connect(m_plot, &QCustomPlot::mouseRelease, this, &TraceCursors::mouseRelease);
    connect(m_plot, &QCustomPlot::itemClick, this, &TraceCursors::itemClick);

    m_cursorALabel->setVisible(false);
    m_cursorBLabel->setVisible(false);
    m_draggingA = false;
    m_draggingB = false;
    m_plot->setInteraction(QCP::iRangeDrag, true);
    m_replots.replot();
}

// A range of 0 to 1000 m across 500 pixels gives 2. The 0 for a plot without width avoids a
// division by zero and just drops the label's offset.
float TraceCursors::metresPerPixel() const {
    const QCPAxis* axis = m_plot->xAxis;
    const int width = axis->axisRect()->width();
    if (width <= 0)
        return 0;
    return float(axis->range().size() / width);
}

// Reads the key back from the position, not from the mouse or the event, because QCustomPlot holds
// a tracer at the first or last sample when its key lies outside the data. Call it after
// updateTracerPosition. With key 500 and 2 m per pixel the label goes to 560.
void TraceCursors::showReadout(CustomTracer* cursor, QCPItemText* label, double ratio, float mpp) {
    const double key = cursor->position->key();
    label->setText(cursorReadoutText(key, cursor->position->value()));
    label->position->setCoords(key + LabelOffsetPixels * mpp, ratio);
}

void TraceCursors::placeCursors(quint8 lineIndex) {
    if (!m_trace || lineIndex >= m_plot->graphCount())
        return;
    const float mpp = metresPerPixel();
    // 20000 points at 0.5 m make 10000 m, which puts A at 2500 m and B at 5000 m.
    const float length = float(m_trace->PointCount) * m_trace->Resolution;
    QCPGraph* graph = m_plot->graph(lineIndex);
    placeOnGraph(m_cursorA, graph, length * 0.25f, true);
    placeOnGraph(m_cursorB, graph, length * 0.5f, false);
    // The labels go by the handles where the next drawing puts them; drawing the whole plot
    // just to learn that would double the cost of showing a trace.
    m_cursorA->placeHandle();
    m_cursorB->placeHandle();
    showReadout(m_cursorA, m_cursorALabel, m_cursorA->handleTopRatio(0), mpp);
    showReadout(m_cursorB, m_cursorBLabel, m_cursorB->handleTopRatio(1), mpp);
    m_replots.replot();
    m_cursorA->setVisible(true);
    m_cursorB->setVisible(true);
    m_cursorALabel->setVisible(true);
    m_cursorBLabel->setVisible(true);
}

void TraceCursors::setCursorsVisible(bool visible) {
    m_cursorA->setVisible(visible);
    m_cursorALabel->setVisible(visible);
    m_cursorB->setVisible(visible);
    m_cursorBLabel->setVisible(visible);
}

// A press that misses both handles leaves flags and active cursor alone, so the event table keeps
// moving the cursor grabbed last.
void TraceCursors::mousePress(QMouseEvent* event) {
    const QPoint point = event->pos();
    if (m_cursorA->handleRect(0).contains(point)) {
        m_draggingA = true;
        m_draggingB = false;
        m_cursorA->active = true;
        m_cursorB->active = false;
    }
    // Where the handles overlap, B wins.
    if (m_cursorB->handleRect(1).contains(point)) {
        m_draggingA = false;
        m_draggingB = true;
        m_cursorA->active = false;
        m_cursorB->active = true;
    }
    // The keys have not changed; this only takes the levels afresh from the graph's present data.
    updateTracerPosition(m_cursorA);
    updateTracerPosition(m_cursorB);
}

// QCustomPlot tracks the mouse with no button down too, so the drag flags decide whether a cursor
// moves. The zoom rectangle is cancelled here and not in mousePress, because QCustomPlot emits
// that signal before it opens the rectangle.
void TraceCursors::mouseMove(QMouseEvent* event) {
    const float mpp = metresPerPixel();
    const int height = m_plot->yAxis->axisRect()->height();
    auto drag = [&](CustomTracer* cursor, QCPItemText* label, int id, double lowest) {
        // Otherwise the plot could pan under the cursor; mouseRelease turns it on again.
        m_plot->setInteraction(QCP::iRangeDrag, false);
        // The press on the handle also opened the zoom rectangle; releasing it would zoom into
        // the path of the drag.
        if (m_plot->selectionRect()->isActive())
            m_plot->selectionRect()->cancel();
        cursor->setGraphKey(m_plot->xAxis->pixelToCoord(event->pos().x()));
        cursor->setInterpolating(true);
        // Keeps the handle reachable: in a rect 650 pixels high, a mouse y of -15 gives 0 and 900
        // gives 650.
        cursor->handleY = std::min(height, std::max(0, event->pos().y()));
        updateTracerPosition(cursor);
        // The ratio comes from the previous drawing: the label follows one step behind.
        showReadout(cursor, label, clampedRatio(cursor->handleTopRatio(id), lowest), mpp);
        updateCursorResults();
    };
    if (m_draggingA)
        drag(m_cursorA, m_cursorALabel, 0, LowestRatioA);
    if (m_draggingB)
        drag(m_cursorB, m_cursorBLabel, 1, LowestRatioB);
    m_replots.replot();
}

// Ends the drag but leaves the active flags, which on_tableWidget_event_cellClicked relies on.
void TraceCursors::mouseRelease(QMouseEvent*) {
    m_draggingA = false;
    m_draggingB = false;
    m_plot->setInteraction(QCP::iRangeDrag, true);
}

void TraceCursors::itemClick(QCPAbstractItem*, QMouseEvent*) {}

void TraceCursors::on_tableWidget_event_cellClicked(int row, int) {
    // The table lists the record's events; a row beyond them (a stale table) has nothing to show.
    if (!m_trace || row < 0 || row >= std::min<int>(m_trace->ModuleEventCount, ModuleEventCapacity))
        return;
    const float mpp = metresPerPixel();
    // Positions count samples: 1200 at 0.5 m per sample is 600 m.
    const float key = float(m_trace->ModuleEvents[row].Position) * m_trace->Resolution;
    // handleY is not touched, so the handle keeps the height it was dragged to.
    auto moveTo = [&](CustomTracer* cursor, QCPItemText* label, int id, double lowest) {
        cursor->setGraphKey(key);
        cursor->setInterpolating(true);
        updateTracerPosition(cursor);
        showReadout(cursor, label, clampedRatio(cursor->handleTopRatio(id), lowest), mpp);
    };
    if (m_cursorA->active)
        moveTo(m_cursorA, m_cursorALabel, 0, LowestRatioA);
    else if (m_cursorB->active)
        moveTo(m_cursorB, m_cursorBLabel, 1, LowestRatioB);
    updateCursorResults();
    m_replots.replot();
}

// Uses the positions as last computed, so a cursor must have been through updateTracerPosition
// before this call.
void TraceCursors::updateCursorResults() {
    if (!m_resultTable)
        return;
    const double keyA = m_cursorA->position->key();
    const double valueA = m_cursorA->position->value();
    const double keyB = m_cursorB->position->key();
    const double valueB = m_cursorB->position->value();
    setResultCell(m_resultTable, 4, abDistanceText(keyA, keyB));
    setResultCell(m_resultTable, 5, abAttenuationText(valueA, valueB));
    setResultCell(m_resultTable, 6, abSlopeText(keyA, valueA, keyB, valueB));
}
