#ifndef KESTRANE_TESTS_SOR_TRACERECORDFACTORY_H
#define KESTRANE_TESTS_SOR_TRACERECORDFACTORY_H

#include "sor/tracestore.h"

#include <cstdint>

// The shape of a factory record; everything else is filled with distinct non-default values.
struct TraceRecordShape {
    uint32_t points = 100;
    uint32_t extraSamples = 50; // StoredTraceCount = points + extraSamples, within 262144
    bool feet = false;
    uint8_t filterKind = 1;
    uint8_t iirKind = 0; // only with filterKind 2, the only filter that stores it
    bool thresholdsSet = true;
    // 100 ps per sample = dataSpacing / 10000; below 10000 a sample is finer than the time unit.
    uint32_t dataSpacing = 20000;
    uint32_t groupIndex = 146820; // x 100000
    uint16_t scaleFactor = 2000;
};

// Fills the store's record, samples and stored trace the way a measurement would, with every
// field the mapping carries set to a value the file encodings represent exactly: 31-character
// texts, 255-character long texts, 50 module events with 25 values each, 50 ghosts, 100
// display events with 10 sub-events each, samples as a ramp with spikes.
void fillTraceRecord(TraceStore& store, const TraceRecordShape& shape);

// The spacing the reader derives from the stored data spacing and group index.
float resolutionOnGrid(uint32_t dataSpacing, uint32_t groupIndex);

#endif
