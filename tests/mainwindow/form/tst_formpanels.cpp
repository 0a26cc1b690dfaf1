/*
 * Checks the start state of the form's two command panels: which widgets a row has, where they
 * stand, and the ranges, values and enabled states they begin with. One form, built in
 * initTestCase, serves the form checks until cleanupTestCase destroys it. BorvRows is the
 * reference for the first panel: one test checks the table itself, and others derive widget names
 * from its N_M strings and look them up in the form. Value boxes of both panels share a column set
 * and checkValueBox, and the last test compares address items with the default from AppSettings.
 */
#include "app/appsettings.h"
#include "app/platform/appseams.h"
#include "tests/mainwindow/form/formfixture.h"

#include <QDateEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QtTest>

#include <iterator>

namespace {

// The BORV rows in command order: the window's row list takes a row's position here as the
// command index it sends, so page N, row M must stand exactly where this table puts it.
struct BorvRow {
    // Must equal the entry's position in BorvRows; borvTableIsInCommandOrder fails otherwise.
    int index;
    const char* row; // "N_M"
    // Serves only to make the test tags readable.
    const char* word;
    // Object name of the row's QLabel, not the text it shows.
    const char* caption;
};

// The index runs on across pages while the row number starts again at 0: 1_10 is command 10, and
// the next entry, 2_0, is command 11. A row inserted in the middle therefore needs new indices for
// all entries after it.
constexpr BorvRow BorvRows[] = {
    {0, "1_0", "LD", "label"},          {1, "1_1", "WLS", "label_2"},
    {2, "1_2", "ALA", "label_3"},       {3, "1_3", "STP", "label_11"},
    {4, "1_4", "APR", "label_4"},       {5, "1_5", "THS", "label_5"},
    {6, "1_6", "THR2", "label_6"},      {7, "1_7", "THF", "label_7"},
    {8, "1_8", "IOR", "label_8"},       {9, "1_9", "BSL2", "label_9"},
    {10, "1_10", "SMPINF", "label_10"}, {11, "2_0", "SRLV", "label_12"},
    {12, "2_1", "GETFILE", "label_13"}, {13, "2_2", "HDFG", "label_16"},
    {14, "3_0", "DATE2", "label_14"},   {15, "3_1", "NET", "label_15"},
    {16, "3_2", "MINF", "label_17"},    {17, "3_3", "CONNTM", "label_18"},
    {18, "4_0", "AUT", "label_19"},     {19, "4_1", "DAT", "label_20"},
    {20, "4_2", "AVE", "label_21"},     {21, "4_3", "EVN2", "label_22"},
    {22, "4_4", "SPLICE", "label_23"},  {23, "4_5", "REFLCT", "label_24"},
    {24, "4_6", "LOS2", "label_25"},    {25, "4_7", "TLOS", "label_26"},
    {26, "4_8", "OFS", "label_27"},     {27, "5_0", "STATUS", "label_28"},
    {28, "5_1", "ERR", "label_29"},     {29, "5_2", "WAV", "label_30"},
    {30, "6_0", "SMPPRM", "label_31"},  {31, "6_1", "APDLD", "label_32"},
    {32, "6_2", "SGLNK", "label_33"},   {33, "6_3", "RDMV", "label_34"},
    {34, "7_0", "INI", "label_35"},     {35, "7_1", "RST", "label_36"},
    {36, "7_2", "SLFTST", "label_37"},  {37, "7_3", "DLMODE", "label_38"},
    {38, "7_4", "DWNLD", "label_39"},
};

// Page number of "N_M" (from 1) and row on that page (from 0).
int pageOf(const QString& row) { return row.section(QLatin1Char('_'), 0, 0).toInt(); }
// Takes the whole part after the underscore, so 1_10 gives 10 and not 0.
int rowOnPage(const QString& row) { return row.section(QLatin1Char('_'), 1, 1).toInt(); }

// The widgets of a row share its N_M and differ in prefix and final number: row 4_4 has
// textEdit4_4_0, comboBox4_4_1 and pushButton4_4_10.
QString textBoxName(const QString& row) { return QStringLiteral("textEdit%1_0").arg(row); }
QString selectorName(const QString& row) { return QStringLiteral("comboBox%1_1").arg(row); }
QString sendButtonName(const QString& row) { return QStringLiteral("pushButton%1_10").arg(row); }

// Gives tags such as 11 SRLV, so that a failing data row shows both its command index and its
// word.
QString rowTag(const BorvRow& r) {
    return QStringLiteral("%1 %2").arg(r.index).arg(QString::fromLatin1(r.word));
}

// Widgets of a layout and of its nested layouts, in the order in which they stand.
void collectWidgets(const QLayout* layout, QList<const QWidget*>& out) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* const item = layout->itemAt(i);
        // An item holds a widget, a nested layout or a spacer; spacers match neither branch and
        // are passed over. Widgets placed inside another widget are not entered, since only
        // layouts are followed.
        if (const QWidget* w = item->widget())
            out.append(w);
        else if (const QLayout* nested = item->layout())
            collectWidgets(nested, out);
    }
}

// The layout that stacks a panel page's rows: the scroll content's grid holds it in cell (0,0).
const QLayout* rowLayoutOf(const QWidget* page) {
    // The empty name lets the type alone decide, and only direct children count, so a scroll area
    // deeper in the page is not picked up.
    const auto* area = page->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    // Null stands for a page without the expected structure; the caller must check for it before
    // collecting widgets.
    if (!area || !area->widget() || !area->widget()->layout())
        return nullptr;
    // cell is null if the grid is empty, and cell->layout() is null if the item is not a layout,
    // so both cases end in the same null result.
    QLayoutItem* const cell = area->widget()->layout()->itemAt(0);
    return cell ? cell->layout() : nullptr;
}

// Index of the first widget with this name, or -1 if there is none. The order checks rely on -1
// lying below every valid position.
int positionOf(const QList<const QWidget*>& order, const QString& name) {
    for (int i = 0; i < order.size(); ++i)
        if (order.at(i)->objectName() == name)
            return i;
    return -1;
}

} // namespace

class FormPanelsTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this before the first test and skips the tests if it fails. A slot ending in
    // _data is not a test itself: it fills the table from which the slot of the same name without
    // the suffix is run, once per row.
    void initTestCase();
    void cleanupTestCase();

    void borvTableIsInCommandOrder();
    void borvRowHasItsWidgetsOnItsPage_data();
    void borvRowHasItsWidgetsOnItsPage();
    void borvPagesEndWithTheirLastRow_data();
    void borvPagesEndWithTheirLastRow();
    void borvFirstPageShownWithItsTitles();
    void borvPageStacksRowsInCommandOrder_data();
    void borvPageStacksRowsInCommandOrder();
    void borvSelectorStartStates_data();
    void borvSelectorStartStates();
    void borvValueBoxes_data();
    void borvValueBoxes();
    void borvDateAndTimeBoxes();
    void borvNetworkBoxesAreEditable_data();
    void borvNetworkBoxesAreEditable();

    void tamrekFirstPageShownWithItsTitles();
    void tamrekComboStartStates_data();
    void tamrekComboStartStates();
    void tamrekValueBoxes_data();
    void tamrekValueBoxes();
    void tamrekVlanParameterStartsAs37a();
    void addressItemsHoldTheSettingsDefault_data();
    void addressItemsHoldTheSettingsDefault();

private:
    // Helpers stay outside the private slots section, because QtTest would run them as tests
    // there.
    void addValueBoxColumns();
    void checkValueBox();

    // The form tests dereference this without a null check, which holds because they run only
    // after initTestCase has succeeded.
    std::unique_ptr<BuiltForm> m_form;
};

// Every check here only reads the form's start state; one build serves them all.
void FormPanelsTest::initTestCase() {
    // This file installs no translator, so the Chinese texts compared below are the form's source
    // strings.
    m_form = std::make_unique<BuiltForm>();
    QVERIFY2(m_form->warnings.isEmpty(), qPrintable(m_form->warnings.join('\n')));
}

void FormPanelsTest::cleanupTestCase() { m_form.reset(); }

// Guards the table the other checks trust: positions 0..38, pages counted from 1, rows from 0.
void FormPanelsTest::borvTableIsInCommandOrder() {
    // Holds one counter per page met so far, so its size is the number of the current page.
    QVector<int> rowsPerPage;
    for (int i = 0; i < int(std::size(BorvRows)); ++i) {
        const BorvRow& r = BorvRows[i];
        QCOMPARE(r.index, i);
        const QString row = QString::fromLatin1(r.row);
        const int page = pageOf(row);
        // A page number that differs from the size must be the next page. At 2_0 the size is 1, a
        // counter is added and the size becomes 2, which matches. A skipped page or a return to an
        // earlier one fails the comparison below, since the size grows by one only.
        if (page != rowsPerPage.size())
            rowsPerPage.append(0);
        QCOMPARE(page, rowsPerPage.size());
        // The counter is compared before it is raised, so it serves both as the row number
        // expected here and, in the end, as the page's row count.
        QCOMPARE(rowOnPage(row), rowsPerPage.last()++);
    }
    // The counts add up to 39, the number of entries in the table.
    QCOMPARE(rowsPerPage, (QVector<int>{11, 3, 4, 9, 3, 4, 5}));
}

void FormPanelsTest::borvRowHasItsWidgetsOnItsPage_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("caption");
    for (const BorvRow& r : BorvRows)
        QTest::newRow(qPrintable(rowTag(r)))
            << QString::fromLatin1(r.row) << QString::fromLatin1(r.caption);
}

void FormPanelsTest::borvRowHasItsWidgetsOnItsPage() {
    QFETCH(QString, row);
    QFETCH(QString, caption);
    // Pages count from 1 and tabs from 0, so row 3_1 is looked for on tab 2. widget() returns null
    // for an index out of range, which the next check catches.
    const QWidget* const page = m_form->ui.tabWidget->widget(pageOf(row) - 1);
    QVERIFY(page);
    // The search covers the whole window, not just the page, so that a widget on the wrong page is
    // told apart from a missing one: the lookup succeeds and the ancestor check at the end fails.
    const QWidget* const host = m_form->host.get();
    const auto* textBox = host->findChild<QTextEdit*>(textBoxName(row));
    const auto* selector = host->findChild<QComboBox*>(selectorName(row));
    const auto* send = host->findChild<QPushButton*>(sendButtonName(row));
    const auto* label = host->findChild<QLabel*>(caption);
    QVERIFY2(textBox, qPrintable(textBoxName(row)));
    QVERIFY2(selector, qPrintable(selectorName(row)));
    QVERIFY2(send, qPrintable(sendButtonName(row)));
    QVERIFY2(label, qPrintable(caption));
    QCOMPARE(send->text(), QStringLiteral("发送"));
    // The casts give the list one element type, which the braces could not deduce from four
    // different pointer types.
    for (const QWidget* w :
         {static_cast<const QWidget*>(textBox), static_cast<const QWidget*>(selector),
          static_cast<const QWidget*>(send), static_cast<const QWidget*>(label)})
        QVERIFY2(page->isAncestorOf(w), qPrintable(w->objectName()));
}

void FormPanelsTest::borvPagesEndWithTheirLastRow_data() {
    QTest::addColumn<QString>("firstMissing");
    // The row after each page's last one, and where command 39 "usbmode" would go.
    for (const char* row : {"1_11", "2_3", "3_4", "4_9", "5_3", "6_4", "7_5", "8_0"})
        QTest::newRow(row) << QString::fromLatin1(row);
}

// A row too many shifts every command index after it.
void FormPanelsTest::borvPagesEndWithTheirLastRow() {
    QFETCH(QString, firstMissing);
    // Pins the number of pages as well, since the name lookups below would not notice an added
    // page whose rows are named differently.
    QCOMPARE(m_form->ui.tabWidget->count(), 7);
    const QWidget* const host = m_form->host.get();
    // Looks for QObject rather than the exact widget type, so that an object of any class bearing
    // one of these names counts as a surplus row.
    for (const QString& name :
         {textBoxName(firstMissing), selectorName(firstMissing), sendButtonName(firstMissing)})
        QVERIFY2(!host->findChild<QObject*>(name), qPrintable(name));
}

void FormPanelsTest::borvFirstPageShownWithItsTitles() {
    const QTabWidget* const tabs = m_form->ui.tabWidget;
    QCOMPARE(tabs->currentIndex(), 0);
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles.append(tabs->tabText(i));
    QCOMPARE(titles, (QStringList{"测量设置", "文件设置", "系统设置", "测量结果", "状态读取",
                                  "内部协议", "其他"}));
}

void FormPanelsTest::borvPageStacksRowsInCommandOrder_data() {
    QTest::addColumn<int>("page");
    for (int page = 1; page <= 7; ++page)
        QTest::newRow(qPrintable(QStringLiteral("page %1").arg(page))) << page;
}

// Walks the page's row layout depth first: the captions come in command order, and each row's
// text box, selector and send button stand after its caption and before the next caption.
// Row 4_4 alone keeps its caption in order and its widgets at the foot of the page.
void FormPanelsTest::borvPageStacksRowsInCommandOrder() {
    // Each caption opens a section that reaches to the next caption, and the row's three widgets
    // must fall inside it.
    QFETCH(int, page);
    const QLayout* const rows = rowLayoutOf(m_form->ui.tabWidget->widget(page - 1));
    QVERIFY(rows);
    QList<const QWidget*> order;
    collectWidgets(rows, order);

    // The pointers refer to entries of the constant table, which outlives the test.
    QList<const BorvRow*> onPage;
    for (const BorvRow& r : BorvRows)
        if (pageOf(QString::fromLatin1(r.row)) == page)
            onPage.append(&r);
    for (int i = 0; i < onPage.size(); ++i) {
        const QString row = QString::fromLatin1(onPage.at(i)->row);
        const int caption = positionOf(order, QString::fromLatin1(onPage.at(i)->caption));
        // The last row has no following caption, so its section reaches to the end of the list.
        const int next = i + 1 < onPage.size()
                             ? positionOf(order, QString::fromLatin1(onPage.at(i + 1)->caption))
                             : order.size();
        // A missing caption gives -1 and fails the first half. If the next row's caption is
        // missing, next is -1 and the second half fails, reported under the current row's name.
        QVERIFY2(caption >= 0 && caption < next, qPrintable(row));
        // Only the section check is left out for this row; its caption has been checked above, and
        // its text box is checked after the loop.
        if (row == QLatin1String("4_4"))
            continue;
        for (const QString& name : {textBoxName(row), selectorName(row), sendButtonName(row)}) {
            const int at = positionOf(order, name);
            // caption is at least 0 here, so a missing widget, at -1, fails as well.
            QVERIFY2(at > caption && at < next, qPrintable(name));
        }
    }
    // 4_8 is the last row of page 4, so standing after its send button means standing below all
    // the other rows. A missing text box gives -1 and fails too.
    if (page == 4)
        QVERIFY(positionOf(order, textBoxName(QStringLiteral("4_4"))) >
                positionOf(order, sendButtonName(QStringLiteral("4_8"))));
}

void FormPanelsTest::borvSelectorStartStates_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("firstItem");
    // Has one entry for each of the 39 rows. current counts items from 0: 1 means the query item,
    // and 0 the item given in firstItem. Only 7_0 and 7_1 start at 0, and they are disabled there,
    // so the user cannot switch them to query.
    const struct {
        const char* row;
        int current;
        bool enabled;
        const char* firstItem;
    } states[] = {
        {"1_0", 1, true, "设置"},  {"1_1", 1, true, "设置"},  {"1_2", 1, true, "设置"},
        {"1_3", 1, true, "设置"},  {"1_4", 1, true, "设置"},  {"1_5", 1, true, "设置"},
        {"1_6", 1, true, "设置"},  {"1_7", 1, true, "设置"},  {"1_8", 1, true, "设置"},
        {"1_9", 1, true, "设置"},  {"1_10", 1, false, "- -"}, {"2_0", 1, true, "设置"},
        {"2_1", 1, false, "--"},   {"2_2", 1, true, "设置"},  {"3_0", 1, true, "设置"},
        {"3_1", 1, true, "设置"},  {"3_2", 1, false, "--"},   {"3_3", 1, true, "设置"},
        {"4_0", 1, false, "--"},   {"4_1", 1, false, "查询"}, {"4_2", 1, false, "--"},
        {"4_3", 1, false, "查询"}, {"4_4", 1, false, "查询"}, {"4_5", 1, false, "查询"},
        {"4_6", 1, false, "查询"}, {"4_7", 1, false, "查询"}, {"4_8", 1, true, "设置"},
        {"5_0", 1, false, "--"},   {"5_1", 1, false, "--"},   {"5_2", 1, false, "--"},
        {"6_0", 1, true, "设置"},  {"6_1", 1, true, "设置"},  {"6_2", 1, true, "设置"},
        {"6_3", 1, false, "--"},   {"7_0", 0, false, "设置"}, {"7_1", 0, false, "设置"},
        {"7_2", 1, false, "--"},   {"7_3", 1, true, "设置"},  {"7_4", 1, true, "设置"},
    };
    // firstItem needs fromUtf8 because it may hold Chinese text; the row strings are plain ASCII,
    // for which fromLatin1 is enough.
    for (const auto& s : states)
        QTest::newRow(s.row) << QString::fromLatin1(s.row) << s.current << s.enabled
                             << QString::fromUtf8(s.firstItem);
}

// The selector's index is the query flag the window sends; INI and RST go out as settings.
void FormPanelsTest::borvSelectorStartStates() {
    QFETCH(QString, row);
    QFETCH(int, current);
    QFETCH(bool, enabled);
    QFETCH(QString, firstItem);
    const auto* selector = m_form->host->findChild<QComboBox*>(selectorName(row));
    QVERIFY(selector);
    // The second item is the same in each row, so only the first one is a data column.
    QCOMPARE(selector->count(), 2);
    QCOMPARE(selector->itemText(0), firstItem);
    QCOMPARE(selector->itemText(1), QStringLiteral("查询"));
    QCOMPARE(selector->currentIndex(), current);
    QCOMPARE(selector->isEnabled(), enabled);
}

// decimals -1: an integer QSpinBox; step 0: not checked.
void FormPanelsTest::addValueBoxColumns() {
    // The columns must be declared in the order in which the rows stream their values, and with
    // the same types: a range written as 1 instead of 1.0 would not match its double column.
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("step");
}

// Fetches the current data row of whichever test calls it. A failed check returns from this helper
// only and not from the caller, so callers must have nothing left to do after the call.
void FormPanelsTest::checkValueBox() {
    QFETCH(QString, name);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, step);
    // Looked up as a plain QObject first, so that a box of the wrong class is reported with its
    // class name instead of as missing.
    QObject* const box = m_form->host->findChild<QObject*>(name);
    QVERIFY(box);
    if (decimals < 0) {
        const auto* spin = qobject_cast<const QSpinBox*>(box);
        QVERIFY2(spin, box->metaObject()->className());
        // The integer values are converted because QCOMPARE needs both sides to be of one type,
        // and the columns are double.
        QCOMPARE(double(spin->minimum()), minimum);
        QCOMPARE(double(spin->maximum()), maximum);
        QCOMPARE(double(spin->value()), value);
        if (step != 0)
            QCOMPARE(double(spin->singleStep()), step);
        return;
    }
    const auto* spin = qobject_cast<const QDoubleSpinBox*>(box);
    QVERIFY2(spin, box->metaObject()->className());
    // The number of decimals comes first because a double spin box rounds its range and value to
    // it, so a wrong setting would show up as confusing value differences.
    QCOMPARE(spin->decimals(), decimals);
    QCOMPARE(spin->minimum(), minimum);
    QCOMPARE(spin->maximum(), maximum);
    QCOMPARE(spin->value(), value);
    if (step != 0)
        QCOMPARE(spin->singleStep(), step);
}

void FormPanelsTest::borvValueBoxes_data() {
    addValueBoxColumns();
    // With six decimals, 1.699999 is the largest value below 1.7 that the box can hold.
    QTest::newRow("iorStopsShortOf1.7")
        << "doubleSpinBox1_8_2" << 1.4 << 1.699999 << 1.4 << 6 << 0.0;
    // The only row in either table with a step to check: with one decimal the box could hold
    // tenths, yet it must move by 1.0.
    QTest::newRow("reflectanceOneDecimalWholeSteps")
        << "doubleSpinBox1_6_2" << -70.0 << -14.0 << -14.0 << 1 << 1.0;
    QTest::newRow("endThreshold") << "spinBox1_7_2" << 1.0 << 99.0 << 1.0 << -1 << 0.0;
    QTest::newRow("tcpTimeout") << "spinBox3_3_2" << 1.0 << 7200.0 << 1.0 << -1 << 0.0;
    QTest::newRow("timeDifference") << "spinBox3_0_4" << -12.0 << 12.0 << 0.0 << -1 << 0.0;
    // The EVN2, SPLICE, REFLCT, LOS2 and TLOS start texts are formed from these values.
    QTest::newRow("eventNumber") << "spinBox4_3_2" << 0.0 << 999.0 << 0.0 << -1 << 0.0;
    // These twelve boxes share one specification, so a single loop gives each its own row, named
    // after the widget.
    for (const char* name :
         {"doubleSpinBox4_4_2", "doubleSpinBox4_4_3", "doubleSpinBox4_4_4", "doubleSpinBox4_4_5",
          "doubleSpinBox4_4_6", "doubleSpinBox4_5_2", "doubleSpinBox4_5_3", "doubleSpinBox4_6_2",
          "doubleSpinBox4_6_3", "doubleSpinBox4_7_2", "doubleSpinBox4_7_3", "doubleSpinBox4_8_2"})
        QTest::newRow(name) << QString::fromLatin1(name) << 0.0 << 9999999.99 << 0.0 << 2 << 0.0;
}

void FormPanelsTest::borvValueBoxes() { checkValueBox(); }

void FormPanelsTest::borvDateAndTimeBoxes() {
    const Ui_QTmodule& ui = m_form->ui;
    // Not the editor's own start of 1 Jan 2000, which lies below the minimum.
    QCOMPARE(ui.dateEdit3_0_2->minimumDate(), QDate(2000, 9, 14));
    QCOMPARE(ui.dateEdit3_0_2->date(), QDate(2000, 9, 14));
    // A single H shows the hour without a leading zero, as in 7:05:09.
    QCOMPARE(ui.timeEdit3_0_3->displayFormat(), QStringLiteral("H:mm:ss"));
}

void FormPanelsTest::borvNetworkBoxesAreEditable_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("address") << "comboBox3_1_2"
                             << "192.168.1.0";
    QTest::newRow("port") << "comboBox3_1_3"
                          << "8888";
    QTest::newRow("netmask") << "comboBox3_1_4"
                             << "255.255.255.0";
    QTest::newRow("gateway") << "comboBox3_1_5"
                             << "192.168.0.1";
}

// The window composes the NET row from the edited texts, not from a list.
void FormPanelsTest::borvNetworkBoxesAreEditable() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    const auto* box = m_form->host->findChild<QComboBox*>(name);
    QVERIFY(box);
    QVERIFY(box->isEditable());
    // For an editable combo box currentText is the content of its line edit, which need not be one
    // of the items.
    QCOMPARE(box->currentText(), text);
}

void FormPanelsTest::tamrekFirstPageShownWithItsTitles() {
    const QTabWidget* const tabs = m_form->ui.tabWidget_TK_Ctrl;
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(tabs->tabText(0), QStringLiteral("TCP"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("UART"));
}

void FormPanelsTest::tamrekComboStartStates_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("currentText"); // empty: not checked
    QTest::newRow("distanceRange5km") << "comboBoxTcpDisRange" << 2 << true << "5km";
    QTest::newRow("samplingHigh") << "comboBoxTcpSample" << 1 << true << "";
    QTest::newRow("ghostAutomatic") << "comboBoxTcpGhost" << 1 << true << "";
    QTest::newRow("cancelNotEnd") << "comboBoxTcpCancel" << 0 << true << "";
    QTest::newRow("optimisationModeFixed") << "comboBox_5" << 0 << false << "OTDR优化模式";
    // The two serial selectors the window reads start at query.
    QTest::newRow("uartAddressQuery") << "comboBoxUartIPBox" << 1 << true << "查询";
    QTest::newRow("uartVlanQuery") << "comboBoxUartVlanBox" << 1 << true << "查询";
    // These selectors are all disabled and have no text to check, so only the index at which each
    // is fixed is listed.
    const struct {
        const char* name;
        int current;
    } fixedSelectors[] = {{"comboBox3_1_11", 0}, {"comboBox3_1_12", 0}, {"comboBox3_1_13", 1},
                          {"comboBox3_1_14", 1}, {"comboBox3_1_15", 1}, {"comboBox3_1_16", 1},
                          {"comboBox3_1_17", 1}, {"comboBox3_1_18", 1}, {"comboBox3_1_19", 0},
                          {"comboBox3_1_20", 0}};
    for (const auto& s : fixedSelectors)
        QTest::newRow(s.name) << QString::fromLatin1(s.name) << s.current << false << "";
}

void FormPanelsTest::tamrekComboStartStates() {
    QFETCH(QString, name);
    QFETCH(int, current);
    QFETCH(bool, enabled);
    QFETCH(QString, currentText);
    const auto* box = m_form->host->findChild<QComboBox*>(name);
    QVERIFY(box);
    QCOMPARE(box->currentIndex(), current);
    QCOMPARE(box->isEnabled(), enabled);
    // An empty expectation means that the row states no text; it does not require the box to be
    // empty.
    if (!currentText.isEmpty())
        QCOMPARE(box->currentText(), currentText);
    // With a single item there is nothing else to choose, and the item's text serves as a label.
    if (name == QLatin1String("comboBox_5"))
        QCOMPARE(box->count(), 1);
}

void FormPanelsTest::tamrekValueBoxes_data() {
    // The widget names here follow no N_M pattern, so they are written out in full and must match
    // the form letter by letter, as in doubleSpinTcpRefractive.
    addValueBoxColumns();
    // The start frame carries the refractive index as it stands here.
    QTest::newRow("refractiveIndex")
        << "doubleSpinTcpRefractive" << 1.0 << 2.0 << 1.466666 << 6 << 0.0;
    QTest::newRow("endThreshold") << "spinBoxTcpET" << 1.0 << 99.0 << 5.0 << -1 << 0.0;
    QTest::newRow("nonReflectiveAutomatic") << "spinBoxTcpNRT" << 0.0 << 99.0 << 0.0 << -1 << 0.0;
    QTest::newRow("refreshPeriod")
        << "spinBoxTcpRefTime" << 800.0 << 80000000.0 << 800.0 << -1 << 0.0;
    QTest::newRow("reflectanceThreshold")
        << "doubleSpinBoxTcpRT" << -65.0 << -20.0 << -65.0 << 2 << 0.0;
    QTest::newRow("resetPeriod") << "spinBoxTcpResetTime" << 1.0 << 572662306.0 << 30.0 << -1
                                 << 0.0;
}

void FormPanelsTest::tamrekValueBoxes() { checkValueBox(); }

// The window builds the VLAN command from the box's plain text.
void FormPanelsTest::tamrekVlanParameterStartsAs37a() {
    // toPlainText leaves out the formatting that a QTextEdit keeps around its content.
    QCOMPARE(m_form->ui.textEditUartVlanParam->toPlainText(), QStringLiteral("37a"));
}

void FormPanelsTest::addressItemsHoldTheSettingsDefault_data() {
    QTest::addColumn<QString>("name");
    for (const char* name :
         {"comboBoxTcpIP", "comboBoxTcpGateway", "comboBoxUartIP", "comboBoxUartGateway"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Catches drift between the form's literal and the TAMREK default that a fresh soft.ini gets.
void FormPanelsTest::addressItemsHoldTheSettingsDefault() {
    QFETCH(QString, name);
    // A new, empty folder for each data row, so that no settings from an earlier run can supply
    // the expected address.
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    AppSeams::setAppDir(dir.path());
    QString expected;
    {
        // The application folder is set before this object is made, and the block destroys the
        // object before the folder setting is reset.
        AppSettings settings;
        // The module is chosen before the list is read, because the default wanted here is the one
        // for TAMREK.
        settings.setActiveModule(1);
        expected = settings.ipList().value(0);
    }
    // Comes before the next check, because a failed QVERIFY returns at once and would leave later
    // code pointing at a folder that is deleted with dir.
    AppSeams::reset();
    // Without this, an empty settings list would pass against an empty item in the form.
    QVERIFY(!expected.isEmpty());
    const auto* box = m_form->host->findChild<QComboBox*>(name);
    QVERIFY(box);
    // The form must hold the default as its only item.
    QCOMPARE(box->count(), 1);
    QCOMPARE(box->itemText(0), expected);
}

// Creates the QApplication that widgets need before it runs the test object. The .moc include
// below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(FormPanelsTest)
#include "tst_formpanels.moc"
