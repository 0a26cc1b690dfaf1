/*
 * Measures all captions before setting one common width, and raises a dialog's size limits to its
 * layout's needs.
 */
#include "dialogs/captionwidths.h"

#include <QDialog>
#include <QLabel>
#include <QLayout>

#include <algorithm>

void fitCaptions(const QList<QLabel*>& captions) {
    int width = 0;
    for (const QLabel* caption : captions)
        width = std::max({width, caption->sizeHint().width(), caption->minimumWidth()});
    for (QLabel* caption : captions)
        caption->setFixedWidth(width);
}

void fitDialogToLayout(QDialog* dialog) {
    if (QLayout* layout = dialog->layout())
        layout->activate();
    const QSize minimum = dialog->minimumSize().expandedTo(dialog->minimumSizeHint());
    dialog->setMinimumSize(minimum);
    // The maximum rises too: a form fixed at 400 wide that needs 460 gets both limits at 460.
    dialog->setMaximumSize(dialog->maximumSize().expandedTo(minimum));
    dialog->resize(dialog->size().expandedTo(minimum));
}
