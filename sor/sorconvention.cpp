/*
 * Picks one of two constant rows by the own block's id, so the image must be read first; a cleared
 * id gives the standard row.
 */
#include "sor/sorconvention.h"

#include "sor/eventcodes.h"

#include <cstring>

namespace {

constexpr FileChecksum otherMakersChecksums[] = {
    {0xFFFF, true},
    {0xFFFF, false},
    {0x0000, true},
    {0x0000, false},
};

enum ConventionRow { OwnBlockRow, StandardRow };

// Indexed by ConventionRow, so the order must match. The count of 0 goes with the null list.
constexpr SorConvention conventions[] = {
    // OwnBlockRow
    {true, false, false, eventCodeToType, nullptr, 0},
    // StandardRow
    {false, true, true, standardEventCodeToType, otherMakersChecksums,
     int(sizeof otherMakersChecksums / sizeof otherMakersChecksums[0])},
};

} // namespace

const SorConvention& sorConvention(const SorImage& image) {
    const bool ownBlock = std::strncmp(image.user.id, "UserName", SorImage::StringSize) == 0;
    return conventions[ownBlock ? OwnBlockRow : StandardRow];
}
