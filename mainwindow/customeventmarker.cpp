#include "mainwindow/customeventmarker.h"

#include "mainwindow/tracerposition.h"

customEventMarker::customEventMarker(QCustomPlot* customPlot, double key, int number)
    : QCPItemTracer(customPlot), plot(customPlot), label(nullptr) {
    setLayer(QStringLiteral("overlay"));
    setPen(QPen(QBrush(Qt::red), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    setBrush(QBrush(Qt::red));
    setStyle(tsPlus);
    setSize(15);
    setVisible(true);
    // Asking for a graph the plot does not have only earns a debug message.
    setTracerGraph(this, customPlot->graphCount() > 0 ? customPlot->graph(0) : nullptr);
    setGraphKey(key);
    setInterpolating(true);
    updateTracerPosition(this);

    label = new QCPItemText(customPlot);
    label->setLayer(QStringLiteral("overlay"));
    label->position->setType(QCPItemPosition::ptPlotCoords);
    label->setColor(QColor(255, 255, 255, 255));
    label->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Placed once: the number stays where the curve was when the marker was made.
    label->position->setCoords(position->key(), position->value());
    label->setFont(QFont(QStringLiteral("Airal"), 13));
    label->setText(QString::number(number));
    // No replot: markers come in sets, and whoever adds them replots once.
}

customEventMarker::~customEventMarker() {
    // While the plot tears down all its items the label may already be gone.
    if (plot && label && plot->hasItem(label))
        plot->removeItem(label);
}

void customEventMarker::draw(QCPPainter* painter) {
    updateTracerPosition(this);
    if (mStyle == tsNone)
        return;
    if (mStyle != tsPlus) {
        QCPItemTracer::draw(painter);
        return;
    }
    painter->setPen(mainPen());
    painter->setBrush(mainBrush());
    const QPointF c = position->pixelPosition();
    const double w = mSize / 2.0;
    if (!clipRect().intersects(QRectF(c - QPointF(w, w), c + QPointF(w, w)).toRect()))
        return;
    painter->drawLine(QLineF(c.x() - (w - 3), c.y(), c.x() + (w - 3), c.y()));
    painter->drawLine(QLineF(c.x(), c.y() - (w + 10), c.x(), c.y() + (w - 2)));
}
