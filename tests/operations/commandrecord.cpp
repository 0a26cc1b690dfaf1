/*
 * Builds the bytes that tests expect in queued commands: sentFrame lays out a whole frame and
 * littleWords a run of parameters, both through appendWord, while floatBits turns a float into a
 * word for them.
 */
#include "tests/operations/commandrecord.h"

#include <QtEndian>

#include <cstring>

namespace {

void appendWord(QByteArray& bytes, quint32 value) {
    char raw[4];
    qToLittleEndian<quint32>(value, raw);
    bytes.append(raw, 4);
}

} // namespace

QByteArray sentFrame(const QByteArray& modelName, quint32 id, const QByteArray& params) {
    QByteArray frame = modelName.leftJustified(16, '\0', true);
    // The fixed parts add up to 16 + 4 + 24 + 4 + 4 + 4 = 56 bytes; two parameter words make it
    // 64.
    appendWord(frame, quint32(56 + params.size()));
    frame.append(24, '\0');
    appendWord(frame, id);
    appendWord(frame, quint32(params.size()));
    frame.append(params);
    appendWord(frame, 0);
    return frame;
}

QByteArray littleWords(std::initializer_list<quint32> words) {
    QByteArray bytes;
    for (quint32 word : words)
        appendWord(bytes, word);
    return bytes;
}

quint32 floatBits(float value) {
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
