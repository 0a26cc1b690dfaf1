#ifndef KESTRANE_APP_LANGUAGECHOICE_H
#define KESTRANE_APP_LANGUAGECHOICE_H

#include <QLocale>
#include <QString>

// The translation the program starts with: the stored language when it is one the program
// has, else the system's, which is then stored for the next start.
struct LanguageChoice {
    QString qmFile;  // file name in <program folder>/resource/language
    QString toStore; // empty: the stored value stands
};

LanguageChoice chooseLanguage(const QString& stored, QLocale::Language system);

#endif
