#ifndef KESTRANE_TESTS_PROTOCOLS_BORV_BIGENDIANBYTES_H
#define KESTRANE_TESTS_PROTOCOLS_BORV_BIGENDIANBYTES_H

#include <QByteArray>
#include <QtGlobal>

// Builds a binary module answer the way the module writes it: big-endian.
class BigEndianBytes {
public:
    BigEndianBytes& u16(quint16 value);
    BigEndianBytes& u32(quint32 value);
    BigEndianBytes& raw(const QByteArray& bytes);
    // `count` samples counting up from `first`, so order and position both show.
    BigEndianBytes& samples(int count, quint16 first = 1);

    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

#endif
