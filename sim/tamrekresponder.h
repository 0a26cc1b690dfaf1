#ifndef KESTRANE_SIM_TAMREKRESPONDER_H
#define KESTRANE_SIM_TAMREKRESPONDER_H

#include "sim/reply.h"

#include <QByteArray>

namespace sim {

class ModuleState;
struct FaultRule;

// The module's side of TAMREK frames over TCP: answers each request frame and says which
// frames it sends of its own accord (live traces, the result) and when. No transport, no timing
// between writes: the caller keeps the spacing.
class TamrekResponder {
public:
    static constexpr quint32 AckId = 0xa0000000;
    static constexpr quint32 ResultId = 0x90000000;
    static constexpr quint32 TraceId = 0x90000001;
    static constexpr quint32 WorkStatusId = 0x90000005;
    static constexpr quint32 StatusRequestId = 0x10000005;
    static constexpr quint32 AcknowledgeId = 0x10000004;
    static constexpr int TraceCapacity = 32000;
    static constexpr int ResultCapacity = 38000;

    explicit TamrekResponder(ModuleState& state);

    // The id a request frame carries, 0 when it has none.
    static quint32 requestId(const QByteArray& frame);

    // One whole request frame (as cut by its length field).
    Reply answer(const QByteArray& frame, qint64 now, const FaultRule* rule);
    // A byte stream whose length field cannot be a frame.
    Reply answerGarbage(const QByteArray& bytes);

    // The id of the next frame the module wants to send by itself by `now` (0: none), and the
    // time the next one falls due (-1: none planned).
    quint32 duePush(qint64 now);
    // Forgets the frames owed so far (a result, the traces after a stop); a measurement still
    // running keeps its live traces and its result.
    void dropOwedPushes(qint64 now);
    qint64 nextPushMs() const;
    // Builds that frame and moves the plan on.
    QByteArray takePush(quint32 id, qint64 now, const FaultRule* rule);
    // A frame sent by a timed fault or a test: work status (after the end: as it stood just
    // before), result layout, or one without parameters.
    QByteArray unsolicited(quint32 id, qint64 now);
    // The running measurement breaks off with state code `code` (a light or hardware error):
    // its data is discarded, nothing more is owed, and the code goes out under 0xa0000000.
    QByteArray measurementFailed(quint32 code, qint64 now);

private:
    QByteArray frame(quint32 id, const QByteArray& params, const FaultRule* rule = nullptr) const;
    QByteArray stateCode(quint32 ownId, quint32 code, const FaultRule* rule) const;
    QByteArray workStatus(quint32 id, qint64 now) const;
    // The (last) measurement's status at `elapsedMs` into it.
    QByteArray workStatusAt(quint32 id, qint64 elapsedMs) const;
    QByteArray trace(qint64 now, const FaultRule* rule);
    QByteArray result(quint32 id, const FaultRule* rule);
    QByteArray traceHeader(qint64 measureTimeMs) const;
    QByteArray samples(const std::vector<float>& levels, int count) const;

    Reply start(const QByteArray& request, qint64 now, const FaultRule* rule);
    Reply stop(const QByteArray& request, qint64 now, const FaultRule* rule);
    Reply setParameters(const QByteArray& request, const FaultRule* rule);
    Reply setIp(const QByteArray& request, const FaultRule* rule);

    ModuleState& state;
    const QByteArray modelName;
    const int kind; // 0 family 1, 1 family 2
    qint64 nextTraceMs = -1;
    qint64 resultMs = -1;
    int tracesLeft = -1; // after a stop that sends traces and then nothing; -1 unlimited
    qint64 measuredMs = 0;
    quint32 measuredMode = 0;
};

} // namespace sim

#endif
