#ifndef KESTRANE_SOR_CRC16_H
#define KESTRANE_SOR_CRC16_H

#include <cstdint>

// CRC-16/CCITT-FALSE step (polynomial 0x1021, MSB first, no reflection, no final XOR):
// feeds length bytes into the running value seed. Start a run with 0xFFFF.
uint16_t crc16(const uint8_t* bytes, uint32_t length, uint16_t seed);
// The same step over length zero bytes, without reading them.
uint16_t crc16Zeros(uint64_t length, uint16_t seed);

#endif
