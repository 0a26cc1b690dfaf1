/*
 * Counts how often the plot is redrawn when a large file is opened, the mouse moves over the plot
 * or an event row is clicked, and requires one drawing for each. OpenBench brings up the window
 * and answers the file chooser; itemsOf then collects the plot's items so that their state after
 * that one drawing can be compared. A spy is created or cleared right before the action it
 * measures, so that earlier drawings are not counted.
 */
#include "app/platform/appseams.h"
#include "largesorfile.h"
#include "mainwindow/customeventmarker.h"
#include "mainwindow/customtracer.h"
#include "windowfixture.h"

#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>
#include <qcustomplot.h>

#include <algorithm>

namespace {

// The pointers belong to the plot, so a set must be collected again after a file is reopened.
struct PlotItems {
    QList<CustomTracer*> cursors;
    QList<QCPItemText*> cursorLabels; // in the order of their keys: A's is left of B's
    int markers = 0;
};

// Cursor labels are told from other text items, such as event numbers, by their text beginning
// with "x =".
PlotItems itemsOf(QCustomPlot* plot) {
    PlotItems items;
    for (int i = 0; i < plot->itemCount(); ++i) {
        QCPAbstractItem* item = plot->item(i);
        if (dynamic_cast<customEventMarker*>(item))
            ++items.markers;
        else if (auto* cursor = dynamic_cast<CustomTracer*>(item))
            items.cursors.append(cursor);
        else if (auto* text = qobject_cast<QCPItemText*>(item);
                 text && text->text().startsWith("x ="))
            items.cursorLabels.append(text);
    }
    // After sorting, the list index equals the cursor id, which the test relies on when it pairs
    // cursors with labels.
    std::sort(
        items.cursors.begin(), items.cursors.end(),
        [](const CustomTracer* a, const CustomTracer* b) { return a->cursorId < b->cursorId; });
    std::sort(items.cursorLabels.begin(), items.cursorLabels.end(),
              [](const QCPItemText* a, const QCPItemText* b) {
                  return a->position->key() < b->position->key();
              });
    return items;
}

// The window with its plot shown and settled, and a large SOR file to open.
struct OpenBench {
    explicit OpenBench(int events) : window(0) {
        path = window.path() + "/large.sor";
        written = writeLargeSorFile(path, events);
        // The chooser returns the path without a dialog. It captures this, so the bench must stay
        // at its address and outlive every open().
        AppSeams::setFileChooser(
            [this](const QString&, const QString&, const QString&) { return path; });
        window->resize(1400, 900);
        window->show();
        // Kept as a flag because QVERIFY returns only from the function it stands in; the test
        // body checks it.
        exposed = QTest::qWaitForWindowExposed(window.get());
        plot = window->findChild<QCustomPlot*>();
        QCoreApplication::processEvents();
    }
    // Replots are counted as soon as this returns, so the opening must finish within trigger().
    void open() { window.action("actionOpenSor")->trigger(); }

    WindowFixture window;
    QString path;
    bool written = false;
    bool exposed = false;
    QCustomPlot* plot = nullptr;
};

} // namespace

class TraceReplotsTest : public QObject {
    Q_OBJECT
private slots:
    void openingFileReplotsOnce_data();
    void openingFileReplotsOnce();
    void otherRoadsEachEndInTheirReplot();
};

void TraceReplotsTest::openingFileReplotsOnce_data() {
    QTest::addColumn<int>("events");
    QTest::newRow("no events") << 0;
    QTest::newRow("7 events") << 7;
    QTest::newRow("50 events") << 50;
}

// Each marker and each cursor step used to redraw all 262144 points on its own.
void TraceReplotsTest::openingFileReplotsOnce() {
    QFETCH(int, events);
    OpenBench bench(events);
    QVERIFY(bench.written && bench.exposed && bench.plot);
    QSignalSpy replots(bench.plot, &QCustomPlot::afterReplot);

    bench.open();
    QCOMPARE(replots.count(), 1);
    QCOMPARE(bench.plot->graph(0)->dataCount(), TraceArrayLength);
    PlotItems items = itemsOf(bench.plot);
    QCOMPARE(items.markers, events);

    // The labels sit by the handles the one drawing made, as two drawings used to place them.
    QCOMPARE(items.cursors.size(), 2);
    QCOMPARE(items.cursorLabels.size(), 2);
    for (int id = 0; id < 2; ++id) {
        QVERIFY(items.cursors[id]->visible() && items.cursorLabels[id]->visible());
        // Handle rectangles are filled in while drawing, so a non-empty one shows that the cursor
        // was part of the single replot.
        QVERIFY(!items.cursors[id]->handleRect(id).isEmpty());
        QCOMPARE(items.cursorLabels[id]->position->value(), items.cursors[id]->handleTopRatio(id));
    }

    // Opening over a shown trace clears it first, still with one drawing.
    replots.clear();
    bench.open();
    QCOMPARE(replots.count(), 1);
    // Left-over markers would double the count, for example 14 instead of 7.
    QCOMPARE(itemsOf(bench.plot).markers, events);
}

void TraceReplotsTest::otherRoadsEachEndInTheirReplot() {
    OpenBench bench(7);
    QVERIFY(bench.written && bench.exposed && bench.plot);
    bench.open();
    QSignalSpy replots(bench.plot, &QCustomPlot::afterReplot);

    const QPoint middle = bench.plot->rect().center();
    QTest::mouseMove(bench.plot, middle);
    QCOMPARE(replots.count(), 1);

    replots.clear();
    auto* table = bench.window.child<QTableWidget>("tableWidget_event");
    QVERIFY(table);
    // The signal is emitted directly, which needs no cell geometry. Row 2 is the third of the
    // bench's 7 events.
    emit table->cellClicked(2, 0);
    QCOMPARE(replots.count(), 1);
}

QTEST_MAIN(TraceReplotsTest)
#include "tst_tracereplots.moc"
