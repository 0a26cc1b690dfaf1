#ifndef KESTRANE_TESTS_PROTOCOLS_TAMREK_TAMREKANSWERHARNESS_H
#define KESTRANE_TESTS_PROTOCOLS_TAMREK_TAMREKANSWERHARNESS_H

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>

// One fuzz input against the TAMREK answer side. Byte 0 mod 4 is `current.mode`, byte 1 mod 3
// chooses `current.interval` 0, 1 or 5, byte 2 mod 3 the module kind, byte 3 picks
// `current.code` from tamrekHarnessCodes() (modulo its size) and byte 4 mod 3 is
// `current.query`; the rest is the answer. The answer is split, each part parsed in order,
// then the display text and the error text run. Aborts when the parts do not join back to the
// answer, a result lies outside 0-5, a sample count exceeds its buffer or the model name is none
// of the known ones. Returns the result of every part in order; empty for an input too short
// to carry the five header bytes (a split never gives no part).
QVector<int> tamrekAnswerHarness(const uint8_t* data, size_t size);

// The codes byte 3 chooses from: every accepted frame id, the serial keys 0-12 (12 lies past
// the words) and one id nothing knows.
QVector<quint32> tamrekHarnessCodes();

// The header bytes in front of an answer, for seeds and tests. `interval` is 0, 1 or 5 and
// `code` one of tamrekHarnessCodes(); anything else gives empty bytes, which the harness
// refuses.
QByteArray tamrekAnswerInput(quint32 mode, quint32 interval, int moduleKind, quint32 code,
                             quint32 query, const QByteArray& answer);

#endif
