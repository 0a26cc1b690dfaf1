// The main window's first placement: at the form's size where the screen's free area holds it
// with the window's frame, else within that area with the status bar and the tables on screen.
// The offscreen screen is 800 x 600, smaller than the form, and has no frame; the real frame of
// a window manager is tried under Xvfb with openbox, through the probe program.
#include "mainwindow/windowfit.h"
#include "windowfixture.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(QMargins)

namespace {

QRect onScreen(const QWidget& widget) {
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// Ends a started process: asked first, killed when it does not end within a few seconds.
void endProcess(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// An X server of its own on a display number the server picks, with openbox managing it.
class FramedDesktop {
public:
    explicit FramedDesktop(const QSize& screen) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", home.path());
        env.insert("XDG_CACHE_HOME", home.path());
        server.setProcessEnvironment(env);
        // -displayfd 1: the server writes the number of the free display it took.
        server.start(QStandardPaths::findExecutable("Xvfb"),
                     {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0",
                      QString("%1x%2x24").arg(screen.width()).arg(screen.height())});
        if (!QTest::qWaitFor([this] { return server.canReadLine(); }, 10000)) {
            failure = "Xvfb gave no display number: " + server.readAllStandardError();
            return;
        }
        display = ":" + QString::fromLatin1(server.readLine()).trimmed();
        env.insert("DISPLAY", display);
        manager.setProcessEnvironment(env);
        const QString ready = home.filePath("manager-ready");
        // openbox runs the startup command once it manages the screen.
        manager.start(QStandardPaths::findExecutable("openbox"),
                      {"--sm-disable", "--startup", "touch " + ready});
        if (!QTest::qWaitFor([&ready] { return QFile::exists(ready); }, 10000))
            failure = "openbox did not start: " + manager.readAllStandardError();
    }
    ~FramedDesktop() {
        endProcess(manager);
        endProcess(server);
    }
    FramedDesktop(const FramedDesktop&) = delete;
    FramedDesktop& operator=(const FramedDesktop&) = delete;

    QString display;
    QString failure;
    // A socket path in the desktop's own folder where nothing listens.
    QString noBusPath() const { return home.filePath("no-bus"); }

private:
    QTemporaryDir home;
    QProcess server;
    QProcess manager;
};

// The probe's last report.
struct Placement {
    bool maximised = false;
    QSize size;
    QRect frame;
    QRect statusBar;
    QRect available;
    QString line;
};

QRect rectFrom(const QString& text) {
    static const QRegularExpression form("^(-?\\d+),(-?\\d+),(\\d+)x(\\d+)$");
    const QRegularExpressionMatch m = form.match(text);
    return m.hasMatch() ? QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                                m.captured(4).toInt())
                        : QRect();
}

bool placementFrom(const QString& line, Placement& placement) {
    const QStringList parts = line.trimmed().split(' ');
    if (parts.size() != 6 || parts[0] != "report")
        return false;
    const QStringList size = parts[2].split('x');
    placement = {parts[1] == "1",    QSize(size.value(0).toInt(), size.value(1).toInt()),
                 rectFrom(parts[3]), rectFrom(parts[4]),
                 rectFrom(parts[5]), line.trimmed()};
    return true;
}

} // namespace

class WindowFitTest : public QObject {
    Q_OBJECT
private slots:
    void areaHoldsWindow_data();
    void areaHoldsWindow();
    void smallScreenKeepsStatusBarAndTablesOnScreen();
    void largeAreaKeepsTheFormSize();
    void windowManagersFrameKeptOnScreen_data();
    void windowManagersFrameKeptOnScreen();
};

void WindowFitTest::areaHoldsWindow_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<bool>("holds");
    const QMargins thin(2, 2, 2, 2);
    QTest::newRow("full HD holds the form") << QRect(0, 0, 1920, 1040) << thin << true;
    QTest::newRow("exactly the framed form") << QRect(0, 0, 1537, 854) << thin << true;
    QTest::newRow("one pixel too narrow") << QRect(0, 0, 1536, 854) << thin << false;
    QTest::newRow("one pixel too low") << QRect(0, 0, 1537, 853) << thin << false;
    QTest::newRow("laptop 1366 x 768 below a panel") << QRect(0, 27, 1366, 741) << thin << false;
    QTest::newRow("offscreen 800 x 600") << QRect(0, 0, 800, 600) << thin << false;
    QTest::newRow("title bar pushes the bottom out")
        << QRect(0, 0, 1600, 870) << QMargins(1, 30, 1, 1) << false;
    QTest::newRow("panel on the left, area offset") << QRect(60, 0, 1540, 900) << thin << true;
}

void WindowFitTest::areaHoldsWindow() {
    QFETCH(QRect, available);
    QFETCH(QMargins, frame);
    QTEST(holdsWindow(available, QSize(1533, 850), frame), "holds");
}

void WindowFitTest::smallScreenKeepsStatusBarAndTablesOnScreen() {
    WindowFixture window(1);
    QCOMPARE(window->size(), QSize(1533, 850));
    showFitted(*window.get());
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(available.width() < 1533, "the offscreen screen no longer is smaller than the form");
    QTRY_VERIFY2(available.contains(window->frameGeometry()),
                 qPrintable(QString("frame %1,%2 %3x%4")
                                .arg(window->frameGeometry().x())
                                .arg(window->frameGeometry().y())
                                .arg(window->frameGeometry().width())
                                .arg(window->frameGeometry().height())));
    const auto* status = window.child<QStatusBar>("statusBar");
    QVERIFY(status && status->isVisible());
    QVERIFY(available.contains(onScreen(*status)));
    for (const char* name : {"tableWidget_MeaParam", "tableWidget_event"}) {
        const auto* table = window.child<QTableWidget>(name);
        QVERIFY2(table && table->isVisible(), name);
        QVERIFY2(available.contains(onScreen(*table)), name);
    }
}

// The area passed in stands for a larger screen than the offscreen one.
void WindowFitTest::largeAreaKeepsTheFormSize() {
    WindowFixture window(0);
    showWithin(*window.get(), QRect(0, 0, 1920, 1040));
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(!window->isMaximized());
    QCOMPARE(window->size(), QSize(1533, 850));
}

void WindowFitTest::windowManagersFrameKeptOnScreen_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("formSizeKept");
    // 1536 x 864 holds the form alone but not with a title bar: read before the window is
    // mapped, the frame is still 0 and the status bar ended under the screen's edge.
    QTest::newRow("1536x864 laptop, frame too tall") << QSize(1536, 864) << false;
    QTest::newRow("1920x1080 holds the framed form") << QSize(1920, 1080) << true;
}

void WindowFitTest::windowManagersFrameKeptOnScreen() {
    QFETCH(QSize, screen);
    QFETCH(bool, formSizeKept);
    for (const char* program : {"Xvfb", "openbox"}) {
        if (QStandardPaths::findExecutable(program).isEmpty())
            QSKIP(qPrintable(QString("%1 is not installed (scripts/install-deps.sh installs it): "
                                     "the window manager's frame is not tried")
                                 .arg(program)));
    }
    FramedDesktop desktop(screen);
    QVERIFY2(desktop.failure.isEmpty(), qPrintable(desktop.failure));

    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", desktop.display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    // The window is drawn without OpenGL: with Qt's GLX integration the probe would load the
    // machine's GL driver, and Mesa's keeps memory the leak check reports.
    env.insert("QT_XCB_GL_INTEGRATION", "none");
    // Nor does it meet the desktop's session bus, where an accessibility bus may be on: a bus
    // address that leads nowhere makes the xcb plugin's bridge give up at once.
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + desktop.noBusPath());
    probe.setProcessEnvironment(env);
    probe.start(WINDOWFIT_PROBE, QStringList());
    QVERIFY2(probe.waitForStarted(10000), qPrintable(probe.errorString()));
    Placement last;
    QString output;
    const auto placedAsExpected = [&] {
        output += QString::fromLocal8Bit(probe.readAllStandardOutput());
        for (const QString& line : output.split('\n', Qt::SkipEmptyParts))
            placementFrom(line, last);
        if (last.line.isEmpty() || !last.available.contains(last.frame) ||
            !last.available.contains(last.statusBar))
            return false;
        return formSizeKept ? !last.maximised && last.size == QSize(1533, 850) : last.maximised;
    };
    // A sanitizer build starting under a loaded machine's window manager can take many seconds
    // to show its first placement.
    const bool placed = QTest::qWaitFor(placedAsExpected, 60000);
    probe.write("quit\n");
    const bool ended = probe.waitForFinished(10000);
    const QString errors = QString::fromLocal8Bit(probe.readAllStandardError());
    endProcess(probe);
    QVERIFY2(placed, qPrintable("last report: " + last.line + "\n" + errors));
    QVERIFY2(ended && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0,
             qPrintable(errors));
    // The frame's title bar is really there: the test did not run without a window manager.
    QVERIFY2(last.frame.height() > last.size.height(), qPrintable(last.line));
}

QTEST_MAIN(WindowFitTest)
#include "tst_windowfit.moc"
