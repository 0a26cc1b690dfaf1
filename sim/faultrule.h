#ifndef KESTRANE_SIM_FAULTRULE_H
#define KESTRANE_SIM_FAULTRULE_H

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace sim {

// One way the module misbehaves. It matches a BORV word, a serial word or a TFTP name by
// `word`, or a TAMREK id by `id` (the request's id for answers, the frame's own id for frames
// the module sends by itself). A rule with `atMs` >= 0 is timed instead: it fires once at that
// time into every measurement.
struct FaultRule {
    enum class Action {
        Silence,        // no answer (timed: the module stops answering until a new connection)
        Delay,          // the answer comes `delayMs` later
        ErrorCode,      // ANS`code`, "ERR `code`", the state code (to the TAMREK heartbeat
                        // under 0xa0000000), or a TFTP ERROR `code`
                        // (timed, TAMREK: the measurement breaks off with state code `code`)
        Replace,        // `bytes` instead of the answer
        Cut,            // `cutAfter` bytes, the rest after `restAfterMs` (-1: never)
        Pace,           // the answer written at `bytesPerSecond`, a slow module or network
        Flood,          // the answer over and over at `bytesPerSecond` for a minute, never quiet
        Glue,           // held back and written together with the next write
        Extra,          // `bytes` appended to the answer
        Repeat,         // the answer again, 400 ms later, as a stray answer
        Drop,           // the connection is closed instead of answering
        Close,          // the connection is closed right after the answer is written
        WrongLength,    // a TAMREK length field that does not match the frame
        OverCapacity,   // more samples than the receiving buffers hold
        LengthMismatch, // a GETFILE length that does not match the file
        Send,           // timed: the frame `sendId` goes out unasked
        Mute            // the answer or frame goes out, then nothing more is answered on TCP or
                        // serial until a new connection; the TFTP server goes on
    };

    QString word;
    quint32 id = 0;
    int nth = 0; // 0: every match; n: only the n-th
    qint64 atMs = -1;
    Action action = Action::Silence;
    int delayMs = 0;
    int code = 0;
    QByteArray bytes;
    int cutAfter = 0;
    int restAfterMs = -1;
    int bytesPerSecond = 0;
    quint32 sendId = 0;

    bool timed() const { return atMs >= 0; }

    // False with a reason for an unknown key or action, or a value of the wrong type.
    static bool fromJson(const QJsonObject& object, FaultRule& rule, QString* error);
};

} // namespace sim

#endif
