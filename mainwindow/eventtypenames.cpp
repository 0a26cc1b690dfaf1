/*
 * Builds the list of event type names by copying a constant table in order.
 */
#include "mainwindow/eventtypenames.h"

namespace {

// The position is the type number: Start is 0, End 1, Divides 19.
constexpr const char* EventTypeNameTable[] = {
    "Start",   "End",       "Attn",      "Gain",      "Reflect", "M type", "Ghost",
    "NotSure", "MacroBend", "Div_2",     "Div_4",     "Div_8",   "Div_16", "Div_32",
    "Div_64",  "Div_128",   "Injection", "Receiving", "Section", "Divides"};

} // namespace

QStringList eventTypeNames() {
    QStringList names;
    for (const char* name : EventTypeNameTable)
        names.append(QString::fromLatin1(name));
    return names;
}
