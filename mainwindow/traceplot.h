#ifndef KESTRANE_MAINWINDOW_TRACEPLOT_H
#define KESTRANE_MAINWINDOW_TRACEPLOT_H

#include "mainwindow/plotreplots.h"

#include <QList>

class QCustomPlot;
class QWidget;
class customEventMarker;
struct TraceResult;

// The styled trace plot in its host widget and the numbered event markers on it. The plot belongs
// to the host's widget tree; nothing here touches it on destruction, since the window's widgets
// may already be gone by then.
class TracePlot {
public:
    explicit TracePlot(QWidget* host);
    TracePlot(const TracePlot&) = delete;
    TracePlot& operator=(const TracePlot&) = delete;

    QCustomPlot* plot() const { return m_plot; }
    PlotReplots& replots() { return m_replots; }

    // One marker per module event, numbered from 1 in table order; no replot.
    void addEventMarkers(const TraceResult* trace);
    // No replot.
    void clearEventMarkers();
    const QList<customEventMarker*>& eventMarkers() const { return m_eventMarkers; }

    // Axes to 0 .. the given spans, then replot.
    void resetAxes(quint32 xRange, quint32 yRange);

private:
    QCustomPlot* m_plot;
    PlotReplots m_replots;
    QList<customEventMarker*> m_eventMarkers;
};

#endif
