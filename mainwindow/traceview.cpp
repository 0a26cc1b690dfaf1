/*
 * Joins the plot, the cursors and the test lines into one display. Selecting a line makes
 * TestLines emit lineSelected; the cursors are then placed on that line's graph, and
 * testLineSelected passes the index on. A double click sets the axes back to the selected line's
 * spans.
 */
#include "mainwindow/traceview.h"

#include "ui_qtmodule.h"

#include <qcustomplot.h>

// The values follow the field order of TraceViewWidgets; swapping the two tables would still
// compile.
TraceViewWidgets TraceViewWidgets::fromForm(const Ui_QTmodule& ui) {
    return {ui.widget_otdr, ui.verticalLayout_Legend, ui.tableWidget_event,
            ui.tableWidget_MeaResult};
}

// The cursors and lines take the plot and its replots from m_plot, which must therefore stay the
// first member.
TraceView::TraceView(const TraceViewWidgets& widgets, const TraceResult* trace, QObject* parent)
    : QObject(parent), m_plot(widgets.plotHost),
      m_cursors(m_plot.plot(), m_plot.replots(), trace, widgets.resultTable),
      m_lines(m_plot.plot(), m_plot.replots(), widgets.legend, widgets.eventTable,
              widgets.resultTable) {
    connect(plot(), &QCustomPlot::mouseDoubleClick, this, &TraceView::mouseDoubleClick);
    connect(plot(), &QCustomPlot::customContextMenuRequested, this, &TraceView::contextMenu);
    connect(&m_lines, &TestLines::lineSelected, this, [this](quint8 index) {
        // Placed before the signal goes out, so directly connected slots already see the new
        // cursor positions.
        m_cursors.placeCursors(index);
        emit testLineSelected(index);
    });
}

void TraceView::mouseDoubleClick(QMouseEvent*) { on_customPoltReset(); }

void TraceView::on_customPoltReset() {
    const QList<TestLine*>& lines = m_lines.testLines();
    if (lines.isEmpty())
        return;
    for (const TestLine* line : lines) {
        if (line->selected) {
            m_plot.resetAxes(line->xRange, line->yRange);
            return;
        }
    }
    // Reached only when no line is selected: the axes stay as they are.
    replot();
}

void TraceView::viewNewestLine() {
    const QList<TestLine*>& lines = m_lines.testLines();
    if (lines.isEmpty())
        return;
    plot()->xAxis->setRange(0, lines.last()->xRange);
    plot()->yAxis->setRange(0, lines.last()->yRange);
}

// No context menu on the plot.
void TraceView::contextMenu(QPoint) {}
