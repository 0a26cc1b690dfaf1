#include "largesorfile.h"
#include "windowfixture.h"

#include "app/platform/apppaths.h"
#include "app/platform/appseams.h"
#include "app/tftpclientprocess.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include <memory>

#include <sys/resource.h>

namespace {

// Page faults of this thread so far: copy-on-write after a fork shows here.
long threadPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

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
    long faults = 0;
    for (auto _ : state) {
        const long before = threadPageFaults();
        bench.plot->replot(QCustomPlot::rpRefreshHint);
        faults += threadPageFaults() - before;
    }
    state.counters["faults"] =
        benchmark::Counter(double(faults), benchmark::Counter::kAvgIterations);
}

// The same replot right after the window started the TFTP client for a result, as each TAMREK
// measurement does. The client fails at once: nothing answers on the port it is given.
void replotAfterClientStart(benchmark::State& state) {
    WindowBench bench(7);
    const QString client = AppPaths::tftpClientProgram();
    if (!bench.ok || !QDir().mkpath(AppPaths::toolsDir()) ||
        !QFile::copy(QStringLiteral(MYCLIENT_PROGRAM), client)) {
        state.SkipWithError("window, file or client not ready");
        return;
    }
    bench.open();
    const QStringList arguments{"127.0.0.1", "9", "get", "otdr_result.sor",
                                bench.window.path() + "/fetched.sor"};
    TftpClientProcess fetch;
    long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fetch.start(arguments, "Get successfully");
        state.ResumeTiming();
        const long before = threadPageFaults();
        bench.plot->replot(QCustomPlot::rpRefreshHint);
        faults += threadPageFaults() - before;
        state.PauseTiming();
        fetch.abort();
        state.ResumeTiming();
    }
    state.counters["faults"] =
        benchmark::Counter(double(faults), benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(replot)->Name("replot (262144 points)")->Unit(benchmark::kMillisecond);
BENCHMARK(replotAfterClientStart)
    ->Name("replot after the TFTP client's start (262144 points)")
    ->Unit(benchmark::kMillisecond);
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
