/*
 * Checks how the two command panels turn form widgets into commands and hand them to the
 * protocol's queue. Each test builds a fresh Panels, changes widgets as a user would and reads the
 * result: the row's text edit for the BORV panel, the command stored in a FrameRow for the TAMREK
 * panel. The sending tests click a row's button, look at the queue length and call takeNext(),
 * which makes the queued command current so that its fields can be compared. Family and link kind
 * live in the shared protocol object, so tests that depend on them set them before touching
 * widgets or buttons.
 */
#include "link/communicator.h"
#include "mainwindow/borvcommandpanel.h"
#include "mainwindow/tamrekcommandpanel.h"
#include "protocols/tamrek/framelayout.h"
#include "tests/mainwindow/form/formfixture.h"
#include "tests/mainwindow/form/warningtrap.h"

#include <QtEndian>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// One widget change of a test row. The name is the widget's object name, and the type held in the
// QVariant decides how setValue() applies it.
struct WidgetValue {
    QString name;
    QVariant value;
};
using WidgetValues = QVector<WidgetValue>;

// The form, the Communicator and the window's option tables, all on the heap as the window
// keeps them, with both panels built on them.
struct Panels {
    // The trap is set before either panel is built and read after both, so wiringWarnings holds
    // what was caught during their construction.
    Panels() : comm(std::make_unique<Communicator>()), options(std::make_unique<param>()) {
        WarningTrap trap;
        borv = std::make_unique<BorvCommandPanel>(&form.ui, comm.get(), options.get());
        tamrek = std::make_unique<TamrekCommandPanel>(&form.ui, comm.get());
        wiringWarnings = trap.messages();
    }

    protocol& proto() { return comm->proto(); }
    // Gives null for an unknown name. The warning names the widget, which the caller's failing
    // QVERIFY would not.
    QWidget* widget(const QString& name) const {
        QWidget* found = form.host->findChild<QWidget*>(name);
        if (!found)
            qWarning() << "test names a widget the form lacks:" << name;
        return found;
    }
    QString rowText(int index) const {
        return borv->commandRows().at(index).textEdit->toPlainText();
    }

    // Reverse destruction removes the panels before the option tables, the Communicator and the
    // form to which they were given pointers.
    BuiltForm form;
    std::unique_ptr<Communicator> comm;
    std::unique_ptr<param> options;
    std::unique_ptr<BorvCommandPanel> borv;
    std::unique_ptr<TamrekCommandPanel> tamrek;
    QStringList wiringWarnings;
};

// What the user's choice of an item does: the index changes, then both activation signals.
void activate(QComboBox* box, int index) {
    // setCurrentIndex() never emits the activation signals, which Qt keeps for user choices, so
    // they are invoked by name. They fire even when the index does not change. Index -1 leaves the
    // box without an item and passes an empty text.
    box->setCurrentIndex(index);
    QMetaObject::invokeMethod(box, "activated", Q_ARG(int, index));
    QMetaObject::invokeMethod(box, "textActivated", Q_ARG(QString, box->itemText(index)));
}

// Applies a value in the way that fits the widget's class. For a combo box a string becomes typed
// edit text, while a number counts as choosing the item at that index.
void setValue(QWidget* widget, const QVariant& value) {
    if (auto* box = qobject_cast<QComboBox*>(widget)) {
        if (value.type() == QVariant::String)
            box->setEditText(value.toString());
        else
            activate(box, value.toInt());
    } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
        spin->setValue(value.toInt());
    } else if (auto* real = qobject_cast<QDoubleSpinBox*>(widget)) {
        // Spin boxes round and clamp what they are given, so expected texts use values that lie
        // within the widget's range and decimals.
        real->setValue(value.toDouble());
    } else if (auto* when = qobject_cast<QDateTimeEdit*>(widget)) {
        // The date and time editors both derive from QDateTimeEdit, so one cast catches them and
        // the value's type tells which half to set.
        if (value.type() == QVariant::Date)
            when->setDate(value.toDate());
        else
            when->setTime(value.toTime());
    } else if (auto* text = qobject_cast<QTextEdit*>(widget)) {
        text->setPlainText(value.toString());
    } else {
        // QFAIL returns from this helper alone. The test is marked as failed, but its loop carries
        // on with the next value.
        QFAIL("no way to set this widget");
    }
}

// Reads four bytes in little-endian order, whatever the host's own order. There is no bounds
// check, so callers compare the frame's size first.
quint32 wordAt(const QByteArray& frame, int offset) {
    return qFromLittleEndian<quint32>(frame.constData() + offset);
}

// Copies the bit pattern, because a numeric conversion would lose it: 7.0f gives 0x40e00000, not
// 7.
quint32 bitsOf(float value) {
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Byte offset of the n-th parameter word, counted from 0. Word 5 lies 20 bytes after paramOffset.
int paramWord(int n) { return FrameLayout::paramOffset + 4 * n; }

} // namespace

// QVariant needs this to carry the list through addColumn() and QFETCH. The macro must stand at
// global scope, hence its place after the unnamed namespace.
Q_DECLARE_METATYPE(WidgetValues)

class TestCommandPanels : public QObject {
    Q_OBJECT
private slots:
    void everyRowWidgetIsWiredWithoutWarnings();

    void borvRowComposesTextFromWidgets_data();
    void borvRowComposesTextFromWidgets();
    void borvStartTexts_data();
    void borvStartTexts();
    void typedTextStaysUntilRowWidgetChanges();
    void borvSendQueuesRowIndexAndText_data();
    void borvSendQueuesRowIndexAndText();
    void borvEveryClickQueuesOneCommand();

    void tamrekStartFrameFollowsFamily_data();
    void tamrekStartFrameFollowsFamily();
    void tamrekRowStartCommands_data();
    void tamrekRowStartCommands();
    void cancelRowStoresChosenKind();
    void setIpRefusesAddressBeyondItsField_data();
    void setIpRefusesAddressBeyondItsField();
    void uartIpRowFollowsSelector_data();
    void uartIpRowFollowsSelector();
    void vlanRowTakesTypedTextOnOneLine_data();
    void vlanRowTakesTypedTextOnOneLine();
    void tamrekSendDroppedOnWrongLinkKind_data();
    void tamrekSendDroppedOnWrongLinkKind();
};

// The 39 rows have indexes 0 to 38. Other tests reach rows by these indexes, so a row inserted in
// the middle would shift their expected texts and codes.
void TestCommandPanels::everyRowWidgetIsWiredWithoutWarnings() {
    Panels panels;
    QVERIFY2(panels.wiringWarnings.isEmpty(), qPrintable(panels.wiringWarnings.join('\n')));
    QCOMPARE(panels.borv->commandRows().size(), 39);
    for (const CommandRow& row : panels.borv->commandRows())
        QVERIFY(row.textEdit && row.setQueryBox && row.sendButton);
}

// The flag is the item chosen in the row's set/query box: 0 composes the setting form, 1 the query
// form.
void TestCommandPanels::borvRowComposesTextFromWidgets_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("flag");
    QTest::addColumn<WidgetValues>("values");
    QTest::addColumn<QString>("expected");

    QTest::newRow("ldStartSetting") << 0 << 0 << WidgetValues{{"comboBox1_0_2", 1}} << "LD 1";
    // The item's label is sent, not its index: choosing index 1 gives 1.550.
    QTest::newRow("wlsFollowsItsLabel")
        << 1 << 0 << WidgetValues{{"comboBox1_1_2", 1}} << "WLS 1.550";
    QTest::newRow("alaAutoCarriesSpinValue")
        << 2 << 0 << WidgetValues{{"comboBox1_2_2", 2}, {"spinBox1_2_3", 30}} << "ALA 2,30";
    // The same two widgets as in the row above, changed in the opposite order, so that a change of
    // either one is shown to recompose the text.
    QTest::newRow("alaCountCarriesSpinValue")
        << 2 << 0 << WidgetValues{{"spinBox1_2_3", 30}, {"comboBox1_2_2", 0}} << "ALA 0,30";
    // Indexes 1, 7, 1, 2, 1 become 1, 400000, 1, 100, 1, because each field is taken from its
    // box's label.
    QTest::newRow("stpFollowsItsLabels") << 3 << 0
                                         << WidgetValues{{"comboBox1_3_2", 1},
                                                         {"comboBox1_3_3", 7},
                                                         {"comboBox1_3_4", 1},
                                                         {"comboBox1_3_5", 2},
                                                         {"comboBox1_3_6", 1}}
                                         << "STP 1,400000,1,100,1";
    QTest::newRow("stpQueryIgnoresValues")
        << 3 << 1 << WidgetValues{{"comboBox1_3_3", 5}} << "STP?";
    // With no item chosen there is no value for the second field. The whole text becomes empty
    // instead of a command with a gap.
    QTest::newRow("stpBoxWithoutItemGivesNoText")
        << 3 << 0 << WidgetValues{{"comboBox1_3_3", -1}} << "";
    QTest::newRow("aprLsa") << 4 << 0 << WidgetValues{{"comboBox1_4_2", 1}} << "APR 1";
    QTest::newRow("thsTwoDecimals")
        << 5 << 0 << WidgetValues{{"doubleSpinBox1_5_2", 0.05}} << "THS 0.05";
    QTest::newRow("thr2KeepsMinus")
        << 6 << 0 << WidgetValues{{"doubleSpinBox1_6_2", -70.0}} << "THR2 -70.00";
    QTest::newRow("thfValue") << 7 << 0 << WidgetValues{{"spinBox1_7_2", 12}} << "THF 12";
    QTest::newRow("iorSixDecimals")
        << 8 << 0 << WidgetValues{{"doubleSpinBox1_8_2", 1.4667}} << "IOR 1.466700";
    QTest::newRow("bsl2TwoDecimals")
        << 9 << 0 << WidgetValues{{"doubleSpinBox1_9_2", -81.5}} << "BSL2 -81.50";
    QTest::newRow("srlvEventsAndTrace")
        << 11 << 0 << WidgetValues{{"comboBox2_0_2", 2}} << "SRLV 2";
    // This row has only a query form, so choosing the setting clears its text.
    QTest::newRow("getfileHasNoSettingForm") << 12 << 0 << WidgetValues{} << "";
    QTest::newRow("hdfgOther") << 13 << 0 << WidgetValues{{"comboBox2_2_2", 2}} << "HDFG 2";
    // Month, day and time are written without padding: 5 March at 07:08:09 becomes 3,5,7,8,9.
    QTest::newRow("date2WithoutLeadingZerosAndSignedOffset")
        << 14 << 0
        << WidgetValues{{"dateEdit3_0_2", QDate(2024, 3, 5)},
                        {"timeEdit3_0_3", QTime(7, 8, 9)},
                        {"spinBox3_0_4", -5}}
        << "DATE2 2024,3,5,7,8,9,-5";
    QTest::newRow("netPortNotANumberIsZero") << 15 << 0
                                             << WidgetValues{{"comboBox3_1_2", "10.0.0.2"},
                                                             {"comboBox3_1_3", "abc"},
                                                             {"comboBox3_1_4", "255.255.255.0"},
                                                             {"comboBox3_1_5", "10.0.0.1"}}
                                             << "NET 10.0.0.2,0,255.255.255.0,10.0.0.1";
    // The blanks around the address are kept, which gives two blanks after NET and one before the
    // comma.
    QTest::newRow("netAddressCopiedAsTyped") << 15 << 0
                                             << WidgetValues{{"comboBox3_1_3", "8888"},
                                                             {"comboBox3_1_2", " 10.0.0.2 "},
                                                             {"comboBox3_1_4", "255.0.0.0"},
                                                             {"comboBox3_1_5", "10.0.0.1"}}
                                             << "NET  10.0.0.2 ,8888,255.0.0.0,10.0.0.1";
    QTest::newRow("conntmSeconds") << 17 << 0 << WidgetValues{{"spinBox3_3_2", 60}} << "CONNTM 60";
    QTest::newRow("datParametersLeaveQuery")
        << 19 << 1 << WidgetValues{{"doubleSpinBox4_1_2", 5.0}, {"spinBox4_1_4", 3}} << "DAT?";
    QTest::newRow("evn2CarriesEvent")
        << 21 << 1 << WidgetValues{{"spinBox4_3_2", 17}} << "EVN2? 17";
    // 300 does not fit in one byte. Wrapping would ask for event 300 - 256 = 44, so no text is
    // composed at all.
    QTest::newRow("evn2BeyondOneByteIsNotWrapped")
        << 21 << 1 << WidgetValues{{"spinBox4_3_2", 300}} << "";
    QTest::newRow("spliceFivePositions") << 22 << 1
                                         << WidgetValues{{"doubleSpinBox4_4_2", 100.5},
                                                         {"doubleSpinBox4_4_3", 1.0},
                                                         {"doubleSpinBox4_4_4", 2.0},
                                                         {"doubleSpinBox4_4_5", 3.0},
                                                         {"doubleSpinBox4_4_6", 4.0}}
                                         << "SPLICE? 100.50,1.00,2.00,3.00,4.00";
    QTest::newRow("reflctTwoPositions")
        << 23 << 1 << WidgetValues{{"doubleSpinBox4_5_2", 10.0}, {"doubleSpinBox4_5_3", 12.25}}
        << "REFLCT? 10.00,12.25";
    QTest::newRow("los2TwoPositions")
        << 24 << 1 << WidgetValues{{"doubleSpinBox4_6_2", 1.5}, {"doubleSpinBox4_6_3", 7.0}}
        << "LOS2? 1.50,7.00";
    QTest::newRow("tlosTwoPositions")
        << 25 << 1 << WidgetValues{{"doubleSpinBox4_7_2", 2.0}, {"doubleSpinBox4_7_3", 9.75}}
        << "TLOS? 2.00,9.75";
    QTest::newRow("ofsTwoDecimals")
        << 26 << 0 << WidgetValues{{"doubleSpinBox4_8_2", 12.5}} << "OFS 12.50";
    // The last three boxes contribute their labels as numbers: index 2 gives 4, index 4 gives 16
    // and index 12 gives 25600.
    QTest::newRow("smpprmBoxTextsAsNumbers")
        << 30 << 0
        << WidgetValues{{"spinBox6_0_2", 1000}, {"spinBox6_0_3", 2},  {"spinBox6_0_4", 3},
                        {"comboBox6_0_5", 2},   {"comboBox6_0_6", 4}, {"comboBox6_0_7", 12}}
        << "SMPPRM 1000,2,3,4,16,25600";
    QTest::newRow("apdldTwoVoltages")
        << 31 << 0 << WidgetValues{{"doubleSpinBox6_1_2", 1.5}, {"doubleSpinBox6_1_3", 2.25}}
        << "APDLD 1.50,2.25";
    // In contrast to STP, these three boxes contribute their indexes, so 1, 3, 1 goes into the
    // text unchanged.
    QTest::newRow("sglnkBoxIndexes")
        << 32 << 0 << WidgetValues{{"comboBox6_2_2", 1}, {"comboBox6_2_3", 3}, {"comboBox6_2_4", 1}}
        << "SGLNK 1,3,1";
    QTest::newRow("dlmodeDownload") << 37 << 0 << WidgetValues{{"comboBox7_3_2", 1}} << "DLMODE 1";
    // Choosing the setting form does not alter this row, which keeps the text it starts with.
    QTest::newRow("dwnldComposesNothing") << 38 << 0 << WidgetValues{} << "DWNLD?";
}

// The selector is chosen first and the parameter widgets after, so the text shown is the one
// the last widget change composed.
void TestCommandPanels::borvRowComposesTextFromWidgets() {
    QFETCH(int, index);
    QFETCH(int, flag);
    QFETCH(WidgetValues, values);
    QFETCH(QString, expected);
    Panels panels;
    activate(panels.borv->commandRows().at(index).setQueryBox, flag);
    // When the list is empty the loop does nothing, and the text checked is the one left by the
    // selector's activation.
    for (const WidgetValue& value : values) {
        QWidget* const widget = panels.widget(value.name);
        QVERIFY(widget);
        setValue(widget, value.value);
    }
    QCOMPARE(panels.rowText(index), expected);
}

// No widget is touched here: the texts must be composed while the panel is built. Rows whose query
// takes parameters already read their spin boxes, which start at 0.
void TestCommandPanels::borvStartTexts_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");
    QTest::newRow("evn2FromSpin") << 21 << "EVN2? 0";
    QTest::newRow("spliceFromFiveSpins") << 22 << "SPLICE? 0.00,0.00,0.00,0.00,0.00";
    QTest::newRow("reflctFromTwoSpins") << 23 << "REFLCT? 0.00,0.00";
    QTest::newRow("los2FromTwoSpins") << 24 << "LOS2? 0.00,0.00";
    QTest::newRow("tlosFromTwoSpins") << 25 << "TLOS? 0.00,0.00";
    QTest::newRow("iniIsASetting") << 34 << "INI";
    QTest::newRow("rstIsASetting") << 35 << "RST";
    QTest::newRow("firstRow") << 0 << "LD?";
    QTest::newRow("lastRow") << 38 << "DWNLD?";
}

void TestCommandPanels::borvStartTexts() {
    QFETCH(int, index);
    QFETCH(QString, expected);
    Panels panels;
    QCOMPARE(panels.rowText(index), expected);
}

void TestCommandPanels::typedTextStaysUntilRowWidgetChanges() {
    Panels panels;
    const CommandRow& row = panels.borv->commandRows().at(7);
    panels.form.ui.spinBox1_7_2->setValue(9);
    // The lower case marks the text as typed, since the panel composes THF in capitals.
    row.textEdit->setPlainText("thf 9");
    activate(panels.borv->commandRows().at(6).setQueryBox, 0); // another row
    QCOMPARE(panels.rowText(7), QString("thf 9"));
    // Activating the row's own selector composes the text anew from the spin box value 9 and
    // replaces what was typed.
    activate(row.setQueryBox, 0);
    QCOMPARE(panels.rowText(7), QString("THF 9"));
}

void TestCommandPanels::borvSendQueuesRowIndexAndText_data() {
    QTest::addColumn<int>("index");
    // A null string and an empty one differ here: null leaves the text edit alone, while "" clears
    // it, as the last row does.
    QTest::addColumn<QString>("typed"); // null keeps the row's own text
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<quint32>("query");
    QTest::newRow("firstRowQuery") << 0 << QString() << QByteArray("LD?") << 1u;
    QTest::newRow("iniGoesAsSetting") << 34 << QString() << QByteArray("INI") << 0u;
    QTest::newRow("rstGoesAsSetting") << 35 << QString() << QByteArray("RST") << 0u;
    QTest::newRow("lastRowIndex") << 38 << QString() << QByteArray("DWNLD?") << 1u;
    QTest::newRow("getfileUsesLinkDefaults") << 12 << QString() << QByteArray("GETFILE?") << 1u;
    // The panel sends typed text in its own case, unlike the free command line, which turns it
    // into capitals.
    QTest::newRow("typedLowerCaseSentAsTyped") << 1 << "wls?" << QByteArray("wls?") << 1u;
    // The text looks like a setting, but the selector still stands on query, and the query flag
    // follows the selector.
    QTest::newRow("flagFromSelectorNotText") << 4 << "APR 1" << QByteArray("APR 1") << 1u;
    // The text is converted to Latin-1, where U+03BC has no place and becomes a question mark.
    QTest::newRow("beyondLatin1GoesAsQuestionMark")
        << 1 << QString::fromUtf8("WLS\u03bc") << QByteArray("WLS?") << 1u;
    // An empty row is still queued: the command carries its code and flags with a frame of zero
    // bytes.
    QTest::newRow("emptyTextQueuedWithoutBytes") << 5 << "" << QByteArray() << 1u;
}

void TestCommandPanels::borvSendQueuesRowIndexAndText() {
    QFETCH(int, index);
    QFETCH(QString, typed);
    QFETCH(QByteArray, frame);
    QFETCH(quint32, query);
    Panels panels;
    const CommandRow& row = panels.borv->commandRows().at(index);
    if (!typed.isNull())
        row.textEdit->setPlainText(typed);
    row.sendButton->click();
    QCOMPARE(panels.proto().queuedCount(), 1);
    // The command has to be taken from the queue before it shows up as current.
    panels.proto().takeNext();
    const Command& sent = panels.proto().borv().current;
    QCOMPARE(sent.code, quint32(index));
    QCOMPARE(sent.timeout, 0u);
    QCOMPARE(sent.interval, 0u);
    QCOMPARE(sent.query, query);
    QCOMPARE(sent.mode, 1u);
    QCOMPARE(sent.frame, frame);
}

// Nothing takes commands from the queue here, so identical clicks must add up instead of being
// merged into one.
void TestCommandPanels::borvEveryClickQueuesOneCommand() {
    Panels panels;
    QPushButton* const button = panels.borv->commandRows().at(3).sendButton;
    button->click();
    button->click();
    QCOMPARE(panels.proto().queuedCount(), 2);
}

// The same row builds 104 bytes for family 1 and 120 for family 2. Families 0 and 7 leave no
// frame.
void TestCommandPanels::tamrekStartFrameFollowsFamily_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("size");
    QTest::newRow("borvActiveLeavesFrameEmpty") << 0 << 0;
    QTest::newRow("tamrekShortFrame") << 1 << 104;
    QTest::newRow("tamrekcLongFrame") << 2 << 120;
    QTest::newRow("unknownFamilyLeavesFrameEmpty") << 7 << 0;
}

void TestCommandPanels::tamrekStartFrameFollowsFamily() {
    QFETCH(int, family);
    QFETCH(int, size);
    Panels panels;
    // The family is set first, so that the frame built by the widget changes below has that
    // family's length.
    panels.proto().setFamily(family);
    activate(panels.form.ui.comboBoxTcpOtdrMode, 2);
    activate(panels.form.ui.comboBoxTcpWave, 1);
    activate(panels.form.ui.comboBoxTcpPulse, 3);
    activate(panels.form.ui.comboBoxTcpMeaTime, 4);
    panels.form.ui.spinBoxTcpET->setValue(7);

    // These fields hold for every data row, including the families whose frame stays empty.
    const Command& command = panels.tamrek->tcpFrameRow(0)->command;
    QCOMPARE(command.code, 0x10000000u);
    QCOMPARE(command.interval, 1u);
    QCOMPARE(command.query, 0u);
    QCOMPARE(command.mode, 0u);
    QCOMPARE(command.frame.size(), size);
    // An empty frame has no words, and the reads below would run past its end.
    if (size == 0)
        return;
    // The frame repeats the command's code in its id field, so both must agree.
    QCOMPARE(wordAt(command.frame, FrameLayout::idOffset), 0x10000000u);
    QCOMPARE(wordAt(command.frame, paramWord(0)), 2u);            // real time
    QCOMPARE(wordAt(command.frame, paramWord(5)), 1550u);         // wavelength
    QCOMPARE(wordAt(command.frame, paramWord(6)), 5000u);         // the range box starts at "5km"
    QCOMPARE(wordAt(command.frame, paramWord(7)), 40u);           // pulse width
    QCOMPARE(wordAt(command.frame, paramWord(8)), 180u);          // measuring time, table entry
    QCOMPARE(wordAt(command.frame, paramWord(10)), bitsOf(7.0f)); // end threshold
}

// Sizes follow from the parameters: 56 bytes without any, 60 with one word, and 88 with the eight
// words of the measuring parameters. For serial rows the size is the length of the text.
void TestCommandPanels::tamrekRowStartCommands_data() {
    QTest::addColumn<bool>("tcp");
    QTest::addColumn<int>("key");
    QTest::addColumn<quint32>("code");
    QTest::addColumn<quint32>("interval");
    QTest::addColumn<quint32>("query");
    QTest::addColumn<quint32>("mode");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("text");        // serial rows
    QTest::addColumn<QVector<quint32>>("words"); // frame rows, from the first parameter word

    const QVector<quint32> none;
    QTest::newRow("cancelValueZero")
        << true << 1 << 0x10000001u << 1u << 0u << 0u << 60 << QByteArray() << QVector<quint32>{0};
    QTest::newRow("setIpDefaultAddress")
        << true << 2 << 0x10000002u << 1u << 0u << 1u << 104 << QByteArray() << none;
    // Keys 3 and 4 exist in the table with a zeroed command, and the test expects no send button
    // for them.
    QTest::newRow("unusedKey3") << true << 3 << 0u << 0u << 0u << 0u << 0 << QByteArray() << none;
    QTest::newRow("unusedKey4") << true << 4 << 0u << 0u << 0u << 0u << 0 << QByteArray() << none;
    QTest::newRow("statusWithoutParameters")
        << true << 5 << 0x10000005u << 1u << 0u << 1u << 56 << QByteArray() << none;
    // The first word is a float stored by its bit pattern, and the seven after it are plain
    // integers.
    QTest::newRow("measureParamsFromForm")
        << true << 6 << 0x10000006u << 1u << 0u << 1u << 88 << QByteArray()
        << QVector<quint32>{bitsOf(-65.0f), 1, 1, 0, 0, 0, 0, 0};
    // The code is not always the base plus the key: key 7 carries 0x1000000a.
    QTest::newRow("resetPeriodThirty")
        << true << 7 << 0x1000000au << 1u << 0u << 1u << 60 << QByteArray() << QVector<quint32>{30};
    QTest::newRow("ifconfigQueryAtStart")
        << false << 0 << 0u << 0u << 1u << 1u << 8 << QByteArray("ifconfig") << none;
    QTest::newRow("vlanQueryAtStart")
        << false << 1 << 1u << 0u << 1u << 1u << 6 << QByteArray("vlanid") << none;
    // The words stand in key order starting at key 2, so key 2 is "ipreset" and key 11 is
    // "rs232cali". Reordering them would break the index key - 2 used below.
    const char* words[] = {"ipreset",    "reboot",   "version",  "apdtemp",   "cputemp",
                           "wavelength", "modulesn", "ldapdcfg", "savemerge", "rs232cali"};
    for (int key = 2; key < 12; ++key) {
        const QByteArray word(words[key - 2]);
        // For these rows the code equals the key, and the frame is the bare word without a line
        // end.
        QTest::newRow(word.constData())
            << false << key << quint32(key) << 0u << 0u << 1u << word.size() << word << none;
    }
}

void TestCommandPanels::tamrekRowStartCommands() {
    QFETCH(bool, tcp);
    QFETCH(int, key);
    QFETCH(quint32, code);
    QFETCH(quint32, interval);
    QFETCH(quint32, query);
    QFETCH(quint32, mode);
    QFETCH(int, size);
    QFETCH(QByteArray, text);
    QFETCH(QVector<quint32>, words);
    Panels panels;
    const FrameRow* row = tcp ? panels.tamrek->tcpFrameRow(key) : panels.tamrek->uartFrameRow(key);
    // The unused keys must be found as well; they differ by having no button and no frame.
    QVERIFY(row);
    QCOMPARE(row->command.code, code);
    QCOMPARE(row->command.timeout, 0u);
    QCOMPARE(row->command.interval, interval);
    QCOMPARE(row->command.query, query);
    QCOMPARE(row->command.mode, mode);
    QCOMPARE(row->command.frame.size(), size);
    // A row has a button exactly when it has a frame to send.
    QCOMPARE(row->sendButton != nullptr, size != 0);
    if (!text.isEmpty())
        QCOMPARE(row->command.frame, text);
    // For rows with the empty list the loop does not run, so their frames are checked by size
    // alone.
    for (int n = 0; n < words.size(); ++n)
        QCOMPARE(wordAt(row->command.frame, paramWord(n)), words[n]);
}

// Going to 1 and back to 0 shows that the stored word is rewritten on each choice and is not
// merely the value it started with.
void TestCommandPanels::cancelRowStoresChosenKind() {
    Panels panels;
    activate(panels.form.ui.comboBoxTcpCancel, 1);
    QCOMPARE(wordAt(panels.tamrek->tcpFrameRow(1)->command.frame, paramWord(0)), 1u);
    activate(panels.form.ui.comboBoxTcpCancel, 0);
    QCOMPARE(wordAt(panels.tamrek->tcpFrameRow(1)->command.frame, paramWord(0)), 0u);
}

// The address field holds 16 bytes and must end in a zero byte, which leaves room for 15
// characters. A sixteenth empties the whole frame, because a shortened address would name a
// different host.
void TestCommandPanels::setIpRefusesAddressBeyondItsField_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("size");
    QTest::newRow("fifteenCharsFitWithOneNul") << "192.168.100.200" << 104;
    QTest::newRow("sixteenCharsRefusedNotCut") << "192.168.100.2000" << 0;
    QTest::newRow("emptyBoxGivesNulField") << "" << 104;
}

void TestCommandPanels::setIpRefusesAddressBeyondItsField() {
    QFETCH(QString, address);
    QFETCH(int, size);
    Panels panels;
    // The mask is set before the address, so the address is the last change to build the frame.
    panels.form.ui.comboBoxTcpMask->setEditText("255.255.255.0");
    panels.form.ui.comboBoxTcpIP->setEditText(address);
    const QByteArray frame = panels.tamrek->tcpFrameRow(2)->command.frame;
    QCOMPARE(frame.size(), size);
    if (size == 0)
        return;
    const int field = FrameLayout::paramOffset;
    // The expected field is padded with zero bytes to 16, which also proves that nothing is left
    // behind the shorter text. The mask follows directly, 16 bytes further on.
    QCOMPARE(frame.mid(field, 16), address.toLatin1().leftJustified(16, '\0'));
    QCOMPARE(frame.mid(field + 16, 16), QByteArray("255.255.255.0").leftJustified(16, '\0'));
}

void TestCommandPanels::uartIpRowFollowsSelector_data() {
    QTest::addColumn<int>("selector");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("queryIsBareWord") << 1 << QByteArray("ifconfig");
    QTest::newRow("settingCarriesAddresses")
        << 0 << QByteArray("ifconfig eth0 10.0.0.5 netmask 255.255.255.0 broadcast 10.0.0.1");
}

void TestCommandPanels::uartIpRowFollowsSelector() {
    QFETCH(int, selector);
    QFETCH(QByteArray, text);
    Panels panels;
    panels.form.ui.comboBoxUartIP->setEditText("10.0.0.5");
    panels.form.ui.comboBoxUartMask->setEditText("255.255.255.0");
    panels.form.ui.comboBoxUartGateway->setEditText("10.0.0.1");
    // setCurrentIndex() signals only a real change. Going to the other item first makes sure that
    // the second call is one, whatever item the box starts with.
    panels.form.ui.comboBoxUartIPBox->setCurrentIndex(1 - selector);
    panels.form.ui.comboBoxUartIPBox->setCurrentIndex(selector);
    const Command& command = panels.tamrek->uartFrameRow(0)->command;
    QCOMPARE(command.frame, text);
    QCOMPARE(command.query, quint32(selector));
    QCOMPARE(command.interval, 0u);
}

// The selector has the same meaning as in the BORV rows: 0 is the setting and 1 the query.
void TestCommandPanels::vlanRowTakesTypedTextOnOneLine_data() {
    QTest::addColumn<int>("selector");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("settingTakesTextAsTyped") << 0 << "abc" << QByteArray("vlanid abc");
    QTest::newRow("queryIgnoresText") << 1 << "abc" << QByteArray("vlanid");
    // The serial text is read by lines, and "reboot" is a command of its own, so the row gives an
    // empty frame instead of two commands.
    QTest::newRow("lineBreakWouldAddACommand") << 0 << "12\nreboot" << QByteArray();
}

void TestCommandPanels::vlanRowTakesTypedTextOnOneLine() {
    QFETCH(int, selector);
    QFETCH(QString, typed);
    QFETCH(QByteArray, text);
    Panels panels;
    panels.form.ui.comboBoxUartVlanBox->setCurrentIndex(selector);
    panels.form.ui.textEditUartVlanParam->setPlainText(typed);
    const Command& command = panels.tamrek->uartFrameRow(1)->command;
    QCOMPARE(command.frame, text);
    // The query flag follows the selector even when the text was refused and the frame is empty.
    QCOMPARE(command.query, quint32(selector));
}

// As the row names tell, link kind 0 is serial, 1 is TCP, 2 is USB and 3 is TCP and serial
// together. Binary frames pass on 1 and 3, serial text on 0 and 3, and USB takes neither.
void TestCommandPanels::tamrekSendDroppedOnWrongLinkKind_data() {
    QTest::addColumn<int>("linkKind");
    QTest::addColumn<bool>("tcp");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("queued");
    QTest::newRow("tcpFrameOnTcp") << 1 << true << 6 << true;
    QTest::newRow("serialTextOnTcpDropped") << 1 << false << 3 << false;
    QTest::newRow("tcpFrameOnUartDropped") << 0 << true << 5 << false;
    QTest::newRow("serialTextOnUart") << 0 << false << 4 << true;
    QTest::newRow("tcpFrameOnBoth") << 3 << true << 7 << true;
    QTest::newRow("serialTextOnBoth") << 3 << false << 2 << true;
    QTest::newRow("tcpFrameOnUsbDropped") << 2 << true << 5 << false;
    QTest::newRow("serialTextOnUsbDropped") << 2 << false << 2 << false;
}

void TestCommandPanels::tamrekSendDroppedOnWrongLinkKind() {
    QFETCH(int, linkKind);
    QFETCH(bool, tcp);
    QFETCH(int, key);
    QFETCH(bool, queued);
    Panels panels;
    // The family must be a TAMREK one before the click, and the taken command is then read from
    // the tamrek() side of the protocol.
    panels.proto().setFamily(1);
    panels.proto().setLinkKind(linkKind);
    const FrameRow* row = tcp ? panels.tamrek->tcpFrameRow(key) : panels.tamrek->uartFrameRow(key);
    row->sendButton->click();
    // On the wrong link the click leaves the queue empty, so there is no command to take and the
    // test ends here.
    QCOMPARE(panels.proto().queuedCount(), queued ? 1 : 0);
    if (!queued)
        return;
    panels.proto().takeNext();
    const Command& sent = panels.proto().tamrek().current;
    // The command sent must match the row's stored one in each field, so sending adds and changes
    // nothing.
    QCOMPARE(sent.code, row->command.code);
    QCOMPARE(sent.timeout, row->command.timeout);
    QCOMPARE(sent.interval, row->command.interval);
    QCOMPARE(sent.query, row->command.query);
    QCOMPARE(sent.mode, row->command.mode);
    QCOMPARE(sent.frame, row->command.frame);
}

QTEST_MAIN(TestCommandPanels)
#include "tst_commandpanels.moc"
