#include "protocols/borv/binaryanswers.h"

#include <QtEndian>

#include <cstring>

namespace {

constexpr qint64 sampleSize = 2;

// Reads `count` samples that follow a head of `headSize` bytes, once the size has been checked.
template <typename Trace>
void copySamples(const QByteArray& answer, int headSize, quint32 count, Trace& trace) {
    const char* samples = answer.constData() + headSize;
    for (quint32 i = 0; i < count; ++i)
        trace.samples[i] = qFromBigEndian<quint16>(samples + i * sampleSize);
    trace.count = static_cast<decltype(trace.count)>(count); // fits: checked against capacity
}

// The count must describe exactly the bytes after the head and fit the buffer; 64-bit sums keep a
// huge count from wrapping into a match.
template <typename Count, typename Trace>
ProtocolBase::ParseResult readSamples(const QByteArray& answer, Trace& trace) {
    constexpr int headSize = sizeof(Count);
    if (answer.size() < headSize)
        return ProtocolBase::ParseError;
    const quint32 count = qFromBigEndian<Count>(answer.constData());
    if (count > Trace::capacity || qint64(count) * sampleSize != qint64(answer.size()) - headSize)
        return ProtocolBase::ParseError;
    copySamples(answer, headSize, count, trace);
    return ProtocolBase::ResultOK;
}

} // namespace

namespace {
constexpr int fileHeadSize = 4;
} // namespace

qint64 BinaryAnswers::declaredFileAnswerSize(const QByteArray& answer) {
    if (answer.size() < fileHeadSize)
        return 0;
    const quint32 length = qFromBigEndian<quint32>(answer.constData());
    return length > param::GETFILE_Typ::capacity ? 0 : fileHeadSize + qint64(length);
}

ProtocolBase::ParseResult BinaryAnswers::readFile(const QByteArray& answer,
                                                  param::GETFILE_Typ& record) {
    constexpr int headSize = fileHeadSize;
    if (answer.size() < headSize)
        return ProtocolBase::ParseError;
    const quint32 length = qFromBigEndian<quint32>(answer.constData());
    // Cutting a longer file to the buffer would hand a truncated SOR file on as a success.
    if (length > param::GETFILE_Typ::capacity || qint64(length) != qint64(answer.size()) - headSize)
        return ProtocolBase::ParseError;
    std::memcpy(record.data, answer.constData() + headSize, length);
    record.length = length;
    return ProtocolBase::ResultOK;
}

ProtocolBase::ParseResult BinaryAnswers::readTrace(const QByteArray& answer, param::DAT_Typ& record,
                                                   bool sixteenBitCount) {
    return sixteenBitCount ? readSamples<quint16>(answer, record.trace16)
                           : readSamples<quint32>(answer, record.trace32);
}
