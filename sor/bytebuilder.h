#ifndef KESTRANE_SOR_BYTEBUILDER_H
#define KESTRANE_SOR_BYTEBUILDER_H

#include <QByteArray>
#include <cstdint>

// Little-endian writer behind every SOR block: the same calls fill a file, count its bytes
// or feed them to the CRC, so sizes, file and checksum cannot drift apart.
class ByteBuilder {
public:
    enum Sink { Store, Count, Crc };

    explicit ByteBuilder(Sink sink, uint16_t crcSeed = 0xFFFF) : sink(sink), crc(crcSeed) {}

    void reserve(int64_t size);
    void u8(uint8_t value) { little(value, 1); }
    void u16(uint16_t value) { little(value, 2); }
    void u32(uint32_t value) { little(value, 4); }
    void i16(int16_t value) { little(static_cast<uint16_t>(value), 2); }
    void i32(int32_t value) { little(static_cast<uint32_t>(value), 4); }
    void f64(double value);
    // The characters of a slot of the given size (at most size - 1) and a terminator.
    void string(const char* slot, int size);
    // Exactly count bytes: the slot's characters, padded with zeros after its terminator.
    void chars(const char* slot, int count);
    void raw(const char* data, int64_t length);

    int64_t size() const { return written; }
    uint16_t checksum() const { return crc; }
    const QByteArray& bytes() const { return buffer; }

private:
    void little(uint64_t value, int width);

    Sink sink;
    uint16_t crc;
    int64_t written = 0;
    QByteArray buffer;
};

#endif
