#ifndef KESTRANE_PROTOCOLS_BORV_COMMANDWORDS_H
#define KESTRANE_PROTOCOLS_BORV_COMMANDWORDS_H

#include <QtGlobal>

#include <cstddef>
#include <iterator>

// BORV command words by command index, the `code` of a BORV Command.
namespace CommandWords {

enum Index : quint32 {
    LD,
    WLS,
    ALA,
    STP,
    APR,
    THS,
    THR2,
    THF,
    IOR,
    BSL2,
    SMPINF,
    SRLV,
    GETFILE,
    HDFG,
    DATE2,
    NET,
    MINF,
    CONNTM,
    AUT,
    DAT,
    AVE,
    EVN2,
    SPLICE,
    REFLCT,
    LOS2,
    TLOS,
    OFS,
    STATUS,
    ERR,
    WAV,
    SMPPRM,
    APDLD,
    SGLNK,
    RDMV,
    INI,
    RST,
    SLFTST,
    DLMODE,
    DWNLD,
    // Has a builder and a parser but no place in the word list, so typed lines cannot name it.
    USBMODE,
};

inline constexpr const char* listed[] = {
    "LD",     "WLS",   "ALA",     "STP",    "APR",   "THS",  "THR2",   "THF",    "IOR",   "BSL2",
    "SMPINF", "SRLV",  "GETFILE", "HDFG",   "DATE2", "NET",  "MINF",   "CONNTM", "AUT",   "DAT",
    "AVE",    "EVN2",  "SPLICE",  "REFLCT", "LOS2",  "TLOS", "OFS",    "STATUS", "ERR",   "WAV",
    "SMPPRM", "APDLD", "SGLNK",   "RDMV",   "INI",   "RST",  "SLFTST", "DLMODE", "DWNLD",
};
static_assert(std::size(listed) == USBMODE, "the word list ends just before usbmode");

inline constexpr const char* usbmode = "usbmode";

} // namespace CommandWords

#endif
