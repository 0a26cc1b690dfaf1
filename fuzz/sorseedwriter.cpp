// Writes the seed corpus of fuzz_sor_read with the program's own writer:
//   sor_seed_writer <directory>
#include "sor/sorwriter.h"
#include "sorimagefactory.h"

#include <QFile>
#include <QString>

#include <cstdio>

namespace {

// One corpus file: revision goes to writeSor, name becomes the file name, and the other fields
// shape the image.
struct Seed {
    const char* name;
    uint16_t revision;
    uint32_t points;
    int events;
    int ghosts;
    int displayEvents;
    uint32_t storedTrace;
    const char* filter;
};

// Names must differ, or a later seed overwrites an earlier file. The rows cover several revisions,
// an image without points, and stored traces longer than the points, such as 120 against 100.
constexpr Seed seeds[] = {
    {"r200_plain", 200, 100, 3, 0, 0, 0, "NULL"},
    {"r203_ghosts", 203, 100, 3, 2, 0, 0, "NULL"},
    {"r208_stored_trace", 208, 100, 3, 2, 0, 120, "NULL"},
    {"r210_markers", 210, 2000, 5, 3, 0, 2100, "NULL"},
    {"r212_display_events", 212, 2000, 5, 3, 4, 0, "LOWPASS"},
    {"r213_no_points", 213, 0, 0, 0, 0, 0, "NULL"},
    {"r213_hundred_points", 213, 100, 3, 2, 2, 0, "WAVELET"},
    {"r213_full", 213, 2000, 8, 4, 6, 2050, "KALMAN"},
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    for (const Seed& seed : seeds) {
        SorImageShape shape;
        shape.points = seed.points;
        shape.events = seed.events;
        shape.ghosts = seed.ghosts;
        shape.displayEvents = seed.displayEvents;
        shape.storedTrace = seed.storedTrace;
        shape.filter = seed.filter;
        // Made anew for each seed, so no samples carry over; makeSorImage gets it before writeSor
        // reads from it.
        SorArrays arrays;
        auto image = makeSorImage(shape, arrays);
        // QFile does not create directories, so the given one must exist.
        QFile file(QString("%1/%2.sor").arg(argv[1], seed.name));
        // Writing is tried only once the file is open; the first failure ends the run and leaves
        // earlier seeds in place.
        if (!file.open(QIODevice::WriteOnly) ||
            !writeSor(file, *image, arrays.samples.data(), arrays.storedTrace.data(),
                      seed.revision)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
