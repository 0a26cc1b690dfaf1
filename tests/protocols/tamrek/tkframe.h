#ifndef KESTRANE_TESTS_PROTOCOLS_TAMREK_TKFRAME_H
#define KESTRANE_TESTS_PROTOCOLS_TAMREK_TKFRAME_H

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

#include <optional>

// A frame as the module sends it: the model name padded to 16 bytes, the length field, 24
// reserved bytes, the id, the parameter byte count, the parameter words and then the u16
// samples, little-endian and without a closing word. The length field is the real size unless
// a broken one is asked for.
QByteArray tkFrame(const QByteArray& name, quint32 id, const QVector<quint32>& words = {},
                   const QVector<quint16>& samples = {},
                   std::optional<quint32> lengthField = std::nullopt);

// The bit pattern of a float, for the f32 words of a frame.
quint32 tkReal(float value);

#endif
