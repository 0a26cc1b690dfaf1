/*
 * Turns one trace record into the blocks of a SorImage. traceToSor builds an ImageFiller and calls
 * run, whose steps fill the standard blocks first, then the user block, and finally the checksum
 * block's id. The steps share the image, the record and the revision; physical values are scaled
 * to integers and cut to the range of their fields, and counts are cut to the slots available. The
 * record is changed too, because overview() rebuilds its Overview before copying it into the
 * image. No sample levels are copied, and no checksum is worked out here.
 */
#include "sor/eventcodes.h"
#include "sor/sormapping.h"
#include "sor/sorunits.h"
#include "sor/traceoverview.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

using sorunits::copyText;
using sorunits::rounded;
using sorunits::setText;
using sorunits::truncated;

namespace {

constexpr double MetresPerFoot = 0.3048;
constexpr quint32 FeetPerKilofoot = 1000;
// The largest value a 16-bit field holds. As a signed 64-bit constant it also makes the
// subtraction for the excess run in 64 bits.
constexpr qint64 ThresholdFieldMax = 65535;

// Widens to 64 bits before cutting to the range of T, so an oversized value sticks at the limit
// instead of wrapping: clamped<quint16>(70000) gives 65535, and -5 gives 0.
template <typename T, typename V> T clamped(V value) {
    return T(std::clamp<qint64>(qint64(value), qint64(std::numeric_limits<T>::lowest()),
                                qint64(std::numeric_limits<T>::max())));
}

// Fills the image's mapped fields from one record; the fields it does not map keep what the
// last read left.
class ImageFiller {
public:
    ImageFiller(SorImage& image, TraceResult& trace, const int32_t* samples, uint16_t revision)
        : image(image), t(trace), samples(samples), revision(revision) {}

    void run() {
        genParams();
        supParams();
        fxdParams();
        keyEvents();
        dataPts();
        ownEvents();
        overview();
        ownValues();
        filter();
        flaggedValues();
        displayEvents();
        tail();
    }

private:
    // The one limit for the sample count, shared by FxdParams, DataPts and the overview, so the
    // three agree even when the record claims more points than its arrays hold.
    quint32 pointCount() const { return std::min<quint32>(t.PointCount, TraceArrayLength); }
    double timePerSample() const { return sorunits::timePerSample(t.Resolution, t.GroupIndex); }
    qint32 frontPanelOffset() const;

    void genParams();
    void supParams();
    void fxdParams();
    void keyEvents();
    void dataPts();
    void ownEvents();
    void overview();
    void ownValues();
    void filter();
    void flaggedValues();
    void displayEvents();
    void tail();

    SorImage& image;
    TraceResult& t;
    const int32_t* samples;
    const uint16_t revision;
};

void ImageFiller::genParams() {
    SorImage::GenParamsBlock& g = image.genParams;
    setText(g.id, "GenParams");
    setText(g.language, t.LanguageCh != 0 ? "CH" : "EN");
    copyText(g.cableId, t.CableId);
    copyText(g.fibreId, t.FibreId);
    // Only 850 and 1300 give fibre type 651; other wavelengths, 1310 and 1550 among them, give
    // 652.
    g.fibreType = t.Wavelength == 850 || t.Wavelength == 1300 ? 651 : 652;
    g.nominalWavelength = clamped<quint16>(t.Wavelength);
    copyText(g.originLocation, t.OriginLocation);
    copyText(g.terminatingLocation, t.EndLocation);
    setText(g.cableCode, " ");
    setText(g.dataFlag, "NC");
    g.userOffset = 0;
    g.userOffsetDistance = 0;
    copyText(g.operatorName, t.Operator);
    copyText(g.comment, t.Comment);
}

void ImageFiller::supParams() {
    SorImage::SupParamsBlock& s = image.supParams;
    setText(s.id, "SupParams");
    copyText(s.supplierName, t.Supplier);
    setText(s.mainframeId, " ");
    setText(s.mainframeSerial, " ");
    copyText(s.moduleId, t.ModuleId);
    copyText(s.moduleSerial, t.ModuleSerial);
    copyText(s.softwareRevision, t.SoftwareRevision);
    copyText(s.other, t.OtherInfo);
    // The shift depends on the supplier name already copied into the image, so this has to follow
    // that copy. It is applied in place to the image's two strings, and the record keeps its plain
    // text.
    const int shift = brandShift(s.supplierName);
    for (char* text : {s.softwareRevision, s.other}) {
        for (char* c = text; *c != '\0'; ++c)
            *c = char(*c + shift);
    }
}

// The offset that reads back as FrontPanelSample where one exists. Reading truncates, so the
// rounded offset alone would lose a sample on many saves and keep losing one on each save.
qint32 ImageFiller::frontPanelOffset() const {
    // Tries the nearest offset, then one above, then one below. With 2.6 time units a sample,
    // sample 4 lies at 10.4 and rounds to 10, which reads back as 3.8 and truncates to 3; the next
    // candidate, 11, reads back as 4.2 and is returned.
    const qint32 offset = rounded<qint32>(timePerSample() * t.FrontPanelSample);
    for (const qint64 candidate : {qint64(offset), qint64(offset) + 1, qint64(offset) - 1}) {
        const double samples =
            sorunits::samplesFromTime(double(candidate), t.Resolution, t.GroupIndex);
        if (truncated<quint32>(samples) == t.FrontPanelSample)
            return clamped<qint32>(candidate);
    }
    // With less than one time unit a sample there may be no match. At 0.4 units, sample 3 rounds
    // to offset 1, and the candidates 1, 2 and 0 read back as samples 2, 5 and 0, so the rounded
    // offset is the closest answer left.
    return offset;
}

void ImageFiller::fxdParams() {
    SorImage::FxdParamsBlock& f = image.fxdParams;
    setText(f.id, "FxdParams");
    f.dateTime = t.DateTime;
    // From revision 212 the field holds tenths, so 1550 is stored as 15500. The product is taken
    // in 64 bits and then cut to 65535; the nominal wavelength in GenParams stays unscaled.
    f.actualWavelength = clamped<quint16>(qint64(t.Wavelength) * (revision >= 212 ? 10 : 1));
    f.acquisitionOffset = 0;
    f.acquisitionOffsetDistance = 0;
    f.pulseWidthCount = 1;
    f.pulseWidth = clamped<quint16>(t.PulseWidth);
    f.dataSpacing = rounded<quint32>(double(t.GroupIndex) * double(t.Resolution) * 1000000.0 /
                                     sorunits::LightSpeed);
    f.dataPointCount = pointCount();
    // Five decimals of the index are kept, 1.4685 becoming 146850. Rounding matters because a
    // float just below the wanted value would otherwise lose its last digit.
    f.groupIndex = rounded<quint32>(double(t.GroupIndex) * 100000.0);
    // The sign is dropped because the field is unsigned: -81.5 is stored as 815.
    f.backscatter = rounded<quint16>(std::fabs(double(t.Backscatter)) * 10.0);
    f.averageCount = 0;
    f.averagingTime = clamped<quint16>(t.AverageTime);

    // The time is reckoned in metres whatever the units say.
    const double metres = t.FeetUnits ? t.AcqRange * MetresPerFoot : double(t.AcqRange);
    f.acquisitionRange =
        truncated<quint32>(metres * double(t.GroupIndex) * 100.0 / sorunits::LightSpeed);
    // The units text and the distance have to be chosen together. In feet, a range of 500 is
    // stored as 500 with "ft", while 12500 is stored as 12 with "kf", in whole kilofeet. The range
    // time above is worked out from the undivided range.
    if (!t.FeetUnits) {
        setText(f.units, "mt");
        f.acquisitionRangeDistance = clamped<qint32>(t.AcqRange);
    } else if (t.AcqRange < FeetPerKilofoot) {
        setText(f.units, "ft");
        f.acquisitionRangeDistance = clamped<qint32>(t.AcqRange);
    } else {
        setText(f.units, "kf");
        f.acquisitionRangeDistance = clamped<qint32>(t.AcqRange / FeetPerKilofoot);
    }
    f.frontPanelOffset = frontPanelOffset();
    f.noiseFloorLevel = 65535;
    f.noiseFloorScale = 1000;
    f.powerOffsetFirstPoint = 0;
    f.lossThreshold = rounded<quint16>(double(t.LossThreshold) * 1000.0);

    // Thresholds beyond what the field holds carry the rest in the own block.
    const quint32 reflection = rounded<quint32>(std::fabs(double(t.ReflThreshold)) * 1000.0);
    if (reflection <= ThresholdFieldMax) {
        f.reflectanceThreshold = quint16(reflection);
        image.user.ReflThresholdExcess = 0;
    } else {
        f.reflectanceThreshold = quint16(ThresholdFieldMax);
        image.user.ReflThresholdExcess = clamped<quint16>(reflection - ThresholdFieldMax);
    }
    f.endThreshold = rounded<quint16>(double(t.EndThreshold) * 1000.0);
    setText(f.traceType, "ST");
    std::fill(std::begin(f.window), std::end(f.window), 0);
}

void ImageFiller::keyEvents() {
    SorImage::KeyEventsBlock& k = image.keyEvents;
    setText(k.id, "KeyEvents");
    // The capped count is stored first because the loop below runs on it. Slots beyond it are not
    // touched.
    k.eventCount = quint16(std::min<int>(t.ModuleEventCount, ModuleEventCapacity));
    const double perSample = timePerSample();
    for (int i = 0; i < k.eventCount; ++i) {
        const ModuleEvent& m = t.ModuleEvents[i];
        SorImage::KeyEvent& e = k.events[i];
        e.number = quint16(i + 1);
        // Event positions are sample indices, so multiplying by the time of one sample gives the
        // propagation time.
        e.propagationTime = rounded<quint32>(double(m.Position) * perSample);
        e.attenuationCoefficient = clamped<qint16>(m.Attenuation);
        e.loss = clamped<qint16>(m.Loss);
        e.reflectance = m.Reflectance;
        // Cleared first so that characters the code lookup does not write are zero and not left
        // over from the last read. The other event codes in this file are treated the same way.
        std::memset(e.code, 0, sizeof e.code);
        eventTypeToCode(qint8(m.Type), e.code);
        setText(e.lossTechnique, "LS");
        std::fill(std::begin(e.markers), std::end(e.markers), 0);
        setText(e.comment, " ");
    }
    // The ORL finish position stays as the last read left it.
    k.totalLoss = 0;
    k.fibreStart = 0;
    k.fibreLength = 0;
    k.orl = 0;
    k.orlStart = 0;
}

void ImageFiller::dataPts() {
    SorImage::DataPtsBlock& d = image.dataPts;
    setText(d.id, "DataPts");
    // Must equal the count in FxdParams, which is why both come from pointCount().
    d.dataPointCount = pointCount();
    d.scaleFactorCount = 1;
    // The low 16 bits: the reader widens the field as signed, this gives it back.
    d.scaleFactor = quint16(t.ScaleFactor);
}

// Every list and ghost slot is set, those beyond the counts to zero: the checksum's run over
// the list slots reads them, and a reader of the file has them cleared.
void ImageFiller::ownEvents() {
    SorImage::UserBlock& u = image.user;
    setText(u.id, "UserName");
    const int events = std::min<int>(t.ModuleEventCount, ModuleEventCapacity);
    u.EventCount = quint16(events);
    // The reader takes an end event beyond the events as 0; written so, the checksum holds.
    u.EndEventNo = t.EndEventNo < events ? t.EndEventNo : 0;
    for (int i = 0; i < SorImage::MaxUserEvents; ++i) {
        // The loop covers MaxUserEvents slots, so ModuleEvents must have at least that many
        // entries, although values are taken only from those below the event count.
        const ModuleEvent& m = t.ModuleEvents[i];
        SorImage::ValueList& list = u.lists[i];
        // A negative value count is treated as an empty list, and one above EventValueCapacity is
        // cut to it.
        const int count = i < events ? std::clamp<qint32>(m.ValueCount, 0, EventValueCapacity) : 0;
        u.EventCumLoss[i] = i < events ? m.CumLoss : 0;
        list.count = quint32(count);
        for (int v = 0; v < SorImage::MaxListValues; ++v)
            list.values[v] = v < count ? quint32(m.Values[v]) : 0;
    }
    const int ghosts = std::clamp<qint32>(t.GhostCount, 0, GhostCapacity);
    u.GhostCount = quint32(ghosts);
    for (int i = 0; i < SorImage::MaxGhosts; ++i) {
        SorImage::Ghost& g = u.ghosts[i];
        std::memset(g.code, 0, sizeof g.code);
        g.GhostStart = i < ghosts ? qint32(t.GhostStart[i]) : 0;
        if (i < ghosts)
            eventTypeToCode(qint8(t.GhostType[i]), g.code);
    }
}

void ImageFiller::overview() {
    // Fills the record's own Overview from the samples, which must hold at least pointCount()
    // values, and then copies it to the image, so record and image end up with the same curve.
    buildTraceOverview(samples, pointCount(), t.Overview);
    image.user.OverviewCount = SorImage::OverviewSize;
    std::copy(std::begin(t.Overview), std::end(t.Overview), image.user.Overview);
}

void ImageFiller::ownValues() {
    SorImage::UserBlock& u = image.user;
    u.SpanStart = t.SpanStart;
    u.SpanEnd = t.SpanEnd;
    u.Attenuation = t.Attenuation;
    u.AuxValue1 = t.AuxValue1;
    u.iSample = t.iSample;
    u.EventWindow = t.EventWindow;
    u.ExtraSamples = t.ExtraSamples;
    // Only the count is set; the stored trace itself is handed to UserBlockWriter separately.
    u.StoredTraceCount = std::min<quint32>(t.StoredTraceCount, TraceArrayLength);
    u.AuxValue2 = t.AuxValue2;
    u.MarkerA = t.MarkerA;
    u.MarkerB = t.MarkerB;
}

void ImageFiller::filter() {
    SorImage::UserBlock& u = image.user;
    // The names go into the image as plain text. UserBlockWriter compares them in that form and
    // shifts their characters only when writing to a file.
    filterName(qint8(t.FilterKind), u.FilterName, 0);
    filterName(qint8(t.WaveletKind), u.WaveletName, 1);
    u.WaveletParam1 = t.WaveletParam1;
    u.WaveletParam2 = t.WaveletParam2;
    // Any other kind leaves LowpassName as the last read left it.
    if (t.IirKind == 0)
        setText(u.LowpassName, "ZEROPHASE_IIR");
    else if (t.IirKind == 1)
        setText(u.LowpassName, "IIR");
    u.LowpassParam = t.LowpassParam;
    u.KalmanParam1 = t.KalmanParam1;
    u.KalmanParam2 = t.KalmanParam2;
}

void ImageFiller::flaggedValues() {
    SorImage::UserBlock& u = image.user;
    u.ThresholdsSet = t.ThresholdsSet;
    u.LossLimitA = rounded<qint32>(double(t.LossLimitA) * 1000.0);
    u.LossLimitB = rounded<qint32>(double(t.LossLimitB) * 1000.0);
    // Stored as zero or negative whatever the sign in the record: both 40 and -40 give -40000.
    u.ReflectanceLimit = -rounded<qint32>(std::fabs(double(t.ReflectanceLimit)) * 1000.0);
    u.TotalLossLimit = rounded<qint32>(double(t.TotalLossLimit) * 1000.0);
    u.OrlLimit = rounded<qint32>(double(t.OrlLimit) * 1000.0);
    u.UserValuesBSet = 1;
    // Multiplied in 64 bits so that the cut sees the true product: 3000000 becomes 3000000000 and
    // is stored as 2147483647, where a 32-bit product would have overflowed.
    u.UserValueB1 = clamped<qint32>(qint64(t.UserValueB1) * 1000);
    u.UserValueB2 = clamped<qint32>(qint64(t.UserValueB2) * 1000);
    // With this flag at 0 the writer leaves the three C values out, so they need no clearing here.
    // The B values and the tags are flagged as present without a condition, even when they are
    // zero or empty.
    u.UserValuesCSet = 0;
    u.UserTagsSet = 1;
    copyText(u.UserTag1, t.UserTag1);
    copyText(u.UserTag2, t.UserTag2);
    copyText(u.UserTag3, t.UserTag3);
    copyText(u.UserTag4, t.UserTag4);
    copyText(u.UserText2, t.UserText2);
    setText(u.LocationA, "A");
    setText(u.LocationB, "B");
    setText(u.LocationNote, "");
    u.Orl = rounded<qint32>(double(t.Orl) * 1000.0);
    copyText(u.SampleType, t.SampleType);
    u.DisplayPulseWidth = clamped<quint16>(t.DisplayPulseWidth);
    u.ElapsedTime = clamped<quint16>(t.ElapsedTime);
}

void ImageFiller::displayEvents() {
    SorImage::UserBlock& u = image.user;
    // Cut to the capacity before the loop uses it. Each event's spare byte is not set, so it keeps
    // what the last read left.
    u.DisplayEventCount = quint16(std::min<int>(t.DisplayEventCount, DisplayEventCapacity));
    for (int i = 0; i < u.DisplayEventCount; ++i) {
        const DisplayEvent& d = t.DisplayEvents[i];
        SorImage::DisplayEvent& e = u.displayEvents[i];
        e.number = d.Number;
        copyText(e.label, d.Label);
        std::memset(e.code, 0, sizeof e.code);
        eventTypeToCodeEx(qint8(d.Type), e.code);
        e.start = d.Start;
        e.end = d.End;
        e.loss = d.Loss;
        e.lossPass = d.LossPass;
        e.reflectance = d.Reflectance;
        e.reflPass = d.ReflPass;
        e.attenuation = d.Attenuation;
        e.cumLoss = d.CumLoss;
        e.eventPass = d.EventPass;
        e.inSpan = d.InSpan;
        copyText(e.text, d.Note);
        // Clamped as an int before narrowing, so a negative count becomes 0 and not a large
        // unsigned number.
        e.subCount = quint16(std::clamp<int>(d.SubCount, 0, SubEventCapacity));
        for (int s = 0; s < e.subCount; ++s) {
            const DisplaySubEvent& from = d.Subs[s];
            SorImage::SubEvent& sub = e.subs[s];
            std::memset(sub.code, 0, sizeof sub.code);
            eventTypeToCodeEx(qint8(from.Type), sub.code);
            sub.start = from.Start;
            sub.end = from.End;
            sub.loss = from.Loss;
            sub.reflectance = from.Reflectance;
        }
    }
}

void ImageFiller::tail() {
    SorImage::UserBlock& u = image.user;
    u.FirstSpanEvent = t.FirstSpanEvent;
    u.LastSpanEvent = t.LastSpanEvent;
    u.TotalLossPass = t.TotalLossPass;
    u.OrlPass = t.OrlPass;
    u.AllPass = t.AllPass;
    u.SpanFlag = t.SpanFlag;
    copyText(u.UserText1, t.UserText1);
    copyText(u.UserLongText1, t.UserLongText1);
    copyText(u.UserLongText2, t.UserLongText2);
    // Zero means "B->A"; any other value means "A->B".
    setText(u.Direction, t.DirectionAB == 0 ? "B->A" : "A->B");
    // Only exactly 1 counts as set, so another non-zero value is stored as 0.
    u.RecordFlag = t.RecordFlagSet == 1 ? 1 : 0;
    setText(image.cksum.id, "Cksum");
}

} // namespace

// The samples pointer is borrowed for the length of the call and must cover the record's point
// count, up to TraceArrayLength.
void traceToSor(SorImage& image, TraceResult& trace, const int32_t* samples, uint16_t rev) {
    ImageFiller(image, trace, samples, rev).run();
}
