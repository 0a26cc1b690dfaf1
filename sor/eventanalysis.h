#ifndef KESTRANE_SOR_EVENTANALYSIS_H
#define KESTRANE_SOR_EVENTANALYSIS_H

#include "sor/traceresult.h"

// The event table of a trace: display events from the module events, marker events, fibre
// sections, span results, pass/fail flags and texts. Each works in place on the record it is
// given, keeps no state, accepts any record contents and does nothing for a null record.

// mode 0 also computes Orl over the span; mode 1 keeps the stored Orl.
void analyseTrace(TraceResult* trace, quint32 mode);
void buildDisplayEvents(TraceResult* trace);
void insertMarkerEvents(TraceResult* trace);
void insertSections(TraceResult* trace);
// Optical return loss in dB of the samples first..last (after ExtraSamples); 0 when it cannot
// be computed.
float spanOrl(const TraceResult* trace, qint32 first, quint32 last);
void checkPassFail(TraceResult* trace);
void formatEventTexts(TraceResult* trace);

#endif
