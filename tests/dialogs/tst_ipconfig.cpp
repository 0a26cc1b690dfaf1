/*
 * Types into an IP address editor made of four fields and into the dialog that holds three such
 * editors, then checks texts, focus, drawing and the emitted settings. fieldsOf and editorInRow
 * find the child widgets, so the tests reach fields by octet number and editors by layout name.
 * The key test needs an active window, because keys go to the focused widget; the dialog tests set
 * the texts directly and click a button. Each test makes its own widgets, and no state passes from
 * one to the next.
 */
#include "dialogs/customipedit.h"
#include "dialogs/ip_config.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <array>

namespace {

using Keys = QList<int>;

// Works because Qt numbers its digit keys in sequence from Key_0: '7' gives Key_0 + 7, which is
// Key_7. The text must hold digits only, as nothing else is checked or converted.
Keys digits(const char* text) {
    Keys keys;
    for (const char* c = text; *c; ++c)
        keys << Qt::Key_0 + (*c - '0');
    return keys;
}

// The octet fields in address order, placed by the editor's own index.
std::array<QLineEdit*, 4> fieldsOf(const CustomIpEdit& editor) {
    std::array<QLineEdit*, 4> fields{};
    for (QLineEdit* child :
         editor.findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)) {
        // A direct child that is no octet field gives -1, and the range check keeps it out of the
        // array.
        const int index = editor.fieldIndex(child);
        if (index >= 0 && index < 4)
            fields[index] = child;
    }
    return fields;
}

// Takes the second item of the named row, index 1, as the editor. The result is null when the row
// is missing, holds fewer than two items or has some other widget there.
CustomIpEdit* editorInRow(const IP_Config& dialog, const char* rowName) {
    const auto* row = dialog.findChild<QHBoxLayout*>(QString::fromLatin1(rowName));
    if (!row || row->count() < 2)
        return nullptr;
    return qobject_cast<CustomIpEdit*>(row->itemAt(1)->widget());
}

// The key test depends on this: until the window is active, QApplication::focusWidget() doesn't
// name one of its fields, and the keys would have no target.
void showActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

} // namespace

class TestIpConfig : public QObject {
    Q_OBJECT

private slots:
    void fieldIndexKnowsOnlyItsFields();
    void keysMoveFocusAndFilterDigits_data();
    void keysMoveFocusAndFilterDigits();
    void dotsSitInTheGapsBetweenFields();
    void buttonsEmitTheTypedAddresses_data();
    void buttonsEmitTheTypedAddresses();
    void deleteOnCloseDialogOutlivesItsSignal();
};

// The index is bound to one editor: its own fields give 0 to 3, while the editor itself, null and
// even the first field of a second editor give -1.
void TestIpConfig::fieldIndexKnowsOnlyItsFields() {
    CustomIpEdit editor;
    CustomIpEdit other;
    const auto fields = fieldsOf(editor);
    for (int i = 0; i < 4; ++i) {
        QVERIFY(fields[i]);
        QCOMPARE(editor.fieldIndex(fields[i]), i);
    }
    QCOMPARE(editor.fieldIndex(&editor), -1);
    QCOMPARE(editor.fieldIndex(nullptr), -1);
    QCOMPARE(editor.fieldIndex(fieldsOf(other)[0]), -1);
}

// Keys go to whichever field has the focus, as the user's would.
void TestIpConfig::keysMoveFocusAndFilterDigits_data() {
    // before and after hold the four texts in octet order; field and focusAfter are octet indexes
    // from 0. cursorAfter counts characters from the left and is compared only when selectedAfter
    // is empty.
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("cursor"); // -1: end of text
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("focusAfter");
    QTest::addColumn<int>("cursorAfter");
    QTest::addColumn<QString>("selectedAfter");

    const QStringList empty{"", "", "", ""};
    QTest::newRow("digits fill a field") << empty << 0 << -1 << false << digits("192")
                                         << QStringList{"192", "", "", ""} << 0 << 3 << "";
    // 1, 9 and 2 fill the first field; the second 1 finds it full, moves the focus and is dropped,
    // leaving the next field's 10 selected. The cursor value 2 isn't compared here, since a
    // selection is expected.
    QTest::newRow("fourth digit moves on and is entered nowhere")
        << QStringList{"", "10", "", ""} << 0 << -1 << false << digits("1921")
        << QStringList{"192", "10", "", ""} << 1 << 2 << "10";
    // Same start, then a 7: the fourth digit only moved the focus, so the 7 lands on the selected
    // 10 and replaces it.
    QTest::newRow("next field's selection is replaced by the retyped digit")
        << QStringList{"", "10", "", ""} << 0 << -1 << false << digits("19217")
        << QStringList{"192", "7", "", ""} << 1 << 1 << "";
    // 265 is over 255, so the 5 isn't entered; no digit fits after 26 at all, since even 260 is
    // too much, and the focus moves on.
    QTest::newRow("digit that would pass 255 moves on")
        << empty << 0 << -1 << false << digits("265") << QStringList{"26", "", "", ""} << 1 << 0
        << "";
    QTest::newRow("255 is taken") << empty << 0 << -1 << false << digits("255")
                                  << QStringList{"255", "", "", ""} << 0 << 3 << "";
    // Unlike 26, the text 25 can still take 0 to 5, so a refused 6 leaves the focus and the cursor
    // where they are.
    QTest::newRow("256 is refused") << empty << 0 << -1 << false << digits("256")
                                    << QStringList{"25", "", "", ""} << 0 << 2 << "";
    QTest::newRow("300 cannot be typed") << empty << 0 << -1 << false << digits("300")
                                         << QStringList{"30", "", "", ""} << 1 << 0 << "";
    QTest::newRow("leading zero of two digits") << empty << 0 << -1 << false << digits("05")
                                                << QStringList{"05", "", "", ""} << 0 << 2 << "";
    // The zero goes in at position 0, yet the cursor is expected at 3, the end of 025, not just
    // after the typed digit at 1.
    QTest::newRow("zero before 25 gives 025")
        << QStringList{"25", "", "", ""} << 0 << 0 << false << digits("0")
        << QStringList{"025", "", "", ""} << 0 << 3 << "";
    QTest::newRow("zero after 25 gives 250")
        << QStringList{"25", "", "", ""} << 0 << -1 << false << digits("0")
        << QStringList{"250", "", "", ""} << 0 << 3 << "";
    QTest::newRow("zero inside 12 gives 102")
        << QStringList{"12", "", "", ""} << 0 << 1 << false << digits("0")
        << QStringList{"102", "", "", ""} << 0 << 3 << "";
    QTest::newRow("zero after 26 moves on")
        << QStringList{"26", "", "", ""} << 0 << -1 << false << digits("0")
        << QStringList{"26", "", "", ""} << 1 << 0 << "";
    QTest::newRow("digit replaces a selection")
        << QStringList{"192", "", "", ""} << 0 << -1 << true << digits("7")
        << QStringList{"7", "", "", ""} << 0 << 1 << "";
    QTest::newRow("full last field keeps the focus and refuses")
        << QStringList{"1", "2", "3", "255"} << 3 << -1 << false << digits("1")
        << QStringList{"1", "2", "3", "255"} << 3 << 3 << "";
    // Crossing into the previous field uses up the key press: the cursor lands after 192 and its
    // last digit stays.
    QTest::newRow("backspace at start moves back without deleting")
        << QStringList{"192", "7", "", ""} << 1 << 0 << false << Keys{Qt::Key_Backspace}
        << QStringList{"192", "7", "", ""} << 0 << 3 << "";
    QTest::newRow("backspace in an empty field moves back")
        << QStringList{"192", "", "", ""} << 1 << 0 << false << Keys{Qt::Key_Backspace}
        << QStringList{"192", "", "", ""} << 0 << 3 << "";
    QTest::newRow("backspace inside deletes")
        << QStringList{"192", "17", "", ""} << 1 << -1 << false << Keys{Qt::Key_Backspace}
        << QStringList{"192", "1", "", ""} << 1 << 1 << "";
    QTest::newRow("backspace at start of the first field stays")
        << QStringList{"192", "", "", ""} << 0 << 0 << false << Keys{Qt::Key_Backspace}
        << QStringList{"192", "", "", ""} << 0 << 0 << "";
    QTest::newRow("left at start moves to the end of the previous field")
        << QStringList{"192", "168", "5", ""} << 2 << 0 << false << Keys{Qt::Key_Left}
        << QStringList{"192", "168", "5", ""} << 1 << 3 << "";
    QTest::newRow("left inside moves the cursor only")
        << QStringList{"192", "168", "", ""} << 1 << 2 << false << Keys{Qt::Key_Left}
        << QStringList{"192", "168", "", ""} << 1 << 1 << "";
    QTest::newRow("left at start of the first field stays")
        << QStringList{"192", "", "", ""} << 0 << 0 << false << Keys{Qt::Key_Left}
        << QStringList{"192", "", "", ""} << 0 << 0 << "";
    QTest::newRow("right at end moves to the start of the next field")
        << QStringList{"192", "168", "", ""} << 0 << -1 << false << Keys{Qt::Key_Right}
        << QStringList{"192", "168", "", ""} << 1 << 0 << "";
    QTest::newRow("right inside moves the cursor only")
        << QStringList{"192", "", "", ""} << 0 << 1 << false << Keys{Qt::Key_Right}
        << QStringList{"192", "", "", ""} << 0 << 2 << "";
    QTest::newRow("right at end of the last field stays")
        << QStringList{"1", "2", "3", "4"} << 3 << -1 << false << Keys{Qt::Key_Right}
        << QStringList{"1", "2", "3", "4"} << 3 << 1 << "";
    QTest::newRow("letters are refused")
        << empty << 0 << -1 << false << Keys{Qt::Key_A} << empty << 0 << 0 << "";
}

void TestIpConfig::keysMoveFocusAndFilterDigits() {
    QFETCH(QStringList, before);
    QFETCH(int, field);
    QFETCH(int, cursor);
    QFETCH(bool, selectAll);
    QFETCH(Keys, keys);
    QFETCH(QStringList, after);
    QFETCH(int, focusAfter);
    QFETCH(int, cursorAfter);
    QFETCH(QString, selectedAfter);

    CustomIpEdit editor;
    editor.resize(160, 30);
    showActive(editor);
    const auto fields = fieldsOf(editor);
    for (int i = 0; i < 4; ++i)
        fields[i]->setText(before[i]);
    fields[field]->setFocus();
    // Placed after setFocus, because taking the focus can select the text and moving the cursor
    // drops a selection. -1 stands for the length, so 192 gives position 3.
    fields[field]->setCursorPosition(cursor < 0 ? before[field].size() : cursor);
    if (selectAll)
        fields[field]->selectAll();
    QCOMPARE(QApplication::focusWidget(), fields[field]);

    // The target is looked up again for each key, so digits typed after a focus move go to the new
    // field, as in the 19217 row.
    for (const int key : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));

    for (int i = 0; i < 4; ++i)
        QCOMPARE(fields[i]->text(), after[i]);
    QCOMPARE(editor.fieldIndex(QApplication::focusWidget()), focusAfter);
    QCOMPARE(fields[focusAfter]->selectedText(), selectedAfter);
    if (selectedAfter.isEmpty())
        QCOMPARE(fields[focusAfter]->cursorPosition(), cursorAfter);
    // toIpString joins the raw texts, empty fields and leading zeros included: 05 with three empty
    // fields gives 05 and three dots.
    QCOMPARE(editor.toIpString(), after.join(QLatin1Char('.')));
}

void TestIpConfig::dotsSitInTheGapsBetweenFields() {
    CustomIpEdit editor;
    editor.resize(160, 30);
    showActive(editor);
    const auto fields = fieldsOf(editor);
    const QImage image = editor.grab().toImage();
    const int middle = editor.height() / 2;
    for (int gap = 0; gap < 3; ++gap) {
        // QRect::right() is the last pixel inside the field, so the gap starts one further. If two
        // fields touch or overlap, from exceeds to, nothing is scanned and the check fails.
        const int from = fields[gap]->geometry().right() + 1;
        const int to = fields[gap + 1]->geometry().left() - 1;
        bool dark = false;
        // Only a band around the middle is searched: for a height of 30 that is rows 13 to 16. One
        // pixel with a gray value below 64 is enough.
        for (int x = from; x <= to && !dark; ++x)
            for (int y = middle - 2; y <= middle + 1 && !dark; ++y)
                dark = qGray(image.pixel(x, y)) < 64;
        QVERIFY2(dark, qPrintable(QStringLiteral("no dot after field %1").arg(gap + 1)));
    }
}

void TestIpConfig::buttonsEmitTheTypedAddresses_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("ip");
    QTest::addColumn<QStringList>("netmask");
    QTest::addColumn<QStringList>("gateway");
    QTest::addColumn<QStringList>("sent"); // empty: the dialog stays open, nothing is sent
    QTest::addColumn<QString>("message");

    const QStringList untouched{"", "", "", ""};
    const QStringList mask{"255", "255", "255", "0"};
    const QStringList gateway{"192", "168", "1", "1"};
    QTest::newRow("typed addresses")
        << "pushButton_ok" << QStringList{"192", "168", "1", "10"} << mask << gateway
        << QStringList{"192.168.1.10", "255.255.255.0", "192.168.1.1"} << QString();
    // 010, 00, 1 and 09 become 10, 0, 1 and 9, so an octet of zeros alone keeps one zero.
    QTest::newRow("leading zeros are removed")
        << "pushButton_ok" << QStringList{"010", "00", "1", "09"} << mask << gateway
        << QStringList{"10.0.1.9", "255.255.255.0", "192.168.1.1"} << QString();
    // All three editors are incomplete here and the message names the address, so the address is
    // the first one reported.
    QTest::newRow("untouched editors keep the dialog open")
        << "pushButton_ok" << untouched << untouched << untouched << QStringList()
        << "The IP address is incomplete.";
    QTest::newRow("address without its last octet keeps the dialog open")
        << "pushButton_ok" << QStringList{"192", "168", "1", ""} << mask << gateway << QStringList()
        << "The IP address is incomplete.";
    QTest::newRow("incomplete mask keeps the dialog open")
        << "pushButton_ok" << QStringList{"192", "168", "1", "10"}
        << QStringList{"255", "", "255", "0"} << gateway << QStringList()
        << "The network mask is incomplete.";
    QTest::newRow("incomplete gateway keeps the dialog open")
        << "pushButton_ok" << QStringList{"192", "168", "1", "10"} << mask
        << QStringList{"", "168", "1", "1"} << QStringList() << "The gateway is incomplete.";
    // The empty mask and gateway bring no message, so Cancel closes without checking the editors.
    QTest::newRow("cancel sends nothing")
        << "pushButton_cancel" << QStringList{"192", "168", "1", "10"} << untouched << untouched
        << QStringList() << QString();
}

void TestIpConfig::buttonsEmitTheTypedAddresses() {
    QFETCH(QString, button);
    QFETCH(QStringList, ip);
    QFETCH(QStringList, netmask);
    QFETCH(QStringList, gateway);
    QFETCH(QStringList, sent);
    QFETCH(QString, message);

    IP_Config dialog;
    dialog.show();
    const std::array<std::pair<const char*, QStringList>, 3> rows{
        {{"horizontalLayout_ip", ip},
         {"horizontalLayout_mask", netmask},
         {"horizontalLayout_gateway", gateway}}};
    for (const auto& [rowName, texts] : rows) {
        CustomIpEdit* const editor = editorInRow(dialog, rowName);
        QVERIFY2(editor, rowName);
        const auto fields = fieldsOf(*editor);
        for (int i = 0; i < 4; ++i)
            fields[i]->setText(texts[i]);
    }

    QSignalSpy spy(&dialog, &IP_Config::sendParams);
    auto* const push = dialog.findChild<QPushButton*>(button);
    QVERIFY(push);
    QTest::mouseClick(push, Qt::LeftButton);

    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("label_4"))->text(), message);
    if (sent.isEmpty()) {
        QCOMPARE(spy.count(), 0);
        // An empty sent covers two outcomes: Cancel hides the dialog, while a refused OK leaves it
        // open.
        QCOMPARE(dialog.isHidden(), button == QLatin1String("pushButton_cancel"));
        // What was typed is still there to be completed.
        for (const auto& [rowName, texts] : rows) {
            const auto fields = fieldsOf(*editorInRow(dialog, rowName));
            for (int i = 0; i < 4; ++i)
                QCOMPARE(fields[i]->text(), texts[i]);
        }
        return;
    }
    QVERIFY(dialog.isHidden());
    QCOMPARE(spy.count(), 1);
    const auto record = spy.at(0).at(0).value<param::IP_SettingTyp>();
    QCOMPARE(record.ip, sent.at(0));
    QCOMPARE(record.netmask, sent.at(1));
    QCOMPARE(record.gateway, sent.at(2));
    QCOMPARE(record.port, QString());
    QCOMPARE(record.portValue, 0u);
}

// The window makes the dialog with delete-on-close and sends the settings from its slot: the
// dialog must already be closed but still alive when the record arrives.
void TestIpConfig::deleteOnCloseDialogOutlivesItsSignal() {
    // QPointer turns null when the dialog is destroyed, so it can be tested both inside the slot
    // and after the deletion.
    QPointer<IP_Config> dialog = new IP_Config;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    bool hiddenAndAlive = false;
    // Both objects live in one thread, so the lambda runs inside the emission and sees the
    // dialog's state at that moment.
    connect(dialog, &IP_Config::sendParams, this,
            [&](const param::IP_SettingTyp&) { hiddenAndAlive = dialog && dialog->isHidden(); });
    for (CustomIpEdit* editor : dialog->findChildren<CustomIpEdit*>()) {
        for (QLineEdit* field : fieldsOf(*editor))
            field->setText(QStringLiteral("1"));
    }
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("pushButton_ok")),
                      Qt::LeftButton);
    QVERIFY(hiddenAndAlive);
    // Delete-on-close is carried out through the event loop, so QTRY_VERIFY keeps events running
    // until the pointer is null or its time runs out.
    QTRY_VERIFY(dialog.isNull());
}

QTEST_MAIN(TestIpConfig)
#include "tst_ipconfig.moc"
