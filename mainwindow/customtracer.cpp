/*
 * Draws a measuring cursor and records where its round handle lies. draw and placeHandle both
 * refresh the tracer position and derive the handle from the same x and handleY, so a rectangle
 * set ahead of painting matches the painted one. cursorId picks the slot, rectA for 0 and rectB
 * for 1, and handleRect and handleTopRatio read whatever was recorded last.
 */
#include "mainwindow/customtracer.h"

#include "mainwindow/tracerposition.h"

#include <cmath>
#include <limits>

namespace {

// Truncates a pixel coordinate toward zero; a key far outside the view must not overflow int.
int truncatedPixel(double v) {
    // Half the int range leaves room for the offsets and the 40-pixel size that QRect adds
    // afterwards.
    constexpr double limit = std::numeric_limits<int>::max() / 2;
    if (std::isnan(v))
        return 0;
    return int(qBound(-limit, v, limit));
}

QRect handleAt(double x, int handleY) {
    return QRect(truncatedPixel(x - 20), handleY - 20, 40, 40);
}

} // namespace

CustomTracer::CustomTracer(QCustomPlot* customPlot) : QCPItemTracer(customPlot) {}

CustomTracer::~CustomTracer() = default;

QRect CustomTracer::handleRect(int cursor) const { return cursor == 1 ? rectB : rectA; }

void CustomTracer::placeHandle() {
    updateTracerPosition(this);
    const QRect handle = handleAt(position->pixelPosition().x(), handleY);
    if (cursorId == 0)
        rectA = handle;
    else if (cursorId == 1)
        rectB = handle;
}

double CustomTracer::handleTopRatio(int cursor) const {
    const QCPAxisRect* axisRect = mParentPlot->yAxis ? mParentPlot->yAxis->axisRect() : nullptr;
    const int height = axisRect ? axisRect->height() : 0;
    if (height <= 0)
        return 0;
    // A handle centred at y 113 has its top at 93; with a height of 400 that gives (93 - 13) / 400
    // = 0.2.
    return double(handleRect(cursor).top() - 13) / height;
}

void CustomTracer::draw(QCPPainter* painter) {
    updateTracerPosition(this);
    // With style tsNone the recorded rectangle stays as it was.
    if (mStyle == tsNone)
        return;

    QPen pen(active ? QColor(Qt::green) : QColor(Qt::gray));
    pen.setWidth(1);
    painter->setPen(pen);
    painter->setBrush(QBrush(active ? QColor(0, 255, 0) : QColor(121, 121, 121)));

    const double x = position->pixelPosition().x();
    painter->drawLine(QLineF(x, 0, x, mParentPlot->height()));
    painter->drawEllipse(QPointF(x, handleY), 20, 20);

    painter->setFont(QFont(QStringLiteral("Arial"), 20, 50, true));
    painter->setPen(Qt::white);
    const QRect handle = handleAt(x, handleY);
    if (cursorId == 0) {
        painter->drawText(QPoint(truncatedPixel(x - 10), handleY + 10), QStringLiteral("A"));
        rectA = handle;
    } else if (cursorId == 1) {
        painter->drawText(QPoint(truncatedPixel(x - 10), handleY + 10), QStringLiteral("B"));
        rectB = handle;
    }
}
