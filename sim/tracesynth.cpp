/*
 * Builds a synthetic fibre from a fixed event table and computes its level curve. The curve and
 * the event list share one backscatter function and one sample spacing, so an event's sample index
 * lines up with its step in the curve. For each point, floor, backscatter, reflective peaks and
 * noise are summed as linear power and only then turned back into dB. Nothing changes after
 * construction, so calls can come in any order.
 */
#include "sim/tracesynth.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace sim {

namespace {

struct Attenuation {
    quint32 wavelengthNm;
    double dbPerKm;
};
constexpr Attenuation attenuations[] = {{1310, 0.33}, {1550, 0.19}};

// Keep rows in ascending position with the fibre end last: fibreEndM() reads the last row as the
// end.
constexpr FibreEvent defaultFibre[] = {
    {0, 0.0, 0.0, -40.0},
    {2, 2500.0, 0.10, 0.0},
    {4, 5000.0, 0.40, -45.0},
    {1, 10000.0, 0.0, -14.0},
};

constexpr double metresPerPulseNs = 0.1;
constexpr double noiseFactor = 0.5;

double power(double db) { return std::pow(10.0, db / 10.0); }

} // namespace

TraceSynth::TraceSynth(quint32 seed) : seed(seed) {
    for (const FibreEvent& event : defaultFibre)
        events.append(event);
}

// Takes the nearest table row: 1490 gives 0.19, and a tie at 1430 keeps the earlier row, 0.33.
double TraceSynth::attenuationDbPerKm(quint32 wavelengthNm) {
    const Attenuation* nearest = &attenuations[0];
    for (const Attenuation& row : attenuations) {
        if (std::abs(double(row.wavelengthNm) - wavelengthNm) <
            std::abs(double(nearest->wavelengthNm) - wavelengthNm))
            nearest = &row;
    }
    return nearest->dbPerKm;
}

double TraceSynth::spacingM(const TraceParams& params) {
    return Coverage * double(params.rangeM) / PointCount;
}

double TraceSynth::fibreEndM() const { return events.last().positionM; }

// Height above the backscatter; a longer pulse lowers it. For -40 dB and 200 ns, relative is about
// 17 dB, or 50 in linear power, and 5 * log10(51) gives about 8.5 dB.
double TraceSynth::peakHeightDb(double reflectanceDb, quint32 pulseNs) {
    const double relative = reflectanceDb + 80.0 - 10.0 * std::log10(std::max(1u, pulseNs));
    return 5.0 * std::log10(1.0 + power(relative));
}

double TraceSynth::backscatterDb(const TraceParams& params, double x) const {
    double level = LaunchLevelDb - attenuationDbPerKm(params.wavelengthNm) * x / 1000.0;
    for (const FibreEvent& event : events) {
        if (event.positionM > 0 && event.positionM <= x)
            level -= event.lossDb;
    }
    return level;
}

QVector<TraceEvent> TraceSynth::traceEvents(const TraceParams& params) const {
    QVector<TraceEvent> found;
    const double spacing = spacingM(params);
    const double attenuation = attenuationDbPerKm(params.wavelengthNm);
    double cumulative = 0;
    for (const FibreEvent& event : events) {
        cumulative = LaunchLevelDb - backscatterDb(params, event.positionM);
        found.append({event, int(std::lround(event.positionM / spacing)),
                      event.positionM > 0 ? attenuation : 0.0, cumulative});
    }
    return found;
}

std::vector<float> TraceSynth::levels(const TraceParams& params, double averagedMs,
                                      quint32 generation) const {
    std::vector<float> out(PointCount);
    const double spacing = spacingM(params);
    const double width = metresPerPulseNs * params.pulseNs;
    const double floorPower = power(FloorDb);
    // The 50 ms minimum keeps the divisor above zero. 1000 ms gives half the floor power, 4000 ms
    // a quarter.
    const double sigma = floorPower * noiseFactor / std::sqrt(std::max(averagedMs, 50.0) / 1000.0);
    std::mt19937 random(seed * 2654435761u + generation);
    std::normal_distribution<double> noise(0.0, sigma);
    const double end = fibreEndM();
    for (int i = 0; i < PointCount; ++i) {
        const double x = i * spacing;
        double p = floorPower;
        if (x <= end)
            p += power(backscatterDb(params, x));
        for (const FibreEvent& event : events) {
            if (event.reflectanceDb == 0 || x < event.positionM || x >= event.positionM + width)
                continue;
            // Sampled one spacing ahead of the event, so that its own loss does not lower its
            // peak.
            const double before = backscatterDb(params, std::max(0.0, event.positionM - spacing));
            p += power(before + peakHeightDb(event.reflectanceDb, params.pulseNs));
        }
        p += noise(random);
        // Noise can push the sum to zero or below, where the logarithm fails; the bound is 20 dB
        // under the floor.
        const double level = 10.0 * std::log10(std::max(p, floorPower * 0.01));
        out[size_t(i)] = float(std::clamp(level, 0.0, MaxLevelDb));
    }
    return out;
}

} // namespace sim
