// The window's 20 ms timer while a TCP connect goes unanswered, as one to an address on a
// network this computer cannot route to: a listening port on 127.0.0.1 with a full accept queue
// stands in for it. The figure is the longest gap between two ticks (counter longest_gap_ms);
// the connect used to hold the thread for its whole 6 s deadline.
#include "link/tcpclient.h"
#include "tests/support/timergapmeter.h"
#include "tests/support/unansweredport.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// Each iteration is one connect from its start to its deadline.
constexpr int ConnectDeadlineMs = 1000;

void connectToUnansweredAddress(benchmark::State& state) {
    const UnansweredPort unanswered;
    if (!unanswered.connectHangs()) {
        state.SkipWithError("a full accept queue does not hold a connect here");
        return;
    }
    tcpClient link;
    link.setConnectDeadline(ConnectDeadlineMs);
    qint64 longestGapMs = 0;
    for (auto _ : state) {
        const TimerGapMeter meter;
        QEventLoop loop;
        link.beginConnect(QStringLiteral("127.0.0.1"), unanswered.port(),
                          [&loop](bool) { loop.quit(); });
        loop.exec();
        longestGapMs = std::max(longestGapMs, meter.longestGapMs());
    }
    state.counters["longest_gap_ms"] = double(longestGapMs);
}

} // namespace

BENCHMARK(connectToUnansweredAddress)
    ->Name("20 ms timer during an unanswered connect")
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
