#include "tamrekcourse.h"

#include "modulecommands.h"
#include "protocols/tamrek/commandids.h"

#include <QElapsedTimer>

namespace {

// Room for the next frame the module sends by itself.
constexpr int unaskedWaitMs = 3000;

} // namespace

bool takeOne(ProgramSide& side, TamrekCourse& course) {
    const ProgramSide::Answer answer = side.nextAnswer(unaskedWaitMs);
    if (answer.bytes.isEmpty())
        return false;
    ++course.answers;
    // TCP may hand over frames glued; each is parsed and counted before the next, as the
    // scheduler does, since the parser leaves the id of the frame it read as the current
    // command's code.
    for (const QByteArray& frame : side.proto().splitAnswer(answer.bytes)) {
        const QList<ProgramSide::Piece> pieces = side.parse(frame);
        if (pieces.size() != 1) {
            ++course.failedPieces;
            continue;
        }
        course.failedPieces += pieces.first().result == ProtocolBase::ResultOK ? 0 : 1;
        const quint32 id = side.tamrek().current.code;
        course.stateAcks += id == TamrekIds::StateAck ? 1 : 0;
        course.statuses += id == TamrekIds::WorkStatusMeasuring ? 1 : 0;
        course.traces += id == TamrekIds::TraceData ? 1 : 0;
        course.tracesAfterStateAck += id == TamrekIds::TraceData && course.stateAcks > 0 ? 1 : 0;
        course.results += id == TamrekIds::Result ? 1 : 0;
        if (id == TamrekIds::TraceData || id == TamrekIds::Result) {
            side.send(ModuleCommands::tamrekAck(side.tamrek()));
            ++course.acksSent;
        }
    }
    return true;
}

void follow(ProgramSide& side, TamrekCourse& course, bool untilResult, int untilMs) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < untilMs && !(untilResult && course.results > 0))
        takeOne(side, course);
}
