#ifndef KESTRANE_PROTOCOLS_BORV_MEASURECHOICES_H
#define KESTRANE_PROTOCOLS_BORV_MEASURECHOICES_H

#include <QtGlobal>

#include <cstddef>
#include <iterator>

// The measurement choices the module offers: ranges with their allowed pulse widths, the
// width names, the dialog wavelengths and their backscatter defaults. Every runtime table
// that shows them is filled from here, so the copies cannot drift apart.
namespace MeasureChoices {

struct PulseWidth {
    quint32 ns;
    const char* name;
};

inline constexpr PulseWidth pulseWidths[] = {
    {5, "5ns"},     {10, "10ns"},  {25, "25ns"},    {50, "50ns"},  {100, "100ns"},  {250, "250ns"},
    {500, "500ns"}, {1000, "1μs"}, {2500, "2.5μs"}, {5000, "5μs"}, {10000, "10μs"}, {20000, "20μs"},
};
inline constexpr std::size_t pulseWidthCount = std::size(pulseWidths);

// Each range keeps a fixed number of pulse slots; the used ones come first, 0 ends the list.
inline constexpr std::size_t pulseSlotsPerRange = 13;

struct Range {
    quint32 metres;
    const char* name;
    quint32 pulses[pulseSlotsPerRange];
};

inline constexpr Range ranges[] = {
    {1000, "1km", {5, 10, 25, 50, 100}},
    {5000, "5km", {5, 10, 25, 50, 100, 250, 500}},
    {10000, "10km", {5, 10, 25, 50, 100, 250, 500, 1000}},
    {20000, "20km", {50, 100, 250, 500, 1000}},
    {40000, "40km", {50, 100, 250, 500, 1000, 2500}},
    {60000, "60km", {100, 250, 500, 1000, 2500, 5000}},
    {80000, "80km", {100, 250, 500, 1000, 2500, 5000, 10000}},
    {100000, "100km", {250, 500, 1000, 2500, 5000, 10000, 20000}},
    {160000, "160km", {250, 500, 1000, 2500, 5000, 10000, 20000}},
    {200000, "200km", {500, 1000, 2500, 5000, 10000, 20000}},
    {300000, "300km", {500, 1000, 2500, 5000, 10000, 20000}},
};
inline constexpr std::size_t rangeCount = std::size(ranges);

struct Wave {
    quint32 nm;
    double backscatter; // default backscatter coefficient in dB
};

inline constexpr Wave waves[] = {
    {1650, -84.5}, {1625, -84.5}, {1610, -84.5}, {1550, -82.1}, {1501, -82.1},
    {1490, -82.1}, {1310, -79.6}, {1300, -73.7}, {850, -66.3},
};
inline constexpr std::size_t waveCount = std::size(waves);

// Name of a width from pulseWidths; nullptr for a width that has none.
constexpr const char* pulseName(quint32 ns) {
    for (const PulseWidth& width : pulseWidths) {
        if (width.ns == ns)
            return width.name;
    }
    return nullptr;
}

// A range may only offer widths that have a name, or the dialog would show a blank item.
constexpr bool everyRangePulseIsNamed() {
    for (const Range& range : ranges) {
        for (quint32 ns : range.pulses) {
            if (ns != 0 && pulseName(ns) == nullptr)
                return false;
        }
    }
    return true;
}
static_assert(everyRangePulseIsNamed(), "a range allows a pulse width without a name");

} // namespace MeasureChoices

#endif
