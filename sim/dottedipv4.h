#ifndef KESTRANE_SIM_DOTTEDIPV4_H
#define KESTRANE_SIM_DOTTEDIPV4_H

#include <QByteArray>

namespace sim {

// What the module accepts as an address, mask or gateway: four decimal octets of 0-255.
bool isDottedIpv4(const QByteArray& text);

} // namespace sim

#endif
