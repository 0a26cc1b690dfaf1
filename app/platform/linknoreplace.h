#ifndef KESTRANE_APP_PLATFORM_LINKNOREPLACE_H
#define KESTRANE_APP_PLATFORM_LINKNOREPLACE_H

#include <QString>

// Gives the file `from` the second name `to`, never replacing a file that has that name.
enum class LinkResult { Linked, Taken, Failed };
LinkResult linkNoReplace(const QString& from, const QString& to, QString* error);

#endif
