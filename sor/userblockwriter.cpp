/*
 * Serialises the user block either for the file or as the byte sequence its checksum is computed
 * over, as the purpose decides. write() emits the groups in the order UserBlockReader consumes
 * them, each from the revision that introduced it. The two purposes differ in the value lists, the
 * overview levels, the acquisition fields and the filter names; the rest is the same for both.
 * Counts are cut to the slots before they are written, so a count and the items after it agree.
 */
#include "sor/userblockwriter.h"

#include "sor/sorblockwriter.h"
#include "sor/sorchecksum.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int S = SorImage::StringSize;
constexpr int L = SorImage::LongStringSize;

// Guards against a count larger than its array: 40 with a limit of 25 gives 25, and smaller counts
// pass unchanged.
template <typename Count> uint32_t kept(Count count, int limit) {
    return std::min<uint32_t>(count, static_cast<uint32_t>(limit));
}

bool named(const char* slot, const char* name) { return std::strncmp(slot, name, S) == 0; }

} // namespace

UserBlockWriter::UserBlockWriter(const SorImage::UserBlock& block, Purpose purpose, uint32_t offset,
                                 const uint32_t* storedTrace)
    : block(block), purpose(purpose), offset(offset), storedTrace(storedTrace) {}

void UserBlockWriter::write(ByteBuilder& out, uint16_t revision) const {
    // Below revision 200 nothing at all is written.
    if (revision < 200)
        return;
    const uint32_t events = kept(block.EventCount, SorImage::MaxUserEvents);
    out.string(block.id, S);
    out.u16(static_cast<uint16_t>(events));
    out.u16(block.EndEventNo);
    for (uint32_t i = 0; i < events; ++i)
        out.i32(block.EventCumLoss[i]);
    if (revision >= 203) {
        valueLists(out);
        ghosts(out);
    }
    if (revision >= 204)
        overview(out);
    // Unlike the acquisition fields that follow, the span goes into the checksum from revision 205
    // on.
    if (revision >= 205) {
        out.u32(block.SpanStart);
        out.u32(block.SpanEnd);
    }
    acquisitionFields(out, revision);
    if (revision >= 210) {
        out.u32(block.MarkerA);
        out.u32(block.MarkerB);
    }
    if (revision >= 211) {
        filter(out);
        flaggedValues(out);
        out.string(block.LocationA, L);
        out.string(block.LocationB, L);
        out.string(block.LocationNote, L);
        out.i32(block.Orl);
    }
    if (revision >= 212) {
        out.string(block.SampleType, S);
        out.u16(block.ReflThresholdExcess);
        out.u16(block.DisplayPulseWidth);
        out.u16(block.ElapsedTime);
        displayEvents(out);
        tail(out);
    }
    if (revision >= 213)
        out.u8(block.RecordFlag);
}

void UserBlockWriter::valueLists(ByteBuilder& out) const {
    const uint32_t events = kept(block.EventCount, SorImage::MaxUserEvents);
    if (purpose == Checksum) {
        // The stored checksums were computed with each list fed as its count and then 4N bytes
        // of the slots from its first value on, running into the next slots and past them.
        const QByteArray image = valueListImage(block);
        for (uint32_t i = 0; i < events; ++i) {
            out.u32(kept(block.lists[i].count, SorImage::MaxListValues));
            // The image is laid out in slots of 26 words, the count first, so list i has its first
            // value at word 26i + 1; for list 2 that is word 53, byte 212. N is the number of
            // events, not the list's own count: with 30 events, list 0 feeds words 1 to 30 and so
            // takes in word 26, the count of list 1.
            out.raw(image.constData() + (i * 26 + 1) * 4, int64_t(4) * events);
        }
        return;
    }
    for (uint32_t i = 0; i < events; ++i) {
        const SorImage::ValueList& list = block.lists[i];
        const uint32_t count = kept(list.count, SorImage::MaxListValues);
        out.u32(count);
        for (uint32_t v = 0; v < count; ++v)
            out.u32(list.values[v]);
    }
}

void UserBlockWriter::ghosts(ByteBuilder& out) const {
    const uint32_t count = kept(block.GhostCount, SorImage::MaxGhosts);
    out.u32(count);
    for (uint32_t i = 0; i < count; ++i) {
        out.i32(block.ghosts[i].GhostStart);
        out.chars(block.ghosts[i].code, 6);
    }
}

void UserBlockWriter::overview(ByteBuilder& out) const {
    out.u16(block.OverviewCount);
    // The count goes out even when it is not the expected size, and no levels follow it. The
    // reader likewise consumes none after such a count.
    if (block.OverviewCount != SorImage::OverviewSize)
        return;
    for (int32_t level : block.Overview) {
        // The file gets the level relative to the offset, while the checksum is fed the low 16
        // bits of the level itself, so -1000 goes in as 64536.
        if (purpose == File)
            out.u16(storedLevel(offset, level));
        else
            out.u16(static_cast<uint16_t>(level));
    }
}

void UserBlockWriter::acquisitionFields(ByteBuilder& out, uint16_t revision) const {
    // The stored checksums leave these out below 209, although 206 to 208 write them.
    if (purpose == Checksum && revision < 209)
        return;
    if (revision >= 206)
        out.i32(block.Attenuation);
    if (revision >= 207)
        out.u32(inverted(block.AuxValue1));
    if (revision < 208)
        return;
    out.u32(inverted(block.iSample));
    out.u32(inverted(block.EventWindow));
    out.u32(inverted(block.ExtraSamples));
    out.u32(inverted(block.AuxValue2));
    const uint32_t count = kept(block.StoredTraceCount, SorImage::maxDataPoints);
    out.u32(count);
    // Without a stored trace the checksum is fed the count alone. The file still needs as many
    // values as the count announces, so it gets zeros below.
    if (!storedTrace && purpose == Checksum)
        return;
    // A given trace must hold at least count values.
    if (storedTrace)
        out.u32s(count, [this](uint32_t i) { return storedTrace[i]; });
    else
        out.u32s(count, [](uint32_t) { return uint32_t(0); });
}

void UserBlockWriter::shifted(ByteBuilder& out, const char* name) const {
    // The checksum is taken over the plain name, the file holds the shifted one: "WAVELET" is
    // written as "XBWFMFU".
    if (purpose == Checksum) {
        out.string(name, S);
        return;
    }
    char shiftedName[S] = {};
    // Stops one short of the slot, so the zero-filled buffer keeps its terminator even for a name
    // of full length.
    const size_t length = strnlen(name, S - 1);
    for (size_t i = 0; i < length; ++i) {
        shiftedName[i] = static_cast<char>(name[i] + 1);
        if (shiftedName[i] == '\0')
            break; // a character that wraps to zero ends the string
    }
    out.string(shiftedName, S);
}

void UserBlockWriter::filter(ByteBuilder& out) const {
    shifted(out, block.FilterName);
    // Compares the plain name in the block, not the shifted one just written. The branches must
    // match those of UserBlockReader::readFilter, or the fields after them would be read from the
    // wrong place.
    if (named(block.FilterName, "WAVELET")) {
        shifted(out, block.WaveletName);
        out.u32(block.WaveletParam1);
        out.u32(block.WaveletParam2);
    } else if (named(block.FilterName, "LOWPASS")) {
        shifted(out, block.LowpassName);
        out.u32(block.LowpassParam);
    } else if (named(block.FilterName, "KALMAN")) {
        out.f64(block.KalmanParam1);
        out.f64(block.KalmanParam2);
    }
}

void UserBlockWriter::flaggedValues(ByteBuilder& out) const {
    // The flag is written as it stands, and its values follow only when it is non-zero. The order
    // inside each group has to match readFlaggedValues, since the file carries no field names.
    out.u8(block.ThresholdsSet);
    if (block.ThresholdsSet) {
        for (int32_t limit : {block.LossLimitA, block.LossLimitB, block.ReflectanceLimit,
                              block.TotalLossLimit, block.OrlLimit})
            out.i32(limit);
    }
    out.u8(block.UserValuesBSet);
    if (block.UserValuesBSet) {
        out.i32(block.UserValueB1);
        out.i32(block.UserValueB2);
    }
    out.u8(block.UserValuesCSet);
    if (block.UserValuesCSet) {
        out.i32(block.UserValueC1);
        out.i32(block.UserValueC2);
        out.i32(block.UserValueC3);
    }
    out.u8(block.UserTagsSet);
    if (block.UserTagsSet) {
        for (const char* tag : {block.UserTag1, block.UserTag2, block.UserTag3, block.UserTag4})
            out.string(tag, S);
    }
}

void UserBlockWriter::displayEvents(ByteBuilder& out) const {
    const uint32_t count = kept(block.DisplayEventCount, SorImage::MaxDisplayEvents);
    out.u16(static_cast<uint16_t>(count));
    for (uint32_t i = 0; i < count; ++i) {
        const SorImage::DisplayEvent& e = block.displayEvents[i];
        out.u8(e.number);
        out.string(e.label, SorImage::LabelSize);
        out.string(e.code, SorImage::CodeSize);
        out.u32(e.start);
        out.u32(e.end);
        out.i32(e.loss);
        out.u8(e.lossPass);
        out.i32(e.reflectance);
        out.u8(e.reflPass);
        out.i32(e.attenuation);
        out.i32(e.cumLoss);
        out.u8(e.eventPass);
        out.u8(e.inSpan);
        // Has no meaning here, but it takes up a byte that the reader expects between inSpan and
        // the text.
        out.u8(e.spare);
        out.string(e.text, S);
        // The capped number is both written and used for the loop, so the reader finds exactly as
        // many sub-events as announced.
        const uint32_t subs = kept(e.subCount, SorImage::MaxSubEvents);
        out.u16(static_cast<uint16_t>(subs));
        for (uint32_t s = 0; s < subs; ++s) {
            const SorImage::SubEvent& sub = e.subs[s];
            out.string(sub.code, SorImage::CodeSize);
            out.u32(sub.start);
            out.u32(sub.end);
            out.i32(sub.loss);
            out.i32(sub.reflectance);
        }
    }
}

void UserBlockWriter::tail(ByteBuilder& out) const {
    // One byte for each flag, in the order readTail takes them; the strings after them follow the
    // same rule.
    for (uint8_t flag : {block.FirstSpanEvent, block.LastSpanEvent, block.TotalLossPass,
                         block.OrlPass, block.AllPass, block.SpanFlag})
        out.u8(flag);
    out.string(block.UserText1, S);
    out.string(block.UserLongText1, L);
    out.string(block.Direction, S);
    out.string(block.UserLongText2, L);
    out.string(block.UserText2, S);
}
