#ifndef KESTRANE_SOR_USERBLOCKREADER_H
#define KESTRANE_SOR_USERBLOCKREADER_H

#include "sor/bytecursor.h"
#include "sor/sorimage.h"

// Reads the own block "UserName" of a given Map revision into its record. Every count is
// consumed whole but kept only as far as its slots go; a block that cannot be trusted stops
// early with its EventCount at 0 or its later fields cleared.
class UserBlockReader {
public:
    struct Context {
        uint16_t revision;     // the Map's, not the entry's
        uint32_t mapSize;      // the block's size in the Map
        uint32_t offset;       // K
        uint32_t fxdPoints;    // FxdParams number of data points
        uint32_t* storedTrace; // may be null: the stored trace is skipped
        bool overviewOnly;     // stop after the overview values
    };

    UserBlockReader(ByteCursor& in, SorImage::UserBlock& block, const Context& context);

    void read();

private:
    bool readHead();
    void readListsAndGhosts();
    void readOverview();
    bool readAcquisitionFields();
    void seekPastAcquisition();
    void readFilter();
    void readFlaggedValues();
    bool readDisplayEvents();
    void readDisplayEvent(SorImage::DisplayEvent& event);
    void readTail();
    void setDefaults();
    void unshift(char* name);

    ByteCursor& in;
    SorImage::UserBlock& block;
    const Context context;
    uint32_t idLength = 0;
    // What was consumed, before cutting to the slots; the seek after the acquisition fields
    // is measured with these so it lands where reading already stands.
    int64_t listBytes = 0;
    int64_t ghostsInFile = 0;
};

#endif
