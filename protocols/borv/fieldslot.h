#ifndef KESTRANE_PROTOCOLS_BORV_FIELDSLOT_H
#define KESTRANE_PROTOCOLS_BORV_FIELDSLOT_H

#include "protocols/borv/param.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <variant>

// Where one answer field goes and how its text is turned into a value: the text is always kept,
// the value (if the slot has one) takes the low bits of the conversion.
class FieldSlot {
public:
    enum Conversion {
        Integer,     // QString::toInt
        Unsigned,    // QString::toUInt
        Float,       // QString::toFloat, C locale
        Truncated,   // as Float, then cut toward zero
        Text,        // kept as text only
        UsbModeName, // "TMC" 0, "COM" 1, anything else 255
    };

    template <typename T>
    FieldSlot(const char* label, Conversion conversion, param::FieldPair<T>& pair)
        : m_label(label), m_conversion(conversion), m_text(&pair.text), m_value(&pair.value) {}
    FieldSlot(const char* label, Conversion conversion, QString& text, quint32& value);
    FieldSlot(const char* label, QString& text);

    void store(const QByteArray& field) const;
    QString debugLine() const;

    // A float that is not finite or lies outside the 64-bit range reads as 0; casting it
    // directly would be undefined.
    static qint64 truncated(float value);

private:
    const char* m_label;
    Conversion m_conversion;
    QString* m_text;
    std::variant<std::monostate, quint8*, qint8*, quint32*, float*> m_value;
};

#endif
