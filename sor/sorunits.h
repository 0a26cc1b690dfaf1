#ifndef KESTRANE_SOR_SORUNITS_H
#define KESTRANE_SOR_SORUNITS_H

#include <cmath>
#include <cstring>
#include <limits>

// Conversions between the units SOR files store and the trace record's. Values come from files
// or from a record anyone may have filled, so no conversion divides by zero, casts a NaN or
// overflows its target.
namespace sorunits {

// Light speed in 10^8 m/s, as every time in the files is reckoned.
constexpr double LightSpeed = 2.9979245;

// Toward zero, held at the limits of T; NaN gives 0.
template <typename T> T truncated(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double low = double(std::numeric_limits<T>::lowest());
    constexpr double high = double(std::numeric_limits<T>::max());
    if (value <= low)
        return std::numeric_limits<T>::lowest();
    if (value >= high)
        return std::numeric_limits<T>::max();
    return static_cast<T>(std::trunc(value));
}

// Adds 0.5 and truncates toward zero, as the files were always written (-2.5 gives -2).
template <typename T> T rounded(double value) { return truncated<T>(value + 0.5); }

// A spacing or index that can be divided by and multiplied with.
inline bool usable(double value) { return std::isfinite(value) && value > 0; }

// 100 ps per sample for a spacing in metres and a group index; 0 when either is unusable.
inline double timePerSample(float resolution, float groupIndex) {
    if (!usable(resolution) || !usable(groupIndex))
        return 0;
    return double(resolution) * double(groupIndex) * 100.0 / LightSpeed;
}

// Samples for a time in 100 ps; 0 when the spacing or index is unusable.
inline double samplesFromTime(double time, float resolution, float groupIndex) {
    if (!usable(resolution) || !usable(groupIndex))
        return 0;
    return time * LightSpeed / double(resolution) / 100.0 / double(groupIndex);
}

// Copies a NUL-terminated text between fixed slots, cut to the smaller one, rest cleared.
template <std::size_t To, std::size_t From>
void copyText(char (&to)[To], const char (&from)[From]) {
    constexpr std::size_t limit = (To < From ? To : From) - 1;
    const std::size_t length = strnlen(from, limit);
    std::memset(to, 0, To);
    std::memcpy(to, from, length);
}

template <std::size_t To> void setText(char (&to)[To], const char* text) {
    const std::size_t length = strnlen(text, To - 1);
    std::memset(to, 0, To);
    std::memcpy(to, text, length);
}

} // namespace sorunits

#endif
