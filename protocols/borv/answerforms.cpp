#include "protocols/borv/answerforms.h"

namespace {

const char crLf[] = "\r\n";
const char ansHead[] = "ANS";
constexpr int ansHeadSize = 3;
constexpr int highestCode = 255;

// The exact decimal text of 0..255: digits only, no sign, no leading zero.
bool readCode(const QByteArray& digits, int& code) {
    if (digits.isEmpty() || digits.size() > 3 || (digits.size() > 1 && digits.at(0) == '0'))
        return false;
    int value = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9')
            return false;
        value = value * 10 + (digit - '0');
    }
    if (value > highestCode)
        return false;
    code = value;
    return true;
}

} // namespace

ProtocolBase::ParseResult AnswerForms::acknowledgement(const QByteArray& answer, int& errorCode) {
    const int lineEnd = answer.indexOf(crLf);
    // "ANS" and at least one digit must come before the line end.
    if (lineEnd <= ansHeadSize || !answer.startsWith(ansHead))
        return ProtocolBase::CheckError;
    int code = 0;
    if (!readCode(answer.mid(ansHeadSize, lineEnd - ansHeadSize), code))
        return ProtocolBase::CheckError;
    errorCode = code;
    return code == 0 ? ProtocolBase::ResultOK : ProtocolBase::DeviceError;
}

ProtocolBase::ParseResult AnswerForms::fieldLine(const QByteArray& answer, int& errorCode,
                                                 QByteArray& line) {
    if (answer.startsWith(ansHead)) {
        const ProtocolBase::ParseResult result = acknowledgement(answer, errorCode);
        if (result != ProtocolBase::ResultOK)
            return result;
        // "ANS0" to a query carries no fields; it fails the blank test below.
    }
    const int blank = answer.indexOf(' ');
    const int lineEnd = answer.indexOf(crLf);
    if (blank < 0 || lineEnd < 0 || blank > lineEnd)
        return ProtocolBase::ParseError;
    line = answer.mid(blank + 1, lineEnd - blank - 1);
    return ProtocolBase::ResultOK;
}
