#ifndef KESTRANE_PROTOCOLS_BORV_ANSWERFORMS_H
#define KESTRANE_PROTOCOLS_BORV_ANSWERFORMS_H

#include "link/protocolbase.h"

#include <QByteArray>

// The two text forms of a BORV answer: an acknowledgement "ANS<code>" and a query answer
// "<word> <fields>", each ended by CR LF.
class AnswerForms {
public:
    // 1 for "ANS0", 5 for "ANS1" to "ANS255" (the code goes to errorCode either way), 2 for
    // anything else.
    static ProtocolBase::ParseResult acknowledgement(const QByteArray& answer, int& errorCode);

    // 1 with `line` holding the fields: the text after the first blank up to the first CR LF.
    // An answer that is an error acknowledgement gives its result; one without a blank before
    // its CR LF gives 3.
    static ProtocolBase::ParseResult fieldLine(const QByteArray& answer, int& errorCode,
                                               QByteArray& line);
};

#endif
