/*
 * Creates the QCustomPlot inside the host widget, sets its colours, ranges and mouse interactions,
 * and keeps the list of event markers drawn on it. Marker changes wait for a replot by the caller,
 * while resetAxes replots itself. The plot owns the markers; the list here only remembers which
 * ones to remove.
 */
#include "mainwindow/traceplot.h"

#include "mainwindow/customeventmarker.h"
#include "sor/traceresult.h"

#include <QVBoxLayout>

#include <algorithm>

namespace {

// Axis colours, one row per element, applied to both axes.
void styleAxis(QCPAxis* axis) {
    axis->setTickLabelColor(Qt::white);
    axis->setLabelColor(QColor(0, 160, 230));
    axis->setBasePen(QPen(QColor(32, 178, 170), 1, Qt::SolidLine));
    axis->setTickPen(QPen(QColor(128, 0, 255), 1, Qt::SolidLine));
    axis->setSubTickPen(QPen(QColor(255, 165, 0), 1, Qt::SolidLine));
    QFont font = axis->labelFont();
    font.setPixelSize(20);
    axis->setLabelFont(font);
}

} // namespace

// m_replots is built from m_plot, so m_plot must stay declared before it in the class.
TracePlot::TracePlot(QWidget* host) : m_plot(new QCustomPlot(host)), m_replots(m_plot) {
    m_plot->resize(1200, 700);
    auto* layout = new QVBoxLayout(host);
    layout->addWidget(m_plot);
    layout->setContentsMargins(0, 0, 0, 0);

    m_plot->xAxis->setLabel(QStringLiteral("m"));
    m_plot->yAxis->setLabel(QStringLiteral("dB"));
    m_plot->xAxis->setRange(0, 1000);
    m_plot->yAxis->setRange(0, 50);
    m_plot->setBackground(QBrush(QColor(50, 50, 50)));
    styleAxis(m_plot->xAxis);
    styleAxis(m_plot->yAxis);

    m_plot->setInteraction(QCP::iRangeZoom, true);
    m_plot->setInteraction(QCP::iRangeDrag, true);
    // The wheel zooms the level axis; the window switches it to distance while Ctrl is held.
    m_plot->axisRect(0)->setRangeZoom(Qt::Vertical);
    m_plot->setInteraction(QCP::iSelectLegend, true);

    m_plot->selectionRect()->setPen(QPen(Qt::white, 2, Qt::SolidLine));
    m_plot->selectionRect()->setBrush(QBrush(QColor(220, 220, 220, 66)));
    // A mouse drag opens a rectangle and its release zooms into it; TraceCursors cancels the
    // rectangle while a handle is dragged.
    m_plot->setSelectionRectMode(QCP::srmZoom);

    // Makes Qt emit customContextMenuRequested, which TraceView handles.
    m_plot->setContextMenuPolicy(Qt::CustomContextMenu);
}

// Replaces the old markers, so repeated calls do not pile them up; a null trace just leaves none.
// Position 300 at 0.5 m per sample puts a marker at 150 m. The count is capped so that the loop
// stays inside the ModuleEvents array.
void TracePlot::addEventMarkers(const TraceResult* trace) {
    clearEventMarkers();
    if (!trace)
        return;
    const int count = std::min<int>(trace->ModuleEventCount, ModuleEventCapacity);
    for (int i = 0; i < count; ++i) {
        float key = float(trace->ModuleEvents[i].Position) * trace->Resolution;
        // A start event at 0 m is shown one sample in, off the axis.
        if (i == 0 && key == 0)
            key = trace->Resolution;
        m_eventMarkers.append(new customEventMarker(m_plot, key, i + 1));
    }
}

// removeItem deletes the marker, so its pointer leaves the list first.
void TracePlot::clearEventMarkers() {
    while (!m_eventMarkers.isEmpty())
        m_plot->removeItem(m_eventMarkers.takeFirst());
}

void TracePlot::resetAxes(quint32 xRange, quint32 yRange) {
    m_plot->xAxis->setRange(0, xRange);
    m_plot->yAxis->setRange(0, yRange);
    m_replots.replot();
}
