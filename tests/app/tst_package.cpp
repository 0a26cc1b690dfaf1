// The Debian package as a user gets it: built by cpack from a release build of its own, then
// judged by lintian (hardening included), its control version and its contents.
#include "dialogs/about.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

namespace {

struct Run {
    bool ended = false; // ran to its end
    int exitCode = -1;
    bool ok = false; // ended with 0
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
    result.ended = process.waitForStarted(10000) && process.waitForFinished(limitMs) &&
                   process.exitStatus() == QProcess::NormalExit;
    result.output = QString::fromLocal8Bit(process.readAll());
    result.exitCode = process.exitCode();
    result.ok = result.ended && result.exitCode == 0;
    return result;
}

constexpr int BuildLimitMs = 3000 * 1000;

// The build's share of the machine: CMAKE_BUILD_PARALLEL_LEVEL as cmake itself reads it, else
// two jobs, so the package's compile leaves room for the suites that run beside it.
QString buildJobs() {
    bool valid = false;
    const int jobs = qEnvironmentVariableIntValue("CMAKE_BUILD_PARALLEL_LEVEL", &valid);
    return QString::number(valid && jobs > 0 ? jobs : 2);
}

// What making and judging the package needs beyond cmake: cpack and its Debian helpers, the
// hardening flags' source and lintian.
constexpr const char* packagingTools[][2] = {
    {"cpack", "cmake"},
    {"dpkg-deb", "dpkg"},
    {"dpkg-shlibdeps", "dpkg-dev"},
    {"dpkg-buildflags", "dpkg-dev"},
    {"strip", "binutils"},
    {"lintian", "lintian"},
};

} // namespace

class PackageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void lintianFindsNoError();
    void binariesAreHardened_data();
    void binariesAreHardened();
    void versionIsTheOneAboutShows();
    void manualPagesAreInIt();

private:
    QString deb;
    QString lintianOutput;
};

void PackageTest::initTestCase() {
    for (const auto& [tool, package] : packagingTools) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP(qPrintable(QString("%1 is not installed (package %2)").arg(tool, package)));
    }
    // Only what the package holds is built; CMAKE_SKIP_INSTALL_ALL_DEPENDENCY keeps cpack from
    // building the tests as well.
    const QString folder = PACKAGE_BUILD_DIR;
    const Run configured = run(CMAKE_PROGRAM,
                               {"-S", SOURCE_DIR, "-B", folder, "-DCMAKE_BUILD_TYPE=Release",
                                "-DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON"},
                               BuildLimitMs);
    QVERIFY2(configured.ok, qPrintable(configured.output));
    const Run built = run(CMAKE_PROGRAM,
                          {"--build", folder, "-j", buildJobs(), "--target", "kestrane",
                           "kestrane-modsim", "MyClient", "translations"},
                          BuildLimitMs);
    QVERIFY2(built.ok, qPrintable(built.output.right(4000)));
    for (const QString& old : QDir(folder).entryList({"kestrane_*.deb"}, QDir::Files))
        QFile::remove(folder + "/" + old);
    const QString cpack = QStandardPaths::findExecutable("cpack");
    const Run packed = run(cpack, {"-G", "DEB"}, BuildLimitMs, folder);
    QVERIFY2(packed.ok, qPrintable(packed.output));
    const QStringList debs = QDir(folder).entryList({"kestrane_*.deb"}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    deb = folder + "/" + debs.first();
    // Every hint, informational, pedantic and overridden ones too. Lintian exits with 1 on
    // errors, which the tests below name, and with 2 when it could not judge the package.
    const Run lintian =
        run("lintian", {"-I", "--pedantic", "--show-overrides", "--tag-display-limit", "0", deb},
            600000);
    QVERIFY2(lintian.ended && lintian.exitCode <= 1, qPrintable(lintian.output));
    lintianOutput = lintian.output;
}

void PackageTest::lintianFindsNoError() {
    const QStringList errors = lintianOutput.split('\n').filter(QRegularExpression("^E: "));
    QVERIFY2(errors.isEmpty(), qPrintable(lintianOutput));
    // The manual pages are there, so lintian no longer misses them.
    QVERIFY2(!lintianOutput.contains("no-manual-page"), qPrintable(lintianOutput));
}

// The release build takes Debian's hardening flags and the package's strip drops the sections
// dh_strip drops; each missing piece has its lintian tag. The one override the package carries
// (packaging/lintian-overrides) must stay the only hint of its tag.
void PackageTest::binariesAreHardened_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("overriddenFor");
    QTest::newRow("fortify") << "hardening-no-fortify-functions"
                             << "usr/lib/kestrane/kestrane-modsim";
    QTest::newRow("relro") << "hardening-no-relro" << QString();
    QTest::newRow("immediate binding") << "hardening-no-bindnow" << QString();
    QTest::newRow("position independence") << "hardening-no-pie" << QString();
    QTest::newRow("unneeded sections") << "binary-has-unneeded-section" << QString();
}

void PackageTest::binariesAreHardened() {
    QFETCH(QString, tag);
    QFETCH(QString, overriddenFor);
    const QString allowed = QString("O: kestrane: %1 [%2]").arg(tag, overriddenFor);
    for (const QString& hint : lintianOutput.split('\n').filter(": " + tag + ' ')) {
        QVERIFY2(!overriddenFor.isEmpty() && hint.startsWith(allowed), qPrintable(lintianOutput));
    }
}

void PackageTest::versionIsTheOneAboutShows() {
    const About about;
    const auto* label = about.findChild<QLabel*>("label");
    QVERIFY(label);
    const QRegularExpressionMatch shown = QRegularExpression(" v([0-9.]+)$").match(label->text());
    QVERIFY2(shown.hasMatch(), qPrintable(label->text()));
    const Run field = run("dpkg-deb", {"--field", deb, "Version"}, 60000);
    QVERIFY2(field.ok, qPrintable(field.output));
    QCOMPARE(field.output.trimmed(), shown.captured(1));
}

void PackageTest::manualPagesAreInIt() {
    const Run contents = run("dpkg-deb", {"--contents", deb}, 60000);
    QVERIFY2(contents.ok, qPrintable(contents.output));
    for (const char* page :
         {"./usr/share/man/man1/kestrane.1.gz", "./usr/share/man/man1/kestrane-modsim.1.gz"})
        QVERIFY2(contents.output.contains(QString(page) + '\n'), page);
}

QTEST_MAIN(PackageTest)
#include "tst_package.moc"
