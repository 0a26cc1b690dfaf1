#include "link/answerdeadline.h"

#include <algorithm>
#include <limits>

AnswerDeadline AnswerDeadline::forCommand(int answerTimeout, int idleGap, qint64 answerBound,
                                          AnswerSizer sizer) {
    AnswerDeadline pace;
    pace.answerTimeout = answerTimeout;
    pace.idleGap = idleGap;
    pace.answerBound = answerBound;
    pace.sizer = sizer;
    return pace;
}

qint64 AnswerDeadline::floorFor(qint64 bytes) const {
    return std::min(bytes, maxAnswerSize) * 1000 / std::max<qint64>(floorRate, 1) +
           qint64(legalPauses) * idleGap + answerTimeout;
}

qint64 AnswerDeadline::beforeHead() const {
    const bool boundKnown = answerBound > 0 && answerBound < maxAnswerSize;
    const qint64 bound = boundKnown ? answerBound : maxAnswerSize;
    const qint64 ms = bound * 1000 / std::max<qint64>(byteRate, 1) + answerTimeout;
    // The size limit at the slowest rate would hold a trickle for many minutes: an answer
    // bounded only by it keeps the link's own rate until its head says more.
    return boundKnown ? std::max(ms, floorFor(bound)) : ms;
}

qint64 AnswerDeadline::after(const QByteArray& answer) const {
    const qint64 declared = sizer ? sizer(answer) : 0;
    return declared > 0 ? std::max(beforeHead(), floorFor(declared)) : beforeHead();
}

int AnswerDeadline::clampedMs(qint64 ms) {
    return int(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max()));
}
