/*
 * Looks the text up in the installed translators and keeps the untranslated source beside it.
 */
#include "app/wording.h"

#include <QCoreApplication>

Wording Wording::of(const char* context, const char* source) {
    return {QCoreApplication::translate(context, source), QString::fromUtf8(source)};
}
