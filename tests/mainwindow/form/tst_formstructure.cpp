#include "tests/mainwindow/form/formfixture.h"

#include <QAbstractButton>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

namespace {

QStringList actionNames(const QList<QAction*>& actions) {
    QStringList names;
    for (const QAction* a : actions)
        names.append(a->objectName());
    return names;
}

QStringList headerTexts(const QTableWidget* table, Qt::Orientation orientation) {
    QStringList texts;
    const int n = orientation == Qt::Horizontal ? table->columnCount() : table->rowCount();
    for (int i = 0; i < n; ++i) {
        const QTableWidgetItem* item = orientation == Qt::Horizontal
                                           ? table->horizontalHeaderItem(i)
                                           : table->verticalHeaderItem(i);
        texts.append(item ? item->text() : QStringLiteral("<no item>"));
    }
    return texts;
}

} // namespace

class FormStructureTest : public QObject {
    Q_OBJECT
private slots:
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
};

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
    const ScopedTranslator translator(language);
    QVERIFY(language.isEmpty() || translator.loaded());
    const BuiltForm form;
    QVERIFY2(form.warnings.isEmpty(), qPrintable(form.warnings.join('\n')));
}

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
    QCOMPARE(form.host->size(), QSize(1533, 850));
    QCOMPARE(form.host->windowTitle(), QStringLiteral("Kestrane"));
}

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
    QCOMPARE(entries.size(), 7);
    const QMenu* menu = entries.at(position)->menu();
    QVERIFY(menu);
    QCOMPARE(menu->title(), title);
    QCOMPARE(actionNames(menu->actions()), actions);
}

void FormStructureTest::orphanActionsStayOutOfMenus_data() {
    QTest::addColumn<QString>("action");
    for (const char* name : {"actionSettings", "action2_2", "actionTools_OTDR", "actiona"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void FormStructureTest::orphanActionsStayOutOfMenus() {
    QFETCH(QString, action);
    const BuiltForm form;
    const QAction* a = form.host->findChild<QAction*>(action);
    QVERIFY(a);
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
    if (!toolTip.isEmpty())
        QCOMPARE(a->toolTip(), toolTip);
}

void FormStructureTest::docksSitWhereTheyBelong_data() {
    QTest::addColumn<QString>("dock");
    QTest::addColumn<int>("area");
    QTest::addColumn<int>("features");
    QTest::addColumn<int>("allowedAreas");
    QTest::addColumn<QString>("title");
    const int rightTopBottom =
        Qt::RightDockWidgetArea | Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea;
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
    QVERIFY(QTest::qWaitForWindowExposed(form.host.get()));
    QDockWidget* d = form.host->findChild<QDockWidget*>(dock);
    QVERIFY(d);
    QCOMPARE(int(form.host->dockWidgetArea(d)), area);
    QCOMPARE(int(d->features()), features);
    QCOMPARE(int(d->allowedAreas()), allowedAreas);
    QCOMPARE(d->windowTitle(), title);
}

void FormStructureTest::rightDocksStackMeaBorvTamrek() {
    const BuiltForm form;
    form.host->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.host.get()));
    const Ui_QTmodule& ui = form.ui;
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
    QCOMPARE(ui.tabWidget_2->tabText(0), QStringLiteral("通讯收发"));
    QCOMPARE(ui.tabWidget_2->tabText(1), QStringLiteral("SOR"));
    QCOMPARE(ui.splitter->orientation(), Qt::Vertical);
    QCOMPARE(ui.splitter->count(), 2);
    QCOMPARE(ui.splitter->widget(0), ui.widget);
    QCOMPARE(ui.splitter->widget(1), ui.tableWidget_event);
    QVERIFY(!ui.widget_otdr->layout());
    QVERIFY(ui.widget_otdr->findChildren<QWidget*>().isEmpty());
}

void FormStructureTest::tablesCarryHeadersOnly_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("rows"); // empty: the table has no rows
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
    if (rows.isEmpty())
        QCOMPARE(t->rowCount(), 0);
    else
        QCOMPARE(headerTexts(t, Qt::Vertical), rows);
    for (int r = 0; r < t->rowCount(); ++r)
        for (int c = 0; c < t->columnCount(); ++c)
            QVERIFY2(!t->item(r, c), qPrintable(QStringLiteral("cell %1,%2").arg(r).arg(c)));
}

// The main window inserts the legend rows above the spacer.
void FormStructureTest::legendBoxHoldsOnlyItsSpacer() {
    const BuiltForm form;
    const QVBoxLayout* legend = form.ui.verticalLayout_Legend;
    QCOMPARE(legend->count(), 1);
    QVERIFY(legend->itemAt(0)->spacerItem());
}

void FormStructureTest::slotsConnectedByName_data() {
    QTest::addColumn<QString>("object");
    QTest::addColumn<QByteArray>("slot");
    const char* const buttons[] = {"pushButton_MeaSettings", "pushButton_MeaStartEnd",
                                   "pushButton_SaveSor",     "pushButton_connectModule",
                                   "pushButtonClear",        "pushButton_userCMD",
                                   "pushButton_userClear"};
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
    QObject* o = form.host->findChild<QObject*>(object);
    QVERIFY(o);
    if (auto* button = qobject_cast<QAbstractButton*>(o)) {
        button->click();
    } else {
        auto* table = qobject_cast<QTableWidget*>(o);
        QVERIFY(table);
        emit table->cellClicked(2, 5);
        QCOMPARE(form.host->lastRow(), 2);
        QCOMPARE(form.host->lastColumn(), 5);
    }
    QCOMPARE(form.host->calls(slot), 1);
    QCOMPARE(form.host->totalCalls(), 1);
}

void FormStructureTest::mainWindowFindsEveryNamedObject_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    struct Named {
        const char* name;
        const char* className;
    };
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
    };
    for (const Named& n : contract)
        QTest::newRow(n.name) << QString::fromLatin1(n.name) << QString::fromLatin1(n.className);
}

// The window reaches these by name; a second object of the same name would shadow the first.
void FormStructureTest::mainWindowFindsEveryNamedObject() {
    QFETCH(QString, name);
    QFETCH(QString, className);
    const BuiltForm form;
    const QList<QObject*> found = form.host->findChildren<QObject*>(name);
    QCOMPARE(found.size(), 1);
    QCOMPARE(QString::fromLatin1(found.first()->metaObject()->className()), className);
}

QTEST_MAIN(FormStructureTest)
#include "tst_formstructure.moc"
