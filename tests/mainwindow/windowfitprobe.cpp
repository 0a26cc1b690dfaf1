// Opens the main window on the display it is given, as the program does, and reports where it
// and its status bar lie once the first placement is decided, and again after every change, one
// line each: "report <maximised> <window size> <frame> <status bar> <available area>". A line
// "quit" on standard input closes it. Run by tst_windowfit under Xvfb with a window manager.
#include "mainwindow/windowfit.h"
#include "windowfixture.h"

#include <QApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QTextStream>
#include <QWindow>

#include <cstdio>
#include <unistd.h>

namespace {

QString rectText(const QRect& rect) {
    return QString("%1,%2,%3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// Reports after the decision and after each later move, resize or state change.
class Reporter : public QObject {
public:
    explicit Reporter(QWidget& window) : window(window) {}

    void report() {
        const auto* status = window.findChild<QStatusBar*>("statusBar");
        const QRect statusRect(status->mapToGlobal(QPoint(0, 0)), status->size());
        const QRect available = window.windowHandle()->screen()->availableGeometry();
        QTextStream out(stdout);
        out << "report " << (window.isMaximized() ? 1 : 0) << ' ' << window.width() << 'x'
            << window.height() << ' ' << rectText(window.frameGeometry()) << ' '
            << rectText(statusRect) << ' ' << rectText(available) << '\n';
        out.flush();
    }

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
        case QEvent::Expose:
            if (decided)
                QMetaObject::invokeMethod(
                    this, [this] { report(); }, Qt::QueuedConnection);
            break;
        default:
            break;
        }
        return false;
    }

    bool decided = false;

private:
    QWidget& window;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WindowFixture window(1);
    Reporter reporter(*window.get());
    window->installEventFilter(&reporter);
    showFitted(*window.get());
    auto* fit = window->findChild<FrameFit*>();
    if (!fit)
        return 2;
    const auto decidedNow = [&reporter] {
        reporter.decided = true;
        reporter.report();
    };
    if (fit->isDecided())
        decidedNow();
    else
        QObject::connect(fit, &FrameFit::decided, &reporter, decidedNow);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&app, &input] {
        char buffer[64];
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0 || QByteArray(buffer, int(got)).contains("quit")) {
            input.setEnabled(false);
            app.quit();
        }
    });
    return QApplication::exec();
}
