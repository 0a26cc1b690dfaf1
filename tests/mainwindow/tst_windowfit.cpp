// The main window's first placement: at the form's size where the screen's free area holds it,
// else within that area with the status bar and the tables on screen. The offscreen screen is
// 800 x 600, smaller than the form.
#include "mainwindow/windowfit.h"
#include "windowfixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QTableWidget>
#include <QtTest>

Q_DECLARE_METATYPE(QMargins)

namespace {

QRect onScreen(const QWidget& widget) {
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

} // namespace

class WindowFitTest : public QObject {
    Q_OBJECT
private slots:
    void areaHoldsWindow_data();
    void areaHoldsWindow();
    void smallScreenKeepsStatusBarAndTablesOnScreen();
    void largeAreaKeepsTheFormSize();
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

QTEST_MAIN(WindowFitTest)
#include "tst_windowfit.moc"
