/*
 * Gives names to two kinds of answer code through constant lists. The state codes are sparse, so
 * each name is stored with its number; the serial codes run without gaps, so a text's position is
 * its code.
 */
#ifndef KESTRANE_PROTOCOLS_TAMREK_ANSWERTEXTS_H
#define KESTRANE_PROTOCOLS_TAMREK_ANSWERTEXTS_H

#include <QtGlobal>

#include <cstddef>
#include <iterator>

// The names of the module's acknowledgement codes; every code not listed has an empty name.
namespace StateCodes {

// Leaves room for codes 0 to 255.
inline constexpr int tableSize = 256;

struct Named {
    int code;
    const char* name;
};

inline constexpr Named named[] = {
    {0, "STATE_CODE_CMD_OK"},
    {1, "STATE_CODE_FRAME_SYNC_ERROR"},
    {2, "STATE_CODE_REV_ERROR"},
    {3, "STATE_CODE_FRAME_TYPE_ERROR"},
    {4, "STATE_CODE_CMD_ID_ERROR"},
    {5, "STATE_CODE_PACKET_LENTH_ERROR"},
    {16, "STATE_CODE_ML_OR_PW_ERROR"},
    {17, "STATE_CODE_N_ERROR"},
    {18, "STATE_CODE_NR_ERROR"},
    {19, "STATE_CODE_OTDR_BUSY_MEASURE"},
    {20, "STATE_CODE_IP_ERROR"},
    {30, "STATE_CODE_LIGHT_ERROR"},
    {31, "STATE_CODE_HARD_ERROR"},
    {32, "STATE_CODE_CFG_ERROR"},
    {33, "STATE_CODE_WL_ERROR"},
    {34, "STATE_CODE_RT_ERROR"},
    {35, "STATE_CODE_ACC_ERROR"},
    {36, "STATE_CODE_GHOST_ERROR"},
    {100, "STATE_CODE_FILE_CONTENT_ERROR"},
    {101, "STATE_CODE_OTDR_UPDATE_START"},
    {102, "STATE_CODE_OTDR_UPDATE_FAIL"},
    {103, "STATE_CODE_OTDR_UPDATE_DONE"},
};

// Runs at compile time: an entry with code 255 passes, while 256 or a negative code stops the
// build.
constexpr bool allInTable() {
    for (const Named& entry : named) {
        if (entry.code < 0 || entry.code >= tableSize)
            return false;
    }
    return true;
}
static_assert(allInTable(), "every named code has its place in the table");

} // namespace StateCodes

// Texts of the serial answer codes 0 to 5, as the module's firmware spells them.
namespace SerialAnswerTexts {

// Code 2 picks "incorrect format"; a text inserted in the middle would shift the meaning of each
// code after it.
inline constexpr const char* listed[] = {
    "setup succeeded", "no this commod", "incorrect format", "incorrect network parameters",
    "no ram",          "no waveconfig",
};
// A received code has to be checked against this before it indexes the list.
inline constexpr std::size_t count = std::size(listed);

} // namespace SerialAnswerTexts

#endif
