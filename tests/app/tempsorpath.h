/*
 * Finds the temporary SOR file by listing its folder, and gives an empty string unless exactly one
 * file is there.
 */
#ifndef KESTRANE_TESTS_APP_TEMPSORPATH_H
#define KESTRANE_TESTS_APP_TEMPSORPATH_H

#include "app/filestore.h"

#include <QDir>
#include <QString>
#include <QStringList>

// The only file in the temporary folder.
inline QString tempSorPath(const FileStore& store) {
    const QStringList files = QDir(store.tempFolder()).entryList(QDir::Files);
    return files.size() == 1 ? store.tempFolder() + "/" + files.first() : QString();
}

#endif
