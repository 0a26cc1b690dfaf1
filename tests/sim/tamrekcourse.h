#ifndef KESTRANE_TESTS_SIM_TAMREKCOURSE_H
#define KESTRANE_TESTS_SIM_TAMREKCOURSE_H

#include "programside.h"

// What a TAMREK measurement brought to the program's side.
struct TamrekCourse {
    int answers = 0;
    int failedPieces = 0;
    int stateAcks = 0;
    int statuses = 0;
    int traces = 0;
    // Traces read after a state acknowledgement: what a module sends once it took a stop. The
    // ones before it left the module before the stop came and may still be on their way.
    int tracesAfterStateAck = 0;
    int results = 0;
    int acksSent = 0;
};

// Takes the next answer, parsing every piece as the scheduler does and acknowledging traces
// and results as the program does; false when none came.
bool takeOne(ProgramSide& side, TamrekCourse& course);
// Takes answers until the result when asked to, or until `untilMs` pass.
void follow(ProgramSide& side, TamrekCourse& course, bool untilResult, int untilMs);

#endif
