// The window fixture fails a test whose window's session refused a move, whatever swallows the
// warning: each row runs one function of the refusal probe in its own process.
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

namespace {

constexpr int probeMs = 120000;

} // namespace

class WindowFixtureTest : public QObject {
    Q_OBJECT
private slots:
    void refusedMoveFailsTheTest_data();
    void refusedMoveFailsTheTest();
};

void WindowFixtureTest::refusedMoveFailsTheTest_data() {
    QTest::addColumn<QString>("function");
    QTest::addColumn<bool>("fails");

    QTest::newRow("noRefusalPasses") << "noRefusal" << false;
    QTest::newRow("filteringHandlerSwallowsNoRefusal") << "refusedUnderAFilteringHandler" << true;
    QTest::newRow("loggingRuleSwallowsNoRefusal") << "refusedUnderALoggingRule" << true;
    QTest::newRow("expectedFailureSwallowsNoRefusal") << "refusedUnderAnExpectedFailure" << true;
    QTest::newRow("windowThatClosedItselfIsStillRead")
        << "refusedBeforeTheWindowClosedItself" << true;
}

void WindowFixtureTest::refusedMoveFailsTheTest() {
    QFETCH(QString, function);
    QFETCH(bool, fails);

    QProcess probe;
    probe.setProcessChannelMode(QProcess::MergedChannels);
    QSignalSpy finished(&probe, qOverload<int, QProcess::ExitStatus>(&QProcess::finished));
    probe.start(REFUSAL_PROBE, {function});
    QVERIFY2(finished.wait(probeMs), qPrintable(probe.errorString()));
    const QString output = QString::fromLocal8Bit(probe.readAll());
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    // Qt Test's exit code is the number of failures.
    QVERIFY2((probe.exitCode() == 1) == fails, qPrintable(output));
    if (!fails) {
        QCOMPARE(probe.exitCode(), 0);
        return;
    }
    QVERIFY2(output.contains("FAIL!") &&
                 output.contains("its first refusal: link Connecting -> Connecting"),
             qPrintable(output));
}

QTEST_GUILESS_MAIN(WindowFixtureTest)
#include "tst_windowfixture.moc"
