#include "sor/sorreader.h"

#include "sor/bytecursor.h"
#include "sor/crc16.h"
#include "sor/sorchecksum.h"
#include "sor/sorconvention.h"
#include "sor/userblockreader.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int S = SorImage::StringSize;
constexpr int MapHeaderSize = 12; // "Map\0", revision, map size, number of blocks

bool named(const char* slot, const char* name) { return std::strncmp(slot, name, S) == 0; }

// Block ids that tell K, the offset data points are stored from.
struct OffsetName {
    const char* name;
    uint32_t offset;
};
constexpr OffsetName offsetNames[] = {
    {"ExfoNewProprietaryBlock 01", 63999},
    {"ARSpecial", 65535},
};

struct BlockPlace {
    bool found = false;
    int64_t start = 0;
    uint32_t size = 0;
};

// The Map as read, with every entry the file lists, before anything of the image changes.
struct MapLayout {
    SorImage::MapBlock block{};
    std::vector<SorImage::MapEntry> entries;
    uint32_t offset = SorImage::DefaultDataPointOffset;

    // The Map's header and entries; false when the bytes do not begin with a Map block.
    bool readEntries(const QByteArray& file);
    // readEntries, and the Map and the blocks the reader needs begin inside the file.
    bool parse(const QByteArray& file);
    BlockPlace place(const char* name) const;

private:
    void fillSlots();
};

bool MapLayout::readEntries(const QByteArray& file) {
    if (file.size() < MapHeaderSize || std::memcmp(file.constData(), "Map\0", 4) != 0)
        return false;
    ByteCursor head(file, 0, MapHeaderSize);
    head.string(block.id, S);
    block.revision = head.u16();
    block.mapSize = head.u32();
    block.blockCount = head.u16();
    if (block.mapSize < MapHeaderSize)
        return false;

    ByteCursor in(file, MapHeaderSize, block.mapSize);
    for (int i = 0; i + 1 < block.blockCount && !in.atEnd(); ++i) {
        SorImage::MapEntry entry;
        std::memset(&entry, 0, sizeof entry);
        in.string(entry.name, S);
        entry.revision = in.u16();
        entry.size = in.u32();
        entries.push_back(entry);
    }
    fillSlots();
    for (const SorImage::MapEntry& entry : entries) {
        const auto known =
            std::find_if(std::begin(offsetNames), std::end(offsetNames),
                         [&](const OffsetName& o) { return named(entry.name, o.name); });
        if (known != std::end(offsetNames)) {
            offset = known->offset;
            break;
        }
    }
    return true;
}

bool MapLayout::parse(const QByteArray& file) {
    if (!readEntries(file) || block.mapSize > uint32_t(file.size()))
        return false;
    for (const char* required : {"GenParams", "FxdParams", "DataPts"}) {
        const BlockPlace p = place(required);
        if (!p.found || p.start >= file.size())
            return false;
    }
    return true;
}

// The record's eight slots take the entries by position; a file without LnkParams leaves that
// slot empty. The checksum is fed these slots.
void MapLayout::fillSlots() {
    const int count = int(entries.size());
    auto take = [&](int slot, int entry) {
        if (entry < count)
            block.entries[slot] = entries[entry];
    };
    for (int slot = SorImage::GenSlot; slot <= SorImage::KeySlot; ++slot)
        take(slot, slot);
    const bool hasLinks = count > 4 && named(entries[4].name, "LnkParams");
    const int shift = hasLinks ? 0 : 1;
    for (int slot = hasLinks ? SorImage::LnkSlot : SorImage::DataSlot; slot <= SorImage::CksumSlot;
         ++slot)
        take(slot, slot - shift);
}

BlockPlace MapLayout::place(const char* name) const {
    BlockPlace p;
    p.start = block.mapSize;
    for (const SorImage::MapEntry& entry : entries) {
        if (named(entry.name, name)) {
            p.found = true;
            p.size = entry.size;
            return p;
        }
        p.start += entry.size;
    }
    return p;
}

struct DataPtsHeader {
    uint32_t declared; // the first scale factor's point count, before the cut to the arrays
    bool whole;        // the block held every byte of the header
};

// The DataPts header as the reader takes it; the cursor is left at the first point.
DataPtsHeader readDataPtsHeader(ByteCursor& in, SorImage::DataPtsBlock& d) {
    in.string(d.id, S);
    const int64_t afterId = in.position();
    d.dataPointCount = in.u32();
    // Each scale factor has a header (point count, factor); the points follow all headers.
    d.scaleFactorCount = in.u16();
    const uint32_t declared = in.u32();
    d.dataPointCount = std::min(declared, SorImage::maxDataPoints);
    d.scaleFactor = in.u16();
    const int64_t moreHeaders = 6 * (int64_t(std::max<int>(d.scaleFactorCount, 1)) - 1);
    in.skip(moreHeaders);
    return {declared, in.position() == afterId + 12 + moreHeaders};
}

// A block name from the file, fit for a message and a Log.txt line.
QByteArray shownName(const char* name) {
    QByteArray shown(name);
    for (char& c : shown)
        if (c < 0x20 || c > 0x7e)
            c = '?';
    return shown;
}

// DataPts holds fewer points than its header declares, within its block and the file.
SorShortfall pointsShort(const QByteArray& file, int64_t start, uint32_t size) {
    ByteCursor in(file, start, start + size);
    SorImage::DataPtsBlock d{};
    const DataPtsHeader header = readDataPtsHeader(in, d);
    const int64_t held = in.remaining() / 2;
    if (!header.whole || held >= header.declared)
        return {};
    return {SorShortfall::Unit::Points, "DataPts", uint32_t(held), header.declared};
}

class SorReader {
public:
    SorReader(const QByteArray& file, const MapLayout& layout, SorImage& image)
        : file(file), layout(layout), image(image) {}

    ByteCursor cursor(const char* name) const {
        const BlockPlace p = layout.place(name);
        if (!p.found)
            return ByteCursor(file, 0, 0);
        return ByteCursor(file, p.start, p.start + p.size);
    }

    void genParams();
    void supParams();
    void fxdParams();
    void userBlock(uint32_t* storedTrace, bool overviewOnly);
    void keyEvents();
    void lnkParams();
    void dataPts(int32_t* samples);
    void cksum();
    bool fileChecksumMatches(const SorConvention& convention);
    uint32_t paddedFrom() const { return firstPadded; }

private:
    const QByteArray& file;
    const MapLayout& layout;
    SorImage& image;
    // The first data point read as padding: the file held none from there on.
    uint32_t firstPadded = SorImage::maxDataPoints;
    // Where the Cksum block and its stored value lie; -1 when the file does not hold them.
    int64_t cksumStart = -1;
    int64_t cksumValueAt = -1;
};

void SorReader::genParams() {
    ByteCursor in = cursor("GenParams");
    SorImage::GenParamsBlock& g = image.genParams;
    in.string(g.id, S);
    in.chars(g.language, 2);
    in.string(g.cableId, S);
    in.string(g.fibreId, S);
    g.fibreType = in.u16();
    g.nominalWavelength = in.u16();
    in.string(g.originLocation, S);
    in.string(g.terminatingLocation, S);
    in.string(g.cableCode, S);
    in.chars(g.dataFlag, 2);
    g.userOffset = in.i32();
    g.userOffsetDistance = in.i32();
    in.string(g.operatorName, S);
    in.string(g.comment, S);
}

void SorReader::supParams() {
    ByteCursor in = cursor("SupParams");
    SorImage::SupParamsBlock& s = image.supParams;
    for (char* text : {s.id, s.supplierName, s.mainframeId, s.mainframeSerial, s.moduleId,
                       s.moduleSerial, s.softwareRevision, s.other})
        in.string(text, S);
}

void SorReader::fxdParams() {
    ByteCursor in = cursor("FxdParams");
    SorImage::FxdParamsBlock& f = image.fxdParams;
    in.string(f.id, S);
    f.dateTime = in.u32();
    in.chars(f.units, 2);
    f.actualWavelength = in.u16();
    f.acquisitionOffset = in.i32();
    f.acquisitionOffsetDistance = in.i32();
    // Several pulse widths come as three lists (widths, spacings, point counts); the first of
    // each is kept and the rest skipped, so the fields after them are where they should be.
    f.pulseWidthCount = in.u16();
    const int64_t more = std::max<int>(f.pulseWidthCount, 1) - 1;
    f.pulseWidth = in.u16();
    in.skip(2 * more);
    f.dataSpacing = in.u32();
    in.skip(4 * more);
    f.dataPointCount = in.u32();
    in.skip(4 * more);
    f.groupIndex = in.u32();
    f.backscatter = in.u16();
    f.averageCount = in.u32();
    f.averagingTime = in.u16();
    f.acquisitionRange = in.u32();
    f.acquisitionRangeDistance = in.i32();
    f.frontPanelOffset = in.i32();
    f.noiseFloorLevel = in.u16();
    f.noiseFloorScale = in.u16();
    f.powerOffsetFirstPoint = in.u16();
    f.lossThreshold = in.u16();
    f.reflectanceThreshold = in.u16();
    f.endThreshold = in.u16();
    in.chars(f.traceType, 2);
    for (int32_t& coordinate : f.window)
        coordinate = in.i32();
}

void SorReader::userBlock(uint32_t* storedTrace, bool overviewOnly) {
    const BlockPlace p = layout.place("UserName");
    if (!p.found)
        return; // another maker's own block: only K follows from its name
    ByteCursor in(file, p.start, p.start + p.size);
    const UserBlockReader::Context context{layout.block.revision, p.size,
                                           image.dataPointOffset, image.fxdParams.dataPointCount,
                                           storedTrace,           overviewOnly};
    UserBlockReader(in, image.user, context).read();
}

void SorReader::keyEvents() {
    ByteCursor in = cursor("KeyEvents");
    SorImage::KeyEventsBlock& k = image.keyEvents;
    in.string(k.id, S);
    const uint16_t count = in.u16();
    k.eventCount = std::min<uint16_t>(count, SorImage::MaxKeyEvents);
    // Events beyond the slots are read past, so the summary comes from its real place.
    SorImage::KeyEvent beyond;
    for (int i = 0; i < count && (i < k.eventCount || !in.atEnd()); ++i) {
        SorImage::KeyEvent& e = i < k.eventCount ? k.events[i] : beyond;
        e.number = in.u16();
        e.propagationTime = in.u32();
        e.attenuationCoefficient = in.i16();
        e.loss = in.i16();
        e.reflectance = in.i32();
        in.chars(e.code, 6);
        in.chars(e.lossTechnique, 2);
        for (int32_t& marker : e.markers)
            marker = in.i32();
        in.string(e.comment, S);
    }
    k.totalLoss = in.i32();
    k.fibreStart = in.i32();
    k.fibreLength = in.i32();
    k.orl = in.u16();
    k.orlStart = in.i32();
    k.orlFinish = in.i32();
}

void SorReader::lnkParams() {
    if (!layout.place("LnkParams").found)
        return;
    ByteCursor in = cursor("LnkParams");
    SorImage::LnkParamsBlock& l = image.lnkParams;
    in.string(l.id, S);
    if (!named(l.id, "LnkParams")) {
        std::memset(l.id, 0, sizeof l.id);
        return;
    }
    l.landmarkCount = std::min<uint16_t>(in.u16(), SorImage::MaxLandmarks);
    for (int i = 0; i < l.landmarkCount; ++i) {
        SorImage::Landmark& m = l.landmarks[i];
        m.number = in.u16();
        in.chars(m.code, 2);
        m.location = in.i32();
        m.relatedEvent = in.u16();
        m.gpsLongitude = in.i32();
        m.gpsLatitude = in.i32();
        m.fibreCorrection = in.u16();
        m.sheathEntering = in.i32();
        m.sheathLeaving = in.i32();
        in.chars(m.sheathUnits, 2);
        m.modeFieldDiameter = in.u16();
        in.string(m.comment, S);
    }
}

void SorReader::dataPts(int32_t* samples) {
    ByteCursor in = cursor("DataPts");
    SorImage::DataPtsBlock& d = image.dataPts;
    readDataPtsHeader(in, d);
    // A count beyond the block reads as zeros; the checksum takes that padding as a run.
    if (samples)
        firstPadded = in.levels(samples, d.dataPointCount, int32_t(image.dataPointOffset));
}

void SorReader::cksum() {
    ByteCursor in = cursor("Cksum");
    in.string(image.cksum.id, S);
    const int64_t valueAt = in.position();
    image.cksum.checksum = in.u16();
    const BlockPlace p = layout.place("Cksum");
    if (p.found && valueAt + 2 <= p.size && p.start + valueAt + 2 <= file.size()) {
        cksumStart = p.start;
        cksumValueAt = p.start + valueAt;
    }
}

// Other makers compute their checksum over the file's bytes as they stand, not over our
// layout; the first convention that gives the stored value is taken as the computed one.
bool SorReader::fileChecksumMatches(const SorConvention& convention) {
    if (cksumValueAt < 0)
        return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.constData());
    for (int i = 0; i < convention.fileChecksumCount; ++i) {
        const FileChecksum& c = convention.fileChecksums[i];
        const int64_t length = c.withId ? cksumValueAt : cksumStart;
        const uint16_t value = crc16(bytes, uint32_t(length), c.seed);
        if (value == image.cksum.checksum) {
            image.computedChecksum = value;
            return true;
        }
    }
    return false;
}

} // namespace

int8_t readSor(const QByteArray& file, SorImage& image, int32_t* samples, uint32_t* storedTrace,
               uint8_t mode, FILE* checksumLine) {
    MapLayout layout;
    if (!layout.parse(file))
        return -2;

    image.clear();
    image.map = layout.block;
    image.dataPointOffset = layout.offset;
    SorReader reader(file, layout, image);
    reader.genParams();
    reader.supParams();
    reader.fxdParams();
    if (mode == 1)
        return 0;
    reader.userBlock(storedTrace, mode == 2);
    if (mode == 2)
        return 0;
    reader.keyEvents();
    reader.lnkParams();
    reader.dataPts(samples);
    reader.cksum();

    if (!reader.fileChecksumMatches(sorConvention(image)))
        image.computedChecksum = sorChecksum(image, samples, storedTrace, reader.paddedFrom());
    if (checksumLine)
        std::fprintf(checksumLine, "mChkSumBlock.CheckSum=%d cal=%d\r\n", image.cksum.checksum,
                     image.computedChecksum);
    return image.cksum.checksum == image.computedChecksum ? -1 : 1;
}

SorShortfall findSorShortfall(const QByteArray& file) {
    MapLayout layout;
    if (!layout.readEntries(file))
        return {};
    const int64_t size = file.size();
    if (layout.block.mapSize > size)
        return {SorShortfall::Unit::Bytes, "Map", uint32_t(size), layout.block.mapSize};
    // In file order, so the first block the end cuts is named; the blocks after it are gone too.
    int64_t start = layout.block.mapSize;
    for (const SorImage::MapEntry& entry : layout.entries) {
        if (named(entry.name, "DataPts")) {
            if (SorShortfall points = pointsShort(file, start, entry.size))
                return points;
        }
        if (start + entry.size > size) {
            return {SorShortfall::Unit::Bytes, shownName(entry.name),
                    uint32_t(std::max<int64_t>(size - start, 0)), entry.size};
        }
        start += entry.size;
    }
    return {};
}
