/*
 * Manages the traces on display, each made of a graph, a legend row and copies of its data. One
 * index links them: line i has graph i in the plot and row i in the legend, so adding and removing
 * must keep all three in step. New curves, ranges and settings go to the last line. Clicks in the
 * legend arrive in two overloads of one slot, which find their line by comparing sender() with the
 * stored widgets.
 */
#include "mainwindow/testlines.h"

#include "mainwindow/mylabel.h"
#include "mainwindow/plotreplots.h"

#include <qcustomplot.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

namespace {

constexpr int SwatchWidth = 27;
constexpr int SwatchHeight = 4;
constexpr int SelectedSwatchHeight = 10;

// The graph of line i, or null; QCustomPlot::graph() would complain about a missing one.
QCPGraph* graphAt(QCustomPlot* plot, int i) {
    return i >= 0 && i < plot->graphCount() ? plot->graph(i) : nullptr;
}

void setSwatchHeight(MyLabel* swatch, int height) {
    // Equal minimum and maximum fix the size, so the layout cannot stretch the swatch.
    swatch->setMinimumSize(SwatchWidth, height);
    swatch->setMaximumSize(SwatchWidth, height);
}

} // namespace

TestLines::TestLines(QCustomPlot* plot, PlotReplots& replots, QVBoxLayout* legend,
                     QTableWidget* eventTable, QTableWidget* resultTable)
    : m_plot(plot), m_replots(replots), m_legend(legend), m_eventTable(eventTable),
      m_resultTable(resultTable) {}

// Frees the records only: the graphs belong to the plot and the widgets to the legend.
TestLines::~TestLines() { qDeleteAll(m_lines); }

void TestLines::addTestLine(const param::MeasureSettingTyp& current) {
    // A line is created only while the list is empty; with one present the call changes nothing,
    // not even the tables.
    if (!m_lines.isEmpty())
        return;
    auto* line = new TestLine;
    if (m_eventTable)
        m_eventTable->clearContents();
    if (m_resultTable)
        m_resultTable->clearContents();

    // The new graph must get index 0 like the line, so the plot may hold no other graph here.
    line->graph = m_plot->addGraph();
    line->xRange = current.disRange;
    line->yRange = 50;
    m_plot->xAxis->setRange(0, 1000);
    m_plot->yAxis->setRange(0, 50);

    // Has to run before the swatch is styled, which reads the last entry of m_lineColors.
    randomLineColor();
    // Every curve is drawn light yellow; the random colour only marks the legend row.
    line->graph->setPen(QPen(QColor(255, 255, 108), 1, Qt::SolidLine));

    line->row = new QHBoxLayout;
    // The line is not in the list yet, so the size is the index it will get.
    m_legend->insertLayout(m_lines.size(), line->row);
    line->checkBox = new QCheckBox;
    line->checkBox->setCheckable(true);
    line->checkBox->setChecked(true);
    line->swatch = new MyLabel;
    setSwatchHeight(line->swatch, SwatchHeight);
    line->swatch->setStyleSheet(m_lineColors.last().style);
    line->swatch->setCursor(Qt::PointingHandCursor);
    line->delButton = new QPushButton(tr("Del"));
    line->delButton->setMaximumWidth(SwatchWidth);
    line->row->addWidget(line->checkBox);
    line->row->addWidget(line->swatch);
    line->row->addWidget(line->delButton);
    line->row->addStretch();

    connect(line->checkBox, &QCheckBox::stateChanged, this,
            qOverload<int>(&TestLines::on_TestLine_Click));
    connect(line->swatch, &MyLabel::SingleClick, this,
            qOverload<int>(&TestLines::on_TestLine_Click));
    connect(line->delButton, &QPushButton::released, this,
            qOverload<>(&TestLines::on_TestLine_Click));
    m_lines.append(line);
}

QColor TestLines::randomLineColor() {
    const QTime now = QTime::currentTime();
    const quint32 seed = quint32(now.second() + now.msec());
    QRandomGenerator generator(seed);
    int rgb[3];
    auto draw = [&] {
        // The remainder runs from 0 to 234, so a component lies between 20 and 254.
        for (int& component : rgb)
            component = int(generator.generate() % 235) + 20;
    };
    draw();
    // Too dark a swatch would vanish on the dock; draw again until one component is bright.
    for (quint32 k = 0; rgb[0] < 125 && rgb[1] < 125 && rgb[2] < 125; ++k) {
        generator.seed(seed + k);
        draw();
    }
    const QColor color(rgb[0], rgb[1], rgb[2], 255);
    const QString style =
        QStringLiteral("background-color:rgb(%1,%2,%3);").arg(rgb[0]).arg(rgb[1]).arg(rgb[2]);
    m_lineColors.append({style, color});
    return color;
}

bool TestLines::selectTestLine(quint8 index) {
    if (index >= m_lines.size())
        return false;
    // Visits all lines, so selecting one also deselects and shrinks the others. The signal goes
    // out inside the loop, when lines after the chosen one are not updated yet.
    for (int i = 0; i < m_lines.size(); ++i) {
        TestLine* line = m_lines[i];
        line->selected = i == index;
        setSwatchHeight(line->swatch, line->selected ? SelectedSwatchHeight : SwatchHeight);
        if (line->selected)
            emit lineSelected(index);
    }
    return true;
}

void TestLines::setCurveData(CurveData curve) {
    if (m_lines.isEmpty())
        return;
    // Passed as a copy rather than moved, because x and y are still needed for the graph below.
    setLineCurve(curve);
    if (QCPGraph* graph = graphAt(m_plot, m_lines.size() - 1))
        graph->setData(curve.x, curve.y);
    m_replots.replot();
}

void TestLines::setLineRange(quint32 xRange, quint32 yRange) {
    if (m_lines.isEmpty())
        return;
    m_lines.last()->xRange = xRange;
    m_lines.last()->yRange = yRange;
}

void TestLines::setLineSettings(param::MeasureSettingTyp settings) {
    // A kept line holds on to the settings it was recorded with.
    if (m_lines.isEmpty() || m_lines.last()->kept)
        return;
    m_lines.last()->settings = settings;
    m_lines.last()->xRange = settings.disRange;
}

void TestLines::setLineCurve(CurveData curve) {
    if (m_lines.isEmpty() || m_lines.last()->kept)
        return;
    // The parameter is already a copy of its own, so moving it saves a second one.
    m_lines.last()->curve = std::move(curve);
}

void TestLines::on_TestLine_Click(int state) {
    for (int i = 0; i < m_lines.size(); ++i) {
        if (sender() == m_lines[i]->checkBox) {
            // Unchecking gives state 0 and only hides the graph; its data stays for the next
            // check.
            if (QCPGraph* graph = graphAt(m_plot, i))
                graph->setVisible(state != 0);
            m_replots.replot();
            return;
        }
        if (sender() == m_lines[i]->swatch) {
            // The cursors placed on the line and this replot come out as one drawing.
            const PlotReplots::Hold hold(m_replots);
            selectTestLine(quint8(i));
            m_replots.replot();
            return;
        }
    }
}

void TestLines::on_TestLine_Click() {
    for (int i = 0; i < m_lines.size(); ++i) {
        if (sender() == m_lines[i]->delButton) {
            // Only a kept line can be deleted; the window's own line stays.
            if (m_lines[i]->kept)
                removeLine(i);
            return;
        }
    }
}

// The index must be valid; it is used for the list and the plot alike.
void TestLines::removeLine(int index) {
    TestLine* line = m_lines[index];
    // Deletes the graph, so line->graph must not be used after this. Later graphs move down by
    // one, as the lines do at removeAt: of 0, 1 and 2, removing 1 turns 2 into 1 in both.
    m_plot->removeGraph(index);
    line->curve.x.clear();
    line->curve.y.clear();
    line->row->removeWidget(line->checkBox);
    delete line->checkBox;
    line->row->removeWidget(line->swatch);
    delete line->swatch;
    line->row->removeWidget(line->delButton);
    // The button is still emitting the signal that brought us here.
    line->delButton->hide();
    line->delButton->deleteLater();
    // Takes the row out of the legend without deleting it, hence the delete that follows.
    m_legend->removeItem(line->row);
    delete line->row;
    delete line;
    // The record is already freed; this only drops its pointer from the list.
    m_lines.removeAt(index);
    m_replots.replot();
}
