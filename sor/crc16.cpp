#include "sor/crc16.h"

#include <array>

namespace {

constexpr std::array<uint16_t, 256> makeTable() {
    std::array<uint16_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        uint16_t value = static_cast<uint16_t>(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            value = static_cast<uint16_t>((value & 0x8000) ? (value << 1) ^ 0x1021 : value << 1);
        table[byte] = value;
    }
    return table;
}

constexpr std::array<uint16_t, 256> crcTable = makeTable();

} // namespace

uint16_t crc16(const uint8_t* bytes, uint32_t length, uint16_t seed) {
    uint16_t crc = seed;
    for (uint32_t i = 0; i < length; ++i)
        crc = static_cast<uint16_t>((crc << 8) ^ crcTable[((crc >> 8) ^ bytes[i]) & 0xFF]);
    return crc;
}
