#ifndef KESTRANE_TESTS_PROTOCOLS_BORV_BORVANSWERHARNESS_H
#define KESTRANE_TESTS_PROTOCOLS_BORV_BORVANSWERHARNESS_H

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// One fuzz input against the BORV answer side. Byte 0 is the command index (0-255, so indexes
// past the word list are reached), byte 1 mod 3 the query flag, byte 2 bit 0 chooses a MINF
// code of 6 (set) or 8; the rest is the answer. The answer is parsed, then the error code, the
// error text and the typed-line check run on the same bytes. Aborts when a result or a stored
// length or count is out of its bounds. Returns the parse result, or -1 for an input too short
// to carry the three header bytes.
int borvAnswerHarness(const uint8_t* data, size_t size);

// The header bytes in front of an answer, for seeds and tests.
QByteArray borvAnswerInput(quint8 code, quint8 queryFlag, bool sixFieldMinf,
                           const QByteArray& answer);

#endif
