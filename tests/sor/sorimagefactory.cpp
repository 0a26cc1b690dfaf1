/*
 * Builds a SOR image with predictable contents for reader and writer tests. makeSorImage allocates
 * the image, has the standard blocks and then the own block filled from the same shape, and writes
 * the leading part of the caller's two arrays. The shape's counts decide both the stored count
 * fields and how many table entries are filled, so the two agree. Nothing is clamped, so a shape
 * must fit the image's tables and the arrays.
 */
#include "sorimagefactory.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies at most size - 1 characters and zeroes the rest of the slot, so the text is terminated
// and no old bytes follow it. With size 3, "EN" fills the slot exactly. The size must be at least
// 1, and slots that are not StringSize long must pass their own.
void set(char* slot, const char* text, int size = SorImage::StringSize) {
    const std::size_t length = std::min(std::strlen(text), std::size_t(size - 1));
    std::memcpy(slot, text, length);
    std::memset(slot + length, 0, std::size_t(size) - length);
}

void fillStandardBlocks(SorImage& image, const SorImageShape& shape) {
    SorImage::GenParamsBlock& g = image.genParams;
    set(g.id, "GenParams");
    set(g.language, "EN", 3);
    set(g.cableId, "cable-7");
    set(g.fibreId, "fibre-3");
    g.fibreType = 652;
    g.nominalWavelength = 1550;
    set(g.originLocation, "north");
    set(g.terminatingLocation, "south");
    set(g.cableCode, " ");
    set(g.dataFlag, "NC", 3);
    set(g.operatorName, "operator");
    set(g.comment, "comment");

    SorImage::SupParamsBlock& s = image.supParams;
    set(s.id, "SupParams");
    set(s.supplierName, "maker");
    set(s.mainframeId, " ");
    set(s.mainframeSerial, " ");
    set(s.moduleId, "module");
    set(s.moduleSerial, "SN123");
    set(s.softwareRevision, "V1.2");
    set(s.other, "other");

    SorImage::FxdParamsBlock& f = image.fxdParams;
    set(f.id, "FxdParams");
    f.dateTime = 1700000000;
    set(f.units, "mt", 3);
    // The same wavelength as nominalWavelength, counted in tenths: 15500 for 1550.
    f.actualWavelength = 15500;
    f.pulseWidthCount = 1;
    f.pulseWidth = 100;
    f.dataSpacing = 20000;
    f.dataPointCount = shape.points;
    f.groupIndex = 146800;
    f.backscatter = 800;
    f.averagingTime = 30;
    f.acquisitionRange = 500000;
    f.acquisitionRangeDistance = 50000;
    f.frontPanelOffset = 12;
    f.noiseFloorLevel = 65535;
    f.noiseFloorScale = 1000;
    f.lossThreshold = 50;
    f.reflectanceThreshold = 40000;
    f.endThreshold = 3000;
    set(f.traceType, "ST", 3);

    SorImage::KeyEventsBlock& k = image.keyEvents;
    set(k.id, "KeyEvents");
    k.eventCount = uint16_t(shape.events);
    // Each field steps with i, so neighbouring events differ: event index 2 gets number 3,
    // propagationTime 10017, loss -60 and reflectance -45002.
    for (int i = 0; i < shape.events; ++i) {
        SorImage::KeyEvent& e = k.events[i];
        e.number = uint16_t(i + 1);
        e.propagationTime = uint32_t(5000 * i + 17);
        e.attenuationCoefficient = int16_t(200 + i);
        e.loss = int16_t(-30 * i);
        e.reflectance = -45000 - i;
        set(e.code, i == 0 ? "1F9999" : "0F9999", SorImage::CodeSize);
        set(e.lossTechnique, "LS", 3);
        set(e.comment, " ");
    }
    k.orlFinish = 4321;

    set(image.lnkParams.id, "LnkParams");
    set(image.dataPts.id, "DataPts");
    // Repeats the count in FxdParams, so both blocks agree on the number of samples, all under one
    // scale factor.
    image.dataPts.dataPointCount = shape.points;
    image.dataPts.scaleFactorCount = 1;
    image.dataPts.scaleFactor = 1000;
}

void fillUserBlock(SorImage::UserBlock& u, const SorImageShape& shape) {
    set(u.id, "UserName");
    u.EventCount = uint16_t(shape.events);
    // The index of the last event, counted from 0: three events give 2. Without the test, no
    // events would give -1, stored as 65535.
    u.EndEventNo = uint16_t(shape.events > 0 ? shape.events - 1 : 0);
    for (int i = 0; i < shape.events; ++i) {
        u.EventCumLoss[i] = 150 * (i + 1);
        // List lengths cycle through 0, 1, 2 and 3, so empty lists stand between filled ones.
        // Event index 2 gets two values, 2000 and 2001.
        u.lists[i].count = uint32_t(i % 4);
        for (uint32_t v = 0; v < u.lists[i].count; ++v)
            u.lists[i].values[v] = uint32_t(1000 * i + v);
    }
    u.GhostCount = uint32_t(shape.ghosts);
    for (int g = 0; g < shape.ghosts; ++g) {
        u.ghosts[g].GhostStart = 40 + g;
        set(u.ghosts[g].code, "2F9999");
    }
    // The overview is filled to its full size whatever the shape says.
    u.OverviewCount = SorImage::OverviewSize;
    for (int i = 0; i < SorImage::OverviewSize; ++i)
        u.Overview[i] = 20000 - 37 * i;
    u.SpanStart = 1;
    // The last sample index; the test keeps the unsigned subtraction from wrapping when there are
    // no points.
    u.SpanEnd = shape.points > 0 ? shape.points - 1 : 0;
    u.Attenuation = 190;
    u.AuxValue1 = 0x12345678;
    u.iSample = 0xBEEF;
    u.EventWindow = 24;
    // Only the part of the stored trace beyond the points counts as extra: 150 stored with 100
    // points gives 50. Comparing first avoids an unsigned wrap when the stored trace is shorter,
    // as with the default of 0.
    u.ExtraSamples = shape.storedTrace > shape.points ? shape.storedTrace - shape.points : 0;
    u.AuxValue2 = 77;
    u.StoredTraceCount = shape.storedTrace;
    u.MarkerA = 5;
    u.MarkerB = 9;
    set(u.FilterName, shape.filter);
    set(u.WaveletName, "db4");
    u.WaveletParam1 = 3;
    u.WaveletParam2 = 8;
    set(u.LowpassName, "ZEROPHASE_IIR");
    u.LowpassParam = 12;
    u.KalmanParam1 = 0.25;
    u.KalmanParam2 = 1.5;
    u.ThresholdsSet = 1;
    u.LossLimitA = 200;
    u.LossLimitB = 300;
    u.ReflectanceLimit = -40000;
    u.TotalLossLimit = 9000;
    u.OrlLimit = 27000;
    u.UserValuesBSet = 1;
    u.UserValueB1 = 1000;
    u.UserValueB2 = -2000;
    u.UserTagsSet = 1;
    set(u.UserTag1, "tag1");
    set(u.UserTag2, "tag2");
    set(u.UserTag3, "");
    set(u.UserTag4, "tag4");
    set(u.LocationA, "A", SorImage::LongStringSize);
    set(u.LocationB, "B", SorImage::LongStringSize);
    u.Orl = 31000;
    set(u.SampleType, "long");
    u.ReflThresholdExcess = 4465;
    u.DisplayPulseWidth = 100;
    u.ElapsedTime = 45;
    u.DisplayEventCount = uint16_t(shape.displayEvents);
    for (int i = 0; i < shape.displayEvents; ++i) {
        SorImage::DisplayEvent& e = u.displayEvents[i];
        // Counted from 0 here, unlike the KeyEvents numbers, which start at 1.
        e.number = uint8_t(i);
        set(e.label, i ? "2*" : "1", SorImage::LabelSize);
        set(e.code, "1F9999", SorImage::CodeSize);
        e.start = uint32_t(10 * i);
        e.end = uint32_t(10 * i + 4);
        e.loss = -100 * i;
        e.lossPass = 1;
        e.reflectance = -50000 + i;
        e.attenuation = 210;
        e.cumLoss = 400 * i;
        e.eventPass = 1;
        e.inSpan = 1;
        e.spare = uint8_t(0xA0 + i);
        set(e.text, "event note");
        // Sub-event counts cycle through 0, 1 and 2, so the default two display events cover both
        // an empty and a filled list.
        e.subCount = uint16_t(i % 3);
        for (int s = 0; s < e.subCount; ++s) {
            set(e.subs[s].code, "0A9999", SorImage::CodeSize);
            e.subs[s].start = uint32_t(10 * i + s);
            e.subs[s].end = uint32_t(10 * i + s + 1);
            e.subs[s].loss = -7 * s;
            e.subs[s].reflectance = -60000 + s;
        }
    }
    u.LastSpanEvent = uint8_t(shape.displayEvents > 0 ? shape.displayEvents - 1 : 0);
    u.TotalLossPass = 1;
    u.OrlPass = 1;
    u.AllPass = 1;
    set(u.UserText1, "user text");
    set(u.UserLongText1, "a longer user text", SorImage::LongStringSize);
    set(u.Direction, "A->B");
    set(u.UserText2, "text 2");
    u.RecordFlag = 1;
}

} // namespace

// The caller owns the returned image. Array entries past the shape's counts keep their earlier
// contents.
std::unique_ptr<SorImage> makeSorImage(const SorImageShape& shape, SorArrays& arrays) {
    auto image = std::make_unique<SorImage>();
    fillStandardBlocks(*image, shape);
    fillUserBlock(image->user, shape);
    set(image->cksum.id, "Cksum");
    // A falling ramp from 30000 in steps of 7 that stays within 10001 to 30000: sample 2857 is
    // 10001 and sample 2858 jumps back up to 29994.
    for (uint32_t i = 0; i < shape.points; ++i)
        arrays.samples[i] = int32_t(30000 - (i * 7) % 20000);
    // Values start above the 16-bit range, so a copy cut to 16 bits would show.
    for (uint32_t i = 0; i < shape.storedTrace; ++i)
        arrays.storedTrace[i] = 0x10000u + i * 11;
    return image;
}
