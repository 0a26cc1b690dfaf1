#ifndef KESTRANE_PROTOCOLS_TAMREK_COMMANDIDS_H
#define KESTRANE_PROTOCOLS_TAMREK_COMMANDIDS_H

#include <QtGlobal>

#include <cstddef>
#include <iterator>

// TAMREK frame command ids. The first group is sent by the program; the rest arrive from the
// module on their own. 0xa0000000 and above do not fit an int, so ids are always quint32.
namespace TamrekIds {

inline constexpr quint32 StartMeasure = 0x10000000;
inline constexpr quint32 CancelMeasure = 0x10000001;
inline constexpr quint32 SetIP = 0x10000002;
inline constexpr quint32 Heartbeat = 0x10000003;
inline constexpr quint32 AckFrame = 0x10000004;
inline constexpr quint32 CheckMeaStatus = 0x10000005;
inline constexpr quint32 SetMeasureParams = 0x10000006;
inline constexpr quint32 SetResetPeriod = 0x1000000a;

// Known to the module's firmware, but nothing in them is read.
inline constexpr quint32 Unread11000001 = 0x11000001;
inline constexpr quint32 Unread91000000 = 0x91000000;
// A result whose words are read from the frame's first byte on, inside the header.
inline constexpr quint32 ResultInHeader = 0x20000000;
inline constexpr quint32 Result = 0x90000000;
inline constexpr quint32 TraceData = 0x90000001;
inline constexpr quint32 WorkStatus = 0x90000002;
inline constexpr quint32 WorkStatusMeasuring = 0x90000005;
inline constexpr quint32 StateAck = 0xa0000000;

// Every id accepted in a received frame, in the order the protocol keeps them.
inline constexpr quint32 accepted[] = {
    StartMeasure,     CancelMeasure,       SetIP,          Heartbeat,      AckFrame, CheckMeaStatus,
    SetMeasureParams, SetResetPeriod,      Unread11000001, ResultInHeader, Result,   TraceData,
    WorkStatus,       WorkStatusMeasuring, Unread91000000, StateAck,
};
inline constexpr std::size_t acceptedCount = std::size(accepted);

// A measurement's own exchanges: the parameters sent before its start, the start, the stop, the
// status query and the frames the run sends. The temperature poll, the heartbeat and whatever
// else is sent meanwhile are none of them.
inline constexpr quint32 measurementExchanges[] = {
    SetMeasureParams,    StartMeasure, CancelMeasure, CheckMeaStatus,
    WorkStatusMeasuring, Result,       TraceData,
};

} // namespace TamrekIds

#endif
