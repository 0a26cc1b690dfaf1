/*
 * Turns a parsed SOR image into the trace record that analysis and display work on. sorToTrace
 * turns away bytes that were no SOR file and otherwise runs one TraceFiller, whose steps write
 * straight into the caller's record. Their order matters because later steps read what earlier
 * ones set: the Map revision picks corrections and the source of the event rows, Resolution and
 * GroupIndex turn times into samples, and PointCount bounds the span. Modes 1 and 2 leave early,
 * so the fields of the skipped steps keep what the record held before. The span's length, loss and
 * attenuation are taken from the finished event rows.
 */
#include "sor/eventanalysis.h"
#include "sor/eventbounds.h"
#include "sor/eventcodes.h"
#include "sor/sorconvention.h"
#include "sor/sormapping.h"
#include "sor/sorunits.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

using sorunits::copyText;

namespace {

constexpr int S = SorImage::StringSize;
constexpr quint8 fibreEndType = 1;
constexpr int ChecksumFailed = 1;
constexpr int NotAnSorFile = -2;
constexpr quint32 FailedScaleFactor = 1000;

// factor resolves the kilo prefix and nothing else: a range of 20 in "kf" becomes 20000 with feet
// set to 1, still counted in feet.
struct DistanceUnits {
    const char* text;
    quint8 feet;
    quint32 factor;
};

constexpr DistanceUnits distanceUnits[] = {
    {"km", 0, 1000}, {"Km", 0, 1000}, {"mt", 0, 1}, {"Mt", 0, 1},
    {"kf", 1, 1000}, {"Kf", 1, 1000}, {"ft", 1, 1}, {"Ft", 1, 1},
};
// Units nobody knows are taken as metres rather than keeping the previous file's.
constexpr DistanceUnits otherUnits = {"", 0, 1};

const DistanceUnits& unitsOf(const char* text) {
    for (const DistanceUnits& units : distanceUnits) {
        // Three characters cover both letters and the terminator, so "km" matches but a longer
        // text that starts with "km" does not.
        if (std::strncmp(text, units.text, 3) == 0)
            return units;
    }
    return otherUnits;
}

// Bounded by the slot size, so a slot filled to its last byte is not read past its end.
bool named(const char* slot, const char* name) { return std::strncmp(slot, name, S) == 0; }

// Negative values become 0 and large ones stay at the limit: 5000000 times 1000 gives 4294967295
// instead of wrapping.
quint32 clampedU32(qint64 value) {
    return quint32(std::clamp<qint64>(value, 0, qint64(std::numeric_limits<quint32>::max())));
}

// Fills one record from one image, step by step in the order the fields depend on each other.
class TraceFiller {
public:
    TraceFiller(const SorImage& image, TraceResult& trace)
        : image(image), convention(sorConvention(image)), t(trace) {}

    void run(uint8_t mode, int8_t checksumResult) {
        acquisition();
        units();
        // Mode 1 belongs to a read that ended after FxdParams, so the steps that need later blocks
        // are left out.
        if (mode == 1)
            return;
        levels();
        spacing();
        overview();
        if (mode == 2)
            return;
        counts();
        moduleEvents();
        ghosts();
        ownValues();
        filter();
        texts();
        // Has to follow texts(), which decodes the software revision searched here, and precede
        // displayEvents(), which replaces or bounds the span indices copied here.
        spanBytes();
        displayEvents();
        spanResults();
        tail(checksumResult);
    }

private:
    void acquisition();
    void units();
    void levels();
    void spacing();
    void overview();
    void counts();
    void moduleEvents();
    void ghosts();
    void ownValues();
    void filter();
    void texts();
    void spanBytes();
    void displayEvents();
    void analysedEvents();
    void builtEvents();
    void storedEvents();
    void boundSpanEvents();
    void spanResults();
    void tail(int8_t checksumResult);

    const SorImage& image;
    const SorConvention& convention;
    TraceResult& t;
    // Set by spanBytes() from the decoded software revision; displayEvents() reads it to choose
    // the row source.
    bool v70 = false;
};

void TraceFiller::acquisition() {
    t.DateTime = image.fxdParams.dateTime;
    t.MapRevisionNo = image.map.revision;
    t.Wavelength = image.genParams.nominalWavelength;
    t.PulseWidth = image.fxdParams.pulseWidth;
    // The own block's pulse width for display is used from revision 212 on; older files show the
    // acquisition's.
    t.DisplayPulseWidth = t.MapRevisionNo >= 212 ? image.user.DisplayPulseWidth : t.PulseWidth;
}

void TraceFiller::units() {
    const DistanceUnits& units = unitsOf(image.fxdParams.units);
    t.FeetUnits = units.feet;
    t.AcqRange = clampedU32(qint64(image.fxdParams.acquisitionRangeDistance) * units.factor);
}

void TraceFiller::levels() {
    const SorImage::FxdParamsBlock& f = image.fxdParams;
    t.GroupIndex = float(f.groupIndex / 100000.0);

    // Tenths of a dB in a signed 16-bit value. The sign is dropped and set to minus below, so 800
    // and 64736 (-800) both give -80.
    double backscatter = qint16(f.backscatter) / 10.0;
    // Corrected old files store the value 30 dB lower in size: 500 is 50, then 80, and ends as
    // -80.
    if (t.MapRevisionNo < 212 && convention.oldRevisionCorrections)
        backscatter = std::fabs(backscatter) + 30;
    t.Backscatter = float(-std::fabs(backscatter));
    t.LossThreshold = float(f.lossThreshold / 1000.0);

    double reflection = f.reflectanceThreshold / 1000.0;
    if ((t.MapRevisionNo == 200 || t.MapRevisionNo == 201) && convention.oldRevisionCorrections)
        reflection += 10;
    reflection += image.user.ReflThresholdExcess / 1000.0;
    // This test comes after both additions, as they decide whether the sum is below 20. A stored
    // 4465 without additions becomes 4.465 + 65.535 = 70 and ends as -70; with the 10 of revision
    // 200 it is 14.465 and ends as -80.
    if (reflection < 20)
        reflection += 65.535;
    t.ReflThreshold = float(-std::fabs(reflection));
    t.EndThreshold = float(f.endThreshold / 1000.0);
}

// Derives metres per sample from the stored spacing and the group index; 50000 with an index of
// 1.5 gives about 0.1 m. An unusable index leaves Resolution at 0, and every time converted with
// it then lands on sample 0.
void TraceFiller::spacing() {
    const SorImage::FxdParamsBlock& f = image.fxdParams;
    t.Resolution = 0;
    if (sorunits::usable(t.GroupIndex))
        t.Resolution =
            float(f.dataSpacing * sorunits::LightSpeed / 1000000.0 / double(t.GroupIndex));
    t.FrontPanelSample = sorunits::truncated<quint32>(
        sorunits::samplesFromTime(f.frontPanelOffset, t.Resolution, t.GroupIndex));
}

void TraceFiller::overview() {
    t.OverviewCount = qint16(image.user.OverviewCount);
    // The length comes from the image's array, so the record's Overview must be at least as long.
    std::copy(std::begin(image.user.Overview), std::end(image.user.Overview), t.Overview);
}

void TraceFiller::counts() {
    t.LanguageCh = std::strncmp(image.genParams.language, "EN", 3) == 0 ? 0 : 1;
    t.AverageTime = image.fxdParams.averagingTime;
    t.ElapsedTime = image.user.ElapsedTime;
    // Held to the array length because span checks and the choice of row source use this count.
    t.PointCount = std::min<quint32>(image.dataPts.dataPointCount, TraceArrayLength);
    t.ModuleEventCount = quint8(std::min<int>(image.keyEvents.eventCount, ModuleEventCapacity));
    t.EndEventNo = quint8(image.user.EndEventNo & 0xFF);
}

// Converts the KeyEvents and adds the own block's values of the same index. Rows past
// ModuleEventCount are not cleared, so a reader has to stop at the count.
void TraceFiller::moduleEvents() {
    // SR-4731's event loss is the event's own; summed in list order it is the cumulative loss.
    qint64 keyEventLoss = 0;
    for (int i = 0; i < t.ModuleEventCount; ++i) {
        const SorImage::KeyEvent& k = image.keyEvents.events[i];
        const SorImage::ValueList& list = image.user.lists[i];
        ModuleEvent& m = t.ModuleEvents[i];
        // Resolution already contains the group index, which cancels out: with a data spacing of
        // 50000, a time of 10000 falls on sample 2000. spacing() must have run before.
        m.Position = sorunits::rounded<qint32>(
            sorunits::samplesFromTime(k.propagationTime, t.Resolution, t.GroupIndex));
        // A read event has no extent of its own; its display row ends where it starts.
        m.EndPosition = quint32(m.Position);
        m.Attenuation = k.attenuationCoefficient;
        m.Loss = k.loss;
        m.Reflectance = k.reflectance;
        keyEventLoss += k.loss;
        // Losses of 200, -50 and 300 give 200, 150 and 450 when summed here; otherwise the own
        // block's cumulative value is taken as stored. The sum is kept in 64 bits so that adding
        // cannot overflow.
        m.CumLoss =
            convention.lossesFromKeyEvents ? qint32(keyEventLoss) : image.user.EventCumLoss[i];
        m.Type = quint8(convention.moduleEventType(k.code, quint8(i)));
        m.ValueCount = qint32(std::min<quint32>(list.count, EventValueCapacity));
        // Copies all slots whatever the count, so no value of an earlier trace stays behind.
        for (int v = 0; v < EventValueCapacity; ++v)
            m.Values[v] = qint32(list.values[v]);
    }
}

// Entries past GhostCount keep their old contents; the count marks the valid ones.
void TraceFiller::ghosts() {
    t.GhostCount = qint32(std::min<quint32>(image.user.GhostCount, GhostCapacity));
    for (int i = 0; i < t.GhostCount; ++i) {
        t.GhostStart[i] = quint32(image.user.ghosts[i].GhostStart);
        t.GhostType[i] = quint8(eventCodeToType(image.user.ghosts[i].code, quint8(i)));
    }
}

void TraceFiller::ownValues() {
    const SorImage::UserBlock& u = image.user;
    // Needs PointCount from counts(). A limit beyond it becomes 0, and a reversed pair is dropped
    // whole: with 1000 points, a span of 200 to 1200 turns into 200 to 0 and then 0 to 0.
    t.SpanStart = u.SpanStart > t.PointCount ? 0 : u.SpanStart;
    t.SpanEnd = u.SpanEnd > t.PointCount ? 0 : u.SpanEnd;
    if (t.SpanStart > t.SpanEnd) {
        t.SpanStart = 0;
        t.SpanEnd = 0;
    }
    t.AuxValue1 = u.AuxValue1;
    // Holds until spanResults() replaces it with the value worked out from the span's rows.
    t.Attenuation = u.Attenuation;
    t.iSample = quint16(u.iSample);
    t.EventWindow = u.EventWindow;
    t.AuxValue2 = u.AuxValue2;
    t.ExtraSamples = u.ExtraSamples;
    t.StoredTraceCount = std::min<quint32>(u.StoredTraceCount, TraceArrayLength);
    t.MarkerA = u.MarkerA;
    t.MarkerB = u.MarkerB;

    t.ThresholdsSet = u.ThresholdsSet;
    // Without the flag the five limits keep their previous values, so they mean something only
    // while ThresholdsSet is not 0.
    if (t.ThresholdsSet) {
        t.LossLimitA = float(u.LossLimitA / 1000.0);
        t.LossLimitB = float(u.LossLimitB / 1000.0);
        t.ReflectanceLimit = float(u.ReflectanceLimit / 1000.0);
        t.TotalLossLimit = float(u.TotalLossLimit / 1000.0);
        t.OrlLimit = float(u.OrlLimit / 1000.0);
    }
    t.Orl = float(u.Orl / 1000.0);
}

void TraceFiller::filter() {
    const SorImage::UserBlock& u = image.user;
    t.FilterKind = filterIndex(u.FilterName, 0);
    t.WaveletKind = filterIndex(u.WaveletName, 1);
    t.WaveletParam1 = u.WaveletParam1;
    t.WaveletParam2 = u.WaveletParam2;
    t.IirKind = named(u.LowpassName, "IIR") ? 1 : 0;
    t.LowpassParam = u.LowpassParam;
    t.KalmanParam1 = u.KalmanParam1;
    t.KalmanParam2 = u.KalmanParam2;
    // The record holds whole thousands; 2500 gives 2.
    t.UserValueB1 = u.UserValueB1 / 1000;
    t.UserValueB2 = u.UserValueB2 / 1000;
    t.UserValueC1 = u.UserValueC1;
    t.UserValueC2 = u.UserValueC2;
    t.UserValueC3 = u.UserValueC3;
    copyText(t.UserTag1, u.UserTag1);
    copyText(t.UserTag2, u.UserTag2);
    copyText(t.UserTag3, u.UserTag3);
    copyText(t.UserTag4, u.UserTag4);
    copyText(t.UserText2, u.UserText2);
}

void TraceFiller::texts() {
    const SorImage::GenParamsBlock& g = image.genParams;
    const SorImage::SupParamsBlock& s = image.supParams;
    copyText(t.CableId, g.cableId);
    copyText(t.FibreId, g.fibreId);
    copyText(t.OriginLocation, g.originLocation);
    copyText(t.EndLocation, g.terminatingLocation);
    copyText(t.Operator, g.operatorName);
    copyText(t.Comment, g.comment);
    copyText(t.Supplier, s.supplierName);
    copyText(t.ModuleId, s.moduleId);
    copyText(t.ModuleSerial, s.moduleSerial);
    copyText(t.SoftwareRevision, s.softwareRevision);
    copyText(t.OtherInfo, s.other);

    // These two texts are stored with each character moved by an amount that depends on the
    // supplier. With a shift of 1, "W81" reads "V70".
    const int shift = brandShift(s.supplierName);
    // Works on the record's copies, so the image keeps its stored bytes. copyText has terminated
    // both, which ends the inner loop.
    for (char* text : {t.SoftwareRevision, t.OtherInfo}) {
        for (char* c = text; *c != '\0'; ++c)
            *c = char(*c - shift);
    }
}

void TraceFiller::spanBytes() {
    const SorImage::UserBlock& u = image.user;
    v70 = std::strstr(t.SoftwareRevision, "V70") != nullptr;
    copyText(t.SampleType, u.SampleType);
    t.FirstSpanEvent = u.FirstSpanEvent;
    t.LastSpanEvent = u.LastSpanEvent;
    t.TotalLossPass = u.TotalLossPass;
    t.OrlPass = u.OrlPass;
    t.AllPass = u.AllPass;
}

// Picks where the event rows come from, first match winning. The convention overrides the
// revision; from 212 the file's own rows are used; from 208 a V70 file is analysed afresh if its
// stored trace is longer than its points. Revision 210 with equal counts therefore gets built
// rows.
void TraceFiller::displayEvents() {
    if (convention.rowsFromModuleEvents)
        builtEvents();
    else if (t.MapRevisionNo >= 212)
        storedEvents();
    else if (t.MapRevisionNo >= 208 && v70 && t.StoredTraceCount > t.PointCount)
        analysedEvents();
    else
        builtEvents();
}

void TraceFiller::analysedEvents() {
    t.EventSource = 1;
    analyseTrace(&t, 1);
    boundSpanEvents();
}

// Builds rows from the module events and numbers them with the whole table as the span, then
// shortens the span to the fibre end. The file's span indices are overwritten.
void TraceFiller::builtEvents() {
    t.EventSource = 0;
    buildDisplayEvents(&t);
    const int count = eventbounds::displayEventCount(t);
    t.FirstSpanEvent = 0;
    t.LastSpanEvent = count > 1 ? quint8(count - 1) : 0;
    for (int i = 0; i < count; ++i) {
        DisplayEvent& d = t.DisplayEvents[i];
        d.Number = quint8(i - t.FirstSpanEvent);
        d.Label[0] = '\0';
        d.InSpan = i >= t.FirstSpanEvent && i <= t.LastSpanEvent ? 1 : 0;
        // Number has 8 bits, so the longest label, "256*", just fits the five bytes.
        if (d.InSpan)
            std::snprintf(d.Label, sizeof d.Label, d.Inserted ? "%d*" : "%d", d.Number + 1);
    }
    formatEventTexts(&t);
    // The first fibre end wins. Rows behind it keep the label and InSpan set above: with the end
    // at index 3 of five rows, LastSpanEvent is 3 and the labels still run from 1 to 5.
    for (int i = 0; i < count; ++i) {
        if (t.DisplayEvents[i].Type == fibreEndType) {
            t.LastSpanEvent = quint8(i);
            break;
        }
    }
}

// Takes the rows the file stores, cutting rows, sub events and texts to the record's capacities.
void TraceFiller::storedEvents() {
    const SorImage::UserBlock& u = image.user;
    t.EventSource = 2;
    // Rows start cleared, as built ones do, so nothing of the previous trace shows through.
    std::fill(std::begin(t.DisplayEvents), std::end(t.DisplayEvents), DisplayEvent{});
    t.DisplayEventCount = quint8(std::min<int>(u.DisplayEventCount, DisplayEventCapacity));
    for (int i = 0; i < t.DisplayEventCount; ++i) {
        const SorImage::DisplayEvent& e = u.displayEvents[i];
        DisplayEvent& d = t.DisplayEvents[i];
        d.Number = e.number;
        copyText(d.Label, e.label);
        d.Type = quint8(eventCodeToTypeEx(e.code, quint8(i)));
        d.Start = e.start;
        d.End = e.end;
        d.Loss = e.loss;
        d.LossPass = e.lossPass;
        d.Reflectance = e.reflectance;
        d.ReflPass = e.reflPass;
        d.Attenuation = e.attenuation;
        d.CumLoss = e.cumLoss;
        d.EventPass = e.eventPass;
        d.InSpan = e.inSpan;
        copyText(d.Note, e.text);
        d.SubCount = qint16(std::min<int>(e.subCount, SubEventCapacity));
        for (int s = 0; s < d.SubCount; ++s) {
            const SorImage::SubEvent& from = e.subs[s];
            DisplaySubEvent& sub = d.Subs[s];
            // The index separates the very first sub event from the others; passing s alone would
            // make the first one of every row count as it.
            sub.Type = quint8(eventCodeToTypeEx(from.code, i == 0 && s == 0 ? 0 : 1));
            sub.Start = from.start;
            sub.End = from.end;
            sub.Loss = from.loss;
            sub.Reflectance = from.reflectance;
        }
    }
    boundSpanEvents();
    formatEventTexts(&t);
}

// Span indices from a file can name rows that do not exist.
void TraceFiller::boundSpanEvents() {
    // The first index is stored before the last is worked out, so lastSpanEvent sees the bounded
    // one.
    t.FirstSpanEvent = quint8(eventbounds::firstSpanEvent(t));
    t.LastSpanEvent = quint8(eventbounds::lastSpanEvent(t));
}

void TraceFiller::spanResults() {
    // Needed before indexing, as builtEvents() sets its indices without this check.
    boundSpanEvents();
    const DisplayEvent& first = t.DisplayEvents[t.FirstSpanEvent];
    const DisplayEvent& last = t.DisplayEvents[t.LastSpanEvent];
    // Signed, so span events out of order give a negative length and no attenuation.
    const qint64 samples = qint64(last.Start) - qint64(first.Start);
    t.FibreLength = float(double(samples) * double(t.Resolution));
    t.KeyEventLosses = convention.lossesFromKeyEvents ? 1 : 0;
    t.TotalLoss = convention.lossesFromKeyEvents ? image.keyEvents.totalLoss : last.CumLoss;
    t.Attenuation = 0;
    // Thousandths of a dB over metres, times 1000, give 0.001 dB/km: 4000 over 20000 m is 200. A
    // length of 0 or less skips the division.
    if (t.FibreLength > 0)
        t.Attenuation =
            sorunits::truncated<qint32>(double(t.TotalLoss) / double(t.FibreLength) * 1000.0);
}

void TraceFiller::tail(int8_t checksumResult) {
    const SorImage::UserBlock& u = image.user;
    t.SpanFlag = u.SpanFlag;
    copyText(t.UserText1, u.UserText1);
    // A failed checksum forces 1000. Otherwise the 16-bit factor is sign-extended, so 65535
    // becomes -1 and is held as 4294967295.
    t.ScaleFactor = checksumResult == ChecksumFailed
                        ? FailedScaleFactor
                        : quint32(qint32(qint16(image.dataPts.scaleFactor)));
    copyText(t.UserLongText1, u.UserLongText1);
    copyText(t.UserLongText2, u.UserLongText2);
    // Anything but "B->A", an empty text included, counts as A to B.
    t.DirectionAB = named(u.Direction, "B->A") ? 0 : 1;
    t.RecordFlagSet = u.RecordFlag == 1 ? 1 : 0;
}

} // namespace

// A checksum that does not match still fills the record; just the not-an-SOR result leaves it
// untouched.
void sorToTrace(const SorImage& image, uint8_t mode, TraceResult& trace, int8_t checksumResult) {
    if (checksumResult == NotAnSorFile)
        return;
    TraceFiller(image, trace).run(mode, checksumResult);
}
