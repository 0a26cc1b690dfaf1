/*
 * Merges the replots asked for during nested holds into one, using a hold counter and an asked
 * flag.
 */
#include "mainwindow/plotreplots.h"

#include <qcustomplot.h>

void PlotReplots::replot() {
    if (m_holds > 0) {
        m_asked = true;
        return;
    }
    m_plot->replot(QCustomPlot::rpRefreshHint);
}

PlotReplots::Hold::Hold(PlotReplots& replots) : m_replots(replots) { ++m_replots.m_holds; }

PlotReplots::Hold::~Hold() {
    if (--m_replots.m_holds > 0 || !m_replots.m_asked)
        return;
    // Cleared first, so that a later hold does not repeat this request.
    m_replots.m_asked = false;
    m_replots.replot();
}
