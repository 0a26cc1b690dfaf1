/*
 * Walks a byte array with one shared position that moves only by what was really read; f32() goes
 * through u32(), so a short read yields 0.0 there too.
 */
#include "protocols/tamrek/framereader.h"

#include <QtEndian>

#include <cstring>

FrameReader::FrameReader(const QByteArray& bytes, int offset)
    : bytes(bytes), pos(qBound(0, offset, bytes.size())) {}

int FrameReader::remaining() const { return bytes.size() - pos; }

quint32 FrameReader::u32() {
    if (remaining() < int(sizeof(quint32)))
        return 0;
    // Frames arrive at any address, so the word is assembled from bytes, never cast.
    const quint32 value = qFromLittleEndian<quint32>(bytes.constData() + pos);
    pos += int(sizeof(quint32));
    return value;
}

float FrameReader::f32() {
    const quint32 bits = u32();
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// With 100 wanted, a capacity of 50 and 61 bytes left, 30 samples fit, and the odd byte stays
// unread.
quint32 FrameReader::samples(quint32 wanted, quint16* into, quint32 capacity) {
    const quint32 present = quint32(remaining()) / quint32(sizeof(quint16));
    const quint32 count = qMin(wanted, qMin(capacity, present));
    const char* from = bytes.constData() + pos;
    for (quint32 i = 0; i < count; ++i)
        into[i] = qFromLittleEndian<quint16>(from + i * sizeof(quint16));
    pos += int(count * sizeof(quint16));
    return count;
}
