/*
 * Runs the main window without a module behind it, for three protocol families numbered 0, 1 and
 * 2, and checks what a user would see: titles, enabled actions, docks, warning boxes and console
 * text. Link events are imitated by emitting the signals of the communicator and the connection
 * dialog by hand. Each test builds its own window fixture, so no window is carried from one test
 * to the next. Tests that expect a box set up the catcher before the emission and then poll,
 * because a box may appear only once the event loop has run.
 */
#include "dialogs/dialog_connect.h"
#include "dialogs/dialog_testmode.h"
#include "link/communicator.h"
#include "mainwindow/traceview.h"
#include "tests/dialogs/warningboxcatcher.h"
#include "tests/mainwindow/shownwords.h"
#include "tests/mainwindow/windowfixture.h"

#include <QComboBox>
#include <QDockWidget>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>
#include <qcustomplot.h>

#include <algorithm>

namespace {

// Runs the test mode dialog that the window opens: the mode chosen, then closed.
void answerTestMode(QTmodule* window, int mode) {
    // Has to be called before the action that opens the dialog is triggered: the caller checks the
    // result right after trigger() returns, so the answer must come from the event loop while the
    // dialog is open. The window as context object drops the timer if the window is destroyed
    // first.
    QTimer::singleShot(50, window, [window, mode] {
        auto* dialog = window->findChild<Dialog_Testmode*>();
        if (!dialog)
            return;
        // The combo box index is the mode itself: 0 is normal, 1 is circulation. The choice takes
        // effect although the dialog is closed by reject(), which is what circulationTitle relies
        // on.
        dialog->findChild<QComboBox*>("comboBox_mode")->setCurrentIndex(mode);
        dialog->reject();
    });
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is not a
// test: it fills the table for the test of the same name, which then runs once per row.
class QTmoduleTest : public QObject {
    Q_OBJECT
private slots:
    void titleAndRowsPerFamily_data();
    void titleAndRowsPerFamily();
    void guardedActionsAtStart();
    void answerReachesOneReceiver_data();
    void answerReachesOneReceiver();
    void languageActionsFromStoredLanguage_data();
    void languageActionsFromStoredLanguage();
    void startWithoutParametersRefused_data();
    void startWithoutParametersRefused();
    void circulationTitle_data();
    void circulationTitle();
    void heldControlZoomsDistance();
    void escapeClosesTheWindow();
    void connectingHoldsControlsUntilItEnds();
    void languageChoiceStoredForNextStart_data();
    void languageChoiceStoredForNextStart();
    void commandPanelShowsOnlyTheActiveFamilysDock_data();
    void commandPanelShowsOnlyTheActiveFamilysDock();
    void garbageAnswerShownShortAndPrintable_data();
    void garbageAnswerShownShortAndPrintable();
    void answerCutShortToldWithItsCauseOnce();
};

// hiddenRows holds zero-based rows of the parameter table. Family 0 hides rows 2 and 11, family 2
// hides rows 10 and 11, and the empty list of family 1 means that every row must show.
void QTmoduleTest::titleAndRowsPerFamily_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("modeCaption");
    QTest::addColumn<QList<int>>("hiddenRows");
    QTest::newRow("BORV") << 0 << "Kestrane - Protocol A"
                          << "Ave. mode" << QList<int>{2, 11};
    QTest::newRow("TAMREK") << 1 << "Kestrane - Protocol B"
                            << "Measuring mode" << QList<int>{};
    QTest::newRow("TAMREKC") << 2 << "Kestrane - Protocol C"
                             << "Measuring mode" << QList<int>{10, 11};
}

void QTmoduleTest::titleAndRowsPerFamily() {
    QFETCH(int, family);
    QFETCH(QString, title);
    QFETCH(QString, modeCaption);
    QFETCH(QList<int>, hiddenRows);
    WindowFixture window(family);
    QCOMPARE(window->windowTitle(), title);
    auto* table = window.child<QTableWidget>("tableWidget_MeaParam");
    QCOMPARE(table->verticalHeaderItem(4)->text(), modeCaption);
    // Compares in both directions, so a row hidden without being listed fails just as a listed row
    // that shows. For family 2, row 9 must be visible and rows 10 and 11 must not.
    for (int row = 0; row < table->rowCount(); ++row)
        QCOMPARE(table->isRowHidden(row), hiddenRows.contains(row));
}

void QTmoduleTest::guardedActionsAtStart() {
    WindowFixture window(0);
    // Nothing has been measured or opened yet, so there is no trace to save, and the menu actions
    // and the button must agree on that.
    QVERIFY(!window.action("actionSaveSor")->isEnabled());
    QVERIFY(!window.action("actionResaveSor")->isEnabled());
    QVERIFY(!window.action("actionTools_ComCtrl")->isEnabled());
    QVERIFY(!window.child<QPushButton>("pushButton_SaveSor")->isEnabled());
    // These need neither a link nor a trace. The name passed to QVERIFY2 tells which action
    // failed, since one line checks all of them.
    for (const char* name : {"actionOpenSor", "actionConnect", "actionSelectModule",
                             "actionTestMode", "actionManual", "actionAbout"})
        QVERIFY2(window.action(name)->isEnabled(), name);
    // What only a connected module can take is not offered before a link is up.
    for (const char* name : {"actionIP", "actionUpdate", "actionCheck_tool"})
        QVERIFY2(!window.action(name)->isEnabled(), name);
    QVERIFY(!window.child<QPushButton>("pushButton_MeaStartEnd")->isEnabled());
    // isHidden() reads the widget's own hidden state. Testing for !isVisible() would prove less,
    // because a child of a window that is not on screen is never visible.
    QVERIFY(window.child<QWidget>("widget_debug")->isHidden());
    QVERIFY(window.child<QWidget>("scrollArea_MeaList")->isHidden());
}

// The link saw the file's answer end short of the size its head declared: the failure's box
// says so below the result, and only for the failure it came with.
void QTmoduleTest::answerCutShortToldWithItsCauseOnce() {
    WindowFixture window(0);
    WarningBoxCatcher boxes;
    Communicator* comm = window->communicator();
    // The order matters: the cut is announced before the result it explains, and the window keeps
    // the two sizes until that result arrives.
    emit comm->answerCutShort(5004, 30004);
    emit comm->Com_Result(protocol::ParseError, "ParseError");
    QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 1, 2000);
    // Just the first two lines are compared, the result and then its cause, so further lines in
    // the box do not affect this test.
    QCOMPARE(boxLines(boxes.boxes().first().text).mid(0, 2),
             (QStringList{"ParseError", "The module's answer ended after 5004 of 30004 bytes."}));
    // The same failure again, this time with no cut announced before it. The sizes were used up by
    // the first box, so 5004 of 30004 must not turn up a second time.
    emit comm->Com_Result(protocol::ParseError, "ParseError");
    QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 2, 2000);
    QVERIFY2(!boxes.boxes().last().text.contains("ended after"),
             qPrintable(boxes.boxes().last().text));
}

// sequencerReports is used for two expectations: how often the sequencer emits ModuleResponse and
// how many boxes appear. Family 0 expects one of each, families 1 and 2 expect none.
void QTmoduleTest::answerReachesOneReceiver_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("sequencerReports");
    QTest::newRow("BORV goes to the sequencer only") << 0 << 1;
    QTest::newRow("TAMREK goes to the window only") << 1 << 0;
    QTest::newRow("TAMREKC goes to the window only") << 2 << 0;
}

void QTmoduleTest::answerReachesOneReceiver() {
    QFETCH(int, family);
    QFETCH(int, sequencerReports);
    WindowFixture window(family);
    WarningBoxCatcher boxes;
    // The spy records only what is emitted after its construction, so it has to exist before the
    // answer is sent.
    QSignalSpy reports(window->borvSequencer(), &BORV_ModuleMeasure::ModuleResponse);
    emit window->communicator()->Com_Result(protocol::ParseError, "ParseError");
    QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), sequencerReports, 2000);
    QCOMPARE(reports.size(), sequencerReports);
    // Either receiver writes the answer once; two receivers would write it twice.
    QCOMPARE(window.consoleAnswers(), 1);
}

void QTmoduleTest::languageActionsFromStoredLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("chineseChecked");
    QTest::addColumn<bool>("chineseEnabled");
    QTest::addColumn<bool>("englishChecked");
    QTest::addColumn<bool>("englishEnabled");
    // The language in use is checked and disabled, so it cannot be switched off, while the other
    // one stays on offer. A stored language that is neither, such as fr, leaves Chinese checked
    // with both actions enabled.
    QTest::newRow("zh") << "zh" << true << false << false << true;
    QTest::newRow("en") << "en" << false << true << true << false;
    QTest::newRow("other keeps the form") << "fr" << true << true << false << true;
}

void QTmoduleTest::languageActionsFromStoredLanguage() {
    QFETCH(QString, language);
    WindowFixture window(0, language);
    QAction* chinese = window.action("actionChinese");
    QAction* english = window.action("actionEnglish");
    // QTEST compares with the column of the given name in the current row, which is why these four
    // columns are not fetched above.
    QTEST(chinese->isChecked(), "chineseChecked");
    QTEST(chinese->isEnabled(), "chineseEnabled");
    QTEST(english->isChecked(), "englishChecked");
    QTEST(english->isEnabled(), "englishEnabled");
}

void QTmoduleTest::startWithoutParametersRefused_data() {
    QTest::addColumn<int>("family");
    QTest::newRow("BORV") << 0;
    QTest::newRow("TAMREK") << 1;
    QTest::newRow("TAMREKC") << 2;
}

void QTmoduleTest::startWithoutParametersRefused() {
    QFETCH(int, family);
    WindowFixture window(family);
    WarningBoxCatcher boxes;
    auto* start = window.child<QPushButton>("pushButton_MeaStartEnd");
    // START is offered on a connected module only; no module is behind this one, so the
    // connection's queries are dropped before the press.
    emit window->connectDialog()->ModuleConnectOK();
    window->communicator()->clearQueues();
    QVERIFY(start->isEnabled());
    start->click();
    QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 1, 2000);
    QCOMPARE(boxes.boxes().first().title, QString("ERROR!"));
    QCOMPARE(boxes.boxes().first().text, QString("Please set the parameters first"));
    // A refused start must leave the button as it was, so that the user can set the parameters and
    // press again.
    QVERIFY(start->isEnabled());
    QVERIFY(!window->isMeasuring());
    // Shows that the refused press sent nothing to the module. The count is meaningful because the
    // queue was emptied after the imitated connection and before the click.
    QCOMPARE(window->communicator()->proto().queuedCount(), 0);
}

void QTmoduleTest::circulationTitle_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("title");
    QTest::newRow("A normal") << 0 << 0 << "Kestrane - Protocol A";
    QTest::newRow("A circulation") << 0 << 1 << "Kestrane - Protocol A(Circulation mode)";
    QTest::newRow("B circulation") << 1 << 1 << "Kestrane - Protocol B(Circulation mode)";
    QTest::newRow("C circulation") << 2 << 1 << "Kestrane - Protocol C(Circulation mode)";
}

void QTmoduleTest::circulationTitle() {
    QFETCH(int, family);
    QFETCH(int, mode);
    WindowFixture window(family);
    answerTestMode(window.get(), mode);
    // Returns after the scheduled answer has closed the dialog, so the title and the circulation
    // state can be compared without waiting.
    window.action("actionTestMode")->trigger();
    QTEST(window->windowTitle(), "title");
    QCOMPARE(window->isCirculating(), mode == 1);
}

void QTmoduleTest::heldControlZoomsDistance() {
    WindowFixture window(0);
    QCPAxisRect* rect = window->traceDisplay()->plot()->axisRect();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    // sendEvent() delivers the key before it returns, so the zoom direction can be read on the
    // next line.
    QApplication::sendEvent(window.get(), &press);
    QCOMPARE(rect->rangeZoom(), Qt::Orientations(Qt::Horizontal));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &release);
    QCOMPARE(rect->rangeZoom(), Qt::Orientations(Qt::Vertical));
    // An auto-repeat while the key is held changes nothing.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, QString(), true);
    // The release above left the zoom vertical. If the window treated this repeat as a new press,
    // the zoom would turn horizontal again.
    QApplication::sendEvent(window.get(), &repeat);
    QCOMPARE(rect->rangeZoom(), Qt::Orientations(Qt::Vertical));
}

void QTmoduleTest::escapeClosesTheWindow() {
    // Kept on the heap so that the test can destroy the fixture itself, after the window is gone.
    auto fixture = std::make_unique<WindowFixture>(1);
    QPointer<QTmodule> window = fixture->get();
    window->show();
    QTest::keyClick(window.data(), Qt::Key_Escape);
    // The QPointer becomes null when the window object is deleted, so this asks for more than a
    // hidden window. The deletion may need a turn of the event loop, hence the polling.
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 2000);
    // The fixture is destroyed after its window has already been deleted, so it must not delete
    // the window a second time.
    fixture.reset();
}

void QTmoduleTest::languageChoiceStoredForNextStart_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("nowStored");
    QTest::addColumn<bool>("chineseChecked");
    QTest::newRow("en, Chinese chosen") << "en"
                                        << "actionChinese"
                                        << "zh" << true;
    QTest::newRow("zh, English chosen") << "zh"
                                        << "actionEnglish"
                                        << "en" << false;
    // The form's checked Chinese is unchecked by the trigger: nothing is stored.
    QTest::newRow("other, Chinese unchecked") << "fr"
                                              << "actionChinese"
                                              << "fr" << true;
}

void QTmoduleTest::languageChoiceStoredForNextStart() {
    QFETCH(QString, stored);
    QFETCH(QString, action);
    QFETCH(bool, chineseChecked);
    WindowFixture window(0, stored);
    const QString title = window->windowTitle();
    window.action(action.toLatin1().constData())->trigger();
    QAction* chinese = window.action("actionChinese");
    QAction* english = window.action("actionEnglish");
    // In all three rows the window ends with exactly one language checked and disabled and the
    // other unchecked and enabled, so one flag describes four states. In the fr row Chinese starts
    // checked but enabled, and ends checked and disabled.
    QCOMPARE(chinese->isChecked(), chineseChecked);
    QCOMPARE(chinese->isEnabled(), !chineseChecked);
    QCOMPARE(english->isChecked(), !chineseChecked);
    QCOMPARE(english->isEnabled(), chineseChecked);
    // Read back from the settings file in the fixture's folder through a separate QSettings
    // object, so it is the stored value that is tested and not the state of the menu.
    QTEST(QSettings(window.path() + "/soft.ini", QSettings::IniFormat)
              .value("Lan/Language")
              .toString(),
          "nowStored");
    // Takes effect at the next start only.
    QCOMPARE(window->windowTitle(), title);
}

void QTmoduleTest::commandPanelShowsOnlyTheActiveFamilysDock_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("dock");
    QTest::addColumn<QString>("otherDock");
    QTest::newRow("BORV") << 0 << "dockWidget_BORV_Ctrl"
                          << "dockWidget_TAMREK_Ctrl";
    // Families 1 and 2 share one dock, so for both of them the dock that must stay away is that of
    // family 0.
    QTest::newRow("TAMREK") << 1 << "dockWidget_TAMREK_Ctrl"
                            << "dockWidget_BORV_Ctrl";
    QTest::newRow("TAMREKC") << 2 << "dockWidget_TAMREK_Ctrl"
                             << "dockWidget_BORV_Ctrl";
}

void QTmoduleTest::commandPanelShowsOnlyTheActiveFamilysDock() {
    QFETCH(int, family);
    QFETCH(QString, dock);
    QFETCH(QString, otherDock);
    WindowFixture window(family);
    // The window has to be shown first, because isVisible() is false for a child whose parent is
    // not on screen.
    window->show();
    auto* own = window.child<QDockWidget>(dock.toLatin1().constData());
    auto* other = window.child<QDockWidget>(otherDock.toLatin1().constData());
    // Puts the wrong family's dock on screen on purpose: the toggle must hide it as well as open
    // the right one.
    other->show();
    window->toggleCommandPanel(false);
    QVERIFY(own->isVisible());
    QVERIFY(!other->isVisible());
    // The same call with the same argument now closes the panel, so false does not mean hide: the
    // result depends on whether the panel is showing.
    window->toggleCommandPanel(false);
    QVERIFY(!own->isVisible());
    QVERIFY(!other->isVisible());
}

void QTmoduleTest::garbageAnswerShownShortAndPrintable_data() {
    QTest::addColumn<int>("family");
    QTest::newRow("BORV") << 0;
    QTest::newRow("TAMREK") << 1;
}

// 256 KB of binary junk from a broken module: the box and the console show its first bytes.
void QTmoduleTest::garbageAnswerShownShortAndPrintable() {
    QFETCH(int, family);
    WindowFixture window(family);
    WarningBoxCatcher boxes;
    QByteArray garbage(256 * 1024, '\0');
    // Spreads the values over the whole byte range, control characters included: byte 0 is 0 and
    // byte 1 is 7919 >> 3 = 989, cut to 221. The largest product, 262143 * 7919 = 2075910417,
    // still fits a 32-bit int.
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919) >> 3);
    emit window->communicator()->Com_Result(protocol::DeviceError, garbage);
    QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 1, 5000);
    const QString text = boxes.boxes().first().text;
    QVERIFY2(text.size() < 4 * 1024, qPrintable(QString::number(text.size())));
    // The box gives the full size of the answer, 256 * 1024 = 262144, although it shows just the
    // beginning.
    QVERIFY(text.contains("... (262144 bytes)"));
    // isPrint() is false for control characters and for line breaks too, so the shortened text has
    // to be a single line.
    QVERIFY(std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); }));
    const QString console = window.child<QTextBrowser>("textBrowserCMD")->toPlainText();
    QVERIFY2(console.size() < 8 * 1024, qPrintable(QString::number(console.size())));
}

// The connection dialog's connect runs without blocking: while it runs nothing may start or
// open a second one; a failed connect leaves the window as it was.
void QTmoduleTest::connectingHoldsControlsUntilItEnds() {
    WindowFixture window(1);
    auto* start = window.child<QPushButton>("pushButton_MeaStartEnd");
    auto* connectButton = window.child<QPushButton>("pushButton_connectModule");
    // Looks for a label with exactly this text anywhere in the window, so the test does not depend
    // on which label carries the link's state.
    const auto labelled = [&window](const QString& text) {
        const QList<QLabel*> labels = window->findChildren<QLabel*>();
        return std::any_of(labels.begin(), labels.end(),
                           [&text](const QLabel* label) { return label->text() == text; });
    };
    // Nothing to start without a link.
    QVERIFY(!start->isEnabled());
    // Emitting the dialog's signal puts the window into the connecting state with no real attempt
    // under way, so the state lasts until the test ends it.
    emit window->connectDialog()->ModuleConnecting();
    QCOMPARE(window->sessionAccount().link(), LinkState::Connecting);
    QVERIFY(labelled("Connecting..."));
    QVERIFY(!start->isEnabled());
    QVERIFY(!connectButton->isEnabled());
    for (const char* name : {"actionConnect", "actionUpdate", "actionSelectModule"})
        QVERIFY2(!window.action(name)->isEnabled(), name);

    emit window->connectDialog()->ModuleConnectFailed();
    // A failed first attempt goes back to the state before any connection, with the same prompt to
    // connect.
    QCOMPARE(window->sessionAccount().link(), LinkState::NotYetConnected);
    QVERIFY(labelled("Please connect the OTDR module first!"));
    QVERIFY(!start->isEnabled());
    QVERIFY(connectButton->isEnabled());
    QCOMPARE(connectButton->text(), QString("Connect\nmodule"));
    for (const char* name : {"actionConnect", "actionSelectModule"})
        QVERIFY2(window.action(name)->isEnabled(), name);
    // Connecting and choosing a module come back after the failure, but an update needs a
    // connected module and stays disabled.
    QVERIFY(!window.action("actionUpdate")->isEnabled());
}

// Supplies main() with an application object and runs the slots. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(QTmoduleTest)
#include "tst_qtmodule.moc"
