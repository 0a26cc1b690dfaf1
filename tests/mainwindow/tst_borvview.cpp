// The view a finished BORV trace gets against the simulator: also when the measurement ends
// before the first status poll, so the module never reported its range, the trace, its event
// markers and both cursors are in view, and a double-click comes back to that view. The plot's
// tracers raise no "graph has no data" on the way.
#include "mainwindow/customeventmarker.h"
#include "mainwindow/customtracer.h"
#include "tests/dialogs/warningboxcatcher.h"
#include "tests/mainwindow/simbench.h"

#include <QProgressBar>
#include <QTextBrowser>
#include <QtTest>

namespace {

// QCustomPlot's complaints about tracers on an empty graph, counted while a measurement runs.
int emptyGraphMessages = 0;
QtMessageHandler passOn = nullptr;

void countEmptyGraphMessages(QtMsgType type, const QMessageLogContext& context,
                             const QString& text) {
    if (text.contains("graph has no data"))
        ++emptyGraphMessages;
    passOn(type, context, text);
}

QString ranges(const QCustomPlot* plot) {
    return QString("x %1..%2, y %3..%4")
        .arg(plot->xAxis->range().lower)
        .arg(plot->xAxis->range().upper)
        .arg(plot->yAxis->range().lower)
        .arg(plot->yAxis->range().upper);
}

} // namespace

class BorvViewTest : public QObject {
    Q_OBJECT
private slots:
    void shortMeasurementIsShownInView();
};

void BorvViewTest::shortMeasurementIsShownInView() {
    Bench bench(0, [](sim::Scenario& scenario) { scenario.measureMs = 100; });
    QVERIFY(bench.ok);
    // The first status poll comes after the module has finished, as with a real module and any
    // run shorter than its one-second poll.
    bench.window->borvSequencer()->setTimerIntervals(1500, 300);
    WarningBoxCatcher boxes;
    QVERIFY(bench.connectReady());
    passOn = qInstallMessageHandler(countEmptyGraphMessages);
    bench.startButton()->click();
    const bool finished = QTest::qWaitFor([&bench] { return bench.finishedShown(); }, LongWaitMs);
    qInstallMessageHandler(passOn);
    QVERIFY(finished);
    QCOMPARE(emptyGraphMessages, 0);
    QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().value(0).text));
    const QTextBrowser* console = bench.window.child<QTextBrowser>("textBrowserCMD");
    QVERIFY2(!console->toPlainText().contains("DisRangeMode:"),
             "the module reported its range: the run was not short enough");

    TraceView* view = bench.window->traceDisplay();
    QCustomPlot* plot = view->plot();
    const TraceResult& trace = bench.window->trace();
    QVERIFY(trace.PointCount > 0);
    const double length = double(float(trace.PointCount) * trace.Resolution);
    // As File > Open shows the same file.
    QCOMPARE(plot->xAxis->range().lower, 0.0);
    QCOMPARE(plot->xAxis->range().upper, double(quint32(length)));
    QCOMPARE(plot->yAxis->range(), QCPRange(0, 60));
    const QCPRange x = plot->xAxis->range();
    QVERIFY(x.contains(bench.graph()->data()->constEnd()[-1].key));
    QVERIFY(!view->eventMarkers().isEmpty());
    for (const customEventMarker* marker : view->eventMarkers())
        QVERIFY2(x.contains(marker->graphKey()), qPrintable(QString::number(marker->graphKey())));
    const TraceCursors& cursors = view->cursors();
    for (const CustomTracer* cursor : {cursors.cursorA(), cursors.cursorB()}) {
        QVERIFY(cursor->visible());
        QVERIFY2(x.contains(cursor->position->key()),
                 qPrintable(QString::number(cursor->position->key())));
    }
    const QString shown = ranges(plot);

    // A zoom, then a double-click on the plot: back to the trace's view.
    plot->xAxis->setRange(100, 200);
    plot->yAxis->setRange(10, 20);
    QTest::mouseDClick(plot, Qt::LeftButton, {}, plot->rect().center());
    QCOMPARE(ranges(plot), shown);

    // Sampling parameters reported after the file was shown change nothing the user sees.
    const QString progress = bench.window->findChild<QProgressBar*>()->format();
    bench.window->ModuleResponse(BORV_ModuleMeasure::measureSampling, protocol::ResultOK,
                                 "DisRangeMode:0\nDisRange:80000\n");
    QCOMPARE(ranges(plot), shown);
    QCOMPARE(bench.window->findChild<QProgressBar*>()->format(), progress);
    QVERIFY(bench.startButton()->isEnabled());
    QCOMPARE(bench.startButton()->text(), QString("START"));
}

QTEST_MAIN(BorvViewTest)
#include "tst_borvview.moc"
