#ifndef KESTRANE_PROTOCOLS_TAMREK_FRAMELAYOUT_H
#define KESTRANE_PROTOCOLS_TAMREK_FRAMELAYOUT_H

// Byte offsets of a TAMREK frame, the same in both directions.
namespace FrameLayout {

inline constexpr int nameSize = 16;
// The name field must keep room for its terminating NUL.
inline constexpr int nameChars = nameSize - 1;
inline constexpr int lengthOffset = 16;
inline constexpr int headerSize = 44;
inline constexpr int idOffset = 44;
// A received piece shorter than this has no id and is not read as a frame.
inline constexpr int idEnd = idOffset + 4;
inline constexpr int countOffset = 48;
inline constexpr int paramOffset = 52;
inline constexpr int trailerSize = 4;
// Header, id, count and trailer: a frame without parameters.
inline constexpr int emptyFrameSize = paramOffset + trailerSize;

} // namespace FrameLayout

#endif
