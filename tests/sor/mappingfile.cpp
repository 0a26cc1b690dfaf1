/*
 * Turns the fields of a MappingFile into the bytes of a complete SOR file. bytes() fills one
 * SorBuilder per block, takes the maker's own block from ownBlock() or a short foreign one, and
 * hands them all to SorBuilder::file, which puts the map in front. Counts come from the vectors
 * themselves, so they agree with the data that follows. Fields carry no tags, so adding, dropping
 * or moving one write shifts everything after it in that block.
 */
#include "mappingfile.h"

#include "sorbuilder.h"

namespace {

// Raises each byte by one, so "NULL" becomes "OVMM". The text is taken by value and the caller's
// copy stays as it was.
QByteArray shiftedUp(QByteArray text) {
    for (char& c : text)
        c = char(c + 1);
    return text;
}

} // namespace

QByteArray MappingFile::bytes() const {
    SorBuilder sup;
    sup.str("SupParams").str(supplier).str(" ").str(" ").str("module").str("serial");
    sup.str(softwareRevision).str(other);

    SorBuilder fxd;
    // units goes in without a terminator and must be two characters, or the fields behind it
    // shift.
    fxd.str("FxdParams").u32(1700000000).chars(units).u16(15500).i32(0).i32(0);
    // The leading 1 is the number of pulse widths, so exactly one width, one spacing and one point
    // count follow.
    fxd.u16(1).u16(pulseWidth).u32(dataSpacing).u32(uint32_t(points.size()));
    fxd.u32(groupIndex).u16(backscatter).u32(0).u16(30).u32(500000).i32(rangeDistance);
    fxd.i32(frontPanelOffset).u16(65535).u16(1000).u16(0).u16(50).u16(reflThreshold).u16(3000);
    fxd.chars("ST").i32(0).i32(0).i32(0).i32(0);

    SorBuilder keys;
    keys.str("KeyEvents").u16(uint16_t(events.size()));
    for (int i = 0; i < events.size(); ++i) {
        // Events are numbered from 1. A negative loss keeps its bits through the cast: -300 is
        // stored as 65236.
        keys.u16(uint16_t(i + 1)).u32(events[i].time).u16(0).u16(uint16_t(events[i].loss));
        keys.i32(-40000);
        // Both codes are fixed width with no terminator, so an event code needs six characters.
        keys.chars(events[i].code).chars("LS");
        for (int m = 0; m < 5; ++m)
            keys.i32(0);
        keys.str(" ");
    }
    keys.i32(totalLoss).i32(0).i32(0).u16(0).i32(0).i32(0);

    SorBuilder data;
    data.str("DataPts").u32(uint32_t(points.size())).u16(1).u32(uint32_t(points.size()));
    data.u16(scaleFactor);
    for (uint16_t value : points)
        data.u16(value);

    // A foreign block is its name, a terminator and four zero bytes: "Other" gives 10 bytes. The
    // map entry uses the same name.
    const QByteArray own =
        ownBlockName == "UserName" ? ownBlock() : SorBuilder().str(ownBlockName).u32(0).bytes();
    return SorBuilder::file(revision, {{"GenParams", SorBuilder::genParams(1550)},
                                       {"SupParams", sup.bytes()},
                                       {"FxdParams", fxd.bytes()},
                                       {"KeyEvents", keys.bytes()},
                                       {"LnkParams", SorBuilder::lnkParams()},
                                       {"DataPts", data.bytes()},
                                       {ownBlockName, own},
                                       {"Cksum", SorBuilder::cksum(0)}});
}

// Every field the revision has, in file order.
QByteArray MappingFile::ownBlock() const {
    const uint16_t r = revision;
    SorBuilder b;
    b.str("UserName").u16(uint16_t(events.size())).u16(0);
    for (const MappedKeyEvent& event : events)
        b.i32(event.cumLoss);
    // The revision checks add up: a 205 file holds the parts for 203, 204 and 205 and then ends.
    // Here each event gets an empty list, and the last zero is an empty ghost list.
    if (r >= 203) {
        for (int i = 0; i < events.size(); ++i)
            b.u32(0);
        b.u32(0);
    }
    if (r >= 204) {
        b.u16(298);
        for (int i = 0; i < 298; ++i)
            b.u16(50000);
    }
    if (r >= 205)
        b.u32(spanStart).u32(spanEnd);
    if (r >= 206)
        b.i32(0);
    if (r >= 207)
        b.u32(~0u);
    if (r >= 208) {
        // extraSamples is stored with its bits flipped, so 0 goes out as 4294967295 and 5 as
        // 4294967290.
        b.u32(~0u).u32(~0u).u32(~extraSamples).u32(~0u).u32(uint32_t(storedTrace.size()));
        for (uint32_t value : storedTrace)
            b.u32(value);
    }
    if (r >= 210)
        b.u32(0).u32(0);
    if (r >= 211) {
        b.str(shiftedUp("NULL")).u8(0).u8(0).u8(0).u8(0);
        b.str("A").str("B").str("").i32(0);
    }
    if (r >= 212) {
        b.str("long").u16(reflExcess).u16(displayPulseWidth).u16(0);
        b.u16(uint16_t(displayEvents.size()));
        for (int i = 0; i < displayEvents.size(); ++i) {
            const MappedDisplayEvent& e = displayEvents[i];
            // The index counts from 0 but the label from 1. start is written twice, and the
            // sub-codes below reuse it.
            b.u8(uint8_t(i)).str(QByteArray::number(i + 1)).str(e.code).u32(e.start).u32(e.start);
            b.i32(0).u8(1).i32(0).u8(1).i32(0).i32(e.cumLoss).u8(1).u8(1).u8(0).str("note");
            b.u16(uint16_t(e.subCodes.size()));
            for (const QByteArray& code : e.subCodes)
                b.str(code).u32(e.start).u32(e.start).i32(0).i32(0);
        }
        b.u8(firstSpanEvent).u8(lastSpanEvent).u8(1).u8(1).u8(1).u8(0);
        b.str("").str("").str("A->B").str("").str("");
    }
    if (r >= 213)
        b.u8(0);
    return b.bytes();
}
