/*
 * Builds dialogs through factories held in test rows and checks them from outside: no Qt warning
 * during construction, the expected version text, and closing by the Close button. A _data slot
 * fills the make column, and Qt Test then runs the slot of the same name once per row. Each run
 * makes its own dialog, so the rows share no state.
 */
#include "dialogs/about.h"
#include "dialogs/dialog_aboutborv.h"
#include "dialogs/dialog_aboutmodule.h"
#include "dialogs/dialog_help.h"
#include "dialogs/dialog_testmode.h"
#include "dialogs/ip_config.h"
#include "tests/mainwindow/form/warningtrap.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Maker = std::function<std::unique_ptr<QDialog>()>;

} // namespace

// addColumn needs the factory type known to Qt's meta-type system; the macro must stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Maker)

class TestInfoDialogs : public QObject {
    Q_OBJECT

private slots:
    void buildsWithoutQtWarnings_data();
    void buildsWithoutQtWarnings();
    void aboutShowsTheVersion();
    void closesByItsButton_data();
    void closesByItsButton();
};

// A slot whose name matches no signal of its form only shows up as a Qt warning while the form
// is built; the button it belongs to would then do nothing.
void TestInfoDialogs::buildsWithoutQtWarnings_data() {
    QTest::addColumn<Maker>("make");

    // The row tag is also the object name the dialog must have, so renaming a row breaks the
    // comparison in the test.
    QTest::newRow("IP_Config") << Maker([] { return std::make_unique<IP_Config>(); });
    QTest::newRow("Dialog_Help") << Maker([] { return std::make_unique<Dialog_Help>(); });
    QTest::newRow("About") << Maker([] { return std::make_unique<About>(); });
    QTest::newRow("Dialog_AboutBORV") << Maker(
        [] { return std::make_unique<Dialog_AboutBORV>(nullptr, param::ModuleInfoTyp{}); });
    QTest::newRow("Dialog_AboutModule") << Maker(
        [] { return std::make_unique<Dialog_AboutModule>(nullptr, TK_ModuleInfoTyp{}, 1); });
    QTest::newRow("Dialog_Testmode") << Maker([] { return std::make_unique<Dialog_Testmode>(); });
}

void TestInfoDialogs::buildsWithoutQtWarnings() {
    QFETCH(Maker, make);

    // The trap has to be set before make() runs, since the warnings in question arise during
    // construction.
    const WarningTrap trap;
    const std::unique_ptr<QDialog> dialog = make();
    QVERIFY2(trap.messages().isEmpty(), qPrintable(trap.messages().join(QLatin1Char('\n'))));
    QCOMPARE(dialog->objectName(), QString::fromLatin1(QTest::currentDataTag()));
}

void TestInfoDialogs::aboutShowsTheVersion() {
    const About about;
    const auto* label = about.findChild<QLabel*>(QStringLiteral("label"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Kestrane v0.0.1.2"));
}

// Without a window manager there is no title bar to close them with.
void TestInfoDialogs::closesByItsButton_data() {
    QTest::addColumn<Maker>("make");
    QTest::newRow("About") << Maker([] { return std::make_unique<About>(); });
    QTest::newRow("Help") << Maker([] { return std::make_unique<Dialog_Help>(); });
}

void TestInfoDialogs::closesByItsButton() {
    QFETCH(Maker, make);
    const std::unique_ptr<QDialog> dialog = make();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    // button() gives null when the box has no standard Close button, so the check below tests the
    // pointer before using it.
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    QVERIFY(close && close->isVisible());
    // The texts keep their room beside the button.
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        QVERIFY2(label->height() >= label->sizeHint().height(), qPrintable(label->objectName()));
    // click() is handled before it returns, so the visibility can be checked at once.
    close->click();
    QVERIFY(!dialog->isVisible());
}

QTEST_MAIN(TestInfoDialogs)
#include "tst_infodialogs.moc"
