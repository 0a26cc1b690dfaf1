#ifndef KESTRANE_MAINWINDOW_WINDOWFIT_H
#define KESTRANE_MAINWINDOW_WINDOWFIT_H

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// Where the main window first opens. Its form is 1533 x 850, larger than many laptop screens;
// there it would hide its status bar and tables below the screen's edge.

// True when `available` holds a window of `size` together with its `frame`.
bool holdsWindow(const QRect& available, const QSize& size, const QMargins& frame);

// Shows `window` at its own size where `available` holds it; else maximised, and first placed
// within `available` for a desktop without a window manager, where maximising does nothing.
void showWithin(QWidget& window, const QRect& available);

// The same on the area of the screen the window opens on that the desktop leaves free.
void showFitted(QWidget& window);

#endif
