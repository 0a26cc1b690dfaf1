#ifndef KESTRANE_TESTS_SIM_RAWFRAMES_H
#define KESTRANE_TESTS_SIM_RAWFRAMES_H

#include <QByteArray>
#include <QList>

// TAMREK frames as the tests write and read them, byte by byte, independent of the simulator.
namespace raw {

QByteArray le32(quint32 value);
QByteArray f32(float value);
QByteArray frame(quint32 id, const QByteArray& params = QByteArray(),
                 const QByteArray& name = "NavroOtdr-5200X");
quint32 u32At(const QByteArray& bytes, int offset);
float f32At(const QByteArray& bytes, int offset);
quint16 u16At(const QByteArray& bytes, int offset);
// Cuts received bytes into frames by their length fields; a short tail is left out.
QList<QByteArray> split(const QByteArray& bytes);
quint32 idOf(const QByteArray& frame);

// Start frames as the program builds them: 12 words (family 1) or 16 (family 2).
QByteArray startShort(quint32 mode, quint32 wavelength, quint32 averageMs,
                      quint32 refreshMs = 1000);
QByteArray startLong(quint32 mode, quint32 wavelength, quint32 averageMs, quint32 refreshMs = 1000);

} // namespace raw

#endif
