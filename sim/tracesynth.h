#ifndef KESTRANE_SIM_TRACESYNTH_H
#define KESTRANE_SIM_TRACESYNTH_H

#include <QVector>
#include <QtGlobal>

#include <vector>

namespace sim {

// What a measurement was made with, automatic values already resolved.
struct TraceParams {
    quint32 wavelengthNm = 1550;
    quint32 rangeM = 20000;
    quint32 pulseNs = 200;
    double ior = 1.46832;
};

// One event of the synthetic fibre. Types are the project's event types: 0 the launch,
// 1 the fibre end, 2 non-reflective, 4 reflective.
struct FibreEvent {
    qint8 type;
    double positionM;
    double lossDb;
    double reflectanceDb; // 0: non-reflective
};

// An event as found on a trace: where it lies in samples and what lies before it.
struct TraceEvent {
    FibreEvent fibre;
    int sample;
    double attenuationDbPerKm; // of the section that ends here
    double cumulativeLossDb;   // from the launch to just after the event
};

// The synthetic fibre and its level curve L(x) in dB: high at the launch, falling along the
// fibre, with peaks as wide as the pulse at reflective events and a noise floor past the end.
// Noise is added in linear power, so it grows toward the floor, and falls with 1/sqrt(t).
class TraceSynth {
public:
    static constexpr int PointCount = 16000;
    static constexpr double Coverage = 1.25;
    static constexpr double LaunchLevelDb = 30.0;
    static constexpr double FloorDb = 5.0;
    static constexpr double MaxLevelDb = 60.0;

    explicit TraceSynth(quint32 seed);

    static double attenuationDbPerKm(quint32 wavelengthNm);
    // 16 000 points cover 1.25 times the range, as in the module's SOR file.
    static double spacingM(const TraceParams& params);
    // The live curves carry only the points within the range: the program spreads a live
    // curve's samples over the range, so its events then sit where the SOR file puts them.
    static constexpr int RangePointCount = int(PointCount / Coverage);
    const QVector<FibreEvent>& fibre() const { return events; }
    double fibreEndM() const;
    QVector<TraceEvent> traceEvents(const TraceParams& params) const;

    // Levels after averaging for `averagedMs`; `generation` gives each live curve its own
    // noise, while the same seed, parameters and generation give the same curve.
    std::vector<float> levels(const TraceParams& params, double averagedMs,
                              quint32 generation) const;

private:
    double backscatterDb(const TraceParams& params, double x) const;
    static double peakHeightDb(double reflectanceDb, quint32 pulseNs);

    const quint32 seed;
    QVector<FibreEvent> events;
};

} // namespace sim

#endif
