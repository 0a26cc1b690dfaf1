/*
 * Checks which folder receives soft.ini and Log.txt, with both candidates redirected into a
 * temporary directory. Each row sets up an installed marker, a writability answer and perhaps a
 * configuration folder; folderRule then compares the paths AppPaths reports with the files
 * AppSettings and FileStore leave on disk.
 */
#include "app/appsettings.h"
#include "app/filestore.h"
#include "app/platform/apppaths.h"
#include "app/platform/appseams.h"
#include "tests/support/filebytes.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Where soft.ini and Log.txt go: the program folder or the user's configuration folder.
class AppPathsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void folderRule_data();
    void folderRule();

private:
    QString appDir() const { return root->filePath("lib/kestrane"); }
    QString configDir() const { return root->filePath("home/.config/kestrane"); }

    std::unique_ptr<QTemporaryDir> root;
};

void AppPathsTest::init() {
    root = std::make_unique<QTemporaryDir>();
    QVERIFY(root->isValid());
    // Only the program folder is made; the configuration folder stays absent so that a row can
    // tell whether it gets created.
    QVERIFY(QDir().mkpath(appDir()));
    AppSeams::setAppDir(appDir());
    AppSeams::setConfigDir(configDir());
}

void AppPathsTest::cleanup() {
    AppSeams::reset();
    root.reset();
}

// In each row inConfig equals `installed || !writable`; configExists never changes the choice,
// only whether the folder has to be made.
void AppPathsTest::folderRule_data() {
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("configExists");
    QTest::addColumn<bool>("inConfig");

    QTest::newRow("installedCopyNeverWritesBesideItselfEvenWhenItCould")
        << true << true << true << true;
    QTest::newRow("installedCopyMakesAMissingConfigFolder") << true << true << false << true;
    QTest::newRow("installedReadOnlyCopyUsesConfigFolder") << true << false << true << true;
    QTest::newRow("buildTreeKeepsFilesBesideTheProgram") << false << true << true << false;
    QTest::newRow("writableCopyMakesNoConfigFolder") << false << true << false << false;
    QTest::newRow("readOnlyCopyFallsBackToConfigFolder") << false << false << true << true;
    QTest::newRow("readOnlyCopyMakesAMissingConfigFolder") << false << false << false << true;
}

void AppPathsTest::folderRule() {
    QFETCH(bool, installed);
    QFETCH(bool, writable);
    QFETCH(bool, configExists);
    QFETCH(bool, inConfig);

    if (installed)
        QVERIFY(writeFile(AppPaths::installedMarker(), "installed\n"));
    if (configExists)
        QVERIFY(QDir().mkpath(configDir()));
    // Only the answer is faked: the folder itself stays writable, so a stray file written there
    // would succeed and be caught below.
    AppSeams::setAppDirWritable(writable);

    const QString chosen = inConfig ? configDir() : appDir();
    const QString other = inConfig ? appDir() : configDir();
    QCOMPARE(AppPaths::settingsFile(), chosen + "/soft.ini");
    QCOMPARE(AppPaths::logFile(), chosen + "/Log.txt");

    // The real users of the files land in the chosen folder, and only there.
    { const AppSettings settings; }
    FileStore store(nullptr);
    QVERIFY(store.appendLog("tftp:response fail", "127.0.0.1"));
    const QSettings written(chosen + "/soft.ini", QSettings::IniFormat);
    QCOMPARE(written.value("Module/ActiveModule").toString(), QStringLiteral("TAMREK"));
    QVERIFY(readFile(chosen + "/Log.txt").contains("127.0.0.1_tftp:response fail"));
    QVERIFY(!QFileInfo::exists(other + "/soft.ini"));
    QVERIFY(!QFileInfo::exists(other + "/Log.txt"));
    // A configuration folder that was neither chosen nor there before must still be absent, as in
    // writableCopyMakesNoConfigFolder.
    QCOMPARE(QFileInfo::exists(configDir()), inConfig || configExists);
}

QTEST_GUILESS_MAIN(AppPathsTest)
#include "tst_apppaths.moc"
