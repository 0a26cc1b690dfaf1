/*
 * Writes an image as an SOR file in two passes over the same block writers: one into a counting
 * builder to learn the sizes for the Map, one to the device. Before the second pass the image is
 * brought to the state a reader would get back, and the checksum is computed from that. The image
 * is therefore changed even when writing fails.
 */
#include "sor/sorwriter.h"

#include "sor/bytebuilder.h"
#include "sor/sorblockwriter.h"
#include "sor/sorchecksum.h"
#include "sor/userblockwriter.h"

#include <QIODevice>
#include <cstring>

namespace {

// slot must have StringSize bytes; strncpy clears what the text leaves free, and longer texts are
// cut.
void setText(char* slot, const char* text) {
    std::strncpy(slot, text, SorImage::StringSize - 1);
    slot[SorImage::StringSize - 1] = '\0';
}

// Holds each overview level as the file will give it back, so the checksum computed now
// equals the one computed after reading the file.
void holdWrittenOverview(SorImage::UserBlock& user, uint32_t offset) {
    if (user.OverviewCount != SorImage::OverviewSize)
        return;
    // Reading subtracts the stored value from the offset: with 55000, a stored 53800 comes back as
    // 1200.
    for (int32_t& level : user.Overview)
        level = int32_t(offset) - int32_t(storedLevel(offset, level));
}

// Runs the real block writer against a builder that counts, so a size cannot drift from the bytes
// written.
uint32_t sizeOf(const SorBlockWriter& blocks, void (SorBlockWriter::*block)(ByteBuilder&) const) {
    ByteBuilder count(ByteBuilder::Count);
    (blocks.*block)(count);
    return static_cast<uint32_t>(count.size());
}

void fillMap(SorImage& image, const SorBlockWriter& blocks, uint16_t revision) {
    // names and sizes share their index and follow the order in which writeSor writes the blocks;
    // a change to one needs the same change in the others.
    static const char* const names[SorImage::MapEntryCount] = {
        "GenParams", "SupParams", "FxdParams", "KeyEvents",
        "LnkParams", "DataPts",   "UserName",  "Cksum"};
    const uint32_t sizes[SorImage::MapEntryCount] = {
        sizeOf(blocks, &SorBlockWriter::genParams), sizeOf(blocks, &SorBlockWriter::supParams),
        sizeOf(blocks, &SorBlockWriter::fxdParams), sizeOf(blocks, &SorBlockWriter::keyEvents),
        sizeOf(blocks, &SorBlockWriter::lnkParams), sizeOf(blocks, &SorBlockWriter::dataPts),
        userBlockSize(image.user, revision),        sizeOf(blocks, &SorBlockWriter::cksum)};

    SorImage::MapBlock& map = image.map;
    std::memset(&map, 0, sizeof map);
    setText(map.id, "Map");
    map.revision = revision;
    // The Map counts itself as a block but has no entry of its own.
    map.blockCount = SorImage::MapEntryCount + 1;
    for (int i = 0; i < SorImage::MapEntryCount; ++i) {
        setText(map.entries[i].name, names[i]);
        map.entries[i].revision = revision;
        map.entries[i].size = sizes[i];
    }
    // Measured last, because the entries' names are part of the Map's length.
    map.mapSize = sizeOf(blocks, &SorBlockWriter::map);
}

} // namespace

uint32_t userBlockSize(const SorImage::UserBlock& block, uint16_t revision) {
    ByteBuilder count(ByteBuilder::Count);
    // The stored trace can be null here, since it is then written as zeros and takes the same
    // space.
    UserBlockWriter(block, UserBlockWriter::File, SorImage::DefaultDataPointOffset, nullptr)
        .write(count, revision);
    return static_cast<uint32_t>(count.size());
}

bool writeSor(QIODevice& device, SorImage& image, const int32_t* samples,
              const uint32_t* storedTrace, uint16_t revision) {
    // Counts are cut first because block sizes, checksum and written bytes depend on them.
    image.clampCounts();
    image.dataPointOffset = SorImage::DefaultDataPointOffset;
    holdWrittenOverview(image.user, image.dataPointOffset);
    setText(image.lnkParams.id, "LnkParams");
    setText(image.cksum.id, "Cksum");

    const SorBlockWriter blocks(image, image.dataPointOffset, samples);
    fillMap(image, blocks, revision);
    // Computed once the counts, overview and Map are final; changing them afterwards would make
    // the file fail its own check.
    image.computedChecksum = sorChecksum(image, samples, storedTrace);
    image.cksum.checksum = image.computedChecksum;

    if (!device.isWritable())
        return false;
    ByteBuilder file(device);
    blocks.map(file);
    blocks.genParams(file);
    blocks.supParams(file);
    blocks.fxdParams(file);
    blocks.keyEvents(file);
    blocks.lnkParams(file);
    blocks.dataPts(file);
    UserBlockWriter(image.user, UserBlockWriter::File, image.dataPointOffset, storedTrace)
        .write(file, revision);
    blocks.cksum(file);
    return file.finish();
}
