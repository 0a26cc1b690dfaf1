/*
 * Appends to one buffer, each add writing its separator first, so head "ALA" with 1 and 20 gives
 * "ALA 1,20".
 */
#include "protocols/borv/requesttext.h"

RequestText::RequestText(const QByteArray& head) : m_bytes(head) {}

void RequestText::separate() {
    m_bytes.append(m_hasArgument ? ',' : ' ');
    m_hasArgument = true;
}

RequestText& RequestText::add(quint8 value) { return add(quint32{value}); }

RequestText& RequestText::add(quint32 value) {
    separate();
    m_bytes.append(QByteArray::number(value));
    return *this;
}

RequestText& RequestText::add(qint8 value) {
    separate();
    m_bytes.append(QByteArray::number(int{value}));
    return *this;
}

RequestText& RequestText::add(float value, int decimals) {
    separate();
    // The 'f' format avoids exponents and pads with zeros: 1.5 with three decimals becomes
    // "1.500".
    m_bytes.append(QByteArray::number(double{value}, 'f', decimals));
    return *this;
}

RequestText& RequestText::add(const QString& text) {
    separate();
    m_bytes.append(text.toLatin1());
    return *this;
}
