#ifndef KESTRANE_APP_PLATFORM_FILECHOOSER_H
#define KESTRANE_APP_PLATFORM_FILECHOOSER_H

#include <QString>

class QWidget;

// The open and save dialogs, or the tests' chooser when one is set.
class FileChooser {
public:
    static QString openFileName(QWidget* owner, const QString& caption, const QString& startPath,
                                const QString& filter);
    static QString saveFileName(QWidget* owner, const QString& caption, const QString& startPath,
                                const QString& filter);
};

#endif
