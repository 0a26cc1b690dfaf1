/*
 * Checks how a USBTMC node is looked up by vendor and product id and then opened, using temporary
 * folders in place of /sys and /dev so that no hardware is needed. Short strings describe the
 * devices, FakeSysfs turns them into a tree, and the lookup walks that tree. LinuxUsbTmcDevice
 * gets both roots: it finds the node's name under the first and opens the node of that name under
 * the second.
 */
#include "link/linuxusbtmcdevice.h"
#include "link/usbtmcdiscovery.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A sysfs tree as the usbtmc driver leaves it: class/usbmisc/usbtmcN/device leads to the USB
// interface, whose parent folder is the USB device with idVendor and idProduct.
class FakeSysfs {
public:
    bool isValid() const { return dir.isValid(); }
    QString root() const { return dir.path(); }

    // "usbtmc2 3399 4e06"; "usbtmc3 - -" makes a device without id files.
    bool add(const QString& entry) {
        const QStringList parts = entry.split(' ');
        // A mistyped entry fails the calling test here instead of leaving a device out of the tree
        // unnoticed.
        if (parts.size() != 3)
            return false;
        const QString& node = parts.at(0);
        // "usbtmc2" gives devices/usb1/1-usbtmc2 with the interface folder 1-usbtmc2:1.0 inside
        // it. The ids go into the outer folder, so a lookup has to climb one level from the
        // interface.
        const QString usbDevice = root() + "/devices/usb1/1-" + node;
        const QString usbInterface = usbDevice + "/1-" + node + ":1.0";
        const QString classEntry = root() + "/class/usbmisc/" + node;
        if (!QDir().mkpath(usbInterface) || !QDir().mkpath(classEntry))
            return false;
        // A dash as vendor leaves out both id files, whatever the third part says.
        if (parts.at(1) != "-" && !(write(usbDevice + "/idVendor", parts.at(1)) &&
                                    write(usbDevice + "/idProduct", parts.at(2))))
            return false;
        // The target comes first, the link's own path second. Linking fails if the path exists, so
        // adding the same node twice returns false.
        return QFile::link(usbInterface, classEntry + "/device");
    }

private:
    static bool write(const QString& path, const QString& id) {
        QFile file(path);
        // The newline matches real sysfs attributes, so the lookup must cope with it when
        // comparing ids.
        return file.open(QIODevice::WriteOnly) && file.write(id.toLatin1() + "\n") > 0;
    }

    // Removes the whole tree when destroyed, so a FakeSysfs must outlive each lookup in its root.
    QTemporaryDir dir;
};

} // namespace

class TestUsbTmcDiscovery : public QObject {
    Q_OBJECT
private slots:
    void findsModule_data();
    void findsModule();
    void openFailsWhenNoModuleMatches();
    void openFailsOnNodeThatIsNoUsbtmcDevice();
};

void TestUsbTmcDiscovery::findsModule_data() {
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QString>("expected");

    QTest::newRow("lowerCaseIdsMatch")
        << QStringList{"usbtmc0 3399 4e06"} << QByteArray("4e06") << "usbtmc0";
    QTest::newRow("upperCaseSubstringMatchesLowerCaseSysfs")
        << QStringList{"usbtmc0 3399 4e06"} << QByteArray("4E06") << "usbtmc0";
    QTest::newRow("otherProductMatchesNothing")
        << QStringList{"usbtmc0 3399 1234"} << QByteArray("4E06") << QString();
    QTest::newRow("otherVendorMatchesNothing")
        << QStringList{"usbtmc0 1234 4e06"} << QByteArray("4E06") << QString();
    // Compared as text, "usbtmc10" sorts before "usbtmc2"; it is also created first. Only ordering
    // by the number gives usbtmc2.
    QTest::newRow("usbtmc2TakenBeforeUsbtmc10")
        << QStringList{"usbtmc10 3399 4e06", "usbtmc2 3399 4e06"} << QByteArray("4E06")
        << "usbtmc2";
    // The device without ids has the lower number, so the search must go on past it rather than
    // stop.
    QTest::newRow("deviceWithoutIdsSkipped")
        << QStringList{"usbtmc0 - -", "usbtmc1 3399 4e06"} << QByteArray("4E06") << "usbtmc1";
    QTest::newRow("noUsbtmcDevices") << QStringList{} << QByteArray("4E06") << QString();
}

void TestUsbTmcDiscovery::findsModule() {
    QFETCH(QStringList, devices);
    QFETCH(QByteArray, second);
    QFETCH(QString, expected);

    FakeSysfs sysfs;
    QVERIFY(sysfs.isValid());
    for (const QString& device : devices)
        QVERIFY2(sysfs.add(device), qPrintable(device));

    QCOMPARE(findUsbTmcNode(sysfs.root(), "3399", second), expected);
}

void TestUsbTmcDiscovery::openFailsWhenNoModuleMatches() {
    FakeSysfs sysfs;
    QVERIFY(sysfs.isValid());
    QVERIFY(sysfs.add("usbtmc0 3399 1234"));
    QTemporaryDir dev;
    QVERIFY(dev.isValid());

    LinuxUsbTmcDevice device(sysfs.root(), dev.path());
    // The vendor matches but product 1234 does not, so the open must already fail at the lookup.
    QVERIFY(!device.open("3399", "4E06"));
    QVERIFY(!device.isOpen());
}

void TestUsbTmcDiscovery::openFailsOnNodeThatIsNoUsbtmcDevice() {
    FakeSysfs sysfs;
    QVERIFY(sysfs.isValid());
    QVERIFY(sysfs.add("usbtmc0 3399 4e06"));
    QTemporaryDir dev;
    QVERIFY(dev.isValid());
    // A plain file opens but knows none of the driver's ioctls.
    QFile node(dev.filePath("usbtmc0"));
    QVERIFY(node.open(QIODevice::WriteOnly));
    node.close();

    LinuxUsbTmcDevice device(sysfs.root(), dev.path());
    QVERIFY(!device.open("3399", "4E06"));
    QVERIFY(!device.isOpen());
    // After the failed open, transfers must fail as well instead of reaching the plain file.
    QVERIFY(!device.bulkWrite("x"));
    QVERIFY(device.bulkRead(16, 100).status == BulkInTransfer::Status::Failed);
}

QTEST_GUILESS_MAIN(TestUsbTmcDiscovery)
#include "tst_usbtmcdiscovery.moc"
