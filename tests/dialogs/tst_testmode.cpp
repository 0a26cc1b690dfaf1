/*
 * Drives Dialog_Testmode as a user would and checks what its getters report afterwards. The tests
 * cover the starting values, the editors that each mode enables, the file names that OK accepts or
 * refuses, the limits of the serial number and what remains after the dialog is closed without OK.
 * A refused name opens a modal message box that would stop the test, so MessageBoxCatcher has to
 * be alive before OK is clicked. Controls are reached by their object names in the form.
 */
#include "dialogs/dialog_testmode.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

namespace {

// Closes every modal message box that opens while it lives and keeps its title and text, so a
// refusal neither blocks the test nor goes unseen.
class MessageBoxCatcher {
public:
    // Polls every 10 ms. A modal box runs its own event loop inside the click that opened it, and
    // the timer keeps firing there, which is the only chance to close the box before the click
    // returns.
    MessageBoxCatcher() {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // The cast gives null both when nothing modal is open and when the modal widget is
            // some other dialog; in either case the next tick looks again.
            auto* const box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Title and text are copied before done(), since the box may be gone once its event
            // loop has ended.
            titles << box->windowTitle();
            texts << box->text();
            box->done(QMessageBox::Ok);
        });
        timer.start();
    }

    QStringList titles;
    QStringList texts;

private:
    // Declared last and so destroyed first: the lists its handler writes to outlive it.
    QTimer timer;
};

// Both refusals are compared word for word with the text of the box, so a new wording in the
// dialog has to be repeated here.
const QString NullName = QStringLiteral("Null filenames are disallowed");
const QString Special = QStringLiteral("Special characters are disallowed for file names");

// The refused characters by code point, kept apart from the dialog's own list.
constexpr char16_t RefusedCodePoints[] = {
    0x0020, 0x007E, 0x0060, 0x00B7, 0x0021, 0xFF01, 0x0040, 0x2026, 0xFF08, 0xFF09,
    0x0028, 0x0029, 0x0023, 0x0024, 0x0025, 0x005E, 0x0026, 0x002A, 0x002F, 0x003A,
    0x003B, 0x0027, 0x002C, 0x002E, 0x003F, 0x007C, 0xFF1B, 0xFF1A, 0xFF0C, 0x3002,
    0x3001, 0xFF1F, 0x3011, 0x3010, 0x2018, 0x201C, 0x201D, 0x300A, 0x300B, 0x0022,
};

// Gives null unless a child has both this name and this type. Callers use the result at once, so a
// control renamed in the form must be renamed in these tests too.
template <typename T> T* child(const QDialog& dialog, const char* name) {
    return dialog.findChild<T*>(QString::fromLatin1(name));
}

} // namespace

class TestTestmode : public QObject {
    Q_OBJECT

private slots:
    void freshDialogIsNormalMode();
    void modeSwitchesWhichEditorsAreEnabled_data();
    void modeSwitchesWhichEditorsAreEnabled();
    void okChecksTheFileName_data();
    void okChecksTheFileName();
    void setSerialNumberStaysInRange_data();
    void setSerialNumberStaysInRange();
    void fileNameIsPlainText_data();
    void fileNameIsPlainText();
    void autoSaveCountsAnyStateButUnchecked_data();
    void autoSaveCountsAnyStateButUnchecked();
    void closingWithoutOkRestoresNameAndNumber_data();
    void closingWithoutOkRestoresNameAndNumber();
};

// Normal mode is index 0: name and serial number can be edited, auto save and interval cannot. The
// disabled pair still reports its defaults, true and 5.
void TestTestmode::freshDialogIsNormalMode() {
    const Dialog_Testmode dialog;
    QCOMPARE(dialog.testMode(), 0);
    QCOMPARE(dialog.serialNumber(), 1);
    QCOMPARE(dialog.interval(), 5);
    QCOMPARE(dialog.autoSave(), true);
    QCOMPARE(dialog.fileName(), QStringLiteral("test"));
    QVERIFY(child<QTextEdit>(dialog, "textEdit_filename")->isEnabled());
    QVERIFY(child<QSpinBox>(dialog, "spinBox_serialNum")->isEnabled());
    QVERIFY(!child<QCheckBox>(dialog, "checkBox_Autosave")->isEnabled());
    QVERIFY(!child<QSpinBox>(dialog, "spinBox_interval")->isEnabled());
}

void TestTestmode::modeSwitchesWhichEditorsAreEnabled_data() {
    QTest::addColumn<QList<int>>("modes");
    QTest::addColumn<bool>("normalEnabled");

    QTest::newRow("circulation") << QList<int>{1} << false;
    QTest::newRow("circulation then normal") << QList<int>{1, 0} << true;
    // Choosing the current index again sends no change signal, so the second 1 must leave the
    // editors as they are. The leading 0 is such a repeat as well, since a fresh dialog starts
    // there.
    QTest::newRow("normal, circulation, circulation") << QList<int>{0, 1, 1} << false;
}

// Disabled editors keep their values, and the mode is read back however the dialog closed.
void TestTestmode::modeSwitchesWhichEditorsAreEnabled() {
    QFETCH(QList<int>, modes);
    QFETCH(bool, normalEnabled);

    Dialog_Testmode dialog;
    dialog.setFileName(QStringLiteral("trace"));
    dialog.setSerialNumber(42);
    dialog.show();
    auto* const mode = child<QComboBox>(dialog, "comboBox_mode");
    for (const int index : modes)
        mode->setCurrentIndex(index);
    // The dialog is closed without OK before anything is read. Name and number are expected as set
    // above, because nobody edited them in between.
    dialog.close();

    QCOMPARE(child<QTextEdit>(dialog, "textEdit_filename")->isEnabled(), normalEnabled);
    QCOMPARE(child<QSpinBox>(dialog, "spinBox_serialNum")->isEnabled(), normalEnabled);
    QCOMPARE(child<QCheckBox>(dialog, "checkBox_Autosave")->isEnabled(), !normalEnabled);
    QCOMPARE(child<QSpinBox>(dialog, "spinBox_interval")->isEnabled(), !normalEnabled);
    QCOMPARE(dialog.testMode(), modes.last());
    QCOMPARE(dialog.fileName(), QStringLiteral("trace"));
    QCOMPARE(dialog.serialNumber(), 42);
    QCOMPARE(dialog.interval(), 5);
    QCOMPARE(dialog.autoSave(), true);
}

void TestTestmode::okChecksTheFileName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("refusal"); // empty: accepted

    QTest::newRow("empty name") << QString() << 0 << NullName;
    QTest::newRow("one space") << QStringLiteral(" ") << 0 << Special;
    // Each refused character is tried alone and then in the middle of a name: U+002F gives "/" and
    // "trace/01". A check that looks only at the first character, or only at the whole name, fails
    // one of the two loops.
    for (const char16_t c : RefusedCodePoints)
        QTest::addRow("U+%04X alone", unsigned(c)) << QString(QChar(c)) << 0 << Special;
    for (const char16_t c : RefusedCodePoints)
        QTest::addRow("U+%04X inside a name", unsigned(c))
            << QStringLiteral("trace") + QChar(c) + QStringLiteral("01") << 0 << Special;
    QTest::newRow("full stop") << QStringLiteral("trace.sor") << 0 << Special;
    QTest::newRow("ascii double quote last") << QStringLiteral("trace\"") << 0 << Special;
    QTest::newRow("refused in circulation mode too") << QStringLiteral("a,b") << 1 << Special;
    QTest::newRow("empty in circulation mode too") << QString() << 1 << NullName;

    // From here on the names must pass. They mark the edge of the refused list: brackets,
    // backslash, comparison signs and even a line break are not on it.
    QTest::newRow("letters digits low lines hyphens")
        << QStringLiteral("Trace_01-a") << 0 << QString();
    QTest::newRow("other scripts") << QStringLiteral("测试Prüfung") << 0 << QString();
    QTest::newRow("backslash") << QStringLiteral("a\\b") << 0 << QString();
    QTest::newRow("angle equals plus") << QStringLiteral("<a>=b+c") << 0 << QString();
    QTest::newRow("square and curly brackets") << QStringLiteral("[a]{b}") << 0 << QString();
    QTest::newRow("line break") << QStringLiteral("a\nb") << 0 << QString();
    // QString holds this character as two code units, and neither of them may be taken for a
    // refused one.
    QTest::newRow("character outside the basic plane")
        << QString::fromUtf8("a\xF0\x9F\x98\x80") << 0 << QString();
    // Full-width punctuation is refused, but full-width letters are not, so the check must go by
    // single characters and not by the whole block.
    QTest::newRow("full-width letters") << QString::fromUtf8("ＡＢ") << 0 << QString();
    QTest::newRow("accepted in circulation mode") << QStringLiteral("loop") << 1 << QString();
}

void TestTestmode::okChecksTheFileName() {
    QFETCH(QString, name);
    QFETCH(int, mode);
    QFETCH(QString, refusal);

    Dialog_Testmode dialog;
    dialog.setFileName(name);
    child<QComboBox>(dialog, "comboBox_mode")->setCurrentIndex(mode);
    dialog.show();
    // Spy and catcher both have to exist before the click, which is handled completely, message
    // box included, before mouseClick returns.
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    const MessageBoxCatcher boxes;
    QTest::mouseClick(child<QPushButton>(dialog, "pushButton"), Qt::LeftButton);

    if (refusal.isEmpty()) {
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(QLatin1Char('|'))));
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    } else {
        // Comparing whole lists also demands that exactly one box opened, so a name with several
        // faults must not be reported twice.
        QCOMPARE(boxes.texts, QStringList{refusal});
        QCOMPARE(boxes.titles, QStringList{QStringLiteral("ERROR")});
        QCOMPARE(accepted.count(), 0);
        QVERIFY(dialog.isVisible());
    }
    // Neither outcome may alter the input: a refused name stays in the editor for correction, and
    // an accepted one is handed back as typed.
    QCOMPARE(dialog.fileName(), name);
    QCOMPARE(dialog.testMode(), mode);
}

// Values outside 1 to 99999999 move to the nearest limit instead of being ignored: -7 becomes 1
// and 100000000 becomes 99999999.
void TestTestmode::setSerialNumberStaysInRange_data() {
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("shown");

    QTest::newRow("zero") << 0 << 1;
    QTest::newRow("negative") << -7 << 1;
    QTest::newRow("lowest") << 1 << 1;
    QTest::newRow("inside") << 1234 << 1234;
    QTest::newRow("highest") << 99999999 << 99999999;
    QTest::newRow("one past highest") << 100000000 << 99999999;
}

void TestTestmode::setSerialNumberStaysInRange() {
    QFETCH(int, set);
    QFETCH(int, shown);

    Dialog_Testmode dialog;
    dialog.setSerialNumber(set);
    QCOMPARE(dialog.serialNumber(), shown);
}

// The name comes from the settings file: whatever it holds must come back unchanged, not be
// read as markup.
void TestTestmode::fileNameIsPlainText_data() {
    QTest::addColumn<QString>("name");

    QTest::newRow("plain") << QStringLiteral("trace");
    // Read as markup, this name would come back as "x" and the next one as "a&b".
    QTest::newRow("looks like markup") << QStringLiteral("<b>x</b>");
    QTest::newRow("entity") << QStringLiteral("a&amp;b");
    QTest::newRow("chinese") << QStringLiteral("测试");
    QTest::newRow("empty") << QString();
}

void TestTestmode::fileNameIsPlainText() {
    QFETCH(QString, name);

    Dialog_Testmode dialog;
    dialog.setFileName(name);
    QCOMPARE(dialog.fileName(), name);
}

void TestTestmode::autoSaveCountsAnyStateButUnchecked_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("autoSave");

    QTest::newRow("checked") << int(Qt::Checked) << true;
    QTest::newRow("unchecked") << int(Qt::Unchecked) << false;
    QTest::newRow("partially checked") << int(Qt::PartiallyChecked) << true;
}

void TestTestmode::autoSaveCountsAnyStateButUnchecked() {
    QFETCH(int, state);
    QFETCH(bool, autoSave);

    Dialog_Testmode dialog;
    auto* const box = child<QCheckBox>(dialog, "checkBox_Autosave");
    // Only the partial row needs a box with three states; the other two rows run on an ordinary
    // one.
    box->setTristate(state == Qt::PartiallyChecked);
    box->setCheckState(Qt::CheckState(state));
    QCOMPARE(dialog.autoSave(), autoSave);
}

void TestTestmode::closingWithoutOkRestoresNameAndNumber_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("escape") << true;
    QTest::newRow("closeButton") << false;
}

// The window reads the values back however the dialog ended and stores the name; a name that
// OK refused must not get there by closing the dialog instead.
void TestTestmode::closingWithoutOkRestoresNameAndNumber() {
    QFETCH(bool, escape);

    Dialog_Testmode dialog;
    // The values passed to the setters are the ones that closing without OK must bring back.
    dialog.setFileName(QStringLiteral("trace_a"));
    dialog.setSerialNumber(42);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The edits go straight to the controls, as typing would. Using setFileName and
    // setSerialNumber here would replace the very values that are to be restored.
    child<QTextEdit>(dialog, "textEdit_filename")->setPlainText(QStringLiteral("bad/name"));
    child<QSpinBox>(dialog, "spinBox_serialNum")->setValue(7);
    child<QComboBox>(dialog, "comboBox_mode")->setCurrentIndex(1);
    {
        // The click must be refused first, to show that a rejected name is dropped on closing. The
        // block ends the catcher's life before the dialog is closed.
        const MessageBoxCatcher boxes;
        QTest::mouseClick(child<QPushButton>(dialog, "pushButton"), Qt::LeftButton);
        QCOMPARE(boxes.texts, QStringList{Special});
    }
    // Created after the refused click, so it counts only the closing that follows. Escape and
    // close() both have to end in a single rejected signal.
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    if (escape)
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        dialog.close();

    QCOMPARE(rejected.count(), 1);
    QCOMPARE(dialog.fileName(), QStringLiteral("trace_a"));
    QCOMPARE(dialog.serialNumber(), 42);
    // The mode is not a stored value; it keeps what was chosen.
    QCOMPARE(dialog.testMode(), 1);
}

// Supplies main() with the application object that widgets need, so this file builds into a test
// program of its own. The include after it brings in the meta-object code for a Q_OBJECT class
// defined in a source file.
QTEST_MAIN(TestTestmode)
#include "tst_testmode.moc"
