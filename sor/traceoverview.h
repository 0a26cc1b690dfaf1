#ifndef KESTRANE_SOR_TRACEOVERVIEW_H
#define KESTRANE_SOR_TRACEOVERVIEW_H

#include "sor/traceresult.h"

#include <cstdint>

// The 298-value min/max overview of a trace stored in the own block: one pair per window of
// max(count / 149, 1) samples, each pair in the order its extremes occur, the first of equal
// extremes winning. Fewer than 149 pairs are padded with the last pair; no samples give zeros.
void buildTraceOverview(const int32_t* samples, uint32_t count,
                        int32_t (&overview)[OverviewCapacity]);

#endif
