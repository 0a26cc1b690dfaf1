/*
 * Both methods ask the chooser set in AppSeams first and open Qt's dialog only when there is none.
 * The chooser gets neither the owner nor a hint whether the name is for opening or saving.
 */
#include "app/platform/filechooser.h"

#include "app/platform/appseams.h"

#include <QFileDialog>

QString FileChooser::openFileName(QWidget* owner, const QString& caption, const QString& startPath,
                                  const QString& filter) {
    if (AppSeams::fileChooser())
        return AppSeams::fileChooser()(caption, startPath, filter);
    return QFileDialog::getOpenFileName(owner, caption, startPath, filter);
}

QString FileChooser::saveFileName(QWidget* owner, const QString& caption, const QString& startPath,
                                  const QString& filter) {
    if (AppSeams::fileChooser())
        return AppSeams::fileChooser()(caption, startPath, filter);
    return QFileDialog::getSaveFileName(owner, caption, startPath, filter);
}
