#ifndef KESTRANE_PROTOCOLS_BORV_REQUESTTEXT_H
#define KESTRANE_PROTOCOLS_BORV_REQUESTTEXT_H

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Writes one BORV request: a head, one blank, then the arguments joined by ",".
// Numbers go through QByteArray::number, which ignores the locale, so "." stays the decimal
// point; a u8 gets its own overload because appending it to bytes would add a raw byte.
class RequestText {
public:
    explicit RequestText(const QByteArray& head);

    RequestText& add(quint8 value);
    RequestText& add(quint32 value);
    RequestText& add(qint8 value);
    RequestText& add(float value, int decimals);
    RequestText& add(const QString& text);

    QByteArray bytes() const { return m_bytes; }

private:
    void separate();

    QByteArray m_bytes;
    bool m_hasArgument = false;
};

#endif
