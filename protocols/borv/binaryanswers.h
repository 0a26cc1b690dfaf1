#ifndef KESTRANE_PROTOCOLS_BORV_BINARYANSWERS_H
#define KESTRANE_PROTOCOLS_BORV_BINARYANSWERS_H

#include "link/protocolbase.h"
#include "protocols/borv/param.h"

#include <QByteArray>

// The two binary answers, big-endian: a file (GETFILE) and a trace (DAT). The announced length
// or count is stored only together with the content it describes, because readers trust it
// (the file is written out by `length`, the trace copied by `count`). An answer whose size does
// not match, or that would not fit its buffer, gives 3 and leaves the record as it was.
class BinaryAnswers {
public:
    static ProtocolBase::ParseResult readFile(const QByteArray& answer, param::GETFILE_Typ& record);
    // The whole size a file answer declares once its length has come; 0 before, or when the
    // length is more than a file the record holds (then it is no file answer).
    static qint64 declaredFileAnswerSize(const QByteArray& answer);
    // The 16-bit layout (2-byte count) is the one modules with a six-field MINF answer use.
    static ProtocolBase::ParseResult readTrace(const QByteArray& answer, param::DAT_Typ& record,
                                               bool sixteenBitCount);
};

#endif
