/*
 * Reads the user block field by field in file order, with the Map revision deciding which groups
 * are present. read() drives the steps: the head, the lists and ghosts, the overview, the
 * acquisition fields, then a seek to a computed position, defaults for older revisions, and the
 * later groups. The steps share the cursor and the byte tallies kept while lists and ghosts are
 * consumed, which the seek needs. A failed step ends the read, and a final comparison with the
 * mapped size decides whether the events are kept.
 */
#include "sor/userblockreader.h"

#include "sor/sorwriter.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int S = SorImage::StringSize;
constexpr int L = SorImage::LongStringSize;
constexpr uint32_t MaxExtraSamples = 65536;

// Copies at most size - 1 characters and always ends the slot with a zero, which strncpy alone
// does not do for a text that fills it.
void setText(char* slot, int size, const char* text) {
    std::strncpy(slot, text, size - 1);
    slot[size - 1] = '\0';
}

// Compares whole names and not prefixes: "WAVELET2" is not taken for "WAVELET".
bool named(const char* slot, const char* name) { return std::strncmp(slot, name, S) == 0; }

} // namespace

UserBlockReader::UserBlockReader(ByteCursor& in, SorImage::UserBlock& block, const Context& context)
    : in(in), block(block), context(context) {}

void UserBlockReader::read() {
    if (!readHead())
        return;
    if (context.revision >= 203)
        readListsAndGhosts();
    if (context.revision >= 204)
        readOverview();
    if (context.overviewOnly)
        return;
    if (!readAcquisitionFields())
        return;
    seekPastAcquisition();
    if (context.revision >= 210) {
        block.MarkerA = in.u32();
        block.MarkerB = in.u32();
    }
    // Runs before the newer groups are read, and touches only fields that the given revision does
    // not have.
    setDefaults();
    if (context.revision >= 211) {
        readFilter();
        readFlaggedValues();
        in.string(block.LocationA, L);
        in.string(block.LocationB, L);
        in.string(block.LocationNote, L);
        block.Orl = in.i32();
    }
    if (context.revision >= 212) {
        in.string(block.SampleType, S);
        block.ReflThresholdExcess = in.u16();
        block.DisplayPulseWidth = in.u16();
        block.ElapsedTime = in.u16();
        if (!readDisplayEvents()) {
            // Without a usable display count the position of the tail is unknown, so reading ends
            // here and the events are dropped.
            block.EventCount = 0;
            return;
        }
        readTail();
    }
    if (context.revision >= 213)
        block.RecordFlag = in.u8();
    // The size worked out from the fields as kept must match the Map's. On a mismatch only
    // EventCount is reset; the other fields stay as read.
    if (context.mapSize != userBlockSize(block, context.revision))
        block.EventCount = 0;
}

bool UserBlockReader::readHead() {
    in.string(block.id, S);
    if (!named(block.id, "UserName"))
        return false;
    idLength = static_cast<uint32_t>(std::strlen(block.id));
    // The id is "UserName" by now, so idLength is 8 and a mapped size of 11 or less ends the read
    // before the counts.
    if (context.mapSize <= idLength + 3)
        return false;
    const uint16_t events = in.u16();
    if (events > SorImage::MaxUserEvents)
        return false;
    block.EventCount = events;
    block.EndEventNo = in.u16();
    // With no events the limit is -1, so whatever the file holds becomes 0.
    if (int(block.EndEventNo) > int(events) - 1)
        block.EndEventNo = 0;
    for (int i = 0; i < events; ++i)
        block.EventCumLoss[i] = in.i32();
    return true;
}

void UserBlockReader::readListsAndGhosts() {
    for (int i = 0; i < block.EventCount; ++i) {
        SorImage::ValueList& list = block.lists[i];
        const uint32_t count = in.u32();
        const uint32_t keep = std::min<uint32_t>(count, SorImage::MaxListValues);
        for (uint32_t v = 0; v < keep; ++v)
            list.values[v] = in.u32();
        // Surplus values are stepped over so that the next list starts at the right place. The
        // tally takes the file's count and not the kept one: a list of 30 values adds 4 + 120 =
        // 124 bytes.
        in.skip(int64_t(count - keep) * 4);
        list.count = keep;
        listBytes += 4 + int64_t(count) * 4;
    }
    const uint32_t ghosts = in.u32();
    const uint32_t keep = std::min<uint32_t>(ghosts, SorImage::MaxGhosts);
    for (uint32_t g = 0; g < keep; ++g) {
        block.ghosts[g].GhostStart = in.i32();
        in.chars(block.ghosts[g].code, 6);
    }
    // A ghost takes 10 bytes in the file, 4 for its start and 6 for its code.
    in.skip(int64_t(ghosts - keep) * 10);
    block.GhostCount = keep;
    ghostsInFile = ghosts;
}

void UserBlockReader::readOverview() {
    block.OverviewCount = in.u16();
    // With any other count no levels are consumed, and the 0 left here keeps them out of the seek
    // distance as well.
    if (block.OverviewCount != SorImage::OverviewSize) {
        block.OverviewCount = 0;
        return;
    }
    for (int32_t& level : block.Overview)
        level = int32_t(context.offset) - int32_t(in.u16());
}

bool UserBlockReader::readAcquisitionFields() {
    const uint16_t r = context.revision;
    if (r >= 205) {
        block.SpanStart = in.u32();
        block.SpanEnd = in.u32();
    }
    if (r >= 206)
        block.Attenuation = in.i32();
    if (r >= 207)
        block.AuxValue1 = ~in.u32();
    if (r < 208)
        return true;
    block.iSample = ~in.u32();
    block.EventWindow = ~in.u32();
    block.ExtraSamples = ~in.u32();
    // Has to come before the check of the stored count below, which uses this value as part of its
    // limit.
    if (block.ExtraSamples > MaxExtraSamples)
        block.ExtraSamples = 0;
    block.AuxValue2 = ~in.u32();
    const uint32_t count = in.u32();
    // The sum is taken in 64 bits so that it cannot wrap and reject or admit a count wrongly.
    if (count > SorImage::maxDataPoints ||
        count > uint64_t(block.ExtraSamples) + uint64_t(context.fxdPoints))
        return false; // StoredTraceCount stays 0 and the later fields stay cleared
    block.StoredTraceCount = count;
    // The count is kept even when the values are skipped, because the seek and the size check
    // depend on it.
    if (!context.storedTrace) {
        in.skip(int64_t(count) * 4);
        return true;
    }
    for (uint32_t i = 0; i < count; ++i)
        context.storedTrace[i] = in.u32();
    return true;
}

void UserBlockReader::seekPastAcquisition() {
    // Where the revision-208 fields end, whether or not the file has them.
    const int64_t target = 9 + int64_t(idLength) + 4 * int64_t(block.EventCount) + 38 +
                           2 * int64_t(block.OverviewCount) + 4 * int64_t(block.StoredTraceCount) +
                           listBytes + ghostsInFile * 10;
    in.seek(target);
}

void UserBlockReader::setDefaults() {
    // What a revision without these fields means.
    if (context.revision < 211) {
        setText(block.FilterName, S, "NULL");
        setText(block.LocationA, L, "A");
        setText(block.LocationB, L, "B");
    }
    if (context.revision < 212) {
        setText(block.SampleType, S, "long");
        block.TotalLossPass = 1;
        block.OrlPass = 1;
        setText(block.Direction, S, "A->B");
    }
}

void UserBlockReader::unshift(char* name) {
    // The program stores these names with every character one code higher.
    for (char* c = name; *c; ++c)
        *c = static_cast<char>(*c - 1);
}

void UserBlockReader::readFilter() {
    in.string(block.FilterName, S);
    // The name must be restored before the comparisons, since it decides which parameters follow.
    // A name that matches none of them, such as "NULL", has no parameters in the file.
    unshift(block.FilterName);
    if (named(block.FilterName, "WAVELET")) {
        in.string(block.WaveletName, S);
        unshift(block.WaveletName);
        block.WaveletParam1 = in.u32();
        block.WaveletParam2 = in.u32();
    } else if (named(block.FilterName, "LOWPASS")) {
        in.string(block.LowpassName, S);
        unshift(block.LowpassName);
        block.LowpassParam = in.u32();
    } else if (named(block.FilterName, "KALMAN")) {
        block.KalmanParam1 = in.f64();
        block.KalmanParam2 = in.f64();
    }
}

void UserBlockReader::readFlaggedValues() {
    block.ThresholdsSet = in.u8();
    // A zero flag means the values are absent from the file, so nothing is consumed and the fields
    // keep their contents. The three groups below work the same way.
    if (block.ThresholdsSet) {
        for (int32_t* limit : {&block.LossLimitA, &block.LossLimitB, &block.ReflectanceLimit,
                               &block.TotalLossLimit, &block.OrlLimit})
            *limit = in.i32();
    }
    block.UserValuesBSet = in.u8();
    if (block.UserValuesBSet) {
        block.UserValueB1 = in.i32();
        block.UserValueB2 = in.i32();
    }
    block.UserValuesCSet = in.u8();
    if (block.UserValuesCSet) {
        block.UserValueC1 = in.i32();
        block.UserValueC2 = in.i32();
        block.UserValueC3 = in.i32();
    }
    block.UserTagsSet = in.u8();
    if (block.UserTagsSet) {
        for (char* tag : {block.UserTag1, block.UserTag2, block.UserTag3, block.UserTag4})
            in.string(tag, S);
    }
}

bool UserBlockReader::readDisplayEvents() {
    const uint16_t count = in.u16();
    if (count > SorImage::MaxDisplayEvents)
        return false;
    block.DisplayEventCount = count;
    for (int i = 0; i < count; ++i)
        readDisplayEvent(block.displayEvents[i]);
    return true;
}

void UserBlockReader::readDisplayEvent(SorImage::DisplayEvent& event) {
    event.number = in.u8();
    in.string(event.label, SorImage::LabelSize);
    in.string(event.code, SorImage::CodeSize);
    event.start = in.u32();
    event.end = in.u32();
    event.loss = in.i32();
    event.lossPass = in.u8();
    event.reflectance = in.i32();
    event.reflPass = in.u8();
    event.attenuation = in.i32();
    event.cumLoss = in.i32();
    event.eventPass = in.u8();
    event.inSpan = in.u8();
    event.spare = in.u8();
    in.string(event.text, S);
    const uint16_t subs = in.u16();
    event.subCount = std::min<uint16_t>(subs, SorImage::MaxSubEvents);
    SorImage::SubEvent beyond;
    // Sub-events past the slots are read into a throwaway record to keep the cursor in step. For
    // those alone the end of the data is checked, so a false count of 65535 does not keep the loop
    // running once the data is used up.
    for (int s = 0; s < subs && (s < event.subCount || !in.atEnd()); ++s) {
        SorImage::SubEvent& sub = s < event.subCount ? event.subs[s] : beyond;
        in.string(sub.code, SorImage::CodeSize);
        sub.start = in.u32();
        sub.end = in.u32();
        sub.loss = in.i32();
        sub.reflectance = in.i32();
    }
}

void UserBlockReader::readTail() {
    block.FirstSpanEvent = in.u8();
    block.LastSpanEvent = in.u8();
    block.TotalLossPass = in.u8();
    block.OrlPass = in.u8();
    block.AllPass = in.u8();
    block.SpanFlag = in.u8();
    in.string(block.UserText1, S);
    in.string(block.UserLongText1, L);
    // Direction lies between the two long texts, the order UserBlockWriter::tail writes.
    in.string(block.Direction, S);
    in.string(block.UserLongText2, L);
    in.string(block.UserText2, S);
}
