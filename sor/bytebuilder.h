#ifndef KESTRANE_SOR_BYTEBUILDER_H
#define KESTRANE_SOR_BYTEBUILDER_H

#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

class QIODevice;

// Little-endian writer behind every SOR block: the same calls fill a file, count its bytes
// or feed them to the CRC, so sizes, file and checksum cannot drift apart. The CRC and a device
// are fed in blocks: fields gather in a staging buffer, which is passed on whenever it is full.
class ByteBuilder {
public:
    enum Sink { Store, Count, Crc, Device };

    explicit ByteBuilder(Sink sink, uint16_t crcSeed = 0xFFFF);
    // Writes to the device through the staging buffer; finish() passes on the rest.
    explicit ByteBuilder(QIODevice& device);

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
    // length zero bytes; the CRC takes them without a buffer.
    void zeros(int64_t length);
    // count values, valueAt(i) giving value i: the bulk arrays, converted a block at a time
    // straight into the file or the staging buffer rather than one call per value.
    template <typename ValueAt> void u16s(uint32_t count, ValueAt valueAt) {
        values<uint16_t>(count, valueAt);
    }
    template <typename ValueAt> void u32s(uint32_t count, ValueAt valueAt) {
        values<uint32_t>(count, valueAt);
    }

    int64_t size() const { return written; }
    // The CRC of everything fed so far.
    uint16_t checksum();
    // Passes the staged bytes to the device: false when it did not take every byte so far.
    bool finish();
    const QByteArray& bytes() const { return buffer; }

private:
    static constexpr int StageSize = 16384;

    void little(uint64_t value, int width);
    void flush();
    void pass(const char* data, int64_t length);

    template <typename Value, typename ValueAt> void values(uint32_t count, ValueAt valueAt) {
        const int64_t length = int64_t(count) * int64_t(sizeof(Value));
        written += length;
        if (sink == Count)
            return;
        if (sink == Store) {
            const int at = buffer.size();
            buffer.resize(at + static_cast<int>(length));
            convert<Value>(buffer.data() + at, 0, count, valueAt);
            return;
        }
        constexpr int width = int(sizeof(Value));
        for (uint32_t done = 0; done < count;) {
            if (StageSize - staged < width)
                flush();
            const uint32_t n =
                std::min<uint32_t>(count - done, uint32_t(StageSize - staged) / width);
            convert<Value>(stage.data() + staged, done, n, valueAt);
            staged += int(n) * width;
            done += n;
        }
    }

    template <typename Value, typename ValueAt>
    static void convert(char* out, uint32_t first, uint32_t count, ValueAt valueAt) {
        // One store per value: byte stores through char* would be reloaded and never merged.
        for (uint32_t i = 0; i < count; ++i) {
            const Value value = qToLittleEndian<Value>(valueAt(first + i));
            std::memcpy(out + sizeof(Value) * i, &value, sizeof(Value));
        }
    }

    Sink sink;
    uint16_t crc;
    int64_t written = 0;
    QByteArray buffer;
    QIODevice* device = nullptr;
    bool deviceFailed = false;
    std::vector<char> stage;
    int staged = 0;
};

#endif
