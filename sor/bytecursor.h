#ifndef KESTRANE_SOR_BYTECURSOR_H
#define KESTRANE_SOR_BYTECURSOR_H

#include <QByteArray>
#include <QtEndian>
#include <cstdint>
#include <cstring>

// Little-endian reader over one window of a byte array. Reads past the window's end give
// zeros and leave the cursor at the end, so a short file reads as zeros and no loop over a
// count from the file can run past its block.
class ByteCursor {
public:
    // The window is [begin, end) clipped to the data.
    ByteCursor(const QByteArray& data, int64_t begin, int64_t end);

    uint8_t u8();
    // Inline, with one load while the window holds the whole value: the data points and the
    // stored trace are read a value at a time.
    uint16_t u16() { return whole<uint16_t>(); }
    uint32_t u32() { return whole<uint32_t>(); }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    double f64();

    // Consumes up to and including the NUL (or to the window's end) and keeps at most
    // size - 1 characters, always terminated.
    void string(char* slot, int size);
    // Exactly count bytes into the slot, then a terminator; the slot holds count + 1 bytes.
    void chars(char* slot, int count);
    // count u16 values as levels, offset minus each value, into `into`; past the window every
    // value is zero, so the rest are filled with offset at once. Returns how many the window held.
    uint32_t levels(int32_t* into, uint32_t count, int32_t offset);
    void skip(int64_t count);
    void seek(int64_t offset); // from the window's start

    int64_t position() const { return pos - begin; }
    int64_t remaining() const { return end - pos; }
    bool atEnd() const { return pos >= end; }

private:
    uint64_t little(int width);
    template <typename Value> Value whole() {
        if (end - pos < int64_t(sizeof(Value)))
            return static_cast<Value>(little(int(sizeof(Value))));
        Value value;
        std::memcpy(&value, bytes + pos, sizeof value);
        pos += int64_t(sizeof value);
        return qFromLittleEndian(value);
    }

    const char* bytes;
    int64_t begin;
    int64_t end;
    int64_t pos;
};

#endif
