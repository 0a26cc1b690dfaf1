#include "app/languagechoice.h"

LanguageChoice chooseLanguage(const QString& stored, QLocale::Language system) {
    if (stored == "zh")
        return {"language_zh.qm", QString()};
    if (stored == "en")
        return {"language_en.qm", QString()};
    if (system == QLocale::Chinese)
        return {"language_zh.qm", "zh"};
    return {"language_en.qm", "en"};
}
