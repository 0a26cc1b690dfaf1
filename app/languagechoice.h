#ifndef KESTRANE_APP_LANGUAGECHOICE_H
#define KESTRANE_APP_LANGUAGECHOICE_H

#include <QLocale>
#include <QString>

class QTranslator;

// The translation the program starts with: the stored language when it is one the program
// has, else the system's, which is then stored for the next start.
struct LanguageChoice {
    QString qmFile;  // file name in <program folder>/resource/language
    QString toStore; // empty: the stored value stands
    QLocale locale;  // for Qt's own translation
};

LanguageChoice chooseLanguage(const QString& stored, QLocale::Language system);

// Qt's own texts (file dialogs, standard buttons) in the chosen language, from the system's
// Qt translations; false when the system has none for it, and Qt's texts stay English.
bool loadQtTranslation(QTranslator& translator, const LanguageChoice& choice);

#endif
