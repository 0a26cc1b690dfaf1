#include "protocols/tamrek/framesplitter.h"
#include "protocols/tamrek/tamrek_protocol.h"
#include "tests/protocols/tamrek/tkframe.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Tiny frames whose length fields point nowhere, glued to `bytes`: every piece ends at the next
// model name, which a splitter searching ahead from each piece finds in quadratic time.
QByteArray brokenFrames(int bytes) {
    const QByteArray frame = tkFrame("NavroOtdr-5200X", 0x90000001, {0}, {}, 0u);
    QByteArray answer;
    answer.reserve(bytes + frame.size());
    while (answer.size() < bytes)
        answer += frame;
    return answer;
}

void splitBrokenFrames(benchmark::State& state) {
    const QByteArray answer = brokenFrames(int(state.range(0)));
    for (auto _ : state) {
        const QList<QByteArray> pieces = FrameSplitter::split(answer);
        benchmark::DoNotOptimize(pieces.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * answer.size());
}

// The largest answer the link passes on (AnswerDeadline::maxAnswerSize), all broken frames, read
// as the communicator reads an answer: cut into pieces, each piece parsed in order while the
// heartbeat is in flight.
void splitAndParseBrokenFrames(benchmark::State& state) {
    const QByteArray answer = brokenFrames(int(state.range(0)));
    const auto protocol = std::make_unique<TAMREK_Protocol>();
    Command heartbeat = protocol->heartbeat;
    int pieces = 0;
    for (auto _ : state) {
        protocol->current = heartbeat;
        const QList<QByteArray> split = TAMREK_Protocol::splitFrames(answer);
        for (const QByteArray& piece : split)
            benchmark::DoNotOptimize(protocol->parseAnswer(piece));
        pieces = split.size();
    }
    state.counters["pieces"] = pieces;
    state.SetBytesProcessed(int64_t(state.iterations()) * answer.size());
}

} // namespace

// 0.6, 1.2 and 3 MB: 3 MB must split in well under 100 ms.
BENCHMARK(splitBrokenFrames)->Arg(600'000)->Arg(1'200'000)->Arg(3'000'000)
    ->Unit(benchmark::kMillisecond);

// 1,114,112 bytes: must be read in well under 100 ms.
BENCHMARK(splitAndParseBrokenFrames)->Arg(1'114'112)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
