/*
 * Runs an image's blocks through a byte builder that computes a CRC, so the checksum covers the
 * bytes the block writers lay out, and separately builds the value-list slots as stored bytes.
 */
#include "sor/sorchecksum.h"

#include "sor/bytebuilder.h"
#include "sor/sorblockwriter.h"
#include "sor/userblockwriter.h"

QByteArray valueListImage(const SorImage::UserBlock& block) {
    ByteBuilder out(ByteBuilder::Store);
    // 50 * 26 * 4 + 4 + 50 * 36 = 7004 bytes whatever the counts say, since unused slots are
    // written too.
    out.reserve(SorImage::MaxUserEvents * 26 * 4 + 4 + SorImage::MaxGhosts * 36);
    for (const SorImage::ValueList& list : block.lists) {
        out.u32(list.count);
        for (uint32_t value : list.values)
            out.u32(value);
    }
    out.u32(block.GhostCount);
    for (const SorImage::Ghost& ghost : block.ghosts) {
        out.i32(ghost.GhostStart);
        out.chars(ghost.code, 6);
        out.chars("", SorImage::StringSize - 6);
    }
    return out.bytes();
}

uint16_t sorChecksum(const SorImage& image, const int32_t* samples, const uint32_t* storedTrace,
                     uint32_t paddedFrom) {
    const SorBlockWriter blocks(image, image.dataPointOffset, samples, paddedFrom);
    ByteBuilder crc(ByteBuilder::Crc);
    // The CRC is chained, so these calls must keep their order, with the own block last.
    blocks.map(crc);
    blocks.genParams(crc);
    blocks.supParams(crc);
    blocks.fxdParams(crc);
    blocks.keyEvents(crc);
    blocks.lnkParams(crc);
    blocks.dataPts(crc);
    UserBlockWriter(image.user, UserBlockWriter::Checksum, image.dataPointOffset, storedTrace)
        .write(crc, image.map.revision);
    return crc.checksum();
}
