/*
 * Moves the leading words of a record from the wire into its members and from there into text,
 * both through one table of member pointers. readKind1() reads the same words first and then the
 * extra ones, which text() does not show.
 */
#include "protocols/tamrek/resultfields.h"

#include <QString>

#include <charconv>
#include <iterator>

namespace {

using Head = TK_param::ResultHeadTyp;

// Exactly one of the two members is set: the word is unsigned or a float.
struct Field {
    const char* label;
    quint32 Head::*word;
    float Head::*real;
};

// The row order is the word order on the wire: moving a row changes which member a word lands in,
// not just the order of the printed lines.
constexpr Field fields[] = {
    {"SampleRate_Hz:", &Head::SampleRate_Hz, nullptr},
    {"MeasureLength_m:", &Head::MeasureLength_m, nullptr},
    {"PulseWidth_ns:", &Head::PulseWidth_ns, nullptr},
    {"Lambda_nm:", &Head::Lambda_nm, nullptr},
    {"MeasureTime_ms:", &Head::MeasureTime_ms, nullptr},
    {"IOR:", nullptr, &Head::IOR},
    {"FiberLength:", nullptr, &Head::FiberLength},
    {"FiberLoss:", nullptr, &Head::FiberLoss},
    {"FiberAttenCoef:", nullptr, &Head::FiberAttenCoef},
    {"NonRelectThreshold:", nullptr, &Head::NonRelectThreshold},
    {"EndThreshold:", nullptr, &Head::EndThreshold},
    {"OtdrMode:", &Head::OtdrMode, nullptr},
    {"MeasureMode:", &Head::MeasureMode, nullptr},
};
static_assert(std::size(fields) == ResultFields::headWords, "one row per leading word");

} // namespace

void ResultFields::read(FrameReader& reader, Head& head) {
    for (const Field& field : fields) {
        if (field.word)
            head.*field.word = reader.u32();
        else
            head.*field.real = reader.f32();
    }
}

void ResultFields::readKind1(FrameReader& reader, TK_param::ResultHeadKind1Typ& head) {
    read(reader, head);
    for (quint32& word : head.extra)
        word = reader.u32();
}

QByteArray ResultFields::text(const Head& head) {
    // Reserved once: a result can carry huge floats, but most lines are short.
    QByteArray text;
    text.reserve(512);
    text.append(">>> otdrDate Result <<<\n");
    // Floats are cut to three decimals, so 1.4682 is shown as 1.468.
    for (const Field& field : fields) {
        text.append(field.label);
        if (field.word)
            appendWord(text, head.*field.word);
        else
            text.append(QString::number(double(head.*field.real), 'f', 3).toLatin1());
        text.append('\n');
    }
    return text;
}

// Ten digits hold the largest value, 4294967295. to_chars writes no NUL, so the length comes from
// its end pointer.
void ResultFields::appendWord(QByteArray& text, quint32 value) {
    char digits[10];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, int(end - digits));
}
