/*
 * Appends values to one byte array, high byte first, and returns the object from each step so that
 * calls chain: u32(2).u16(7) gives 00 00 00 02 00 07.
 */
#include "bigendianbytes.h"

BigEndianBytes& BigEndianBytes::u16(quint16 value) {
    m_bytes.append(char(value >> 8)).append(char(value & 0xff));
    return *this;
}

BigEndianBytes& BigEndianBytes::u32(quint32 value) {
    return u16(quint16(value >> 16)).u16(quint16(value & 0xffff));
}

BigEndianBytes& BigEndianBytes::raw(const QByteArray& bytes) {
    m_bytes.append(bytes);
    return *this;
}

BigEndianBytes& BigEndianBytes::samples(int count, quint16 first) {
    m_bytes.reserve(m_bytes.size() + 2 * count);
    for (int i = 0; i < count; ++i)
        u16(quint16(first + i));
    return *this;
}
