/*
 * Looks up a supplier's shift by exact, case-sensitive match; a null or unlisted name gets 0, the
 * same as "velnora".
 */
#include "sor/sormapping.h"

#include <cstring>

namespace {

struct Brand {
    const char* supplier;
    int shift;
};

constexpr Brand brands[] = {{"velnora", 0}, {"pelk", 1}, {"dwif", 2}};

} // namespace

int brandShift(const char* supplier) {
    if (supplier == nullptr)
        return 0;
    for (const Brand& brand : brands) {
        if (std::strcmp(supplier, brand.supplier) == 0)
            return brand.shift;
    }
    return 0;
}
