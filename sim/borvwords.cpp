/*
 * Holds the words whose values are plain lists of numbers, with their formats, defaults and
 * limits, and serves them to the responder. Lookup, defaults and formatting share this constant
 * table and keep no other state. The defaults are stored under the table's own words, and a row
 * found by lookup then tells how to write that word's list as text.
 */
#include "sim/borvwords.h"

#include <QList>

#include <cmath>

namespace sim {

namespace {

// The largest unsigned 32-bit value. The responder casts STP's range and pulse to quint32, and
// this limit keeps them within it.
constexpr double any = 4294967295.0;

// Words whose answers are other than stored fields (STATUS, MINF, EVN2, ...) are not here;
// the responder computes them.
constexpr BorvWord storedWords[] = {
    {"LD", "0", "0", 0, 1, 41, false, true},
    {"WLS", "3", "1.55", 0.8, 1.7, 115, true, true},
    {"ALA", "000", "2,0,0", 0, any, 41, true, true},
    {"STP", "00000", "1,0,1,0,1", 0, any, 41, true, true},
    {"APR", "0", "0", 0, 255, 41, false, true},
    {"THS", "2", "0.2", 0, 99.99, 41, true, true},
    {"THR2", "2", "-65", -100, 0, 41, true, true},
    {"THF", "0", "5", 0, 99, 41, true, true},
    {"IOR", "6", "1.46832", 1.4, 1.7, 41, true, true},
    {"BSL2", "2", "-82.1", -100, 0, 41, true, true},
    {"SRLV", "0", "3", 0, 255, 41, true, true},
    {"HDFG", "0", "0", 0, 255, 41, false, true},
    {"CONNTM", "0", "0", 0, 86400, 41, false, true},
    {"OFS", "2", "0", -1e6, 1e6, 41, false, true},
    {"SMPPRM", "000000", "0,0,0,0,0,0", 0, any, 41, false, true},
    {"APDLD", "22", "38.5,2.1", 0, 100, 41, false, true},
    {"SGLNK", "000", "0,0,0", 0, any, 41, false, true},
    {"RDMV", "0", "0", 0, 0, 41, false, false},
    {"SLFTST", "0", "0", 0, 0, 41, false, false},
    {"DLMODE", "0", "0", 0, 255, 41, false, true},
    {"DWNLD", "0", "0", 0, 0, 41, false, false},
};

} // namespace

// Exact, case-sensitive match; the pointer leads into the constant table and stays valid.
const BorvWord* findBorvWord(const QByteArray& word) {
    for (const BorvWord& row : storedWords) {
        if (word == row.word)
            return &row;
    }
    return nullptr;
}

// Replaces the list of every word in the table and leaves other keys alone.
void applyBorvDefaults(QHash<QString, QVector<double>>& values) {
    for (const BorvWord& row : storedWords) {
        QVector<double> fields;
        for (const QByteArray& text : QByteArray(row.defaults).split(','))
            fields.append(text.toDouble());
        values.insert(row.word, fields);
    }
}

QByteArray formatBorvFields(const BorvWord& word, const QVector<double>& values) {
    QByteArray text = QByteArray(word.word) + ' ';
    const QByteArray format(word.format);
    for (int i = 0; i < format.size(); ++i) {
        // A list shorter than the format is filled up with zeros.
        const double value = i < values.size() ? values[i] : 0.0;
        // The format digit is the number of decimals: with '2', -65 is written as -65.00.
        const int decimals = format[i] - '0';
        if (i > 0)
            text += ',';
        text += decimals == 0 ? QByteArray::number(qint64(std::llround(value)))
                              : QByteArray::number(value, 'f', decimals);
    }
    return text;
}

} // namespace sim
