#ifndef KESTRANE_PROTOCOLS_BORV_COMMANDWORDS_H
#define KESTRANE_PROTOCOLS_BORV_COMMANDWORDS_H

#include "link/answerbound.h"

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

// What the largest answer of each word carries, by command index. RDMV's and RST's answers are
// never read, so nothing is known of them.
inline constexpr AnswerCarries answers[] = {
    AnswerCarries::Line,    AnswerCarries::Line,  AnswerCarries::Line,    // LD WLS ALA
    AnswerCarries::Line,    AnswerCarries::Line,  AnswerCarries::Line,    // STP APR THS
    AnswerCarries::Line,    AnswerCarries::Line,  AnswerCarries::Line,    // THR2 THF IOR
    AnswerCarries::Line,    AnswerCarries::Line,  AnswerCarries::Line,    // BSL2 SMPINF SRLV
    AnswerCarries::File,    AnswerCarries::Line,  AnswerCarries::Line,    // GETFILE HDFG DATE2
    AnswerCarries::Line,    AnswerCarries::Line,  AnswerCarries::Line,    // NET MINF CONNTM
    AnswerCarries::Line,    AnswerCarries::Trace, AnswerCarries::Line,    // AUT DAT AVE
    AnswerCarries::Line,    AnswerCarries::Line,  AnswerCarries::Line,    // EVN2 SPLICE REFLCT
    AnswerCarries::Line,    AnswerCarries::Line,  AnswerCarries::Line,    // LOS2 TLOS OFS
    AnswerCarries::Line,    AnswerCarries::Line,  AnswerCarries::Line,    // STATUS ERR WAV
    AnswerCarries::Line,    AnswerCarries::Line,  AnswerCarries::Line,    // SMPPRM APDLD SGLNK
    AnswerCarries::Unknown, AnswerCarries::Line,  AnswerCarries::Unknown, // RDMV INI RST
    AnswerCarries::Line,    AnswerCarries::Line,  AnswerCarries::Line,    // SLFTST DLMODE DWNLD
    AnswerCarries::Line,                                                  // usbmode
};
static_assert(std::size(answers) == USBMODE + 1, "every command index has its answer");

} // namespace CommandWords

#endif
