#ifndef KESTRANE_TESTS_SUPPORT_FILEBYTES_H
#define KESTRANE_TESTS_SUPPORT_FILEBYTES_H

#include <QByteArray>
#include <QFile>
#include <QString>

// The whole file, or nothing when it cannot be opened.
inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when every byte was written.
inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

#endif
