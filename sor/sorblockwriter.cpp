/*
 * Serialises the blocks of a SorImage field by field into a ByteBuilder, one method per block. The
 * order of the calls within a method is the layout in the file, so moving a line changes the
 * format. The methods are const and share only the image and the sample settings given to the
 * constructor; just dataPts uses the samples. The caller chooses which blocks to write and in what
 * order.
 */
#include "sor/sorblockwriter.h"

#include <algorithm>

namespace {
constexpr int S = SorImage::StringSize;
}

// samples may be null. Otherwise it must stay readable until dataPts has run, for as many values
// as the smaller of the point count and paddedFrom. From index paddedFrom on, points are written
// as zeros without reading samples.
SorBlockWriter::SorBlockWriter(const SorImage& image, uint32_t offset, const int32_t* samples,
                               uint32_t paddedFrom)
    : image(image), offset(offset), samples(samples), paddedFrom(paddedFrom) {}

void SorBlockWriter::map(ByteBuilder& out) const {
    const SorImage::MapBlock& m = image.map;
    out.string(m.id, S);
    out.u16(m.revision);
    out.u32(m.mapSize);
    // Written as stored and not derived from the entries looped over below, so whoever fills the
    // image keeps the two in step.
    out.u16(m.blockCount);
    for (const SorImage::MapEntry& entry : m.entries) {
        out.string(entry.name, S);
        out.u16(entry.revision);
        out.u32(entry.size);
    }
}

void SorBlockWriter::genParams(ByteBuilder& out) const {
    const SorImage::GenParamsBlock& g = image.genParams;
    out.string(g.id, S);
    out.chars(g.language, 2);
    out.string(g.cableId, S);
    out.string(g.fibreId, S);
    out.u16(g.fibreType);
    out.u16(g.nominalWavelength);
    out.string(g.originLocation, S);
    out.string(g.terminatingLocation, S);
    out.string(g.cableCode, S);
    out.chars(g.dataFlag, 2);
    out.i32(g.userOffset);
    out.i32(g.userOffsetDistance);
    out.string(g.operatorName, S);
    out.string(g.comment, S);
}

void SorBlockWriter::supParams(ByteBuilder& out) const {
    const SorImage::SupParamsBlock& s = image.supParams;
    // These eight texts are the whole block, and their order in the list is their order in the
    // file.
    for (const char* text : {s.id, s.supplierName, s.mainframeId, s.mainframeSerial, s.moduleId,
                             s.moduleSerial, s.softwareRevision, s.other})
        out.string(text, S);
}

void SorBlockWriter::fxdParams(ByteBuilder& out) const {
    const SorImage::FxdParamsBlock& f = image.fxdParams;
    out.string(f.id, S);
    out.u32(f.dateTime);
    out.chars(f.units, 2);
    out.u16(f.actualWavelength);
    out.i32(f.acquisitionOffset);
    out.i32(f.acquisitionOffsetDistance);
    out.u16(1); // one pulse width is all the program writes
    out.u16(f.pulseWidth);
    out.u32(f.dataSpacing);
    out.u32(f.dataPointCount);
    out.u32(f.groupIndex);
    out.u16(f.backscatter);
    out.u32(f.averageCount);
    out.u16(f.averagingTime);
    out.u32(f.acquisitionRange);
    out.i32(f.acquisitionRangeDistance);
    out.i32(f.frontPanelOffset);
    out.u16(f.noiseFloorLevel);
    out.u16(f.noiseFloorScale);
    out.u16(f.powerOffsetFirstPoint);
    out.u16(f.lossThreshold);
    out.u16(f.reflectanceThreshold);
    out.u16(f.endThreshold);
    out.chars(f.traceType, 2);
    for (int32_t coordinate : f.window)
        out.i32(coordinate);
}

void SorBlockWriter::keyEvents(ByteBuilder& out) const {
    const SorImage::KeyEventsBlock& k = image.keyEvents;
    // The capped count is both written and used for the loop, so the number in the file matches
    // the records that follow even if eventCount exceeds MaxKeyEvents.
    const uint16_t count = std::min<uint16_t>(k.eventCount, SorImage::MaxKeyEvents);
    out.string(k.id, S);
    out.u16(count);
    for (int i = 0; i < count; ++i) {
        const SorImage::KeyEvent& e = k.events[i];
        out.u16(e.number);
        out.u32(e.propagationTime);
        out.i16(e.attenuationCoefficient);
        out.i16(e.loss);
        out.i32(e.reflectance);
        out.chars(e.code, 6);
        out.chars(e.lossTechnique, 2);
        for (int32_t marker : e.markers)
            out.i32(marker);
        out.string(e.comment, S);
    }
    // The totals follow the last event directly, so their place in the block depends on the count
    // and on the event comments.
    out.i32(k.totalLoss);
    out.i32(k.fibreStart);
    out.i32(k.fibreLength);
    out.u16(k.orl);
    out.i32(k.orlStart);
    out.i32(k.orlFinish);
}

void SorBlockWriter::lnkParams(ByteBuilder& out) const {
    // Landmarks are understood when read but never written.
    out.string(image.lnkParams.id, S);
    // The landmark count: zero, with no records after it.
    out.u16(0);
}

void SorBlockWriter::dataPts(ByteBuilder& out) const {
    const SorImage::DataPtsBlock& d = image.dataPts;
    // Capped once and then used for both counts and the data, so they cannot disagree. The total
    // and the count for the scale factor are equal because there is only one factor.
    const uint32_t count = std::min(d.dataPointCount, SorImage::maxDataPoints);
    out.string(d.id, S);
    out.u32(count);
    out.u16(1); // one scale factor is all the program writes
    out.u32(count);
    out.u16(d.scaleFactor);
    if (samples) {
        // With 1000 points and paddedFrom 800, 800 levels are written and then 2 * 200 = 400 zero
        // bytes. If paddedFrom is at or beyond the count, no padding follows.
        const uint32_t held = std::min(count, paddedFrom);
        out.u16s(held, [this](uint32_t i) { return storedLevel(offset, samples[i]); });
        // Padding is raw zeros, not the level of a zero sample, which storedLevel derives from the
        // offset. Widening before the doubling keeps the byte count from wrapping at 32 bits.
        out.zeros(2 * int64_t(count - held));
    } else
        out.u16s(count, [this](uint32_t) { return storedLevel(offset, 0); });
}

void SorBlockWriter::cksum(ByteBuilder& out) const {
    out.string(image.cksum.id, S);
    // Nothing is calculated here, so the image must already hold the final checksum when this is
    // called.
    out.u16(image.cksum.checksum);
}
