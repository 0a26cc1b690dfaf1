#ifndef KESTRANE_MAINWINDOW_EVENTTYPENAMES_H
#define KESTRANE_MAINWINDOW_EVENTTYPENAMES_H

#include <QStringList>

// Names of the module event types, index = ModuleEvent::Type. Shown as they are, untranslated.
QStringList eventTypeNames();

#endif
