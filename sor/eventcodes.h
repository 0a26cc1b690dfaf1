#ifndef KESTRANE_SOR_EVENTCODES_H
#define KESTRANE_SOR_EVENTCODES_H

#include <QtGlobal>

// Event types and their six-character SOR codes; filter kinds and their names. All comparisons
// are exact and case-sensitive. Code buffers hold at least 7 bytes, name buffers 32.

// The code for KeyEvents and ghosts; types 8 to 19 fold into "1E9999".
void eventTypeToCode(qint8 type, char* code);
// The code for the own block's display events and sub-events.
void eventTypeToCodeEx(qint8 type, char* code);
// index is the event's position in its list: "1F9999" is type 0 only at index 0.
qint8 eventCodeToType(const char* code, quint8 index);
qint8 eventCodeToTypeEx(const char* code, quint8 index);
// For KeyEvents of files without the own block: SR-4731 marks the fibre end (type 1) by an 'E'
// as the code's second character, whatever the others; any other code as eventCodeToType.
qint8 standardEventCodeToType(const char* code, quint8 index);

// kind 0 filter, 1 wavelet, 2 low-pass. Leaves the buffer as it was for an index outside the
// kind's table and for an unknown kind.
void filterName(qint8 index, char* name, quint8 kind);
// 0 for a name not in the kind's table and for an unknown kind.
quint8 filterIndex(const char* name, quint8 kind);

#endif
