#ifndef KESTRANE_SIM_BORVWORDS_H
#define KESTRANE_SIM_BORVWORDS_H

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

namespace sim {

// A BORV word whose query answer is its stored fields.
struct BorvWord {
    const char* word;
    // One character per field: the decimals it is written with ('0' an integer).
    const char* format;
    // The values at power-on and after INI.
    const char* defaults;
    // A setting outside [min, max] is refused with rangeCode.
    double min;
    double max;
    int rangeCode;
    // Refused with ANS60 while measuring.
    bool measureSetting;
    // Has a setting form; otherwise a setting is a wrong form (ANS20).
    bool settable;
};

const BorvWord* findBorvWord(const QByteArray& word);
void applyBorvDefaults(QHash<QString, QVector<double>>& values);
// "WORD f1,f2,..." without line end, each field in its word's format.
QByteArray formatBorvFields(const BorvWord& word, const QVector<double>& values);

} // namespace sim

#endif
