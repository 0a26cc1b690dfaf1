// Installs the configured build into a temporary prefix and starts the installed program the
// way the desktop entry does, as a user who may not write into the program's folder.
#include "tests/support/filebytes.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// The unprivileged account root starts the program as ("nobody" on Debian).
constexpr const char* Nobody = "65534";

// Lets the unprivileged user reach a folder QTemporaryDir made for root alone.
bool openUp(const QString& path, QFile::Permissions extra) {
    return QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadGroup |
                                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther |
                                           extra);
}

} // namespace

class InstallTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void layoutHoldsTheProgramFolder();
    void installedProgramWritesSettingsIntoTheConfigFolder();

private:
    QString prefixed(const QString& relative) const { return prefix.filePath(relative); }
    QString programDir() const { return prefixed(PROGRAM_DIR); }
    QString desktopEntry() const { return prefixed(DATA_DIR "/applications/kestrane.desktop"); }

    QTemporaryDir prefix;
};

void InstallTest::initTestCase() {
    QVERIFY(prefix.isValid());
    QVERIFY(openUp(prefix.path(), {}));
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(CMAKE_PROGRAM, {"--install", BUILD_DIR, "--prefix", prefix.path()});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
             install.readAll().constData());
}

void InstallTest::layoutHoldsTheProgramFolder() {
    const QString bin = prefixed(BIN_DIR);
    const QString program = programDir() + "/kestrane";
    for (const QString& executable :
         {program, programDir() + "/kestrane-modsim", programDir() + "/tools/MyClient"})
        QVERIFY2(QFileInfo(executable).isExecutable(), qPrintable(executable));
    for (const char* qm : {"language_en.qm", "language_zh.qm"})
        QVERIFY2(QFileInfo(programDir() + "/resource/language/" + qm).size() > 0, qm);
    QVERIFY(QFileInfo::exists(programDir() + "/" + INSTALLED_MARKER));

    // The links in bin resolve into the program folder, so the program finds its files there.
    for (const char* name : {"kestrane", "kestrane-modsim"}) {
        const QFileInfo link(bin + "/" + name);
        QVERIFY2(link.isSymLink(), qPrintable(link.filePath()));
        QCOMPARE(link.canonicalFilePath(),
                 QFileInfo(programDir() + "/" + name).canonicalFilePath());
    }

    const QByteArray entry = readFile(desktopEntry());
    QVERIFY(entry.startsWith("[Desktop Entry]\n"));
    QVERIFY(entry.contains("\nExec=kestrane\n"));
    QVERIFY(entry.contains("\nIcon=kestrane\n"));
    QVERIFY(QFileInfo::exists(prefixed(DATA_DIR "/icons/hicolor/scalable/apps/kestrane.svg")));
    for (const char* doc : {MAN_DIR "/man1/kestrane.1.gz", MAN_DIR "/man1/kestrane-modsim.1.gz",
                            DATA_DIR "/doc/kestrane/copyright", DATA_DIR "/doc/kestrane/changelog.gz"})
        QVERIFY2(QFileInfo(prefixed(doc)).size() > 0, doc);
}

void InstallTest::installedProgramWritesSettingsIntoTheConfigFolder() {
    const QStringList before =
        QDir(programDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(openUp(home.path(), QFile::WriteOther));
    const QString configHome = home.filePath("config");
    const QString settings = configHome + "/kestrane/soft.ini";

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", configHome);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LANG", "C.UTF-8");
    if (geteuid() == 0) {
        // Qt otherwise makes one in /tmp and leaves it there.
        const QString runtime = home.filePath("runtime");
        QVERIFY(QDir().mkdir(runtime));
        QVERIFY(chown(QFile::encodeName(runtime).constData(), 65534, 65534) == 0);
        QVERIFY(
            QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        env.insert("XDG_RUNTIME_DIR", runtime);
    }
    // The run is ended by a kill, so there is no leak check; nobody may not read the list.
    env.remove("LSAN_OPTIONS");
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The program the desktop entry names, found in bin as a launcher would find it.
    const QString exec = prefixed(BIN_DIR "/kestrane");
    if (geteuid() == 0)
        program.start("setpriv", {"--reuid", Nobody, "--regid", Nobody, "--clear-groups", exec});
    else
        program.start(exec, QStringList());
    QVERIFY(program.waitForStarted(10000));

    // The language is the last value written at start-up: the file is then complete.
    const auto complete = [&] { return readFile(settings).contains("Language=en"); };
    QTRY_VERIFY_WITH_TIMEOUT(complete() || program.state() == QProcess::NotRunning, 90000);
    const bool ranUntilWritten = program.state() == QProcess::Running;
    program.kill();
    program.waitForFinished(10000);
    QVERIFY2(ranUntilWritten && complete(), program.readAllStandardOutput().constData());

    const QSettings written(settings, QSettings::IniFormat);
    QCOMPARE(written.allKeys().size(), 19);
    QCOMPARE(written.value("Module/ActiveModule").toString(), QStringLiteral("TAMREK"));
    QCOMPARE(written.value("BORV_Module/port").toString(), QStringLiteral("5000"));
    QCOMPARE(written.value("TAMREKC_Module/port").toString(), QStringLiteral("8000"));
    QCOMPARE(written.value("TestMode/Filename").toString(), QStringLiteral("test"));
    QCOMPARE(written.value("TestMode/SerialNumber").toString(), QStringLiteral("1"));
    QCOMPARE(QDir(programDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

QTEST_GUILESS_MAIN(InstallTest)
#include "tst_install.moc"
