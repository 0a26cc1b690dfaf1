#ifndef KESTRANE_MAINWINDOW_CUSTOMTRACER_H
#define KESTRANE_MAINWINDOW_CUSTOMTRACER_H

#include <qcustomplot.h>

#include <QRect>

// A measuring cursor: a line through the whole plot with a lettered round handle that the user
// drags. The window writes the public members; drawing records the handle rectangle it drew.
class CustomTracer : public QCPItemTracer {
public:
    explicit CustomTracer(QCustomPlot* customPlot);
    ~CustomTracer() override;

    // rectB for cursor 1, rectA for anything else.
    QRect handleRect(int cursor) const;
    // (top of the last drawn handle − 13) / height of the y axis's axis rect: where the read-out
    // label sits, as a fraction of that height. 0 while the axis rect has no height yet.
    double handleTopRatio(int cursor) const;
    // Sets the handle rectangle to where the next drawing puts it, without drawing.
    void placeHandle();

    int handleY = 0;
    QRect rectA;
    QRect rectB;
    int cursorId = 0;
    bool active = true;

protected:
    void draw(QCPPainter* painter) override;
};

#endif
