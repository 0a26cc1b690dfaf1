#ifndef KESTRANE_APP_WORDING_H
#define KESTRANE_APP_WORDING_H

#include <QString>

// A text as the user reads it, translated, and as Log.txt keeps it: in the program's own
// English words whatever the interface language, so that one search finds a line on any
// machine. Both halves come from one source text, so no road can log the translation.
struct Wording {
    QString shown;
    QString logged;

    // Words that are never translated: the module's own, a path, a tool's output.
    static Wording verbatim(const QString& text) { return {text, text}; }
    // `source` of the translation context `context`.
    static Wording of(const char* context, const char* source);
    // A source text of the window's context ("QTmodule").
    static Wording window(const char* source) { return of("QTmodule", source); }

    // The same step on both halves: a place marker filled, say.
    template <typename Step> Wording map(Step step) const { return {step(shown), step(logged)}; }
    Wording arg(const QString& value) const {
        return map([&value](const QString& text) { return text.arg(value); });
    }
    // Two causes of one end, the second after the first.
    Wording then(const Wording& next) const {
        return {shown + " " + next.shown, logged + " " + next.logged};
    }
    bool isEmpty() const { return logged.isEmpty(); }
};

#endif
