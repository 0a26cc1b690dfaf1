/*
 * Translates event types to and from their SOR code texts, and filter kinds to and from their
 * names, by lookup in constant tables. Both event code columns share one writer and one reader,
 * and a pointer to member picks the column. The row number is the type or index itself, so the
 * order of rows is part of the file format. No state is kept between calls.
 */
#include "sor/eventcodes.h"

#include <cstring>

namespace {

// Six characters and the terminator, so writeCode copies a complete C string.
constexpr int CodeBytes = 7;

struct EventCodeRow {
    const char* code;   // KeyEvents and ghosts
    const char* codeEx; // own block
};

// Row i is event type i. Reading back takes the first row that holds a code, so "1F9999" reads
// as type 0 (or 4 later in the list) and the folded "1E9999" as type 1.
constexpr EventCodeRow eventCodes[] = {
    {"1F9999", "1F9999"}, {"1E9999", "1E9999"}, {"0F9999", "0F9999"}, {"2F9999", "2F9999"},
    {"1F9999", "1F9999"}, {"1A9999", "1A9999"}, {"3F9999", "3F9999"}, {"4F9999", "4F9999"},
    {"1E9999", "0A9999"}, {"1E9999", "3A9999"}, {"1E9999", "4A9999"}, {"1E9999", "5A9999"},
    {"1E9999", "6A9999"}, {"1E9999", "7A9999"}, {"1E9999", "8A9999"}, {"1E9999", "9A9999"},
    {"1E9999", "AA9999"}, {"1E9999", "BA9999"}, {"1E9999", "CA9999"}, {"1E9999", "DA9999"},
};
constexpr int eventCodeCount = int(sizeof eventCodes / sizeof eventCodes[0]);
constexpr const char* unknownTypeCode = "1E9999";
constexpr qint8 firstEventType = 0;
constexpr qint8 laterEventType = 4;
constexpr qint8 fibreEndType = 1;
constexpr char fibreEndMark = 'E';

void writeCode(qint8 type, char* code, const char* EventCodeRow::*column) {
    // A type outside the table, negative ones included, is written as the fibre end code instead
    // of indexing out of range.
    const char* text =
        type >= 0 && type < eventCodeCount ? eventCodes[type].*column : unknownTypeCode;
    std::memcpy(code, text, CodeBytes);
}

// Finds the first row whose text matches exactly. Null and unknown codes give type 4. In the code
// column "1E9999" stops at row 1, so types 8 to 19 written there come back as 1; in codeEx
// "0A9999" comes back as 8.
qint8 readCode(const char* code, quint8 index, const char* EventCodeRow::*column) {
    if (code == nullptr)
        return laterEventType;
    for (int type = 0; type < eventCodeCount; ++type) {
        if (std::strcmp(code, eventCodes[type].*column) != 0)
            continue;
        // Types 0 and 4 share "1F9999", and the scan always meets row 0 first. The position
        // decides: index 0 gives type 0, index 3 gives type 4.
        if (type == firstEventType && index != 0)
            return laterEventType;
        return qint8(type);
    }
    return laterEventType;
}

constexpr const char* filterKindNames[] = {"NULL", "WAVELET", "LOWPASS", "KALMAN"};
constexpr const char* waveletNames[] = {
    "DWT_HAAR",     "DWT_DB_2",     "DWT_DB_3",     "DWT_DB_4",   "DWT_DB_5",     "DWT_DB_6",
    "DWT_DB_10",    "DWT_COIF_2",   "DWT_COIF_4",   "DWT_COIF_6", "DWT_BIOR_2_2", "DWT_BIOR_2_4",
    "DWT_BIOR_3_3", "DWT_BIOR_3_7", "DWT_PSEU_4_4", "DWT_LEM",    "DWT_BURA",
};
constexpr const char* lowpassNames[] = {"ZEROPHASE_IIR", "IIR"};

struct FilterTable {
    const char* const* names;
    int count;
};

// Indexed by kind, so the order must stay filter, wavelet, low-pass.
constexpr FilterTable filterTables[] = {
    {filterKindNames, int(sizeof filterKindNames / sizeof filterKindNames[0])},
    {waveletNames, int(sizeof waveletNames / sizeof waveletNames[0])},
    {lowpassNames, int(sizeof lowpassNames / sizeof lowpassNames[0])},
};
constexpr int filterKindCount = int(sizeof filterTables / sizeof filterTables[0]);
constexpr quint8 filterKindKind = 0;

} // namespace

void eventTypeToCode(qint8 type, char* code) { writeCode(type, code, &EventCodeRow::code); }

void eventTypeToCodeEx(qint8 type, char* code) { writeCode(type, code, &EventCodeRow::codeEx); }

qint8 eventCodeToType(const char* code, quint8 index) {
    return readCode(code, index, &EventCodeRow::code);
}

qint8 eventCodeToTypeEx(const char* code, quint8 index) {
    return readCode(code, index, &EventCodeRow::codeEx);
}

qint8 standardEventCodeToType(const char* code, quint8 index) {
    // The test of code[0] keeps an empty string from being read past its terminator. "2E9999"
    // gives type 1 here, while eventCodeToType finds no row for it and gives 4.
    if (code != nullptr && code[0] != '\0' && code[1] == fibreEndMark)
        return fibreEndType;
    return eventCodeToType(code, index);
}

void filterName(qint8 index, char* name, quint8 kind) {
    if (kind >= filterKindCount)
        return;
    const FilterTable& table = filterTables[kind];
    if (index < 0 || index >= table.count) {
        // Every filter kind the table does not know is written as "NULL".
        if (kind != filterKindKind)
            return;
        // Only kind 0 gets here: filter index 9 is written as "NULL", whereas wavelet index 99 has
        // already returned with the buffer untouched.
        index = 0;
    }
    const char* text = table.names[index];
    std::memcpy(name, text, std::strlen(text) + 1);
}

quint8 filterIndex(const char* name, quint8 kind) {
    if (name == nullptr || kind >= filterKindCount)
        return 0;
    const FilterTable& table = filterTables[kind];
    for (int i = 0; i < table.count; ++i) {
        if (std::strcmp(name, table.names[i]) == 0)
            return quint8(i);
    }
    // Same value as a match on the first row, so a caller cannot tell an unknown wavelet name from
    // "DWT_HAAR".
    return 0;
}
