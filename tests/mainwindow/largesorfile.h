#ifndef KESTRANE_TESTS_MAINWINDOW_LARGESORFILE_H
#define KESTRANE_TESTS_MAINWINDOW_LARGESORFILE_H

#include <QString>

#include <QByteArray>

// A trace of `points` points (at most 262144, a stored trace as long) with the given number of
// module events (at most 50), as the program's writer writes it; empty when the write failed.
QByteArray writtenSorFile(quint32 points, int events);

// Writes the largest trace the program handles (262144 points and a stored trace of as many
// words) with the given number of module events (at most 50) as an SOR file at path.
bool writeLargeSorFile(const QString& path, int events);

#endif
