/*
 * Checks the form that BuiltForm sets up: its warnings, window and menu texts, docks, tables,
 * automatic slot connections and object names. Functions ending in _data fill a table of rows, and
 * Qt Test runs the function of the same name without the suffix once for each row. Each test
 * except the name lookup builds its own form, so a click or a shown window in one row can't affect
 * the next. The name lookup reads one form that initTestCase creates and cleanupTestCase destroys.
 */
#include "tests/mainwindow/form/formfixture.h"

#include <QAbstractButton>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

namespace {

// Returns the object names in the order of the given list, so comparing two results also checks
// the order of the actions. An action without a name, as a separator normally is, adds an empty
// string and so makes a menu differ from its expected list.
QStringList actionNames(const QList<QAction*>& actions) {
    QStringList names;
    for (const QAction* a : actions)
        names.append(a->objectName());
    return names;
}

// Collects the header texts along one axis, from index 0 up to the table's column or row count.
// The result has one entry per section, so its length checks the section count too: a table with
// 12 rows gives 12 strings, and one without rows gives an empty list.
QStringList headerTexts(const QTableWidget* table, Qt::Orientation orientation) {
    QStringList texts;
    const int n = orientation == Qt::Horizontal ? table->columnCount() : table->rowCount();
    for (int i = 0; i < n; ++i) {
        const QTableWidgetItem* item = orientation == Qt::Horizontal
                                           ? table->horizontalHeaderItem(i)
                                           : table->verticalHeaderItem(i);
        // The item is null for a section that was never given one, though the view still paints a
        // number there. The marker keeps that case apart from an item whose text is empty.
        texts.append(item ? item->text() : QStringLiteral("<no item>"));
    }
    return texts;
}

} // namespace

// Qt Test finds the private slots through the meta-object, so a test must be declared among them
// to run at all. Renaming a test without its _data partner leaves QFETCH with no data to read.
class FormStructureTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void setupUiRaisesNoWarning_data();
    void setupUiRaisesNoWarning();
    void windowNaming_data();
    void windowNaming();
    void menuBarShowsMenusInBarOrder_data();
    void menuBarShowsMenusInBarOrder();
    void orphanActionsStayOutOfMenus_data();
    void orphanActionsStayOutOfMenus();
    void actionStartStates_data();
    void actionStartStates();
    void docksSitWhereTheyBelong_data();
    void docksSitWhereTheyBelong();
    void rightDocksStackMeaBorvTamrek();
    void centralAreaLeavesPlotHostEmpty();
    void tablesCarryHeadersOnly_data();
    void tablesCarryHeadersOnly();
    void legendBoxHoldsOnlyItsSpacer();
    void slotsConnectedByName_data();
    void slotsConnectedByName();
    void mainWindowFindsEveryNamedObject_data();
    void mainWindowFindsEveryNamedObject();
    void cleanupTestCase();

private:
    // The name contract only reads the form; one build serves all its rows.
    std::unique_ptr<BuiltForm> m_shared;
};

// Widgets need an application object, and QTEST_MAIN has created it by the time this runs.
void FormStructureTest::initTestCase() { m_shared = std::make_unique<BuiltForm>(); }

// The empty language in the first row stands for a run without a translation. Row names appear in
// the test output, so a warning can be tied to the language that raised it.
void FormStructureTest::setupUiRaisesNoWarning_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("withoutTranslator") << QString();
    QTest::newRow("chineseTranslator") << QStringLiteral("zh");
    QTest::newRow("englishTranslator") << QStringLiteral("en");
}

// Catches "connectSlotsByName: No matching signal", a layout set on a widget that has one and
// property values Qt refuses.
void FormStructureTest::setupUiRaisesNoWarning() {
    QFETCH(QString, language);
    // Declared before the form, so that the translation is in place while the form sets its texts.
    // Locals are destroyed in reverse order, so the translator also outlives the form.
    const ScopedTranslator translator(language);
    // If a translation failed to load, the row could pass on untranslated texts, so that counts as
    // a failure. The empty language asks for no translation and is exempt.
    QVERIFY(language.isEmpty() || translator.loaded());
    const BuiltForm form;
    QVERIFY2(form.warnings.isEmpty(), qPrintable(form.warnings.join('\n')));
}

// The two rows cover both sides of the naming rule: a host without a name must end up as QTmodule,
// while one already called mainWindow must keep that name. Setting the name without first checking
// for an empty one would fail the second row.
void FormStructureTest::windowNaming_data() {
    QTest::addColumn<QString>("hostName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unnamedHostBecomesQTmodule") << QString() << QStringLiteral("QTmodule");
    QTest::newRow("namedHostKeepsItsName")
        << QStringLiteral("mainWindow") << QStringLiteral("mainWindow");
}

void FormStructureTest::windowNaming() {
    QFETCH(QString, hostName);
    QFETCH(QString, expected);
    const BuiltForm form(hostName);
    QCOMPARE(form.host->objectName(), expected);
    // The preview test expects the same 1533 by 850 of window.png and window-runtime.png, so a
    // change to the form's size has to be carried into both tests.
    QCOMPARE(form.host->size(), QSize(1533, 850));
    QCOMPARE(form.host->windowTitle(), QStringLiteral("Kestrane"));
}

// Positions count from 0 and include the menu with the empty title, so Protocol sits at 5 and
// Language at 6. The lists hold object names, not visible texts, and must match in order.
void FormStructureTest::menuBarShowsMenusInBarOrder_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("actions");
    QTest::newRow("file") << 0 << "File"
                          << QStringList{"actionOpenSor", "actionSaveSor", "actionResaveSor"};
    QTest::newRow("edit") << 1 << "Edit"
                          << QStringList{"actionConnect", "actionIP", "actionUpdate"};
    QTest::newRow("tools") << 2 << "Tools"
                           << QStringList{"actionTools_ComCtrl", "actionCheck_tool"};
    QTest::newRow("help") << 3 << "Help"
                          << QStringList{"actionManual", "actionAboutModule", "actionAbout"};
    // An empty menu without a title still takes a place in the bar. Removing it would move
    // Protocol and Language down by one and fail the count check in every row.
    QTest::newRow("untitledEmpty") << 4 << "" << QStringList{};
    QTest::newRow("protocol") << 5 << "Protocol"
                              << QStringList{"actionSelectModule", "actionTestMode"};
    QTest::newRow("language") << 6 << "Language" << QStringList{"actionChinese", "actionEnglish"};
}

// The menus are created in another order than the bar shows them.
void FormStructureTest::menuBarShowsMenusInBarOrder() {
    QFETCH(int, position);
    QFETCH(QString, title);
    QFETCH(QStringList, actions);
    const BuiltForm form;
    const QList<QAction*> entries = form.ui.menubar->actions();
    // Fixing the number of entries first matters because at() requires a valid index. A failed
    // comparison returns from the test, so the lookup below isn't reached with a bar that is too
    // short.
    QCOMPARE(entries.size(), 7);
    const QMenu* menu = entries.at(position)->menu();
    // A plain action placed straight on the bar has no menu, and the checks below would then go
    // through a null pointer.
    QVERIFY(menu);
    QCOMPARE(menu->title(), title);
    QCOMPARE(actionNames(menu->actions()), actions);
    // "Effective after restart" on the language entries is seen only when the menu shows it.
    QCOMPARE(menu->toolTipsVisible(), title == "Language");
}

// Each name serves as both row tag and lookup key. These four actions also appear in the name
// contract further down, so they have to exist even though no menu shows them.
void FormStructureTest::orphanActionsStayOutOfMenus_data() {
    QTest::addColumn<QString>("action");
    for (const char* name : {"actionSettings", "action2_2", "actionTools_OTDR", "actiona"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void FormStructureTest::orphanActionsStayOutOfMenus() {
    QFETCH(QString, action);
    const BuiltForm form;
    const QAction* a = form.host->findChild<QAction*>(action);
    // An action that was deleted from the form must fail here; that isn't the same as one that is
    // merely kept out of the menus.
    QVERIFY(a);
    // associatedWidgets() lists the widgets an action was added to. Only menus are ruled out, so
    // an action on a toolbar, or on no widget at all, passes.
    for (const QWidget* w : a->associatedWidgets())
        QVERIFY2(!qobject_cast<const QMenu*>(w), qPrintable(w->objectName()));
}

void FormStructureTest::actionStartStates_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("toolTip"); // empty: not checked
    QTest::newRow("saveAsDisabled") << "actionResaveSor" << false << false << false << "";
    // Together the two language rows fix Chinese as the entry that is ticked at the start and
    // English as the one that isn't.
    QTest::newRow("chineseChecked")
        << "actionChinese" << true << true << true << "Effective after restart";
    QTest::newRow("englishUnchecked")
        << "actionEnglish" << true << true << false << "Effective after restart";
    QTest::newRow("commandPanelCheckable") << "actionTools_ComCtrl" << true << true << false << "";
}

void FormStructureTest::actionStartStates() {
    QFETCH(QString, action);
    QFETCH(bool, enabled);
    QFETCH(bool, checkable);
    QFETCH(bool, checked);
    QFETCH(QString, toolTip);
    const BuiltForm form;
    const QAction* a = form.host->findChild<QAction*>(action);
    QVERIFY(a);
    QCOMPARE(a->isEnabled(), enabled);
    QCOMPARE(a->isCheckable(), checkable);
    QCOMPARE(a->isChecked(), checked);
    // QAction falls back on the action's text when no tool tip was set, so an unset tip doesn't
    // read as empty. That is why an empty expectation turns the check off and doesn't demand an
    // empty tip.
    if (!toolTip.isEmpty())
        QCOMPARE(a->toolTip(), toolTip);
}

// Areas and features travel as int, so they are compared as plain numbers. In Qt the left, right,
// top and bottom areas are 1, 2, 4 and 8, which makes rightTopBottom 2 + 4 + 8 = 14. Among the
// features, movable is 2 and floatable is 4, so the TAMREK row expects 6 and the BORV row 2.
void FormStructureTest::docksSitWhereTheyBelong_data() {
    QTest::addColumn<QString>("dock");
    QTest::addColumn<int>("area");
    QTest::addColumn<int>("features");
    QTest::addColumn<int>("allowedAreas");
    QTest::addColumn<QString>("title");
    // The left area is missing from this mask, so a dock that uses it can't be docked on the side
    // where the OTDR dock sits.
    const int rightTopBottom =
        Qt::RightDockWidgetArea | Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea;
    // With no features at all the user can't close, move or float this dock, and the only area it
    // allows is the one it already occupies.
    QTest::newRow("otdrFixedLeft")
        << "OTDRdockWidget" << int(Qt::LeftDockWidgetArea) << int(QDockWidget::NoDockWidgetFeatures)
        << int(Qt::LeftDockWidgetArea) << "OTDR";
    QTest::newRow("meaFixedRight")
        << "dockWidget_Mea" << int(Qt::RightDockWidgetArea)
        << int(QDockWidget::NoDockWidgetFeatures) << rightTopBottom << "";
    QTest::newRow("borvMovableOnly") << "dockWidget_BORV_Ctrl" << int(Qt::RightDockWidgetArea)
                                     << int(QDockWidget::DockWidgetMovable) << rightTopBottom << "";
    QTest::newRow("tamrekMovableFloatable")
        << "dockWidget_TAMREK_Ctrl" << int(Qt::RightDockWidgetArea)
        << int(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable) << rightTopBottom
        << "";
}

void FormStructureTest::docksSitWhereTheyBelong() {
    QFETCH(QString, dock);
    QFETCH(int, area);
    QFETCH(int, features);
    QFETCH(int, allowedAreas);
    QFETCH(QString, title);
    const BuiltForm form;
    form.host->show();
    // The dock is examined in a window that is on screen, so the comparisons hold for the state
    // after the first layout. If the window isn't exposed in time, the row fails here.
    QVERIFY(QTest::qWaitForWindowExposed(form.host.get()));
    QDockWidget* d = form.host->findChild<QDockWidget*>(dock);
    QVERIFY(d);
    // The main window has to be asked for the area, because a dock widget itself reports which
    // areas it allows, not the one it was placed in.
    QCOMPARE(int(form.host->dockWidgetArea(d)), area);
    QCOMPARE(int(d->features()), features);
    QCOMPARE(int(d->allowedAreas()), allowedAreas);
    QCOMPARE(d->windowTitle(), title);
}

// Reads the vertical order of the three right docks from their geometry. The window must be
// exposed first, because the docks get their real positions only once the window has been laid
// out.
void FormStructureTest::rightDocksStackMeaBorvTamrek() {
    const BuiltForm form;
    form.host->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.host.get()));
    const Ui_QTmodule& ui = form.ui;
    // The docks share the main window as parent, so their coordinates can be compared. bottom() of
    // a QRect is top + height - 1: a dock at top 0 with height 100 ends at 99, and a neighbour
    // starting at 100 passes. Docks placed side by side start at the same height and fail.
    QVERIFY(ui.dockWidget_Mea->geometry().bottom() < ui.dockWidget_BORV_Ctrl->geometry().top());
    QVERIFY(ui.dockWidget_BORV_Ctrl->geometry().bottom() <
            ui.dockWidget_TAMREK_Ctrl->geometry().top());
}

// The main window puts its plot into widget_otdr with a layout of its own; anything the form
// left there would fight it.
void FormStructureTest::centralAreaLeavesPlotHostEmpty() {
    const BuiltForm form;
    const Ui_QTmodule& ui = form.ui;
    QCOMPARE(ui.tabWidget_2->currentIndex(), 0);
    QCOMPARE(ui.tabWidget_2->count(), 2);
    // The test sets up no translator of its own. It expects a Chinese title here while the menu
    // test expects English ones, and both are compared as exact strings.
    QCOMPARE(ui.tabWidget_2->tabText(0), QStringLiteral("通讯收发"));
    QCOMPARE(ui.tabWidget_2->tabText(1), QStringLiteral("SOR"));
    // A vertical splitter stacks its children from top to bottom, so index 0 is the upper part and
    // the event table lies below it. Swapping the two in the form fails the widget checks.
    QCOMPARE(ui.splitter->orientation(), Qt::Vertical);
    QCOMPARE(ui.splitter->count(), 2);
    QCOMPARE(ui.splitter->widget(0), ui.widget);
    QCOMPARE(ui.splitter->widget(1), ui.tableWidget_event);
    // Both this check and the next are needed: a QLayout isn't a QWidget, so the search for child
    // widgets would miss an empty layout. Qt doesn't install a second layout on a widget that
    // already has one.
    QVERIFY(!ui.widget_otdr->layout());
    // findChildren() searches all levels, so a widget nested deep inside would be found as well.
    QVERIFY(ui.widget_otdr->findChildren<QWidget*>().isEmpty());
}

// The event row expects 7 columns and no rows, the parameter row 1 column and 12 rows, and the
// result row 1 column and 7 rows.
void FormStructureTest::tablesCarryHeadersOnly_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("rows"); // empty: the table has no rows
    // The Loss and Ref. headers have full-width brackets, while the other columns with brackets
    // use plain ones. The comparison is exact, so changing the brackets in the form alone makes
    // this row fail.
    QTest::newRow("event") << "tableWidget_event"
                           << QStringList{"NO.",        "Type",       "Dis./Len.(km)",
                                          "Loss（dB）", "Ref.（dB）", "Atten.(dB/km)",
                                          "C.Loss(dB)"}
                           << QStringList{};
    QTest::newRow("parameters") << "tableWidget_MeaParam" << QStringList{"Parameters"}
                                << QStringList{
                                       "Range distance", "Pulse width",    "Measuring time",
                                       "Wavelength",     "Measuring mode", "IOR",
                                       "Loss threshold", "Ref. threshold", "Scatter coefficient",
                                       "End threshold",  "Accuracy",       "Ghost"};
    QTest::newRow("results") << "tableWidget_MeaResult" << QStringList{"Results"}
                             << QStringList{"Fiber Length",   "Total Loss", "Atten.(dB/km)",
                                            "Measuring data", "A-B Dis.",   "A-B Atten.",
                                            "A-B (dB/km)"};
}

void FormStructureTest::tablesCarryHeadersOnly() {
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, rows);
    const BuiltForm form;
    const QTableWidget* t = form.host->findChild<QTableWidget*>(table);
    QVERIFY(t);
    QCOMPARE(headerTexts(t, Qt::Horizontal), columns);
    // An empty list here demands a table with zero rows. It doesn't skip the check, unlike the
    // empty tool tip in the action test.
    if (rows.isEmpty())
        QCOMPARE(t->rowCount(), 0);
    else
        QCOMPARE(headerTexts(t, Qt::Vertical), rows);
    // item() returns null for a cell that was never given an item, so a cell with an item but no
    // text fails too. The message gives row and column, such as cell 3,0. The event table has no
    // rows, so for it the loop ends at once.
    for (int r = 0; r < t->rowCount(); ++r)
        for (int c = 0; c < t->columnCount(); ++c)
            QVERIFY2(!t->item(r, c), qPrintable(QStringLiteral("cell %1,%2").arg(r).arg(c)));
}

// The main window inserts the legend rows above the spacer.
void FormStructureTest::legendBoxHoldsOnlyItsSpacer() {
    const BuiltForm form;
    const QVBoxLayout* legend = form.ui.verticalLayout_Legend;
    // count() includes widgets, nested layouts and spacers alike, so a sample legend row left in
    // the form would make it 2.
    QCOMPARE(legend->count(), 1);
    // spacerItem() is null for an item that holds a widget or a layout, so a single item of the
    // wrong kind fails as well. The count check before it ensures that item 0 exists.
    QVERIFY(legend->itemAt(0)->spacerItem());
}

// Pairs each object with the slot name that Qt's connection by name looks for: on_, the object
// name, an underscore and the signal. pushButtonClear thus gives on_pushButtonClear_clicked. Seven
// buttons and one table make 8 rows.
void FormStructureTest::slotsConnectedByName_data() {
    QTest::addColumn<QString>("object");
    QTest::addColumn<QByteArray>("slot");
    const char* const buttons[] = {"pushButton_MeaSettings", "pushButton_MeaStartEnd",
                                   "pushButton_SaveSor",     "pushButton_connectModule",
                                   "pushButtonClear",        "pushButton_userCMD",
                                   "pushButton_userClear"};
    // Starting from a QByteArray makes the plus signs join text, as two bare character pointers
    // can't be added. The result also has the type of the slot column, whereas a bare literal
    // streamed into a row is stored as a QString.
    for (const char* b : buttons)
        QTest::newRow(b) << QString::fromLatin1(b)
                         << QByteArray("on_") + b + QByteArray("_clicked");
    QTest::newRow("tableWidget_event")
        << "tableWidget_event" << QByteArray("on_tableWidget_event_cellClicked");
}

// Each signal reaches its own slot once and no other.
void FormStructureTest::slotsConnectedByName() {
    QFETCH(QString, object);
    QFETCH(QByteArray, slot);
    const BuiltForm form;
    // Looking for a plain QObject lets one lookup serve the buttons and the table. The casts below
    // then decide how the signal is raised.
    QObject* o = form.host->findChild<QObject*>(object);
    QVERIFY(o);
    if (auto* button = qobject_cast<QAbstractButton*>(o)) {
        // click() works without showing the window but does nothing on a disabled button. A button
        // that starts disabled would fail with 0 calls, so this also requires these buttons to
        // start enabled.
        button->click();
    } else {
        auto* table = qobject_cast<QTableWidget*>(o);
        QVERIFY(table);
        // The signal is emitted directly, so cell 2,5 needn't exist, and in a fresh event table,
        // which has no rows, it doesn't. Two different numbers make swapped arguments show up.
        emit table->cellClicked(2, 5);
        QCOMPARE(form.host->lastRow(), 2);
        QCOMPARE(form.host->lastColumn(), 5);
    }
    // A count of 0 means that the slot isn't connected, and 2 that it is connected twice, for
    // example by name and again by hand. The total must be 1 as well, which rules out that the
    // signal also reached another slot.
    QCOMPARE(form.host->calls(slot), 1);
    QCOMPARE(form.host->totalCalls(), 1);
}

// Each entry becomes a row with a lookup of its own, so the order of the entries has no effect.
// Renaming one of these objects in the form, or changing its type, needs the same change here.
void FormStructureTest::mainWindowFindsEveryNamedObject_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    struct Named {
        const char* name;
        const char* className;
    };
    // The second string is the object's own class and not a base class: textBrowserCMD is listed
    // as QTextBrowser although that derives from QTextEdit, and widget_otdr has to be a plain
    // QWidget.
    static const Named contract[] = {
        {"actionOpenSor", "QAction"},
        {"actionSaveSor", "QAction"},
        {"actionResaveSor", "QAction"},
        {"actionSettings", "QAction"},
        {"action2_2", "QAction"},
        {"actionManual", "QAction"},
        {"actionAbout", "QAction"},
        {"actionTools_OTDR", "QAction"},
        {"actionTools_ComCtrl", "QAction"},
        {"actionIP", "QAction"},
        {"actiona", "QAction"},
        {"actionUpdate", "QAction"},
        {"actionAboutModule", "QAction"},
        {"actionConnect", "QAction"},
        {"actionSelectModule", "QAction"},
        {"actionTestMode", "QAction"},
        {"actionChinese", "QAction"},
        {"actionEnglish", "QAction"},
        {"actionCheck_tool", "QAction"},
        {"statusBar", "QStatusBar"},
        {"splitter", "QSplitter"},
        {"widget_otdr", "QWidget"},
        {"widget_debug", "QWidget"},
        {"tabWidget_2", "QTabWidget"},
        {"tab_3", "QWidget"},
        {"tab_2", "QWidget"},
        {"textBrowserCMD", "QTextBrowser"},
        {"pushButtonClear", "QPushButton"},
        {"textEdit_CMD", "QTextEdit"},
        {"pushButton_userCMD", "QPushButton"},
        {"pushButton_userClear", "QPushButton"},
        {"label_SorFilePath", "QLabel"},
        {"label_LC", "QLabel"},
        {"label_BC", "QLabel"},
        {"label_XSMK", "QLabel"},
        {"label_SJMK", "QLabel"},
        {"label_PJSJ", "QLabel"},
        {"label_YXSJ", "QLabel"},
        {"label_ZDS", "QLabel"},
        {"label_QSGL", "QLabel"},
        {"label_BCSJ", "QLabel"},
        {"label_WJBB", "QLabel"},
        {"label_ZSL", "QLabel"},
        {"label_HSXS", "QLabel"},
        {"label_fLT", "QLabel"},
        {"label_fRT", "QLabel"},
        {"label_fET", "QLabel"},
        {"label_DJJ", "QLabel"},
        {"label_Language", "QLabel"},
        {"label_LenUnit", "QLabel"},
        {"label_evenNum", "QLabel"},
        {"label_JSSJXH", "QLabel"},
        {"label_ZZH", "QLabel"},
        {"label_QJSJXS", "QLabel"},
        {"label_GXCD", "QLabel"},
        {"label_GYGS", "QLabel"},
        {"label_GYQS", "QLabel"},
        {"label_GYLX", "QLabel"},
        {"label_GLBX", "QLabel"},
        {"label_GXBS", "QLabel"},
        {"label_A", "QLabel"},
        {"label_B", "QLabel"},
        {"label_Supplier", "QLabel"},
        {"label_MKXH", "QLabel"},
        {"label_OptlModeSN", "QLabel"},
        {"label_ModuleVer", "QLabel"},
        {"label_AlgVer", "QLabel"},
        {"tableWidget_event", "QTableWidget"},
        {"OTDRdockWidget", "QDockWidget"},
        {"pushButton_MeaSettings", "QPushButton"},
        {"pushButton_MeaStartEnd", "QPushButton"},
        {"pushButton_SaveSor", "QPushButton"},
        {"pushButton_connectModule", "QPushButton"},
        {"dockWidget_Mea", "QDockWidget"},
        {"scrollArea_MeaList", "QScrollArea"},
        {"verticalLayout_Legend", "QVBoxLayout"},
        {"tableWidget_MeaParam", "QTableWidget"},
        {"tableWidget_MeaResult", "QTableWidget"},
        {"dockWidget_BORV_Ctrl", "QDockWidget"},
        {"dockWidget_TAMREK_Ctrl", "QDockWidget"},
        // The command panels: every row widget the window wires or reads.
        {"tabWidget", "QTabWidget"},
        {"textEdit1_0_0", "QTextEdit"},
        {"comboBox1_0_2", "QComboBox"},
        {"comboBox1_0_1", "QComboBox"},
        {"pushButton1_0_10", "QPushButton"},
        {"textEdit1_1_0", "QTextEdit"},
        {"comboBox1_1_2", "QComboBox"},
        {"comboBox1_1_1", "QComboBox"},
        {"pushButton1_1_10", "QPushButton"},
        {"textEdit1_2_0", "QTextEdit"},
        {"comboBox1_2_2", "QComboBox"},
        {"spinBox1_2_3", "QSpinBox"},
        {"comboBox1_2_1", "QComboBox"},
        {"pushButton1_2_10", "QPushButton"},
        {"textEdit1_3_0", "QTextEdit"},
        {"comboBox1_3_2", "QComboBox"},
        {"comboBox1_3_3", "QComboBox"},
        {"comboBox1_3_4", "QComboBox"},
        {"comboBox1_3_5", "QComboBox"},
        {"comboBox1_3_6", "QComboBox"},
        {"comboBox1_3_1", "QComboBox"},
        {"pushButton1_3_10", "QPushButton"},
        {"textEdit1_4_0", "QTextEdit"},
        {"comboBox1_4_2", "QComboBox"},
        {"comboBox1_4_1", "QComboBox"},
        {"pushButton1_4_10", "QPushButton"},
        {"textEdit1_5_0", "QTextEdit"},
        {"doubleSpinBox1_5_2", "QDoubleSpinBox"},
        {"comboBox1_5_1", "QComboBox"},
        {"pushButton1_5_10", "QPushButton"},
        {"textEdit1_6_0", "QTextEdit"},
        {"doubleSpinBox1_6_2", "QDoubleSpinBox"},
        {"comboBox1_6_1", "QComboBox"},
        {"pushButton1_6_10", "QPushButton"},
        {"textEdit1_7_0", "QTextEdit"},
        {"spinBox1_7_2", "QSpinBox"},
        {"comboBox1_7_1", "QComboBox"},
        {"pushButton1_7_10", "QPushButton"},
        {"textEdit1_8_0", "QTextEdit"},
        {"doubleSpinBox1_8_2", "QDoubleSpinBox"},
        {"comboBox1_8_1", "QComboBox"},
        {"pushButton1_8_10", "QPushButton"},
        {"textEdit1_9_0", "QTextEdit"},
        {"doubleSpinBox1_9_2", "QDoubleSpinBox"},
        {"comboBox1_9_1", "QComboBox"},
        {"pushButton1_9_10", "QPushButton"},
        {"textEdit1_10_0", "QTextEdit"},
        {"comboBox1_10_1", "QComboBox"},
        {"pushButton1_10_10", "QPushButton"},
        {"textEdit2_0_0", "QTextEdit"},
        {"comboBox2_0_2", "QComboBox"},
        {"comboBox2_0_1", "QComboBox"},
        {"pushButton2_0_10", "QPushButton"},
        {"textEdit2_1_0", "QTextEdit"},
        {"comboBox2_1_1", "QComboBox"},
        {"pushButton2_1_10", "QPushButton"},
        {"textEdit2_2_0", "QTextEdit"},
        {"comboBox2_2_2", "QComboBox"},
        {"comboBox2_2_1", "QComboBox"},
        {"pushButton2_2_10", "QPushButton"},
        {"textEdit3_0_0", "QTextEdit"},
        {"dateEdit3_0_2", "QDateEdit"},
        {"timeEdit3_0_3", "QTimeEdit"},
        {"spinBox3_0_4", "QSpinBox"},
        {"comboBox3_0_1", "QComboBox"},
        {"pushButton3_0_10", "QPushButton"},
        {"textEdit3_1_0", "QTextEdit"},
        {"comboBox3_1_1", "QComboBox"},
        {"comboBox3_1_2", "QComboBox"},
        {"comboBox3_1_3", "QComboBox"},
        {"comboBox3_1_4", "QComboBox"},
        {"comboBox3_1_5", "QComboBox"},
        {"pushButton3_1_10", "QPushButton"},
        {"textEdit3_2_0", "QTextEdit"},
        {"comboBox3_2_1", "QComboBox"},
        {"pushButton3_2_10", "QPushButton"},
        {"textEdit3_3_0", "QTextEdit"},
        {"spinBox3_3_2", "QSpinBox"},
        {"comboBox3_3_1", "QComboBox"},
        {"pushButton3_3_10", "QPushButton"},
        {"textEdit4_0_0", "QTextEdit"},
        {"comboBox4_0_1", "QComboBox"},
        {"pushButton4_0_10", "QPushButton"},
        {"textEdit4_1_0", "QTextEdit"},
        {"comboBox4_1_1", "QComboBox"},
        {"doubleSpinBox4_1_2", "QDoubleSpinBox"},
        {"doubleSpinBox4_1_3", "QDoubleSpinBox"},
        {"spinBox4_1_4", "QSpinBox"},
        {"comboBox4_1_5", "QComboBox"},
        {"pushButton4_1_10", "QPushButton"},
        {"textEdit4_2_0", "QTextEdit"},
        {"comboBox4_2_1", "QComboBox"},
        {"pushButton4_2_10", "QPushButton"},
        {"textEdit4_3_0", "QTextEdit"},
        {"comboBox4_3_1", "QComboBox"},
        {"spinBox4_3_2", "QSpinBox"},
        {"pushButton4_3_10", "QPushButton"},
        {"textEdit4_5_0", "QTextEdit"},
        {"comboBox4_5_1", "QComboBox"},
        {"doubleSpinBox4_5_2", "QDoubleSpinBox"},
        {"doubleSpinBox4_5_3", "QDoubleSpinBox"},
        {"pushButton4_5_10", "QPushButton"},
        {"textEdit4_6_0", "QTextEdit"},
        {"comboBox4_6_1", "QComboBox"},
        {"doubleSpinBox4_6_2", "QDoubleSpinBox"},
        {"doubleSpinBox4_6_3", "QDoubleSpinBox"},
        {"pushButton4_6_10", "QPushButton"},
        {"textEdit4_7_0", "QTextEdit"},
        {"comboBox4_7_1", "QComboBox"},
        {"doubleSpinBox4_7_2", "QDoubleSpinBox"},
        {"doubleSpinBox4_7_3", "QDoubleSpinBox"},
        {"pushButton4_7_10", "QPushButton"},
        {"textEdit4_8_0", "QTextEdit"},
        {"comboBox4_8_1", "QComboBox"},
        {"doubleSpinBox4_8_2", "QDoubleSpinBox"},
        {"pushButton4_8_10", "QPushButton"},
        {"textEdit4_4_0", "QTextEdit"},
        {"comboBox4_4_1", "QComboBox"},
        {"doubleSpinBox4_4_2", "QDoubleSpinBox"},
        {"doubleSpinBox4_4_3", "QDoubleSpinBox"},
        {"doubleSpinBox4_4_4", "QDoubleSpinBox"},
        {"doubleSpinBox4_4_5", "QDoubleSpinBox"},
        {"doubleSpinBox4_4_6", "QDoubleSpinBox"},
        {"pushButton4_4_10", "QPushButton"},
        {"textEdit5_0_0", "QTextEdit"},
        {"comboBox5_0_1", "QComboBox"},
        {"pushButton5_0_10", "QPushButton"},
        {"textEdit5_1_0", "QTextEdit"},
        {"comboBox5_1_1", "QComboBox"},
        {"pushButton5_1_10", "QPushButton"},
        {"textEdit5_2_0", "QTextEdit"},
        {"comboBox5_2_1", "QComboBox"},
        {"pushButton5_2_10", "QPushButton"},
        {"textEdit6_0_0", "QTextEdit"},
        {"spinBox6_0_2", "QSpinBox"},
        {"spinBox6_0_3", "QSpinBox"},
        {"spinBox6_0_4", "QSpinBox"},
        {"comboBox6_0_5", "QComboBox"},
        {"comboBox6_0_6", "QComboBox"},
        {"comboBox6_0_7", "QComboBox"},
        {"comboBox6_0_1", "QComboBox"},
        {"pushButton6_0_10", "QPushButton"},
        {"textEdit6_1_0", "QTextEdit"},
        {"doubleSpinBox6_1_2", "QDoubleSpinBox"},
        {"doubleSpinBox6_1_3", "QDoubleSpinBox"},
        {"comboBox6_1_1", "QComboBox"},
        {"pushButton6_1_10", "QPushButton"},
        {"textEdit6_2_0", "QTextEdit"},
        {"comboBox6_2_2", "QComboBox"},
        {"comboBox6_2_3", "QComboBox"},
        {"comboBox6_2_4", "QComboBox"},
        {"comboBox6_2_1", "QComboBox"},
        {"pushButton6_2_10", "QPushButton"},
        {"textEdit6_3_0", "QTextEdit"},
        {"comboBox6_3_1", "QComboBox"},
        {"pushButton6_3_10", "QPushButton"},
        {"textEdit7_0_0", "QTextEdit"},
        {"comboBox7_0_1", "QComboBox"},
        {"pushButton7_0_10", "QPushButton"},
        {"textEdit7_1_0", "QTextEdit"},
        {"comboBox7_1_1", "QComboBox"},
        {"pushButton7_1_10", "QPushButton"},
        {"textEdit7_2_0", "QTextEdit"},
        {"comboBox7_2_1", "QComboBox"},
        {"pushButton7_2_10", "QPushButton"},
        {"textEdit7_3_0", "QTextEdit"},
        {"comboBox7_3_2", "QComboBox"},
        {"comboBox7_3_1", "QComboBox"},
        {"pushButton7_3_10", "QPushButton"},
        {"textEdit7_4_0", "QTextEdit"},
        {"comboBox7_4_2", "QComboBox"},
        {"comboBox7_4_1", "QComboBox"},
        {"pushButton7_4_10", "QPushButton"},
        {"tabWidget_TK_Ctrl", "QTabWidget"},
        {"comboBoxTcpOtdrMode", "QComboBox"},
        {"comboBox_5", "QComboBox"},
        {"comboBoxTcpEnableRef", "QComboBox"},
        {"spinBoxTcpRefTime", "QSpinBox"},
        {"comboBoxTcpWave", "QComboBox"},
        {"comboBoxTcpDisRange", "QComboBox"},
        {"comboBoxTcpPulse", "QComboBox"},
        {"comboBoxTcpMeaTime", "QComboBox"},
        {"doubleSpinTcpRefractive", "QDoubleSpinBox"},
        {"spinBoxTcpET", "QSpinBox"},
        {"spinBoxTcpNRT", "QSpinBox"},
        {"comboBox3_1_40", "QComboBox"},
        {"pushButtonTcpMeaSend", "QPushButton"},
        {"comboBoxTcpCancel", "QComboBox"},
        {"comboBox3_1_41", "QComboBox"},
        {"pushButtonTcpCancelSend", "QPushButton"},
        {"comboBoxTcpIP", "QComboBox"},
        {"comboBoxTcpMask", "QComboBox"},
        {"comboBoxTcpGateway", "QComboBox"},
        {"comboBox3_1_36", "QComboBox"},
        {"pushButtonTcpSend", "QPushButton"},
        {"textEdit3_1_30", "QTextEdit"},
        {"comboBox3_1_44", "QComboBox"},
        {"pushButtonTcpCheckmeaStatusSend", "QPushButton"},
        {"doubleSpinBoxTcpRT", "QDoubleSpinBox"},
        {"comboBoxTcpSample", "QComboBox"},
        {"comboBoxTcpGhost", "QComboBox"},
        {"comboBox3_1_45", "QComboBox"},
        {"pushButtonSetMeaParamSend", "QPushButton"},
        {"spinBoxTcpResetTime", "QSpinBox"},
        {"comboBox3_1_43", "QComboBox"},
        {"pushButtonTcpResetSend", "QPushButton"},
        {"textEdit3_1_32", "QTextEdit"},
        {"comboBox3_1_46", "QComboBox"},
        {"pushButton3_1_42", "QPushButton"},
        {"textEdit3_1_33", "QTextEdit"},
        {"comboBox3_1_47", "QComboBox"},
        {"pushButton3_1_43", "QPushButton"},
        {"textEdit3_1_34", "QTextEdit"},
        {"comboBox3_1_48", "QComboBox"},
        {"pushButton3_1_44", "QPushButton"},
        {"textEdit3_1_35", "QTextEdit"},
        {"comboBox3_1_49", "QComboBox"},
        {"pushButton3_1_45", "QPushButton"},
        {"textEdit3_1_36", "QTextEdit"},
        {"comboBox3_1_50", "QComboBox"},
        {"pushButton3_1_46", "QPushButton"},
        {"textEditUartIP", "QTextEdit"},
        {"comboBoxUartIPBox", "QComboBox"},
        {"comboBoxUartIP", "QComboBox"},
        {"comboBoxUartMask", "QComboBox"},
        {"comboBoxUartGateway", "QComboBox"},
        {"pushButtonUartIpSend", "QPushButton"},
        {"textEditUartVlan", "QTextEdit"},
        {"textEditUartVlanParam", "QTextEdit"},
        {"comboBoxUartVlanBox", "QComboBox"},
        {"pushButtonUartVlanSend", "QPushButton"},
        {"textEditUartIPReset", "QTextEdit"},
        {"comboBox3_1_11", "QComboBox"},
        {"pushButtonUartIPResetSend", "QPushButton"},
        {"textEditUartSystemReset", "QTextEdit"},
        {"comboBox3_1_12", "QComboBox"},
        {"pushButtonUartSystemResetSend", "QPushButton"},
        {"textEditUartModuleVer", "QTextEdit"},
        {"comboBox3_1_13", "QComboBox"},
        {"pushButtonUartModuleVerSend", "QPushButton"},
        {"textEditUartApd", "QTextEdit"},
        {"comboBox3_1_14", "QComboBox"},
        {"pushButtonUartApdSend", "QPushButton"},
        {"textEditUartCpu", "QTextEdit"},
        {"comboBox3_1_15", "QComboBox"},
        {"pushButtonUartCpuSend", "QPushButton"},
        {"textEditGetWave", "QTextEdit"},
        {"comboBox3_1_16", "QComboBox"},
        {"pushButtonGetWaveSend", "QPushButton"},
        {"textEditUartSN", "QTextEdit"},
        {"comboBox3_1_17", "QComboBox"},
        {"pushButtonUartSNSend", "QPushButton"},
        {"textEditUartldapdcfg", "QTextEdit"},
        {"comboBox3_1_18", "QComboBox"},
        {"pushButtonUartldapdcfgSend", "QPushButton"},
        {"textEditFile", "QTextEdit"},
        {"comboBox3_1_19", "QComboBox"},
        {"pushButtonSavemergeSend", "QPushButton"},
        {"textEditCalib", "QTextEdit"},
        {"comboBox3_1_20", "QComboBox"},
        {"pushButtonRs232caliSend", "QPushButton"},
    };
    // With the object name as tag, a failing row names the object at once, and a single row can be
    // picked on the command line.
    for (const Named& n : contract)
        QTest::newRow(n.name) << QString::fromLatin1(n.name) << QString::fromLatin1(n.className);
}

// The window reaches these by name; a second object of the same name would shadow the first.
void FormStructureTest::mainWindowFindsEveryNamedObject() {
    QFETCH(QString, name);
    QFETCH(QString, className);
    // The search covers all descendants of the host but not the host itself, and it matches the
    // whole name. More than 300 rows read this same form, so nothing in this test may change it.
    const QList<QObject*> found = m_shared->host->findChildren<QObject*>(name);
    // A size of 0 means that the object is missing or has no parent below the host, and 2 means
    // that a name is used twice. A failure returns from the test, so first() is reached only with
    // exactly one entry.
    QCOMPARE(found.size(), 1);
    // className() gives the class the object was really created as. A subclass put in its place
    // therefore fails, where a qobject_cast would accept it.
    QCOMPARE(QString::fromLatin1(found.first()->metaObject()->className()), className);
}

// Destroys the shared form while the application object still exists. Without this the form would
// stay until the test object itself is destroyed.
void FormStructureTest::cleanupTestCase() { m_shared.reset(); }

// Widgets need a QApplication, which this macro provides; the guiless variant in the preview test
// creates only a QCoreApplication. The moc include that follows is needed because the class with
// Q_OBJECT stands in a source file.
QTEST_MAIN(FormStructureTest)
#include "tst_formstructure.moc"
