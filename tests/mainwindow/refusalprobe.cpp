// Each test function lets the window's session refuse one move while something swallows the
// warning, and must fail by the fixture alone; run one function at a time by
// tst_windowfixture, which reads the outcome. Not a suite of its own: it fails on purpose.
#include "tests/mainwindow/windowfixture.h"
#include "tests/support/quietmessages.h"

#include <QLoggingCategory>
#include <QtTest>

namespace {

// The connection dialog tells a connect begun twice: Connecting -> Connecting is no listed move.
void refuseOneMove(WindowFixture& window) {
    window->ModuleConnecting();
    window->ModuleConnecting();
}

} // namespace

class RefusalProbe : public QObject {
    Q_OBJECT
private slots:
    void noRefusal() {
        WindowFixture window(0);
        window->ModuleConnecting();
    }
    void refusedUnderAFilteringHandler() {
        const QuietMessages quiet;
        WindowFixture window(0);
        refuseOneMove(window);
    }
    void refusedUnderALoggingRule() {
        QLoggingCategory::setFilterRules(QStringLiteral("*.warning=false"));
        WindowFixture window(0);
        refuseOneMove(window);
    }
    void refusedUnderAnExpectedFailure() {
        WindowFixture window(0);
        refuseOneMove(window);
        QEXPECT_FAIL("", "left pending until the window ends", Continue);
    }
    void refusedBeforeTheWindowClosedItself() {
        const QuietMessages quiet;
        WindowFixture window(0);
        refuseOneMove(window);
        window->close();
        QTRY_VERIFY(!window.get());
    }
};

QTEST_MAIN(RefusalProbe)
#include "refusalprobe.moc"
