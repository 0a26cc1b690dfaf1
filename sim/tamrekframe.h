#ifndef KESTRANE_SIM_TAMREKFRAME_H
#define KESTRANE_SIM_TAMREKFRAME_H

#include <QByteArray>

namespace sim {

// TAMREK frames as the module writes and reads them: a 44-byte header (model name NUL-padded
// to 16, u32 total length at 16, 24 reserved bytes), u32 id at 44, u32 parameter count n at 48,
// n parameter bytes at 52, then a u32 0. Little-endian, IEEE single floats.
namespace tamrek {

constexpr int NameSize = 16;
constexpr int LengthOffset = 16;
constexpr int ReservedOffset = 20;
constexpr int ReservedSize = 24;
constexpr int IdOffset = 44;
constexpr int CountOffset = 48;
constexpr int ParamsOffset = 52;
constexpr int EmptyFrameSize = 56;
// Nothing the program sends is longer than the 120-byte start frame; a length field far
// beyond that is not a frame.
constexpr int MaxRequestSize = 4096;

// Appends little-endian parameter words.
class ParamWriter {
public:
    ParamWriter& u32(quint32 value);
    ParamWriter& f32(float value);
    ParamWriter& u16(quint16 value);
    ParamWriter& zeros(int count);
    ParamWriter& bytes(const QByteArray& data);
    const QByteArray& data() const { return out; }

private:
    QByteArray out;
};

// A whole module frame. A wrong length field is only ever made on purpose (a fault).
QByteArray buildFrame(const QByteArray& modelName, quint32 id, const QByteArray& params,
                      bool wrongLength = false);

// Bounded readers: a word past the end reads as 0 and sets `ok` to false when given.
quint32 readU32(const QByteArray& frame, int offset, bool* ok = nullptr);
float readF32(const QByteArray& frame, int offset, bool* ok = nullptr);
// The NUL-terminated text in a field of `size` bytes; `terminated` false when no NUL is in it.
QByteArray readText(const QByteArray& frame, int offset, int size, bool* terminated = nullptr);

// Cuts a byte stream into frames by the length at offset 16, keeping a partial frame.
class FrameSplitter {
public:
    enum class Result { Frame, NeedMore, Garbage };

    void append(const QByteArray& bytes) { buffer += bytes; }
    // Frame: `frame` holds the next frame. Garbage: a length field that cannot be a request;
    // the buffer is dropped and `frame` holds what was dropped.
    Result next(QByteArray& frame);
    void clear() { buffer.clear(); }
    bool pending() const { return !buffer.isEmpty(); }

private:
    QByteArray buffer;
};

} // namespace tamrek
} // namespace sim

#endif
