#ifndef KESTRANE_DIALOGS_CAPTIONWIDTHS_H
#define KESTRANE_DIALOGS_CAPTIONWIDTHS_H

#include <QList>

class QDialog;
class QLabel;

// The forms give captions and dialogs fixed pixel sizes, which clip texts at a higher font
// resolution or in another language. These make them minimums instead.

// One width for all `captions`, as wide as the widest text needs and never narrower than the
// form's width, so the boxes beside them still line up.
void fitCaptions(const QList<QLabel*>& captions);

// The dialog grown to what its layout needs, never smaller than the form made it.
void fitDialogToLayout(QDialog* dialog);

#endif
