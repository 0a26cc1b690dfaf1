/*
 * Wraps two QCPItemTracer calls so that a graph without data leaves the tracer unchanged.
 */
#include "mainwindow/tracerposition.h"

#include <qcustomplot.h>

namespace {

// A null graph does not count as empty and is passed on to QCustomPlot.
bool empty(const QCPGraph* graph) { return graph && graph->data()->isEmpty(); }

} // namespace

void updateTracerPosition(QCPItemTracer* tracer) {
    if (!empty(tracer->graph()))
        tracer->updatePosition();
}

void setTracerGraph(QCPItemTracer* tracer, QCPGraph* graph) {
    if (!empty(graph))
        tracer->setGraph(graph);
}
