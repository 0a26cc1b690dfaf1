/*
 * Checks the label texts that two module information dialogs show for a given record. Each dialog
 * takes its record in the constructor and is never shown; its labels are then found by object name
 * and compared with the expected words. Dialog_AboutBORV is tested for how the record's code picks
 * the captions and values of the identity rows, Dialog_AboutModule for its VLAN number and for the
 * note that a blank record brings up. Label tables and expected lists are paired by position, so
 * their orders must change together.
 */
#include "dialogs/dialog_aboutborv.h"
#include "dialogs/dialog_aboutmodule.h"

#include <QLabel>
#include <QtTest>

#include <array>

// Lets the record travel through a test table column and QFETCH. The macro has to stand outside
// any namespace. The list type Lines needs no such line, because Qt registers its own containers
// of known types.
Q_DECLARE_METATYPE(TK_ModuleInfoTyp)

namespace {

// Caption and value label of the ten identity rows and the four network rows, top to bottom.
struct RowLabels {
    const char* caption;
    const char* value;
};

// The index in this table is the row index in a Lines list, so an entry added or moved here needs
// the same change in the four functions that build those lists.
constexpr RowLabels IdentityLabels[] = {
    {"label", "label_makername"},
    {"label_3", "label_modulename"},
    {"label_5", "label_comment"},
    {"label_6", "label_serialnumber"},
    {"label_7", "label_MAC"},
    {"label_8", "label_solftver"},
    {"label_Cali_T", "label_Cali"},
    {"label_Series_T", "label_Series"},
    {"label_Upgrade", "label_Upgrade_input"},
    {"label_mcu", "label_mcu_input"},
};
constexpr const char* NetworkValueLabels[] = {"label_ip", "label_mask", "label_gateway",
                                              "label_port"};

// Every text of the record names its own field, so a wrong pick shows which one it took.
param::ModuleInfoTyp namedRecord(int code) {
    param::ModuleInfoTyp info;
    // The code is the one field that differs between test rows, so a change in the shown texts can
    // come from nothing else.
    info.code = code;
    info.makerName = "makerName";
    info.moduleName = "moduleName";
    info.comment = "comment";
    info.serialNumber = "serialNumber";
    info.macAddress = "macAddress";
    info.softwareVersion = "softwareVersion";
    info.manufacturer = "manufacturer";
    info.moduleType = "moduleType";
    info.hardwareVer = "hardwareVer";
    info.FPGAver = "FPGAver";
    info.softwareVer = "softwareVer";
    info.production = "production";
    info.calibrationDate = "calibrationDate";
    info.seriesNum = "seriesNum";
    info.upgradeModuleVer = "upgradeModuleVer";
    info.mcuVer = "mcuVer";
    info.ip = "ip";
    info.netmask = "netmask";
    info.gateway = "gateway";
    info.port = "port";
    return info;
}

using Lines = QList<QPair<QString, QString>>; // caption, value per identity row

// The last four rows expect empty captions as well as empty values: a row without a field in this
// set must lose the caption the form gave it.
Lines firstSet() {
    return {{"Maker name:", "makerName"},
            {"Module name:", "moduleName"},
            {"Comment:", "comment"},
            {"Serial number:", "serialNumber"},
            {"MAC address:", "macAddress"},
            {"Software version:", "softwareVersion"},
            {"", ""},
            {"", ""},
            {"", ""},
            {"", ""}};
}

Lines secondSet() {
    return {{"Manufacturer:", "manufacturer"},
            {"Module type:", "moduleType"},
            {"Hardware version:", "hardwareVer"},
            {"FPGA version:", "FPGAver"},
            {"Solfware version:", "softwareVer"},
            {"Date of production:", "production"},
            {"Calibration date:", "calibrationDate"},
            {"Series number:", "seriesNum"},
            {"", ""},
            {"", ""}};
}

// Rows 8 and 9, counted from zero, are the two that the second set leaves blank; the first eight
// stay the same.
Lines extendedSet() {
    Lines lines = secondSet();
    lines[8] = {"Upgrade module version:", "upgradeModuleVer"};
    lines[9] = {"Mcu version:", "mcuVer"};
    return lines;
}

// The values are empty although namedRecord fills every field, which proves that a code without a
// set of its own writes nothing into the identity rows.
Lines formTexts() {
    return {{"Maker name:", ""},       {"Module name:", ""},   {"Comment:", ""},
            {"Serial number:", ""},    {"MAC address:", ""},   {"Solfware verious:", ""},
            {"Calibration date:", ""}, {"Series number:", ""}, {"Upgrade module version:", ""},
            {"Mcu version", ""}};
}

// A missing label gives a text such as "<no label_ip>" instead of a null access, so the failed
// comparison names the label that was not found.
QString labelText(const QWidget& dialog, const char* name) {
    const auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

} // namespace

class TestModuleInfo : public QObject {
    Q_OBJECT

private slots:
    void borvRowsFollowTheCode_data();
    void borvRowsFollowTheCode();
    void tamrekVlanShownInDecimal_data();
    void tamrekVlanShownInDecimal();
    void tamrekTextsReplaceThePlaceholder_data();
    void tamrekTextsReplaceThePlaceholder();
    void blankTamrekRecordSaysWhereItsFieldsComeFrom_data();
    void blankTamrekRecordSaysWhereItsFieldsComeFrom();
};

// Codes 6 and 8 have their own sets and the tested codes from 9 up share the extended one. Code 7
// lies between two known codes and must still fall back to the form texts.
void TestModuleInfo::borvRowsFollowTheCode_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<Lines>("lines");

    QTest::newRow("6 first set") << 6 << firstSet();
    QTest::newRow("8 second set") << 8 << secondSet();
    QTest::newRow("10 extended set") << 10 << extendedSet();
    QTest::newRow("9 counts as extended") << 9 << extendedSet();
    QTest::newRow("11 counts as extended") << 11 << extendedSet();
    QTest::newRow("0 keeps the form") << 0 << formTexts();
    QTest::newRow("7 keeps the form") << 7 << formTexts();
    QTest::newRow("5 keeps the form") << 5 << formTexts();
    QTest::newRow("negative keeps the form") << -1 << formTexts();
}

void TestModuleInfo::borvRowsFollowTheCode() {
    QFETCH(int, code);
    QFETCH(Lines, lines);

    const Dialog_AboutBORV dialog(nullptr, namedRecord(code));
    for (int row = 0; row < lines.size(); ++row) {
        QCOMPARE(labelText(dialog, IdentityLabels[row].caption), lines[row].first);
        QCOMPARE(labelText(dialog, IdentityLabels[row].value), lines[row].second);
    }
    // The network rows do not depend on the code: even code 0, which leaves the identity rows as
    // the form has them, must show these four values.
    const QStringList network{"ip", "netmask", "gateway", "port"};
    for (int row = 0; row < network.size(); ++row)
        QCOMPARE(labelText(dialog, NetworkValueLabels[row]), network[row]);
}

// The id arrives as hexadecimal text and is shown in decimal: "1F4" is 1*256 + 15*16 + 4 = 500.
// Whatever yields no number or zero is shown as four hyphens.
void TestModuleInfo::tamrekVlanShownInDecimal_data() {
    QTest::addColumn<QString>("vlanId");
    QTest::addColumn<QString>("shown");

    QTest::newRow("64 is 100") << "64"
                               << "100";
    QTest::newRow("1F4 is 500") << "1F4"
                                << "500";
    QTest::newRow("lower-case digits") << "1f4"
                                       << "500";
    QTest::newRow("10 is 16") << "10"
                              << "16";
    QTest::newRow("FFFF is 65535") << "FFFF"
                                   << "65535";
    // Hexadecimal 1000A is 65546, which does not fit in 16 bits; the part that remains is 000A,
    // shown as 10.
    QTest::newRow("low 16 bits of 1000A") << "1000A"
                                          << "10";
    // The whole number is 65536, not zero, but its low 16 bits are. The zero check therefore has
    // to come after the cut to 16 bits.
    QTest::newRow("zero low 16 bits of 10000") << "10000"
                                               << "----";
    QTest::newRow("zero") << "0"
                          << "----";
    QTest::newRow("empty") << ""
                           << "----";
    QTest::newRow("not hexadecimal") << "xyz"
                                     << "----";
}

void TestModuleInfo::tamrekVlanShownInDecimal() {
    QFETCH(QString, vlanId);
    QFETCH(QString, shown);

    TK_ModuleInfoTyp info;
    info.vlanId = vlanId;
    const Dialog_AboutModule dialog(nullptr, info, 1);
    QCOMPARE(labelText(dialog, "label_vlan"), shown);
}

void TestModuleInfo::tamrekTextsReplaceThePlaceholder_data() {
    QTest::addColumn<TK_ModuleInfoTyp>("info");
    QTest::addColumn<QStringList>("shown");

    // The record is filled by position, so the order of its fields, of this list and of the label
    // names in the test body must agree. Only the last text changes on its way to the label: "64"
    // becomes "100".
    QTest::newRow("all set") << TK_ModuleInfoTyp{"SN1",       "V2",       "10.0.0.2",
                                                 "255.0.0.0", "10.0.0.1", "64"}
                             << QStringList{"SN1",       "V2",       "10.0.0.2",
                                            "255.0.0.0", "10.0.0.1", "100"};
    QTest::newRow("empty texts empty the rows, not the vlan")
        << TK_ModuleInfoTyp{} << QStringList{"", "", "", "", "", "----"};
}

void TestModuleInfo::tamrekTextsReplaceThePlaceholder() {
    QFETCH(TK_ModuleInfoTyp, info);
    QFETCH(QStringList, shown);

    const Dialog_AboutModule dialog(nullptr, info, 1);
    const char* const values[] = {"label_serialVer", "label_solfVer", "label_IP",
                                  "label_mask",      "label_gate",    "label_vlan"};
    for (int row = 0; row < shown.size(); ++row)
        QCOMPARE(labelText(dialog, values[row]), shown[row]);
}

// The note belongs to a record with nothing to show. A single text or a usable VLAN id is enough
// to hide it.
void TestModuleInfo::blankTamrekRecordSaysWhereItsFieldsComeFrom_data() {
    QTest::addColumn<TK_ModuleInfoTyp>("info");
    QTest::addColumn<bool>("noteShown");

    // Connected over TCP/IP alone, nothing of these is ever asked.
    QTest::newRow("nothing read") << TK_ModuleInfoTyp{} << true;
    // The id text is not empty here, yet its low 16 bits are zero, so the record still counts as
    // blank.
    QTest::newRow("a vlan of 0 is none") << TK_ModuleInfoTyp{"", "", "", "", "", "10000"} << true;
    QTest::newRow("the version alone") << TK_ModuleInfoTyp{"", "V2", "", "", "", ""} << false;
    QTest::newRow("the vlan alone") << TK_ModuleInfoTyp{"", "", "", "", "", "64"} << false;
    QTest::newRow("all read") << TK_ModuleInfoTyp{"SN1",       "V2",       "10.0.0.2",
                                                  "255.0.0.0", "10.0.0.1", "64"}
                              << false;
}

void TestModuleInfo::blankTamrekRecordSaysWhereItsFieldsComeFrom() {
    QFETCH(TK_ModuleInfoTyp, info);
    QFETCH(bool, noteShown);

    const Dialog_AboutModule dialog(nullptr, info, 1);
    const auto* note = dialog.findChild<QLabel*>("label_source");
    QVERIFY(note);
    // isVisible() would be false for every label, because the dialog itself is never shown.
    // isHidden() tells whether the label would stay away once the dialog opens.
    QCOMPARE(!note->isHidden(), noteShown);
    // The wording is checked for the rows that hide the note too, so the text must be in place
    // whatever the record holds.
    QVERIFY2(note->text().contains("serial link") && note->text().contains("UART & TCP/IP"),
             qPrintable(note->text()));
}

QTEST_MAIN(TestModuleInfo)
#include "tst_moduleinfo.moc"
