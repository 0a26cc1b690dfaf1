// The Debian package as a user gets it: built by cpack from a release build of its own, then
// judged by lintian, its control version and its contents.
#include "dialogs/about.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

namespace {

struct Run {
    bool ok = false;
    QString output;
};

// Runs a program to its end (at most `limitMs`), standard error merged into the output.
Run run(const QString& program, const QStringList& arguments, int limitMs,
        const QString& folder = QString()) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    Run result;
    const bool ended = process.waitForStarted(10000) && process.waitForFinished(limitMs);
    result.output = QString::fromLocal8Bit(process.readAll());
    result.ok = ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return result;
}

constexpr int BuildLimitMs = 3000 * 1000;

} // namespace

class PackageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void lintianFindsNoError();
    void versionIsTheOneAboutShows();
    void manualPagesAreInIt();

private:
    QString deb;
};

void PackageTest::initTestCase() {
    const QString cpack = QStandardPaths::findExecutable("cpack");
    if (cpack.isEmpty() || QStandardPaths::findExecutable("lintian").isEmpty())
        QSKIP("cpack or lintian is not installed (packages cmake and lintian)");
    // Only what the package holds is built; CMAKE_SKIP_INSTALL_ALL_DEPENDENCY keeps cpack from
    // building the tests as well.
    const QString folder = PACKAGE_BUILD_DIR;
    const Run configured =
        run(CMAKE_PROGRAM,
            {"-S", SOURCE_DIR, "-B", folder, "-DCMAKE_BUILD_TYPE=Release",
             "-DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON"},
            BuildLimitMs);
    QVERIFY2(configured.ok, qPrintable(configured.output));
    const Run built = run(CMAKE_PROGRAM,
                          {"--build", folder, "-j4", "--target", "kestrane", "kestrane-modsim",
                           "MyClient", "translations"},
                          BuildLimitMs);
    QVERIFY2(built.ok, qPrintable(built.output.right(4000)));
    for (const QString& old : QDir(folder).entryList({"kestrane_*.deb"}, QDir::Files))
        QFile::remove(folder + "/" + old);
    const Run packed = run(cpack, {"-G", "DEB"}, BuildLimitMs, folder);
    QVERIFY2(packed.ok, qPrintable(packed.output));
    const QStringList debs = QDir(folder).entryList({"kestrane_*.deb"}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    deb = folder + "/" + debs.first();
}

void PackageTest::lintianFindsNoError() {
    const Run lintian = run("lintian", {"--tag-display-limit", "0", deb}, 600000);
    const QStringList errors =
        lintian.output.split('\n').filter(QRegularExpression("^E: "));
    QVERIFY2(errors.isEmpty(), qPrintable(lintian.output));
    // The manual pages are there, so lintian no longer misses them.
    QVERIFY2(!lintian.output.contains("no-manual-page"), qPrintable(lintian.output));
}

void PackageTest::versionIsTheOneAboutShows() {
    const About about;
    const auto* label = about.findChild<QLabel*>("label");
    QVERIFY(label);
    const QRegularExpressionMatch shown =
        QRegularExpression(" v([0-9.]+)$").match(label->text());
    QVERIFY2(shown.hasMatch(), qPrintable(label->text()));
    const Run field = run("dpkg-deb", {"--field", deb, "Version"}, 60000);
    QVERIFY2(field.ok, qPrintable(field.output));
    QCOMPARE(field.output.trimmed(), shown.captured(1));
}

void PackageTest::manualPagesAreInIt() {
    const Run contents = run("dpkg-deb", {"--contents", deb}, 60000);
    QVERIFY2(contents.ok, qPrintable(contents.output));
    for (const char* page : {"./usr/share/man/man1/kestrane.1.gz",
                             "./usr/share/man/man1/kestrane-modsim.1.gz"})
        QVERIFY2(contents.output.contains(QString(page) + '\n'), page);
}

QTEST_MAIN(PackageTest)
#include "tst_package.moc"
