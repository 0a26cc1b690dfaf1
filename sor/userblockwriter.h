#ifndef KESTRANE_SOR_USERBLOCKWRITER_H
#define KESTRANE_SOR_USERBLOCKWRITER_H

#include "sor/bytebuilder.h"
#include "sor/sorimage.h"

// Lays out the own block "UserName" for a Map revision. For the checksum it is fed with the
// differences the stored checksums depend on (value-list run-over, plain inverted fields and
// filter names, revision-208 fields only from 209, overview levels as held).
class UserBlockWriter {
public:
    enum Purpose { File, Checksum };

    // offset is K; storedTrace may be null (zeros in a file, left out of the checksum).
    UserBlockWriter(const SorImage::UserBlock& block, Purpose purpose, uint32_t offset,
                    const uint32_t* storedTrace);

    void write(ByteBuilder& out, uint16_t revision) const;

private:
    void valueLists(ByteBuilder& out) const;
    void ghosts(ByteBuilder& out) const;
    void overview(ByteBuilder& out) const;
    void acquisitionFields(ByteBuilder& out, uint16_t revision) const;
    void filter(ByteBuilder& out) const;
    void flaggedValues(ByteBuilder& out) const;
    void displayEvents(ByteBuilder& out) const;
    void tail(ByteBuilder& out) const;
    void shifted(ByteBuilder& out, const char* name) const;
    uint32_t inverted(uint32_t value) const { return purpose == File ? ~value : value; }

    const SorImage::UserBlock& block;
    Purpose purpose;
    uint32_t offset;
    const uint32_t* storedTrace;
};

#endif
