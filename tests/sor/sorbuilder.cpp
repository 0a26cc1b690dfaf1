/*
 * Builds SOR test data by appending fields to a byte array. The append methods return the builder,
 * so calls chain in file order, and the wider numbers are all broken down to u8, low byte first.
 * The static functions use them to make whole blocks with fixed contents, and file() joins blocks
 * behind a map. Some declared counts and sizes can be set apart from the data really written,
 * which allows files whose headers disagree with their contents.
 */
#include "sorbuilder.h"

#include <cstring>

// Writes the text and a closing zero byte, so an empty text still takes one byte.
SorBuilder& SorBuilder::str(const QByteArray& text) {
    data.append(text);
    data.append('\0');
    return *this;
}

// For fixed-width fields: no terminator is added, so the caller must pass the exact width.
SorBuilder& SorBuilder::chars(const QByteArray& text) {
    data.append(text);
    return *this;
}

SorBuilder& SorBuilder::u8(uint8_t value) {
    data.append(static_cast<char>(value));
    return *this;
}

SorBuilder& SorBuilder::u16(uint16_t value) { return u8(value & 0xFF).u8(value >> 8); }

// The low half goes first, so 0x12345678 is stored as 78 56 34 12.
SorBuilder& SorBuilder::u32(uint32_t value) {
    return u16(static_cast<uint16_t>(value & 0xFFFF)).u16(static_cast<uint16_t>(value >> 16));
}

SorBuilder& SorBuilder::f64(double value) {
    uint64_t bits;
    // Copying the bytes gives the double's bit pattern without converting its value; a cast to an
    // integer would drop the fraction.
    std::memcpy(&bits, &value, sizeof bits);
    return u32(static_cast<uint32_t>(bits)).u32(static_cast<uint32_t>(bits >> 32));
}

SorBuilder& SorBuilder::raw(const QByteArray& bytes) {
    data.append(bytes);
    return *this;
}

QByteArray SorBuilder::file(uint16_t revision, const QVector<Block>& blocks) {
    // The entries are built first because the map's header, which comes before them, states their
    // total size. A mapSize of zero or more replaces the block's real size in its entry.
    SorBuilder entries;
    for (const Block& block : blocks)
        entries.str(block.name)
            .u16(revision)
            .u32(static_cast<uint32_t>(block.mapSize >= 0 ? block.mapSize : block.bytes.size()));
    SorBuilder map;
    // The 12 is the map's own header: 4 bytes for "Map" and its terminator, 2 for the revision, 4
    // for the size and 2 for the count. The count includes the map itself, so eight blocks give 9.
    map.str("Map")
        .u16(revision)
        .u32(uint32_t(12 + entries.size()))
        .u16(uint16_t(blocks.size() + 1));
    map.raw(entries.bytes());
    // The map holds sizes but no offsets, so the blocks must follow in the order of their entries.
    for (const Block& block : blocks)
        map.raw(block.bytes);
    return map.bytes();
}

// The wavelength here is in whole nanometres, while FxdParams holds tenths: 1550 here, 15500
// there.
QByteArray SorBuilder::genParams(uint16_t wavelength, const QByteArray& cableId) {
    return SorBuilder()
        .str("GenParams")
        .chars("EN")
        .str(cableId)
        .str("fibre")
        .u16(652)
        .u16(wavelength)
        .str("origin")
        .str("end")
        .str(" ")
        .chars("NC")
        .i32(0)
        .i32(0)
        .str("operator")
        .str("comment")
        .bytes();
}

QByteArray SorBuilder::supParams() {
    SorBuilder b;
    b.str("SupParams");
    for (const char* text : {"maker", " ", " ", "module", "serial", "1.0", "other"})
        b.str(text);
    return b.bytes();
}

QByteArray SorBuilder::fxdParams(uint32_t points, int pulseWidths) {
    SorBuilder b;
    b.str("FxdParams").u32(1700000000).chars("mt").u16(15500).i32(0).i32(0);
    b.u16(uint16_t(pulseWidths));
    // Widths, spacings and point counts are three separate lists, each written whole before the
    // next. Two pulse widths with 100 points give 100, 200, then 20000, 40000, then 100, 200.
    for (int i = 0; i < pulseWidths; ++i)
        b.u16(uint16_t(100 * (i + 1)));
    for (int i = 0; i < pulseWidths; ++i)
        b.u32(uint32_t(20000 * (i + 1)));
    for (int i = 0; i < pulseWidths; ++i)
        b.u32(points * uint32_t(i + 1));
    b.u32(146800).u16(800).u32(0).u16(30).u32(500000).i32(50000).i32(0);
    b.u16(65535).u16(1000).u16(0).u16(50).u16(40000).u16(3000).chars("ST");
    return b.i32(0).i32(0).i32(0).i32(0).bytes();
}

QByteArray SorBuilder::keyEvents(int count) {
    SorBuilder b;
    b.str("KeyEvents").u16(uint16_t(count));
    for (int i = 0; i < count; ++i) {
        b.u16(uint16_t(i + 1)).u32(uint32_t(1000 * i)).u16(0).u16(uint16_t(10 * i)).i32(-40000);
        b.chars("1F9999").chars("LS");
        for (int m = 0; m < 5; ++m)
            b.i32(0);
        b.str(" ");
    }
    // Six different values, so a reader that mixes up two summary fields gives a visible mismatch.
    return b.i32(111).i32(222).i32(333).u16(444).i32(555).i32(666).bytes();
}

QByteArray SorBuilder::lnkParams() { return SorBuilder().str("LnkParams").u16(0).bytes(); }

QByteArray SorBuilder::dataPts(const QVector<uint16_t>& values, int scaleFactors,
                               int64_t headerPoints) {
    // A negative headerPoints means the real number of values. With 10 and three values, the
    // header says 10 but only three are written.
    const uint32_t points = uint32_t(headerPoints >= 0 ? headerPoints : values.size());
    SorBuilder b;
    b.str("DataPts").u32(points).u16(uint16_t(scaleFactors));
    // Each scale factor repeats the point count and gets its own number, 1000, 1001 and so on, but
    // the values are written just once.
    for (int i = 0; i < scaleFactors; ++i)
        b.u32(points).u16(uint16_t(1000 + i));
    for (uint16_t value : values)
        b.u16(value);
    return b.bytes();
}

// Writes the fields in the order MappingFile::ownBlock uses at revision 213, with no check of the
// revision.
QByteArray SorBuilder::userBlock(const SorUserFields& f) {
    SorBuilder b;
    b.str("UserName").u16(f.events).u16(0);
    for (int i = 0; i < f.events; ++i)
        b.i32(100 * (i + 1));
    for (int i = 0; i < f.events; ++i) {
        b.u32(f.listCount);
        // listCount is what the block declares; a listValues of zero or more sets how many values
        // really follow. storedTrace and storedValues work the same way below.
        for (int64_t v = 0; v < (f.listValues >= 0 ? f.listValues : f.listCount); ++v)
            b.u32(uint32_t(v + 1));
    }
    b.u32(f.ghosts);
    for (uint32_t g = 0; g < f.ghosts; ++g)
        b.i32(int32_t(g + 7)).chars("2F9999");
    b.u16(298);
    for (int i = 0; i < 298; ++i)
        b.u16(uint16_t(50000 + i));
    b.u32(1).u32(2).i32(-3);
    // These five are stored with their bits flipped; the stored trace's count after them is not.
    b.u32(~4u).u32(~5u).u32(~6u).u32(~f.extraSamples).u32(~7u);
    b.u32(f.storedTrace);
    for (int64_t i = 0; i < (f.storedValues >= 0 ? f.storedValues : f.storedTrace); ++i)
        b.u32(uint32_t(i * 3));
    b.u32(8).u32(9);
    // The filter is shifted on a copy, each byte up by one: "AB" is written as "BC".
    QByteArray shifted = f.filter;
    for (char& c : shifted)
        c = char(c + 1);
    b.str(shifted);
    b.u8(0).u8(0).u8(0).u8(0);
    b.str("A").str("B").str("").i32(30000);
    b.str("long").u16(0).u16(100).u16(60);
    b.u16(f.displayEvents);
    for (int e = 0; e < f.displayEvents; ++e) {
        b.u8(uint8_t(e)).str(f.label).str("1F9999").u32(10).u32(20).i32(-300).u8(1);
        b.i32(-45000).u8(1).i32(200).i32(500).u8(1).u8(1).u8(0).str(f.text);
        b.u16(f.subEvents);
        for (int s = 0; s < f.subEvents; ++s)
            b.str("0A9999").u32(11).u32(12).i32(-13).i32(-14);
    }
    b.u8(0).u8(1).u8(1).u8(1).u8(1).u8(0);
    b.str("text1").str("long text 1").str("A->B").str("long text 2").str("text2");
    return b.u8(f.recordFlag).bytes();
}

QVector<SorBuilder::Block> SorBuilder::standardBlocks(uint32_t points, const SorUserFields& user) {
    QVector<uint16_t> values;
    for (uint32_t i = 0; i < points; ++i)
        values.append(uint16_t(1000 + i));
    return {{"GenParams", genParams(1550)},   {"SupParams", supParams()},
            {"FxdParams", fxdParams(points)}, {"KeyEvents", keyEvents(2)},
            {"LnkParams", lnkParams()},       {"DataPts", dataPts(values)},
            {"UserName", userBlock(user)},    {"Cksum", cksum(0)}};
}
