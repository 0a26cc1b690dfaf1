/*
 * Opens a window at its own size if it fits the free area with its frame, otherwise maximised.
 * showFitted finds the area, showWithin creates the FrameFit, and start either decides at once or
 * shows the window and leaves the decision to the event filter at the first expose.
 */
#include "mainwindow/windowfit.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

// A 1533 x 850 window with margins of 8 left, right and below and 31 above needs 1549 x 889. An
// exact fit counts as holding.
bool holdsWindow(const QRect& available, const QSize& size, const QMargins& frame) {
    const QSize framed = size.grownBy(frame);
    return framed.width() <= available.width() && framed.height() <= available.height();
}

namespace {

// Without a window manager maximising does nothing: the window is first placed within the area.
void maximiseWithin(QWidget& window, const QRect& available, const QMargins& frame) {
    // setGeometry excludes the frame, so the frame's margins are taken off the area first.
    window.setGeometry(available.marginsRemoved(frame));
    window.showMaximized();
}

} // namespace

FrameFit::FrameFit(QWidget& window, const QRect& available)
    : QObject(&window), window(window), available(available) {}

// The filter is removed before deciding, so the expose events that maximising causes do not come
// back here. Returning false lets the window handle the event as usual.
bool FrameFit::eventFilter(QObject* watched, QEvent* event) {
    QWindow* handle = window.windowHandle();
    if (!decision && watched == handle && event->type() == QEvent::Expose && handle->isExposed()) {
        handle->removeEventFilter(this);
        decide(handle->frameMargins());
    }
    return false;
}

void FrameFit::decide(const QMargins& frame) {
    const bool fits = holdsWindow(available, window.size(), frame);
    // Stored before the signal, so a slot can already ask isDecided and maximised.
    decision = !fits;
    if (!fits)
        maximiseWithin(window, available, frame);
    emit decided(!fits);
}

void FrameFit::start() {
    QWindow* handle = window.windowHandle();
    // Too large even without a frame: no need to wait for the window manager's.
    const QMargins frame = handle->frameMargins();
    if (!holdsWindow(available, window.size(), frame)) {
        decide(frame);
        return;
    }
    handle->installEventFilter(this);
    window.show();
}

// winId creates the native window; without it windowHandle would be null in start. The FrameFit is
// a child of the window and is deleted with it.
void showWithin(QWidget& window, const QRect& available) {
    window.winId();
    (new FrameFit(window, available))->start();
}

void showFitted(QWidget& window) {
    window.winId();
    showWithin(window, window.windowHandle()->screen()->availableGeometry());
}
