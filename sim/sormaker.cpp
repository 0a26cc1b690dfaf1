/*
 * Builds a complete SOR file in memory from a synthetic trace. make() turns the levels into
 * thousandths of a dB, fills the blocks of one SorImage from the parameters, the events and the
 * samples, and hands image and samples to writeSor(). The fill helpers write only to that image,
 * and the event and overview data land in its user block next to the standard blocks.
 */
#include "sim/sormaker.h"

#include "sor/eventcodes.h"
#include "sor/sorimage.h"
#include "sor/sorwriter.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace sim {

namespace {

// Light speed in 10^8 m/s, the unit SOR times and spacings are figured in.
constexpr double lightSpeed = 2.9979245;

// Copies at most size - 1 characters and ends the slot with a NUL, so longer text is cut. The size
// has to match the slot: "EN" with size 3 fills a three-byte field exactly, while the default is
// for the ordinary string slots.
void setText(char* slot, const QByteArray& text, int size = SorImage::StringSize) {
    std::strncpy(slot, text.constData(), size_t(size - 1));
    slot[size - 1] = '\0';
}

// Rounds to the nearest thousandth instead of truncating: 0.2 becomes 200 and -65.0 becomes
// -65000, even when the float is slightly off.
qint32 milli(double value) { return qint32(std::lround(value * 1000.0)); }

// Min/max pairs over 149 windows, the same summary the program keeps of a trace.
void fillOverview(SorImage::UserBlock& user, const std::vector<qint32>& samples) {
    const int count = int(samples.size());
    // 14900 samples give windows of 100. Below 149 samples the quotient is 0, and the floor of 1
    // keeps the loop advancing.
    const int step = std::max(count / 149, 1);
    int made = 0;
    for (int start = 0; start < count && made < SorImage::OverviewSize; start += step) {
        const int stop = std::min(start + step, count);
        int low = start;
        int high = start;
        for (int i = start; i < stop; ++i) {
            if (samples[size_t(i)] < samples[size_t(low)])
                low = i;
            if (samples[size_t(i)] > samples[size_t(high)])
                high = i;
        }
        // The two extremes are stored in the order they occur in the trace, not as low then high,
        // so a drawn overview keeps the direction of each step. A flat window stores the same
        // sample twice.
        user.Overview[made++] = samples[size_t(std::min(low, high))];
        user.Overview[made++] = samples[size_t(low < high ? high : low)];
    }
    // A short trace leaves slots free, which repeat the last pair. The made > 0 test matters for
    // an empty trace, where there is no pair to look back to.
    for (; made > 0 && made < SorImage::OverviewSize; made += 2) {
        user.Overview[made] = user.Overview[made - 2];
        user.Overview[made + 1] = user.Overview[made - 1];
    }
    user.OverviewCount = SorImage::OverviewSize;
}

void fillParameters(SorImage& image, const TraceParams& params, const SorInfo& info,
                    quint32 points) {
    const double spacing = TraceSynth::spacingM(params);
    SorImage::GenParamsBlock& g = image.genParams;
    setText(g.id, "GenParams");
    setText(g.language, "EN", 3);
    g.fibreType = 652;
    g.nominalWavelength = quint16(params.wavelengthNm);
    setText(g.cableCode, " ");
    setText(g.dataFlag, "NC", 3);

    SorImage::SupParamsBlock& s = image.supParams;
    setText(s.id, "SupParams");
    setText(s.supplierName, "SIM");
    setText(s.mainframeId, " ");
    setText(s.mainframeSerial, " ");
    setText(s.moduleId, info.moduleId.toLatin1());
    setText(s.moduleSerial, info.moduleSerial.toLatin1());
    setText(s.softwareRevision, info.softwareRevision.toLatin1());

    SorImage::FxdParamsBlock& f = image.fxdParams;
    setText(f.id, "FxdParams");
    f.dateTime = info.dateTime;
    setText(f.units, "mt", 3);
    // Held in tenths of a nanometre: 1550 nm becomes 15500.
    f.actualWavelength = quint16(params.wavelengthNm * 10);
    f.pulseWidthCount = 1;
    // Capped before the cast, since a longer pulse would wrap around in the 16-bit field.
    f.pulseWidth = quint16(std::min<quint32>(params.pulseNs, 65535));
    // One-way travel time between two samples in units of 10^-14 s: an index of 1.5 and a spacing
    // of 1 m give 500346.
    f.dataSpacing = quint32(std::lround(params.ior * spacing * 1e6 / lightSpeed));
    f.dataPointCount = points;
    f.groupIndex = quint32(std::lround(params.ior * 100000.0));
    // Stored without its sign in tenths of a dB, so -82.1 becomes 821.
    f.backscatter = quint16(std::lround(std::abs(info.backscatterDb) * 10.0));
    f.averagingTime = quint16(std::min<quint32>(info.averagingSeconds, 65535));
    // The same travel time for the whole range, but in units of 10^-10 s: 10000 m at an index of
    // 1.5 gives 500346. The cast drops the fraction here, where the spacing is rounded.
    f.acquisitionRange = quint32(double(params.rangeM) * params.ior * 100.0 / lightSpeed);
    f.acquisitionRangeDistance = qint32(params.rangeM);
    f.noiseFloorLevel = 65535;
    f.noiseFloorScale = 1000;
    f.lossThreshold = quint16(milli(info.lossThresholdDb));
    // Also stored without its sign: -65 dB becomes 65000, close to the top of the 16-bit field,
    // hence the cap.
    f.reflectanceThreshold = quint16(std::min(milli(std::abs(info.reflectanceThresholdDb)), 65535));
    f.endThreshold = quint16(milli(info.endThresholdDb));
    setText(f.traceType, "ST", 3);
}

void fillEvents(SorImage& image, const QVector<TraceEvent>& events, const TraceParams& params) {
    const double spacing = TraceSynth::spacingM(params);
    SorImage::KeyEventsBlock& k = image.keyEvents;
    SorImage::UserBlock& u = image.user;
    setText(k.id, "KeyEvents");
    // Events beyond the capacity of the block are left out, and the three counts below agree with
    // what is stored.
    const int count = std::min(int(events.size()), int(SorImage::MaxKeyEvents));
    k.eventCount = quint16(count);
    u.EventCount = quint16(count);
    u.DisplayEventCount = quint16(count);
    for (int i = 0; i < count; ++i) {
        const TraceEvent& event = events[i];
        SorImage::KeyEvent& key = k.events[i];
        key.number = quint16(i + 1);
        // Distance turned into one-way time in 10^-10 s: sample 1000 at 1 m spacing and an index
        // of 1.5 gives 50035.
        key.propagationTime =
            quint32(std::lround(event.sample * spacing * params.ior * 100.0 / lightSpeed));
        key.attenuationCoefficient = qint16(milli(event.attenuationDbPerKm));
        key.loss = qint16(milli(event.fibre.lossDb));
        // Kept wider than the loss: a reflectance of -65 dB is -65000, which a signed 16-bit value
        // can't hold.
        key.reflectance = milli(event.fibre.reflectanceDb);
        eventTypeToCode(event.fibre.type, key.code);
        setText(key.lossTechnique, "LS", 3);
        setText(key.comment, " ");
        u.EventCumLoss[i] = milli(event.cumulativeLossDb);
        // Type 1 marks the end of the fibre. The index kept here counts from 0, unlike key.number,
        // because it is used below to look up the event that closes the span.
        if (event.fibre.type == 1)
            u.EndEventNo = quint16(i);

        SorImage::DisplayEvent& shown = u.displayEvents[i];
        // The number counts from 0 while the label the user reads counts from 1.
        shown.number = quint8(i);
        setText(shown.label, QByteArray::number(i + 1), SorImage::LabelSize);
        eventTypeToCodeEx(event.fibre.type, shown.code);
        shown.start = quint32(event.sample);
        shown.end = quint32(event.sample);
        shown.loss = milli(event.fibre.lossDb);
        shown.lossPass = 1;
        shown.reflectance = milli(event.fibre.reflectanceDb);
        shown.reflPass = 1;
        shown.attenuation = milli(event.attenuationDbPerKm);
        shown.cumLoss = milli(event.cumulativeLossDb);
        shown.eventPass = 1;
        shown.inSpan = 1;
    }
    u.FirstSpanEvent = 0;
    u.LastSpanEvent = quint8(u.EndEventNo);
    u.SpanStart = 0;
    // Without events there is nothing to index, so the span ends at 0.
    u.SpanEnd = count > 0 ? quint32(events[u.EndEventNo].sample) : 0;
    u.TotalLossPass = 1;
    u.OrlPass = 1;
    u.AllPass = 1;
}

} // namespace

QByteArray SorMaker::make(const TraceSynth& synth, const TraceParams& params,
                          const std::vector<float>& levels, const SorInfo& info) {
    auto image = std::make_unique<SorImage>();
    std::vector<qint32> samples(levels.size());
    for (size_t i = 0; i < levels.size(); ++i)
        samples[i] = milli(levels[i]);

    fillParameters(*image, params, info, quint32(samples.size()));
    fillEvents(*image, synth.traceEvents(params), params);
    setText(image->lnkParams.id, "LnkParams");
    SorImage::DataPtsBlock& d = image->dataPts;
    setText(d.id, "DataPts");
    d.dataPointCount = quint32(samples.size());
    d.scaleFactorCount = 1;
    d.scaleFactor = 1000;

    SorImage::UserBlock& u = image->user;
    setText(u.id, "UserName");
    fillOverview(u, samples);
    u.Attenuation = milli(TraceSynth::attenuationDbPerKm(params.wavelengthNm));
    setText(u.FilterName, "NULL");
    setText(u.LowpassName, "ZEROPHASE_IIR");
    setText(u.LocationA, "A", SorImage::LongStringSize);
    setText(u.LocationB, "B", SorImage::LongStringSize);
    setText(u.Direction, "A->B");
    u.DisplayPulseWidth = quint16(std::min<quint32>(params.pulseNs, 65535));
    u.ElapsedTime = quint16(std::min<quint32>(info.averagingSeconds, 65535));
    setText(image->cksum.id, "Cksum");

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // A failed write gives an empty array instead of a partial file, so callers can test for
    // emptiness.
    if (!writeSor(buffer, *image, samples.data(), nullptr, Revision))
        return QByteArray();
    return buffer.data();
}

} // namespace sim
