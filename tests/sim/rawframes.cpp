/*
 * Writes and reads TAMREK frames with plain byte arithmetic, lowest byte first. `frame` lays out
 * the fields, `split` and `idOf` find them again by the same offsets, and the start frames are
 * parameter words passed through `frame`. A change to the layout must be made on both sides.
 */
#include "rawframes.h"

#include <cstring>

namespace raw {

QByteArray le32(quint32 value) {
    QByteArray out(4, '\0');
    // 0x10000000 comes out as the bytes 00 00 00 10.
    for (int i = 0; i < 4; ++i)
        out[i] = char((value >> (8 * i)) & 0xff);
    return out;
}

// Copies the float's bits rather than converting its value: 1.0 has the bits 0x3f800000 and gives
// 00 00 80 3f.
QByteArray f32(float value) {
    quint32 bits = 0;
    std::memcpy(&bits, &value, 4);
    return le32(bits);
}

// The fixed part is 56 bytes: name 16, length 4, zeros 24, id 4, parameter size 4 and a closing
// zero word. This puts the length at offset 16 and the id at 44. The name must not exceed 16
// bytes, or the fields behind it shift.
QByteArray frame(quint32 id, const QByteArray& params, const QByteArray& name) {
    QByteArray out = name;
    out.append(QByteArray(16 - name.size(), '\0'));
    out += le32(quint32(56 + params.size()));
    out += QByteArray(24, '\0');
    out += le32(id) + le32(quint32(params.size())) + params + le32(0);
    return out;
}

quint32 u32At(const QByteArray& bytes, int offset) {
    // A read past the end gives this marker instead of failing, so a short frame shows up as a
    // wrong value in the comparison.
    if (offset < 0 || offset + 4 > bytes.size())
        return 0xdeadbeef;
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | quint8(bytes[offset + i]);
    return value;
}

float f32At(const QByteArray& bytes, int offset) {
    const quint32 bits = u32At(bytes, offset);
    float value = 0;
    std::memcpy(&value, &bits, 4);
    return value;
}

quint16 u16At(const QByteArray& bytes, int offset) {
    if (offset < 0 || offset + 2 > bytes.size())
        return 0xdead;
    return quint16(quint8(bytes[offset]) | (quint8(bytes[offset + 1]) << 8));
}

QList<QByteArray> split(const QByteArray& bytes) {
    QList<QByteArray> frames;
    int at = 0;
    // 20 bytes are the least that hold the length field at offset 16. A length below 56 ends the
    // cut, as no frame is shorter; a length of 0 would keep the loop in place.
    while (at + 20 <= bytes.size()) {
        const quint32 length = u32At(bytes, at + 16);
        if (length < 56 || at + int(length) > bytes.size())
            break;
        frames.append(bytes.mid(at, int(length)));
        at += int(length);
    }
    return frames;
}

quint32 idOf(const QByteArray& frame) { return u32At(frame, 44); }

namespace {
// Twelve words make 48 parameter bytes and a short frame of 104; the long form adds four words and
// comes to 120.
QByteArray startWords(quint32 mode, quint32 wavelength, quint32 averageMs, quint32 refreshMs) {
    return le32(mode) + le32(0) + le32(0) + le32(1) + le32(refreshMs) + le32(wavelength) + le32(0) +
           le32(0) + le32(averageMs) + f32(1.4683f) + f32(5.0f) + f32(0.2f);
}
} // namespace

QByteArray startShort(quint32 mode, quint32 wavelength, quint32 averageMs, quint32 refreshMs) {
    return frame(0x10000000, startWords(mode, wavelength, averageMs, refreshMs));
}

QByteArray startLong(quint32 mode, quint32 wavelength, quint32 averageMs, quint32 refreshMs) {
    return frame(0x10000000,
                 startWords(mode, wavelength, averageMs, refreshMs) + f32(-65.0f) + f32(0.0f) +
                     f32(-82.1f) + le32(0),
                 "PD-OTDR-MODULE");
}

} // namespace raw
