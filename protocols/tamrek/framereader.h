#ifndef KESTRANE_PROTOCOLS_TAMREK_FRAMEREADER_H
#define KESTRANE_PROTOCOLS_TAMREK_FRAMEREADER_H

#include <QByteArray>
#include <QtGlobal>

// A forward cursor over one received frame, little-endian. It never reads past the bytes it
// was given: a read that does not fit returns 0 and leaves the cursor where it was, so callers
// check remaining() for their fixed words first. It refers to the bytes, which must outlive it:
// every piece of an answer is read through several readers.
class FrameReader {
public:
    FrameReader(const QByteArray& bytes, int offset);

    int remaining() const;
    quint32 u32();
    float f32();
    // Copies the whole u16 samples that follow, at most `wanted` and at most `capacity`, and
    // returns how many it copied.
    quint32 samples(quint32 wanted, quint16* into, quint32 capacity);

private:
    const QByteArray& bytes;
    int pos;
};

#endif
