/*
 * Encodes and decodes TAMREK frames. ParamWriter appends little-endian words and is used both for
 * parameters and by buildFrame() for the whole frame, the readers return a default instead of
 * reading outside it, and FrameSplitter cuts received bytes into frames, one per next() call.
 */
#include "sim/tamrekframe.h"

#include <QtEndian>

#include <cstring>

namespace sim {
namespace tamrek {

ParamWriter& ParamWriter::u32(quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
    return *this;
}

// The bit pattern is copied, not the value converted: 1.0 is sent as the bytes 00 00 80 3f.
ParamWriter& ParamWriter::f32(float value) {
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return u32(bits);
}

ParamWriter& ParamWriter::u16(quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
    return *this;
}

ParamWriter& ParamWriter::zeros(int count) {
    out.append(QByteArray(count, '\0'));
    return *this;
}

ParamWriter& ParamWriter::bytes(const QByteArray& data) {
    out.append(data);
    return *this;
}

QByteArray buildFrame(const QByteArray& modelName, quint32 id, const QByteArray& params,
                      bool wrongLength) {
    const int n = params.size();
    // Cutting to 15 bytes leaves room for at least one NUL in the 16-byte field.
    QByteArray name = modelName.left(NameSize - 1);
    name.append(QByteArray(NameSize - name.size(), '\0'));
    ParamWriter frame;
    // Four parameter bytes give a length of 60. The fault makes it 67 but leaves the count at 4
    // and the real size at 60.
    frame.bytes(name)
        .u32(quint32(EmptyFrameSize + n) + (wrongLength ? 7u : 0u))
        .zeros(ReservedSize)
        .u32(id)
        .u32(quint32(n))
        .bytes(params)
        .u32(0);
    return frame.data();
}

quint32 readU32(const QByteArray& frame, int offset, bool* ok) {
    const bool inside = offset >= 0 && offset + 4 <= frame.size();
    if (ok)
        *ok = inside;
    return inside ? qFromLittleEndian<quint32>(frame.constData() + offset) : 0u;
}

float readF32(const QByteArray& frame, int offset, bool* ok) {
    const quint32 bits = readU32(frame, offset, ok);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QByteArray readText(const QByteArray& frame, int offset, int size, bool* terminated) {
    const QByteArray field = frame.mid(offset, size);
    const int end = field.indexOf('\0');
    // A field cut short by the end of the frame counts as unterminated even if it holds a NUL.
    if (terminated)
        *terminated = end >= 0 && field.size() == size;
    return end >= 0 ? field.left(end) : field;
}

FrameSplitter::Result FrameSplitter::next(QByteArray& frame) {
    if (buffer.size() < LengthOffset + 4)
        return Result::NeedMore;
    const quint32 length = readU32(buffer, LengthOffset);
    // Checked before waiting for the rest, since a huge length would otherwise hold the stream up
    // forever; it also keeps the casts to int below in range.
    if (length < quint32(EmptyFrameSize) || length > quint32(MaxRequestSize)) {
        frame = buffer;
        buffer.clear();
        return Result::Garbage;
    }
    if (buffer.size() < int(length))
        return Result::NeedMore;
    frame = buffer.left(int(length));
    buffer.remove(0, int(length));
    return Result::Frame;
}

} // namespace tamrek
} // namespace sim
