#ifndef KESTRANE_MAINWINDOW_WINDOWFIT_H
#define KESTRANE_MAINWINDOW_WINDOWFIT_H

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

// Where the main window first opens. Its form is 1533 x 850, larger than many laptop screens;
// there it would hide its status bar and tables below the screen's edge.

// True when `available` holds a window of `size` together with its `frame`.
bool holdsWindow(const QRect& available, const QSize& size, const QMargins& frame);

// Decides at the window's first expose whether it keeps its size: a window manager's frame is
// known only once the window is mapped, and read earlier it is 0. A child of the window.
class FrameFit : public QObject {
    Q_OBJECT
public:
    FrameFit(QWidget& window, const QRect& available);

    // Shows the window; the window must have its native handle.
    void start();

    bool isDecided() const { return decision.has_value(); }
    bool maximised() const { return decision.value_or(false); }

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The frame was known and the window kept its size or was maximised.
    void decided(bool maximised);

private:
    void decide(const QMargins& frame);

    QWidget& window;
    const QRect available;
    std::optional<bool> decision;
};

// Shows `window` at its own size where `available` holds it with its frame; else maximised, and
// first placed within `available` for a desktop without a window manager, where maximising does
// nothing. A frame that is not known yet is judged at the first expose.
void showWithin(QWidget& window, const QRect& available);

// The same on the area of the screen the window opens on that the desktop leaves free.
void showFitted(QWidget& window);

#endif
