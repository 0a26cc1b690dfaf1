#ifndef KESTRANE_PROTOCOLS_TAMREK_SERIALWORDS_H
#define KESTRANE_PROTOCOLS_TAMREK_SERIALWORDS_H

#include "link/answerbound.h"

#include <QtGlobal>

#include <cstddef>
#include <iterator>

// TAMREK serial command words by key, the `code` of a serial Command.
namespace SerialWords {

enum Key : quint32 {
    Ifconfig,
    Vlanid,
    Ipreset,
    Reboot,
    Version,
    Apdtemp,
    Cputemp,
    Wavelength,
    Modulesn,
    Ldapdcfg,
    Savemerge,
    Rs232cali,
};

inline constexpr const char* listed[] = {
    "ifconfig", "vlanid",     "ipreset",  "reboot",   "version",   "apdtemp",
    "cputemp",  "wavelength", "modulesn", "ldapdcfg", "savemerge", "rs232cali",
};
inline constexpr std::size_t count = std::size(listed);
static_assert(count == Rs232cali + 1, "every key has its word");

// Every serial word is answered by a line of text.
inline constexpr AnswerCarries answers[] = {
    AnswerCarries::Line, AnswerCarries::Line, AnswerCarries::Line, AnswerCarries::Line,
    AnswerCarries::Line, AnswerCarries::Line, AnswerCarries::Line, AnswerCarries::Line,
    AnswerCarries::Line, AnswerCarries::Line, AnswerCarries::Line, AnswerCarries::Line,
};
static_assert(std::size(answers) == count, "every key has its answer");

} // namespace SerialWords

#endif
