/*
 * Reads little-endian values and text from a window of a byte array, clamped to the data. Reading
 * past the end does not fail: missing bytes count as zero and the position stays at the end.
 */
#include "sor/bytecursor.h"

#include <algorithm>
#include <cstring>

ByteCursor::ByteCursor(const QByteArray& data, int64_t begin, int64_t end)
    : bytes(data.constData()) {
    const int64_t size = data.size();
    this->end = std::clamp<int64_t>(end, 0, size);
    this->begin = std::clamp<int64_t>(begin, 0, this->end);
    pos = this->begin;
}

uint64_t ByteCursor::little(int width) {
    uint64_t value = 0;
    for (int i = 0; i < width && pos < end; ++i, ++pos)
        value |= uint64_t(uint8_t(bytes[pos])) << (8 * i);
    return value;
}

uint8_t ByteCursor::u8() { return static_cast<uint8_t>(little(1)); }

double ByteCursor::f64() {
    const uint64_t bits = little(8);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Text too long for the slot is still consumed up to its terminator, so the next read starts at
// the following field.
void ByteCursor::string(char* slot, int size) {
    std::memset(slot, 0, size);
    int kept = 0;
    while (pos < end) {
        const char c = bytes[pos++];
        if (c == '\0')
            break;
        if (kept < size - 1)
            slot[kept++] = c;
    }
}

// The slot needs count + 1 bytes, because a terminator follows the characters.
void ByteCursor::chars(char* slot, int count) {
    for (int i = 0; i < count; ++i)
        slot[i] = pos < end ? bytes[pos++] : '\0';
    slot[count] = '\0';
}

uint32_t ByteCursor::levels(int32_t* into, uint32_t count, int32_t offset) {
    uint32_t i = 0;
    for (; i < count && !atEnd(); ++i)
        into[i] = offset - int32_t(u16());
    // Entries without data get the value a stored zero would give; the return value tells how many
    // were read.
    std::fill(into + i, into + count, offset);
    return i;
}

void ByteCursor::skip(int64_t count) {
    if (count > 0)
        pos = count >= end - pos ? end : pos + count;
}

void ByteCursor::seek(int64_t offset) { pos = std::clamp<int64_t>(begin + offset, begin, end); }
