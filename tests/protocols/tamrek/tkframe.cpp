/*
 * Builds the byte frames that the tests feed to the parser; the parameters are gathered first
 * because the two size fields ahead of them depend on their length.
 */
#include "tests/protocols/tamrek/tkframe.h"

#include <QtEndian>

#include <cstring>

namespace {

void appendWord(QByteArray& bytes, quint32 value) {
    char raw[4];
    qToLittleEndian<quint32>(value, raw);
    bytes.append(raw, 4);
}

} // namespace

QByteArray tkFrame(const QByteArray& name, quint32 id, const QVector<quint32>& words,
                   const QVector<quint16>& samples, std::optional<quint32> lengthField) {
    QByteArray params;
    for (quint32 word : words)
        appendWord(params, word);
    for (quint16 sample : samples) {
        char raw[2];
        qToLittleEndian<quint16>(sample, raw);
        params.append(raw, 2);
    }

    // A name over 16 bytes is cut, so the fields behind it keep their offsets.
    QByteArray frame = name.leftJustified(16, '\0', true);
    const int total = 16 + 4 + 24 + 4 + 4 + params.size();
    // One parameter word gives 52 + 4 = 56; a passed length, even 0, replaces the real one.
    appendWord(frame, lengthField.value_or(quint32(total)));
    frame.append(24, '\0');
    appendWord(frame, id);
    appendWord(frame, quint32(params.size()));
    frame.append(params);
    return frame;
}

quint32 tkReal(float value) {
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
