#ifndef KESTRANE_SOR_SORCONVENTION_H
#define KESTRANE_SOR_SORCONVENTION_H

#include "sor/sorimage.h"

#include <QtGlobal>
#include <cstdint>

// Files this program wrote keep their losses, event rows and checksum layout in the own block
// "UserName"; files of other makers have only the standard blocks and mean them as SR-4731
// does. Whatever reads the two kinds differently looks the difference up here.

// A CRC-16 (polynomial 0x1021) over the file's bytes before the stored checksum value.
struct FileChecksum {
    uint16_t seed; // 0xFFFF CCITT-FALSE, 0x0000 XMODEM
    bool withId;   // the bytes run up to the value, so the Cksum block's id is fed too
};

struct SorConvention {
    // Backscatter and reflectance threshold of older own-block revisions need correcting.
    bool oldRevisionCorrections;
    // Cumulative losses, total loss and attenuation come from KeyEvents, not the own block.
    bool lossesFromKeyEvents;
    // Display rows are built from the module events whatever the revision.
    bool rowsFromModuleEvents;
    // The event type of a KeyEvents code at its index in the list.
    qint8 (*moduleEventType)(const char* code, quint8 index);
    // Tried in order before the program's own checksum; the first match is a good checksum.
    const FileChecksum* fileChecksums;
    int fileChecksumCount;
};

// The convention of the image readSor left: by whether it holds the own block.
const SorConvention& sorConvention(const SorImage& image);

#endif
