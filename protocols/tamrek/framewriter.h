#ifndef KESTRANE_PROTOCOLS_TAMREK_FRAMEWRITER_H
#define KESTRANE_PROTOCOLS_TAMREK_FRAMEWRITER_H

#include <QByteArray>
#include <QtGlobal>

// Writes one TAMREK frame, little-endian: the header with the model name, the id, the
// parameters in order and the closing word. The length and parameter count are filled in by
// finish() from what was written, so they cannot disagree with the bytes.
class FrameWriter {
public:
    FrameWriter(const QByteArray& modelName, quint32 id);

    void word(quint32 value);
    // The float's IEEE 754 single-precision bit pattern as one word.
    void real(float value);
    // A fixed-size field copied as it is.
    void field(const char* bytes, int size);

    QByteArray finish() const;

private:
    QByteArray head;
    QByteArray params;
};

#endif
