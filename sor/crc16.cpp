#include "sor/crc16.h"

#include <array>

namespace {

constexpr int Slices = 16;
using SliceTables = std::array<std::array<uint16_t, 256>, Slices>;

// tables[k][b]: the CRC (from a zero register) of byte b followed by k zero bytes. With them
// the register takes a block of Slices bytes per step: it only reaches the block's first two
// bytes, and each byte adds its own term.
constexpr SliceTables makeTables() {
    SliceTables tables{};
    for (int byte = 0; byte < 256; ++byte) {
        uint16_t value = static_cast<uint16_t>(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            value = static_cast<uint16_t>((value & 0x8000) ? (value << 1) ^ 0x1021 : value << 1);
        tables[0][byte] = value;
    }
    for (int k = 1; k < Slices; ++k)
        for (int byte = 0; byte < 256; ++byte) {
            const uint16_t previous = tables[k - 1][byte];
            tables[k][byte] = static_cast<uint16_t>((previous << 8) ^ tables[0][previous >> 8]);
        }
    return tables;
}

constexpr SliceTables crcTables = makeTables();

} // namespace

uint16_t crc16(const uint8_t* bytes, uint32_t length, uint16_t seed) {
    uint32_t crc = seed;
    for (; length >= Slices; length -= Slices, bytes += Slices) {
        uint32_t next = crcTables[Slices - 1][bytes[0] ^ (crc >> 8)] ^
                        crcTables[Slices - 2][bytes[1] ^ (crc & 0xFF)];
#pragma GCC unroll 16
        for (int k = 2; k < Slices; ++k)
            next ^= crcTables[Slices - 1 - k][bytes[k]];
        crc = next;
    }
    for (uint32_t i = 0; i < length; ++i)
        crc = ((crc << 8) ^ crcTables[0][((crc >> 8) ^ bytes[i]) & 0xFF]) & 0xFFFF;
    return static_cast<uint16_t>(crc);
}

uint16_t crc16Zeros(uint64_t length, uint16_t seed) {
    // A zero byte adds no term (every table maps 0 to 0): a block of zeros only carries the
    // register's two bytes forward.
    uint32_t crc = seed;
    for (; length >= Slices; length -= Slices)
        crc = crcTables[Slices - 1][crc >> 8] ^ crcTables[Slices - 2][crc & 0xFF];
    for (; length > 0; --length)
        crc = ((crc << 8) ^ crcTables[0][(crc >> 8) & 0xFF]) & 0xFFFF;
    return static_cast<uint16_t>(crc);
}
