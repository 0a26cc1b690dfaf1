#ifndef KESTRANE_PROTOCOLS_TAMREK_MODELNAMES_H
#define KESTRANE_PROTOCOLS_TAMREK_MODELNAMES_H

#include <cstddef>
#include <iterator>

// The module models a TAMREK frame header can name. Module kind N sends name N; a received
// header may carry any of them and the header check tests them in this order.
namespace ModelNames {

inline constexpr const char* known[] = {"NavroOtdr-5200X", "PD-OTDR-MODULE", "QEX-OTDR-MODULE"};
inline constexpr std::size_t knownCount = std::size(known);
inline constexpr int kindCount = 2;
inline constexpr const char* initial = known[0];

} // namespace ModelNames

#endif
