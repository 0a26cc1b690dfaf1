#ifndef KESTRANE_MAINWINDOW_TRACERPOSITION_H
#define KESTRANE_MAINWINDOW_TRACERPOSITION_H

class QCPGraph;
class QCPItemTracer;

// QCustomPlot's tracer calls, except while the graph is empty (between START and the first
// curve, or a line selected before its curve came): the tracer then keeps its place, and
// QCustomPlot prints no "graph has no data". The next placement on a graph with data does the
// work.

// QCPItemTracer::updatePosition.
void updateTracerPosition(QCPItemTracer* tracer);

// QCPItemTracer::setGraph, which updates the position at once.
void setTracerGraph(QCPItemTracer* tracer, QCPGraph* graph);

#endif
