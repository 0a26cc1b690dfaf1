/*
 * Turns one answer field into its kept text and, where the slot has one, a number of the target's
 * own type. store writes the text first, read converts that text into both a whole and a real
 * form, and the visit picks the form that fits the pointer held. The slot owns neither target, so
 * both must outlive it.
 */
#include "protocols/borv/fieldslot.h"

#include <cmath>

namespace {

struct Reading {
    qint64 whole = 0;
    float real = 0;
};

float floatOrZero(const QString& text) {
    bool ok = false;
    const float value = text.toFloat(&ok);
    return ok ? value : 0.0f; // an overflow comes back as infinity with ok false
}

// Text that does not parse gives 0 in the numeric conversions, so a value of 0 alone does not
// prove that the module sent one.
Reading read(FieldSlot::Conversion conversion, const QString& text) {
    Reading reading;
    switch (conversion) {
    case FieldSlot::Integer:
        reading.whole = text.toInt();
        reading.real = float(reading.whole);
        break;
    case FieldSlot::Unsigned:
        reading.whole = text.toUInt();
        reading.real = float(reading.whole);
        break;
    case FieldSlot::Float:
    case FieldSlot::Truncated:
        reading.real = floatOrZero(text);
        reading.whole = FieldSlot::truncated(reading.real);
        break;
    case FieldSlot::UsbModeName:
        reading.whole = text == QLatin1String("TMC") ? 0 : text == QLatin1String("COM") ? 1 : 255;
        reading.real = float(reading.whole);
        break;
    case FieldSlot::Text:
        break;
    }
    return reading;
}

// Narrowing through the unsigned type keeps the low bits, which is what the module's fields hold.
template <typename T> void keepLowBits(T* target, qint64 whole) {
    *target = static_cast<T>(static_cast<quint64>(whole));
}

} // namespace

FieldSlot::FieldSlot(const char* label, Conversion conversion, QString& text, quint32& value)
    : m_label(label), m_conversion(conversion), m_text(&text), m_value(&value) {}

FieldSlot::FieldSlot(const char* label, QString& text)
    : m_label(label), m_conversion(Text), m_text(&text) {}

qint64 FieldSlot::truncated(float value) {
    constexpr float limit = 9223372036854775808.0f; // 2^63, exact in a float
    // The lower bound itself passes because -2^63 fits a qint64, while 2^63 is one too many.
    if (!std::isfinite(value) || value >= limit || value < -limit)
        return 0;
    return static_cast<qint64>(value);
}

void FieldSlot::store(const QByteArray& field) const {
    *m_text = QString::fromUtf8(field);
    if (m_conversion == Text)
        return;
    const Reading reading = read(m_conversion, *m_text);
    std::visit(
        [&](auto target) {
            using Target = decltype(target);
            if constexpr (std::is_same_v<Target, std::monostate>) {
            } else if constexpr (std::is_same_v<Target, float*>) {
                *target = reading.real;
            } else {
                // A quint8 target given 300 keeps 44, and one given -1 keeps 255; the text still
                // shows what arrived.
                keepLowBits(target, reading.whole);
            }
        },
        m_value);
}

QString FieldSlot::debugLine() const { return QString::fromLatin1(m_label) + *m_text; }
