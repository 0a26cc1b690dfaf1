#ifndef KESTRANE_MAINWINDOW_CUSTOMEVENTMARKER_H
#define KESTRANE_MAINWINDOW_CUSTOMEVENTMARKER_H

#include <qcustomplot.h>

// A numbered event marker on the plot's first graph: a tall plus whose stem rises above the curve,
// with its number beside the curve point. Owned by the plot; removing it removes its label too.
class customEventMarker : public QCPItemTracer {
public:
    customEventMarker(QCustomPlot* customPlot, double key, int number);
    ~customEventMarker() override;

    QCustomPlot* plot;
    QCPItemText* label;

protected:
    void draw(QCPPainter* painter) override;
};

#endif
