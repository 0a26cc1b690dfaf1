#include "mainwindow/windowfit.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

bool holdsWindow(const QRect& available, const QSize& size, const QMargins& frame) {
    const QSize framed = size.grownBy(frame);
    return framed.width() <= available.width() && framed.height() <= available.height();
}

void showWithin(QWidget& window, const QRect& available) {
    // The native window tells its frame once it exists; before it is mapped a window manager's
    // frame may still be unknown, and maximising covers that case.
    window.winId();
    const QMargins frame = window.windowHandle()->frameMargins();
    if (holdsWindow(available, window.size(), frame)) {
        window.show();
        return;
    }
    window.setGeometry(available.marginsRemoved(frame));
    window.showMaximized();
}

void showFitted(QWidget& window) {
    window.winId();
    showWithin(window, window.windowHandle()->screen()->availableGeometry());
}
