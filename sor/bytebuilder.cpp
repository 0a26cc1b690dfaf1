/*
 * Serialises values into one of four sinks. Every write adds to the running size; Store then
 * appends to the buffer, Count stops there, and Crc and Device gather bytes in the stage until
 * flush() hands them to pass(). Staged bytes are not yet in the CRC or on the device, so
 * checksum() or finish() has to come before the outcome is read.
 */
#include "sor/bytebuilder.h"

#include "sor/crc16.h"

#include <QIODevice>
#include <cstring>

ByteBuilder::ByteBuilder(Sink sink, uint16_t crcSeed) : sink(sink), crc(crcSeed) {
    if (sink == Crc || sink == Device)
        stage.resize(StageSize);
}

ByteBuilder::ByteBuilder(QIODevice& device) : ByteBuilder(Device) { this->device = &device; }

void ByteBuilder::reserve(int64_t size) {
    if (sink == Store)
        buffer.reserve(static_cast<int>(size));
}

void ByteBuilder::little(uint64_t value, int width) {
    char bytes[8];
    for (int i = 0; i < width; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    raw(bytes, width);
}

void ByteBuilder::f64(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    little(bits, 8);
}

// Needs a size of at least 1, since size - 1 bounds the scan; an unterminated slot is cut there.
void ByteBuilder::string(const char* slot, int size) {
    raw(slot, static_cast<int64_t>(strnlen(slot, size - 1)));
    raw("", 1);
}

void ByteBuilder::chars(const char* slot, int count) {
    const int64_t length = static_cast<int64_t>(strnlen(slot, count));
    raw(slot, length);
    for (int64_t i = length; i < count; ++i)
        raw("", 1);
}

void ByteBuilder::raw(const char* data, int64_t length) {
    written += length;
    if (sink == Store) {
        buffer.append(data, static_cast<int>(length));
    } else if (sink == Crc || sink == Device) {
        // Flushing first keeps the bytes in order; a piece of 16384 bytes or more then bypasses
        // the stage, which could not hold it.
        if (length > StageSize - staged) {
            flush();
            if (length >= StageSize) {
                pass(data, length);
                return;
            }
        }
        std::memcpy(stage.data() + staged, data, static_cast<size_t>(length));
        staged += static_cast<int>(length);
    }
}

void ByteBuilder::zeros(int64_t length) {
    if (sink != Crc) {
        static const char block[256] = {};
        for (; length > 0; length -= int64_t(sizeof block))
            raw(block, std::min<int64_t>(length, int64_t(sizeof block)));
        return;
    }
    written += length;
    // Staged bytes precede these zeros, and the CRC depends on order.
    flush();
    crc = crc16Zeros(uint64_t(length), crc);
}

void ByteBuilder::pass(const char* data, int64_t length) {
    // A short write sets a flag that is never cleared, so finish() still reports it after later
    // writes succeed.
    if (sink == Crc)
        crc = crc16(reinterpret_cast<const uint8_t*>(data), static_cast<uint32_t>(length), crc);
    else if (sink == Device && length > 0 && device->write(data, length) != length)
        deviceFailed = true;
}

void ByteBuilder::flush() {
    pass(stage.data(), staged);
    staged = 0;
}

uint16_t ByteBuilder::checksum() {
    if (sink == Crc)
        flush();
    return crc;
}

bool ByteBuilder::finish() {
    if (sink == Device)
        flush();
    return !deviceFailed;
}
