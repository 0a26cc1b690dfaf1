#ifndef KESTRANE_APP_TRACEMAPPING_H
#define KESTRANE_APP_TRACEMAPPING_H

#include <cstdint>

class SorImage;
struct TraceResult;

// The one place FileStore meets the SOR mapping (sorToTrace, traceToSor).
class TraceMapping {
public:
    // False while the mapping is stubbed out.
    static bool available();
    // sorToTrace in mode 0 with the reader's checksum result.
    static void toTrace(const SorImage& image, TraceResult& trace, int8_t checksumResult);
    // traceToSor from the record's Samples at the revision we write.
    static void toSor(SorImage& image, TraceResult& trace, uint16_t revision);
};

#endif
