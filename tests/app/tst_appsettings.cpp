/*
 * Tests how AppSettings creates, reads and changes soft.ini. A typical test writes a file with
 * writeIni, acts through an AppSettings object and looks at the outcome with fileValue, which
 * opens a QSettings of its own instead of asking the object under test. The file has to be written
 * before the first AppSettings is made, because one that finds no file fills in the defaults.
 */
#include "app/appsettings.h"
#include "app/platform/appseams.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Three families told apart by every value, on loopback addresses only.
const QByteArray ThreeFamilies = "[BORV_Module]\nModuleName=BORV\nip=127.0.0.10\n"
                                 "netmask=255.0.0.0\ngateway=127.0.0.11\nport=5001\n"
                                 "[TAMREK_Module]\nModuleName=TAMREK\nip=127.0.0.20\n"
                                 "netmask=255.255.0.0\ngateway=127.0.0.21\nport=5002\n"
                                 "[TAMREKC_Module]\nModuleName=TAMREKC\nip=127.0.0.30\n"
                                 "netmask=255.255.255.0\ngateway=127.0.0.31\nport=8003\n"
                                 "[TestMode]\nFilename=test\nSerialNumber=7\n";

} // namespace

// Each data row runs between its own init and cleanup, so soft.ini is absent at the start and
// nothing carries over from the row before. No configuration folder is set: a writable program
// folder without the installed marker keeps soft.ini beside the program.
class AppSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void withoutFileWritesNineteenDefaults();
    void activeModuleOrdersLists_data();
    void activeModuleOrdersLists();
    void emptyGatewayKeepsTheFilesValue();
    void tamrekNetworkGoesToTheActiveFamily_data();
    void tamrekNetworkGoesToTheActiveFamily();
    void incrementSerialNumber_data();
    void incrementSerialNumber();
    void switchThroughAnotherInstanceIsSeen();
    void nextInstanceKeepsAValueSetOnANewFile();

private:
    QString iniPath() const { return dir->filePath("soft.ini"); }
    void writeIni(const QByteArray& text);
    QString fileValue(const QString& key) const;

    std::unique_ptr<QTemporaryDir> dir;
};

void AppSettingsTest::init() {
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    AppSeams::setAppDir(dir->path());
}

// The seams outlive the test object's folder, so they are reset before the folder they point to is
// removed.
void AppSettingsTest::cleanup() {
    AppSeams::reset();
    dir.reset();
}

// Replaces the whole file, since WriteOnly truncates. The QFile closes on return, so the text is
// complete before a caller makes its AppSettings. A failed check here records the failure but
// returns only from this helper, not from the calling test.
void AppSettingsTest::writeIni(const QByteArray& text) {
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(text), qint64(text.size()));
}

// The "<missing>" default tells an absent key from one that is present with an empty value, which
// a plain toString() would not.
QString AppSettingsTest::fileValue(const QString& key) const {
    return QSettings(iniPath(), QSettings::IniFormat).value(key, "<missing>").toString();
}

// Values are compared pair by pair and then the key lists as a whole, so a twentieth key fails
// too. The key comparison is also what proves that Lan/Language was written: its expected value is
// empty, and reading an absent key would give the same text.
void AppSettingsTest::withoutFileWritesNineteenDefaults() {
    const QList<QPair<QString, QString>> expected = {{"BORV_Module/ModuleName", "BORV"},
                                                     {"BORV_Module/ip", "127.0.0.1"},
                                                     {"BORV_Module/netmask", "255.255.255.0"},
                                                     {"BORV_Module/gateway", "127.0.0.1"},
                                                     {"BORV_Module/port", "5000"},
                                                     {"TAMREK_Module/ModuleName", "TAMREK"},
                                                     {"TAMREK_Module/ip", "127.0.0.1"},
                                                     {"TAMREK_Module/netmask", "255.255.255.0"},
                                                     {"TAMREK_Module/gateway", "127.0.0.1"},
                                                     {"TAMREK_Module/port", "5000"},
                                                     {"TAMREKC_Module/ModuleName", "TAMREKC"},
                                                     {"TAMREKC_Module/ip", "127.0.0.1"},
                                                     {"TAMREKC_Module/netmask", "255.255.255.0"},
                                                     {"TAMREKC_Module/gateway", "127.0.0.1"},
                                                     {"TAMREKC_Module/port", "8000"},
                                                     {"Module/ActiveModule", "TAMREK"},
                                                     {"TestMode/Filename", "test"},
                                                     {"TestMode/SerialNumber", "1"},
                                                     {"Lan/Language", ""}};
    {
        // The inner scope ends the object before the file is examined, so anything written as late
        // as its destruction is counted.
        AppSettings settings;
        QCOMPARE(settings.activeModuleIndex(), 1);
        QCOMPARE(settings.fileName(), QString("test"));
        QCOMPARE(settings.serialNumber(), 1);
    }
    QSettings file(iniPath(), QSettings::IniFormat);
    QStringList keys = file.allKeys();
    keys.sort();
    QStringList expectedKeys;
    for (const auto& pair : expected) {
        expectedKeys.append(pair.first);
        QCOMPARE(file.value(pair.first).toString(), pair.second);
    }
    // allKeys and the table above have different orders, so both lists are sorted before they are
    // compared.
    expectedKeys.sort();
    QCOMPARE(keys, expectedKeys);
}

// The active family leads both lists. The order behind it is not shared: with TAMREK active the
// addresses continue with BORV and then TAMREKC, but the ports are 5002, 8003, 5001, which is
// TAMREKC and then BORV. Past the first entry, equal positions need not belong to the same family.
void AppSettingsTest::activeModuleOrdersLists_data() {
    QTest::addColumn<QByteArray>("module");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("ips");
    QTest::addColumn<QStringList>("ports");
    const QStringList borvFirst = {"127.0.0.10", "127.0.0.20", "127.0.0.30"};
    const QStringList borvPorts = {"5001", "5002", "8003"};
    QTest::newRow("BORV") << QByteArray("[Module]\nActiveModule=BORV\n") << 0 << borvFirst
                          << borvPorts;
    QTest::newRow("TAMREK") << QByteArray("[Module]\nActiveModule=TAMREK\n") << 1
                            << QStringList{"127.0.0.20", "127.0.0.10", "127.0.0.30"}
                            << QStringList{"5002", "8003", "5001"};
    QTest::newRow("TAMREKC") << QByteArray("[Module]\nActiveModule=TAMREKC\n") << 2
                             << QStringList{"127.0.0.30", "127.0.0.20", "127.0.0.10"}
                             << QStringList{"8003", "5002", "5001"};
    // Names match by exact case, and a name that matches none gives index 0, BORV. A missing key
    // does the same, although a newly made file names TAMREK, index 1.
    QTest::newRow("letter case differs")
        << QByteArray("[Module]\nActiveModule=tamrek\n") << 0 << borvFirst << borvPorts;
    QTest::newRow("key missing") << QByteArray() << 0 << borvFirst << borvPorts;
}

void AppSettingsTest::activeModuleOrdersLists() {
    QFETCH(QByteArray, module);
    QFETCH(int, index);
    QFETCH(QStringList, ips);
    QFETCH(QStringList, ports);
    // ThreeFamilies ends with a line break, so a section appended to it starts on its own line.
    writeIni(ThreeFamilies + module);
    AppSettings settings;
    QCOMPARE(settings.activeModuleIndex(), index);
    QCOMPARE(settings.ipList(), ips);
    QCOMPARE(settings.portList(), ports);
    // A file that exists is read, never completed with defaults.
    QCOMPARE(fileValue("Lan/Language"), QString("<missing>"));
    QCOMPARE(settings.language(), QString());
}

// An empty gateway means "leave it", not "clear it": the address and netmask are replaced while
// the gateway keeps what ThreeFamilies gave it.
void AppSettingsTest::emptyGatewayKeepsTheFilesValue() {
    writeIni(ThreeFamilies);
    AppSettings settings;
    settings.setBorvNetwork("127.0.0.50", "255.255.255.128", "");
    QCOMPARE(fileValue("BORV_Module/ip"), QString("127.0.0.50"));
    QCOMPARE(fileValue("BORV_Module/netmask"), QString("255.255.255.128"));
    QCOMPARE(fileValue("BORV_Module/gateway"), QString("127.0.0.11"));
    // The list is asked of the same object that made the change, so it must show the new address
    // without being constructed again.
    settings.setActiveModule(0);
    QCOMPARE(settings.ipList().first(), QString("127.0.0.50"));
}

// One call serves both TAMREK families, and the active index decides which section it changes.
// With BORV active it changes neither, and the empty `written` then matches no section name in the
// loop.
void AppSettingsTest::tamrekNetworkGoesToTheActiveFamily_data() {
    QTest::addColumn<int>("active");
    QTest::addColumn<QString>("written");
    QTest::newRow("BORV active: nothing written") << 0 << QString();
    QTest::newRow("TAMREK active") << 1 << QString("TAMREK_Module");
    QTest::newRow("TAMREKC active") << 2 << QString("TAMREKC_Module");
}

void AppSettingsTest::tamrekNetworkGoesToTheActiveFamily() {
    QFETCH(int, active);
    QFETCH(QString, written);
    writeIni(ThreeFamilies);
    AppSettings settings;
    settings.setActiveModule(active);
    settings.setTamrekNetwork("127.0.0.99", "255.255.0.0", "127.0.0.98");
    const QMap<QString, QString> before = {{"BORV_Module", "127.0.0.10"},
                                           {"TAMREK_Module", "127.0.0.20"},
                                           {"TAMREKC_Module", "127.0.0.30"}};
    // All three sections are checked in each row, so a write that also reaches a family that is
    // not active is found.
    for (auto it = before.begin(); it != before.end(); ++it) {
        const bool changed = it.key() == written;
        QCOMPARE(fileValue(it.key() + "/ip"), changed ? QString("127.0.0.99") : it.value());
        if (changed)
            QCOMPARE(fileValue(it.key() + "/gateway"), QString("127.0.0.98"));
    }
}

// Text that is no number counts as 0, so "abc" becomes 1. The largest 32-bit int goes on to
// 2147483648 instead of wrapping to a negative number, which is why the expected values are
// strings and the file is read instead of serialNumber().
void AppSettingsTest::incrementSerialNumber_data() {
    QTest::addColumn<QByteArray>("serial");
    QTest::addColumn<QString>("next");
    QTest::newRow("41") << QByteArray("41") << QString("42");
    QTest::newRow("not a number") << QByteArray("abc") << QString("1");
    QTest::newRow("largest int") << QByteArray("2147483647") << QString("2147483648");
}

void AppSettingsTest::incrementSerialNumber() {
    QFETCH(QByteArray, serial);
    QFETCH(QString, next);
    writeIni("[TestMode]\nFilename=test\nSerialNumber=" + serial + "\n");
    AppSettings settings;
    settings.incrementSerialNumber();
    QCOMPARE(fileValue("TestMode/SerialNumber"), next);
}

// Two objects live at once on one file. The first has already answered 1 when the second switches
// to 2, so an index remembered from that first answer would fail here. It would also send
// setTamrekNetwork to TAMREK_Module instead of TAMREKC_Module.
void AppSettingsTest::switchThroughAnotherInstanceIsSeen() {
    writeIni(ThreeFamilies + "[Module]\nActiveModule=TAMREK\n");
    AppSettings mainWindow;
    QCOMPARE(mainWindow.activeModuleIndex(), 1);
    {
        AppSettings selectionDialog;
        selectionDialog.setActiveModule(2);
    }
    QCOMPARE(mainWindow.activeModuleIndex(), 2);
    QCOMPARE(mainWindow.ipList().first(), QString("127.0.0.30"));
    mainWindow.setTamrekNetwork("127.0.0.77", "255.255.255.0", "127.0.0.78");
    QCOMPARE(fileValue("TAMREKC_Module/ip"), QString("127.0.0.77"));
    QCOMPARE(fileValue("TAMREK_Module/ip"), QString("127.0.0.20"));
}

// No file exists at first, so the first object writes the defaults with serial number 1 and then
// changes it to 5. Reading 1 afterwards would mean that the second object had written the defaults
// again.
void AppSettingsTest::nextInstanceKeepsAValueSetOnANewFile() {
    AppSettings first;
    first.setSerialNumber(5);
    // Made while the first is alive: it must find the file, not write the defaults over it.
    const AppSettings second;
    QCOMPARE(second.serialNumber(), 5);
    QCOMPARE(fileValue("TestMode/SerialNumber"), QString("5"));
}

QTEST_GUILESS_MAIN(AppSettingsTest)
#include "tst_appsettings.moc"
