/*
 * Turns the stored setting and the system's language into one of two fixed choices, Chinese or
 * English, and loads Qt's own translation for the locale that choice carries.
 */
#include "app/languagechoice.h"

#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Debian ships qtbase_zh_CN.qm and no qtbase_zh.qm: the country has to be named.
LanguageChoice chinese(const QString& toStore) {
    return {"language_zh.qm", toStore, QLocale(QLocale::Chinese, QLocale::China)};
}

LanguageChoice english(const QString& toStore) {
    return {"language_en.qm", toStore, QLocale(QLocale::English, QLocale::UnitedStates)};
}

} // namespace

LanguageChoice chooseLanguage(const QString& stored, QLocale::Language system) {
    if (stored == "zh")
        return chinese(QString());
    if (stored == "en")
        return english(QString());
    // Reached when the stored value is empty or unknown: "fr" on a French system gives English
    // with toStore "en", which then replaces it.
    if (system == QLocale::Chinese)
        return chinese("zh");
    return english("en");
}

bool loadQtTranslation(QTranslator& translator, const LanguageChoice& choice) {
    return translator.load(choice.locale, "qtbase", "_",
                           QLibraryInfo::location(QLibraryInfo::TranslationsPath));
}
