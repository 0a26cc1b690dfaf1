/*
 * Checks the form's translations from both sides: under "en" no gathered text may hold a Chinese
 * character, and under "zh" the everyday captions must each hold one. Both tests load the
 * translator first, then build a form, gather its texts as pairs of place and text, filter them
 * with hasChinese and print the offenders through describe. The English test walks the whole
 * widget tree, while the Chinese one reads a chosen set of menus, buttons and table headers.
 */
#include "tests/mainwindow/form/formfixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>
#include <QtTest>

namespace {

// One character from U+4E00 to U+9FFF is enough, so a caption mixing Chinese with Latin letters or
// digits counts as Chinese. An empty text does not, and neither does one with only full-width
// punctuation.
bool hasChinese(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

// One user-visible text and where it stands.
struct ShownText {
    // Built from object names, so a failure message leads to the widget; an unnamed object leaves
    // only the suffix.
    QString where;
    QString text;
};

// A section without a header item is skipped, so the numbers Qt draws there by default are not
// gathered.
void addHeaderTexts(QList<ShownText>& out, const QTableWidget* table) {
    const QString name = table->objectName();
    for (int c = 0; c < table->columnCount(); ++c)
        if (const QTableWidgetItem* item = table->horizontalHeaderItem(c))
            out.append({name + QStringLiteral(" column %1").arg(c), item->text()});
    for (int r = 0; r < table->rowCount(); ++r)
        if (const QTableWidgetItem* item = table->verticalHeaderItem(r))
            out.append({name + QStringLiteral(" row %1").arg(r), item->text()});
}

// Every text of the form a user can see, the command panels' docks included.
QList<ShownText> shownTexts(const BuiltForm& form) {
    QList<ShownText> out;
    // findChildren returns descendants only, so the host's own title has to be added by itself.
    out.append({QStringLiteral("window title"), form.host->windowTitle()});
    for (const QAction* a : form.host->findChildren<QAction*>()) {
        out.append({a->objectName() + QStringLiteral(" text"), a->text()});
        // Without a tool tip of its own an action returns one derived from its text, so a single
        // untranslated action can be listed twice.
        out.append({a->objectName() + QStringLiteral(" tool tip"), a->toolTip()});
    }
    // The search is recursive and ignores visibility, so pages behind the front tab and closed
    // menus are covered too.
    for (const QWidget* w : form.host->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        out.append({name + QStringLiteral(" tool tip"), w->toolTip()});
        if (auto* menu = qobject_cast<const QMenu*>(w))
            out.append({name + QStringLiteral(" title"), menu->title()});
        if (auto* dock = qobject_cast<const QDockWidget*>(w))
            out.append({name + QStringLiteral(" title"), dock->windowTitle()});
        if (auto* label = qobject_cast<const QLabel*>(w))
            out.append({name, label->text()});
        if (auto* button = qobject_cast<const QAbstractButton*>(w))
            out.append({name, button->text()});
        if (auto* tabs = qobject_cast<const QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i) {
                out.append({name + QStringLiteral(" tab %1").arg(i), tabs->tabText(i)});
                out.append({name + QStringLiteral(" tab tip %1").arg(i), tabs->tabToolTip(i)});
            }
        // Takes the whole list, not just the current item, as the others appear once the box is
        // opened.
        if (auto* combo = qobject_cast<const QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i)
                out.append({name + QStringLiteral(" item %1").arg(i), combo->itemText(i)});
        if (auto* table = qobject_cast<const QTableWidget*>(w))
            addHeaderTexts(out, table);
        if (auto* edit = qobject_cast<const QTextEdit*>(w))
            out.append({name + QStringLiteral(" contents"), edit->toPlainText()});
    }
    return out;
}

QString describe(const QList<ShownText>& texts) {
    QStringList lines;
    for (const ShownText& t : texts)
        lines.append(t.where + QStringLiteral(": \"") + t.text + QLatin1Char('"'));
    return lines.join('\n');
}

} // namespace

class FormTranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void translationFileLoads_data();
    void translationFileLoads();
    void englishLeavesNoChineseText();
    void chineseTranslatesEveryShownCaption();
};

void FormTranslationsTest::translationFileLoads_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("zh") << QStringLiteral("zh");
    QTest::newRow("en") << QStringLiteral("en");
}

void FormTranslationsTest::translationFileLoads() {
    QFETCH(QString, language);
    QTranslator translator;
    QVERIFY2(translator.load(qmFile(language)), qPrintable(qmFile(language)));
    // A file can load and still hold no translations, which the check above would let pass.
    QVERIFY(!translator.isEmpty());
}

// Catches Chinese source texts (console, SOR page, the stray action, the command panels' captions,
// items and tool tips) left untranslated.
void FormTranslationsTest::englishLeavesNoChineseText() {
    // Must stand before the form: captions are looked up while the form is built, so a later
    // translator would miss them.
    const ScopedTranslator translator(QStringLiteral("en"));
    QVERIFY(translator.loaded());
    const BuiltForm form;
    QList<ShownText> chinese;
    for (const ShownText& t : shownTexts(form))
        if (hasChinese(t.text))
            chinese.append(t);
    QVERIFY2(chinese.isEmpty(), qPrintable(describe(chinese)));
}

// Catches English source texts left untranslated where a Chinese user reads them every day.
void FormTranslationsTest::chineseTranslatesEveryShownCaption() {
    const ScopedTranslator translator(QStringLiteral("zh"));
    QVERIFY(translator.loaded());
    const BuiltForm form;
    const Ui_QTmodule& ui = form.ui;
    QList<ShownText> texts;
    for (const QAction* entry : ui.menubar->actions()) {
        const QMenu* menu = entry->menu();
        // A plain action placed directly on the menu bar has no menu and fails the test here,
        // before the loop uses the pointer.
        QVERIFY(menu);
        if (!menu->title().isEmpty())
            texts.append({menu->objectName(), menu->title()});
        for (const QAction* a : menu->actions())
            texts.append({a->objectName(), a->text()});
    }
    // These buttons and the tables below are listed by hand; a new one is not checked until it is
    // added.
    for (const QPushButton* b : {ui.pushButton_MeaSettings, ui.pushButton_MeaStartEnd,
                                 ui.pushButton_SaveSor, ui.pushButton_connectModule})
        texts.append({b->objectName(), b->text()});
    for (const QTableWidget* t :
         {ui.tableWidget_event, ui.tableWidget_MeaParam, ui.tableWidget_MeaResult})
        addHeaderTexts(texts, t);

    QList<ShownText> untranslated;
    // An empty text counts as untranslated as well, so a separator in a menu or a blank header
    // item would be reported.
    for (const ShownText& t : texts)
        if (!hasChinese(t.text))
            untranslated.append(t);
    QVERIFY2(untranslated.isEmpty(), qPrintable(describe(untranslated)));
}

QTEST_MAIN(FormTranslationsTest)
#include "tst_formtranslations.moc"
