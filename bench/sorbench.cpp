#include "sor/eventanalysis.h"
#include "sor/sorchecksum.h"
#include "sor/sormapping.h"
#include "sor/sorreader.h"
#include "sor/sorwriter.h"
#include "sor/tracestore.h"

#include "tracerecordfactory.h"

#include <QBuffer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

namespace {

constexpr uint16_t Revision = 213;

QByteArray written(SorImage& image, TraceResult& t) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writeSor(buffer, image, t.Samples, t.StoredTrace, Revision);
    return buffer.data();
}

// Saves go into one reused buffer, as into a file's pages: a fresh buffer per save would time
// the kernel's page faults rather than the writer.
int64_t writtenInto(QByteArray& target, SorImage& image, TraceResult& t) {
    QBuffer buffer(&target);
    buffer.open(QIODevice::WriteOnly);
    writeSor(buffer, image, t.Samples, t.StoredTrace, Revision);
    return buffer.pos();
}

// The largest file the program handles: 262144 points, 50 module events with 25 values each,
// 50 ghosts, 100 display events with 10 sub-events each, a 262144-word stored trace. Made once
// from the record factory; every benchmark works on it in memory.
class BenchFile {
public:
    static BenchFile& get() {
        static BenchFile file;
        return file;
    }

    TraceStore source;
    TraceStore target;
    std::unique_ptr<SorImage> image = std::make_unique<SorImage>();
    QByteArray bytes;
    QByteArray saved;

private:
    BenchFile() {
        TraceRecordShape shape;
        shape.points = TraceArrayLength;
        shape.extraSamples = 0;
        fillTraceRecord(source, shape);
        traceToSor(*image, *source.trace(), source.trace()->Samples, Revision);
        bytes = written(*image, *source.trace());
    }
};

int8_t read(BenchFile& f) {
    TraceResult& t = *f.target.trace();
    return readSor(f.bytes, *f.image, t.Samples, t.StoredTrace, 0, nullptr);
}

void mapAndAnalyse(BenchFile& f, int8_t result) {
    TraceResult& t = *f.target.trace();
    sorToTrace(*f.image, 0, t, result);
    analyseTrace(&t, 1);
}

// The copy FileStore makes after mapping.
void copyWorkTrace(TraceResult& t) {
    const quint32 count =
        std::min<quint64>(quint64(t.PointCount) + t.ExtraSamples, quint64(TraceArrayLength));
    std::copy(t.StoredTrace, t.StoredTrace + count, t.WorkTrace);
}

int64_t mapAndWrite(BenchFile& f) {
    TraceResult& t = *f.source.trace();
    traceToSor(*f.image, t, t.Samples, Revision);
    return writtenInto(f.saved, *f.image, t);
}

// The memory's limit for this file: copy its image into a second buffer and sum the bytes.
// Shared machines vary from run to run; every figure is read as a multiple of this one.
void copyImage(benchmark::State& state) {
    BenchFile& f = BenchFile::get();
    std::vector<uint8_t> copy(size_t(f.bytes.size()));
    for (auto _ : state) {
        std::memcpy(copy.data(), f.bytes.constData(), copy.size());
        benchmark::DoNotOptimize(std::accumulate(copy.begin(), copy.end(), uint64_t(0)));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * f.bytes.size());
}

void readSorWhole(benchmark::State& state) {
    BenchFile& f = BenchFile::get();
    for (auto _ : state)
        benchmark::DoNotOptimize(read(f));
    state.SetBytesProcessed(int64_t(state.iterations()) * f.bytes.size());
}

void sorChecksumWhole(benchmark::State& state) {
    BenchFile& f = BenchFile::get();
    TraceResult& t = *f.target.trace();
    read(f);
    for (auto _ : state)
        benchmark::DoNotOptimize(sorChecksum(*f.image, t.Samples, t.StoredTrace));
}

void sorToTraceAndAnalyse(benchmark::State& state) {
    BenchFile& f = BenchFile::get();
    const int8_t result = read(f);
    for (auto _ : state) {
        mapAndAnalyse(f, result);
        benchmark::ClobberMemory();
    }
}

void traceToSorAndWrite(benchmark::State& state) {
    BenchFile& f = BenchFile::get();
    for (auto _ : state)
        benchmark::DoNotOptimize(mapAndWrite(f));
}

void openFile(benchmark::State& state) {
    BenchFile& f = BenchFile::get();
    for (auto _ : state) {
        mapAndAnalyse(f, read(f));
        copyWorkTrace(*f.target.trace());
        benchmark::ClobberMemory();
    }
}

void saveFile(benchmark::State& state) {
    BenchFile& f = BenchFile::get();
    for (auto _ : state)
        benchmark::DoNotOptimize(mapAndWrite(f));
}

} // namespace

BENCHMARK(copyImage)->Name("copy")->Unit(benchmark::kMillisecond);
BENCHMARK(readSorWhole)->Name("readSor")->Unit(benchmark::kMillisecond);
BENCHMARK(sorChecksumWhole)->Name("sorChecksum")->Unit(benchmark::kMillisecond);
BENCHMARK(sorToTraceAndAnalyse)
    ->Name("sorToTrace+analyseTrace(mode 1)")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(traceToSorAndWrite)->Name("traceToSor+writeSor(QBuffer)")->Unit(benchmark::kMillisecond);
BENCHMARK(openFile)
    ->Name("open (read, map, analysis, WorkTrace copy)")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(saveFile)->Name("save (map, write)")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
