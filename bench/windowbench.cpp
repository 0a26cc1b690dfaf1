#include "largesorfile.h"
#include "windowfixture.h"

#include "app/platform/appseams.h"

#include <QAction>
#include <QApplication>
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include <memory>

namespace {

// The main window, shown offscreen, with a 262144-point file of the given number of events
// behind its open dialog.
class WindowBench {
public:
    explicit WindowBench(int events) : window(0) {
        path = window.path() + "/large.sor";
        ok = writeLargeSorFile(path, events);
        AppSeams::setFileChooser(
            [this](const QString&, const QString&, const QString&) { return path; });
        window->resize(1400, 900);
        window->show();
        ok = ok && QTest::qWaitForWindowExposed(window.get());
        QCoreApplication::processEvents();
        plot = window->findChild<QCustomPlot*>();
        ok = ok && plot;
    }
    void open() { window.action("actionOpenSor")->trigger(); }

    WindowFixture window;
    QString path;
    QCustomPlot* plot = nullptr;
    bool ok = false;
};

void openFile(benchmark::State& state) {
    WindowBench bench(int(state.range(0)));
    if (!bench.ok) {
        state.SkipWithError("window or file not ready");
        return;
    }
    for (auto _ : state)
        bench.open();
}

// One full drawing of the opened trace, the unit the open is judged in.
void replot(benchmark::State& state) {
    WindowBench bench(7);
    if (!bench.ok) {
        state.SkipWithError("window or file not ready");
        return;
    }
    bench.open();
    for (auto _ : state)
        bench.plot->replot(QCustomPlot::rpRefreshHint);
}

} // namespace

BENCHMARK(replot)->Name("replot (262144 points)")->Unit(benchmark::kMillisecond);
BENCHMARK(openFile)
    ->Name("open (262144 points, events)")
    ->Arg(7)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
