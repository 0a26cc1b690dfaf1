/*
 * Builds a frame from two buffers, a zeroed head and the growing parameters, which finish() joins
 * before it fills in length and count. real() goes through word(), so both share one byte order.
 */
#include "protocols/tamrek/framewriter.h"

#include "protocols/tamrek/framelayout.h"

#include <QtEndian>

#include <cstring>

static_assert(sizeof(float) == sizeof(quint32), "f32 travels as one word");

namespace {

// The four bytes must already exist in the target, which is why word() appends before it calls
// this.
void putWord(QByteArray* target, int offset, quint32 value) {
    qToLittleEndian<quint32>(value, target->data() + offset);
}

} // namespace

FrameWriter::FrameWriter(const QByteArray& modelName, quint32 id)
    : head(FrameLayout::paramOffset, '\0') {
    // Longer names are cut so the NUL always fits in the 16-byte field.
    const int chars =
        qMin(int(qstrnlen(modelName.constData(), uint(modelName.size()))), FrameLayout::nameChars);
    std::memcpy(head.data(), modelName.constData(), size_t(chars));
    putWord(&head, FrameLayout::idOffset, id);
}

void FrameWriter::word(quint32 value) {
    const int offset = params.size();
    params.append(4, '\0');
    putWord(&params, offset, value);
}

void FrameWriter::real(float value) {
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    word(bits);
}

void FrameWriter::field(const char* bytes, int size) { params.append(bytes, size); }

// After one word the length is 52 + 4 + 4 = 60 and the count 4, since it counts bytes.
QByteArray FrameWriter::finish() const {
    QByteArray frame = head;
    frame.append(params);
    frame.append(FrameLayout::trailerSize, '\0');
    putWord(&frame, FrameLayout::lengthOffset, quint32(frame.size()));
    putWord(&frame, FrameLayout::countOffset, quint32(params.size()));
    return frame;
}
