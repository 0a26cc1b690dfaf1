/*
 * Tests the module selection dialog against a real Communicator and a settings file in a temporary
 * directory. Before each test, init() points the application directory at a fresh folder and then
 * builds the Communicator, which the test hands to the dialog it creates. The tests drive the
 * dialog through its child widgets, found by object name, and compare the protocol's active and
 * pending family, the stored module name and the dialog result. A pick is expected to change only
 * the pending family and the settings, while the active family stays as it was.
 */
#include "app/appsettings.h"
#include "app/platform/appseams.h"
#include "dialogs/dialog_selectmodule.h"
#include "link/communicator.h"
#include "tests/mainwindow/form/warningtrap.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestDialogSelectModule : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formBuildsWithoutQtWarnings();
    void comboShowsTheActiveFamily_data();
    void comboShowsTheActiveFamily();
    void pickSetsPendingFamilyAndStoresActiveModule_data();
    void pickSetsPendingFamilyAndStoresActiveModule();
    void cancelledPickStaysForTheNextOpening();
    void okAcceptsAndCancelRejects_data();
    void okAcceptsAndCancelRejects();

private:
    // Chooses the entry in the popup as a user does; choosing the shown entry counts as well.
    static void pick(QComboBox* box, int index);
    QString storedActiveModule() const;

    // Declared before comm, so that even without cleanup() the directory outlives the
    // Communicator: members are destroyed in reverse order.
    std::unique_ptr<QTemporaryDir> appDir;
    std::unique_ptr<Communicator> comm;
};

void TestDialogSelectModule::init() {
    appDir = std::make_unique<QTemporaryDir>();
    QVERIFY(appDir->isValid());
    // Redirected before the Communicator and any dialog exist, so that whatever they read or write
    // by this path lands in the temporary directory.
    AppSeams::setAppDir(appDir->path());
    comm = std::make_unique<Communicator>();
}

// Undoes init() in reverse: the Communicator goes first, then the redirected path, and the
// directory is deleted last, when nothing here points to it.
void TestDialogSelectModule::cleanup() {
    comm.reset();
    AppSeams::reset();
    appDir.reset();
}

void TestDialogSelectModule::pick(QComboBox* box, int index) {
    box->showPopup();
    QAbstractItemView* const view = box->view();
    view->setCurrentIndex(view->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
}

// Reads soft.ini directly rather than through AppSettings, so the key and the spelling of the name
// are checked too. A missing key gives an empty string, which matches none of the expected names.
QString TestDialogSelectModule::storedActiveModule() const {
    const QSettings file(QDir(appDir->path()).filePath(QStringLiteral("soft.ini")),
                         QSettings::IniFormat);
    return file.value(QStringLiteral("Module/ActiveModule")).toString();
}

void TestDialogSelectModule::formBuildsWithoutQtWarnings() {
    // Must exist before the dialog, because the warnings of interest are raised while the form is
    // being built.
    const WarningTrap trap;
    const Dialog_SelectModule dialog(nullptr, comm.get());
    QVERIFY2(trap.messages().isEmpty(), qPrintable(trap.messages().join(QLatin1Char('\n'))));
    QCOMPARE(dialog.objectName(), QStringLiteral("Dialog_SelectModule"));
}

void TestDialogSelectModule::comboShowsTheActiveFamily_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("shown");

    QTest::newRow("borv") << 0 << 0;
    QTest::newRow("tamrek") << 1 << 1;
    QTest::newRow("tamrekc") << 2 << 2;
    QTest::newRow("unknownFamilyLeavesTheFirstEntry") << 7 << 0;
    QTest::newRow("negativeFamilyLeavesTheFirstEntry") << -1 << 0;
}

void TestDialogSelectModule::comboShowsTheActiveFamily() {
    QFETCH(int, family);
    QFETCH(int, shown);

    // Set before the dialog is constructed, since the test reads the index straight afterwards
    // without showing it.
    comm->proto().setFamily(family);
    const Dialog_SelectModule dialog(nullptr, comm.get());
    QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("comboBox_SM"))->currentIndex(), shown);
}

void TestDialogSelectModule::pickSetsPendingFamilyAndStoresActiveModule_data() {
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("picked");
    QTest::addColumn<QString>("stored");

    QTest::newRow("borvToTamrek") << 0 << 1 << QStringLiteral("TAMREK");
    QTest::newRow("borvToTamrekc") << 0 << 2 << QStringLiteral("TAMREKC");
    QTest::newRow("tamrekToBorv") << 1 << 0 << QStringLiteral("BORV");
    QTest::newRow("tamrekcToTamrek") << 2 << 1 << QStringLiteral("TAMREK");
    // Picks the entry already shown, so the index does not change, yet the pending family and the
    // stored name are still expected.
    QTest::newRow("theActiveOneAgain") << 1 << 1 << QStringLiteral("TAMREK");
}

void TestDialogSelectModule::pickSetsPendingFamilyAndStoresActiveModule() {
    QFETCH(int, active);
    QFETCH(int, picked);
    QFETCH(QString, stored);

    comm->proto().setFamily(active);
    Dialog_SelectModule dialog(nullptr, comm.get());
    dialog.show();
    pick(dialog.findChild<QComboBox*>(QStringLiteral("comboBox_SM")), picked);

    // For the row borvToTamrekc the pending family becomes 2, the active one stays 0, the file
    // holds TAMREKC and AppSettings reads that back as index 2.
    QCOMPARE(comm->proto().pendingFamily(), picked);
    QCOMPARE(comm->proto().family(), active);
    QCOMPARE(storedActiveModule(), stored);
    QCOMPARE(AppSettings().activeModuleIndex(), picked);
}

void TestDialogSelectModule::cancelledPickStaysForTheNextOpening() {
    comm->proto().setFamily(0);
    Dialog_SelectModule dialog(nullptr, comm.get());
    auto* const box = dialog.findChild<QComboBox*>(QStringLiteral("comboBox_SM"));
    dialog.show();
    pick(box, 2);
    dialog.findChild<QPushButton*>(QStringLiteral("pushButtonCancel"))->click();

    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(comm->proto().family(), 0);
    QCOMPARE(comm->proto().pendingFamily(), 2);
    QCOMPARE(storedActiveModule(), QStringLiteral("TAMREKC"));

    // Shows the same dialog object again, so this covers reopening, not building a new dialog from
    // the stored setting.
    dialog.show();
    QCOMPARE(box->currentIndex(), 2);
}

void TestDialogSelectModule::okAcceptsAndCancelRejects_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");

    QTest::newRow("ok") << QStringLiteral("pushButtonOK") << int(QDialog::Accepted);
    QTest::newRow("cancel") << QStringLiteral("pushButtonCancel") << int(QDialog::Rejected);
}

void TestDialogSelectModule::okAcceptsAndCancelRejects() {
    QFETCH(QString, button);
    QFETCH(int, result);

    Dialog_SelectModule dialog(nullptr, comm.get());
    // Queued before exec(), which blocks: the click runs inside the dialog's own event loop. The
    // captured references stay valid because exec() returns before this function does.
    QTimer::singleShot(0, &dialog, [&] { dialog.findChild<QPushButton*>(button)->click(); });
    QCOMPARE(dialog.exec(), result);
}

QTEST_MAIN(TestDialogSelectModule)
#include "tst_dialogselectmodule.moc"
