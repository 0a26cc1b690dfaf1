#ifndef KESTRANE_SOR_SORMAPPING_H
#define KESTRANE_SOR_SORMAPPING_H

#include "sor/sorimage.h"
#include "sor/traceresult.h"

#include <cstdint>

// The one conversion between the block image and the trace record. Neither can fail: what the
// image holds is bounded before it is used, and every float-to-integer step saturates.

// Fills the record from the image readSor left. mode 0 maps everything, 1 stops after the units
// of distance, 2 after the overview values. checksumResult is what readSor returned: 1 maps the
// scale factor as 1000, -2 (not an SOR file) maps nothing and leaves the record as it was.
void sorToTrace(const SorImage& image, uint8_t mode, TraceResult& trace, int8_t checksumResult);

// Fills the image from the record before writeSor, for the given Map revision, and recomputes
// the record's Overview from samples (PointCount levels; null reads as no points).
void traceToSor(SorImage& image, TraceResult& trace, const int32_t* samples, uint16_t rev);

// The per-character shift of the supplier's texts: "velnora" 0, "pelk" 1, "dwif" 2, others 0.
int brandShift(const char* supplier);

#endif
