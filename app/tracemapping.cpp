#include "app/tracemapping.h"

#include "sor/sorimage.h"
#include "sor/traceresult.h"

// STUB: sorToTrace and traceToSor are not in sor/ yet. Until they are, reads fill only the
// arrays readSor writes and saves write the image as the last read left it. Replace the three
// bodies with the calls once they land.
bool TraceMapping::available() { return false; }

void TraceMapping::toTrace(const SorImage&, TraceResult&, int8_t) {}

void TraceMapping::toSor(SorImage&, TraceResult&, uint16_t) {}
