/*
 * Runs FileStore on real files below a temporary directory, with the program folder, the data base
 * folder and the file dialog replaced through AppSeams. The common path is that writeTempSor
 * stores some bytes, a load, copy or auto-save call works from that temporary file, and the
 * outcome is read back from disk or compared with sampleAt and storedAt. The replaced dialog
 * returns a prepared path and notes its arguments in chooserCalls. One test hands its work to a
 * child process so that a write can be cut short.
 */
#include "app/appsettings.h"
#include "app/filestore.h"
#include "app/platform/apppaths.h"
#include "app/platform/appseams.h"
#include "sor/sorimage.h"
#include "sor/sorreader.h"
#include "sor/tracestore.h"
#include "sorfixture.h"
#include "tests/app/tempsorpath.h"
#include "tests/support/filebytes.h"
#include "tests/support/version1sor.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Holds Chinese characters and a blank, so a path that passes through a narrow encoding or is
// split at blanks does not survive.
const QString NonAsciiBase = QString::fromUtf8("数据 目录");

// The arguments of one dialog call, kept so that a test can check what the user would have been
// shown.
struct ChooserCall {
    QString caption;
    QString startPath;
    QString filter;
};

} // namespace

// Below `root` lie "app" as the program folder, "plain-file" as an obstacle, and the data base
// folder, which init names but does not make. Data functions run before init, while `root` is
// null, so their rows can hold only relative names or markers that the test itself turns into
// paths.
class FileStoreTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sorFileNamePadsTheSerial_data();
    void sorFileNamePadsTheSerial();
    void timestampedNameHasAllFourTexts();
    void foldersLieUnderTheDataBaseAndAreMadeOnlyWhenNeeded();
    void autoSaveFolderReplacesDots();
    void chooseDataBaseTakesTheSecondDrive_data();
    void chooseDataBaseTakesTheSecondDrive();
    void dataBaseDefaultsToHomeNeverRoot();
    void writeTempSorThenLoadUnderNonAsciiBase();
    void writeTempSorFailsWhenFolderCannotBeMade();
    void shortWritesLeaveNoFile_data();
    void shortWritesLeaveNoFile();
    void writeTempSorReplacesTheLastFileOrLeavesNone();
    void fullArraysWithExtraSamplesLoadCleanly();
    void unreadableFilesLeaveTheRecord_data();
    void unreadableFilesLeaveTheRecord();
    void openSorStartsAtRootOnlyTheFirstTime();
    void saveSorAsWritesWhatReadsBack();
    void saveSorAsFailureNamesThePath();
    void copies_data();
    void copies();
    void autoSaveNeverReplaces_data();
    void autoSaveNeverReplaces();
    void autoSaveGetsTheModeOfSave_data();
    void autoSaveGetsTheModeOfSave();
    void appendLogAddsStampedLines();
    void appendLogFailsWhenLogCannotOpen();

private:
    void answerChooser(const QString& answer);
    QString base() const { return root->filePath(NonAsciiBase); }
    // Lies below a regular file, so neither a folder nor a file can be made there, whatever rights
    // the tests run with.
    QString blockedPath() const { return root->filePath("plain-file/below"); }

    std::unique_ptr<QTemporaryDir> root;
    QList<ChooserCall> chooserCalls;
};

void FileStoreTest::init() {
    root = std::make_unique<QTemporaryDir>();
    QVERIFY(root->isValid());
    QVERIFY(QDir(root->path()).mkdir("app"));
    QVERIFY(writeFile(root->filePath("plain-file"), "a file, not a folder"));
    AppSeams::setAppDir(root->filePath("app"));
    AppSeams::setDataBase(base());
    chooserCalls.clear();
    // An empty answer stands for a cancelled dialog. Setting it here means that a test which
    // prepares no answer still never opens a real one.
    answerChooser(QString());
}

// The chooser holds a lambda that captures `this`, and the folder seams point below `root`, so all
// of them are dropped before the directory goes.
void FileStoreTest::cleanup() {
    AppSeams::reset();
    root.reset();
}

// The answer is captured by value, so another call replaces it for later dialogs. Calls already
// recorded stay in the list, which lets a test compare its first dialog with its second.
void FileStoreTest::answerChooser(const QString& answer) {
    AppSeams::setFileChooser(
        [this, answer](const QString& caption, const QString& start, const QString& filter) {
            chooserCalls.append({caption, start, filter});
            return answer;
        });
}

// The serial is padded to at least four digits and never cut: 7 gives 0007 and 12345 stays as it
// is. Without a time stamp only the first and third texts enter the brackets.
void FileStoreTest::sorFileNamePadsTheSerial_data() {
    QTest::addColumn<int>("serial");
    QTest::addColumn<QString>("name");
    QTest::newRow("7") << 7 << "test_0007[1550_10].sor";
    QTest::newRow("0") << 0 << "test_0000[1550_10].sor";
    QTest::newRow("9") << 9 << "test_0009[1550_10].sor";
    QTest::newRow("10") << 10 << "test_0010[1550_10].sor";
    QTest::newRow("99") << 99 << "test_0099[1550_10].sor";
    QTest::newRow("100") << 100 << "test_0100[1550_10].sor";
    QTest::newRow("999") << 999 << "test_0999[1550_10].sor";
    QTest::newRow("1000") << 1000 << "test_1000[1550_10].sor";
    QTest::newRow("12345") << 12345 << "test_12345[1550_10].sor";
}

void FileStoreTest::sorFileNamePadsTheSerial() {
    QFETCH(int, serial);
    QFETCH(QString, name);
    FileStore store(nullptr);
    // Set through another instance after the store was made: the name reads soft.ini now.
    AppSettings settings;
    settings.setFileName("test");
    settings.setSerialNumber(serial);
    QCOMPARE(store.sorFileName("1550", "b", "10", "d", false), name);
}

// With the stamp, the name holds neither the file name nor the serial from soft.ini, and all four
// texts go into the brackets. Only the form of the time is checked, since the clock moves on
// during the test.
void FileStoreTest::timestampedNameHasAllFourTexts() {
    FileStore store(nullptr);
    const QString name = store.sorFileName("1550", "20000", "10", "1.4680", true);
    const QRegularExpression form(
        R"(^\d{4}-\d{2}-\d{2}-\d{2}-\d{2}-\d{2}\[1550_20000_10_1\.4680\]\.sor$)");
    QVERIFY2(form.match(name).hasMatch(), qPrintable(name));
}

// Asking for a folder's path must not create it. The first write makes the temporary folder and
// its missing parents, and leaves the save folder unmade until something is saved.
void FileStoreTest::foldersLieUnderTheDataBaseAndAreMadeOnlyWhenNeeded() {
    FileStore store(nullptr);
    QCOMPARE(store.tempFolder(), base() + "/Kestrane/TempFile");
    QCOMPARE(store.saveFolder(), base() + "/Kestrane/save/sor");
    QVERIFY(!QFileInfo::exists(base()));
    QCOMPARE(store.writeTempSor("x", 1), 1);
    QVERIFY(QFileInfo(store.tempFolder()).isDir());
    QVERIFY(!QFileInfo::exists(store.saveFolder()));
}

// Each dot of the address becomes an underscore, so every address gets a folder of its own beside
// the ordinary save folder.
void FileStoreTest::autoSaveFolderReplacesDots() {
    FileStore store(nullptr);
    QCOMPARE(store.autoSaveFolder("192.168.1.10"), base() + "/Kestrane/save/sor-192_168_1_10");
}

void FileStoreTest::chooseDataBaseTakesTheSecondDrive_data() {
    QTest::addColumn<QStringList>("drives");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("one drive") << QStringList{"/drives/c/"} << "/drives/c/";
    QTest::newRow("two drives") << QStringList{"/drives/c/", "/drives/d/"} << "/drives/d/";
    QTest::newRow("three drives") << QStringList{"/drives/c/", "/drives/d/", "/drives/e/"}
                                  << "/drives/d/";
}

// The choice depends on the list alone: the drives named in the rows need not exist, and the
// second entry wins however many follow it.
void FileStoreTest::chooseDataBaseTakesTheSecondDrive() {
    QFETCH(QStringList, drives);
    QFETCH(QString, chosen);
    QFileInfoList infos;
    for (const QString& drive : drives)
        infos.append(QFileInfo(drive));
    QCOMPARE(AppPaths::chooseDataBase(infos), chosen);
}

// An empty seam brings back the program's own rule. HOME is put back before the paths are
// compared, so the store must have settled its data base folder when it was constructed; a lookup
// at each call would give the real home.
void FileStoreTest::dataBaseDefaultsToHomeNeverRoot() {
    AppSeams::setDataBase(QString());
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", root->filePath("home").toLocal8Bit());
    FileStore store(nullptr);
    qputenv("HOME", oldHome);
    QCOMPARE(store.tempFolder(), root->filePath("home") + "/Kestrane/TempFile");
    QCOMPARE(store.autoSaveFolder("127.0.0.1"),
             root->filePath("home") + "/Kestrane/save/sor-127_0_0_1");
}

// Follows one file through its whole life as the temporary file: written, found on disk byte for
// byte, loaded and removed.
void FileStoreTest::writeTempSorThenLoadUnderNonAsciiBase() {
    TraceStore source;
    const QByteArray file = makeSorFile(source, 1000, 0, 0);
    QVERIFY(!file.isEmpty());
    FileStore store(nullptr);
    QCOMPARE(store.writeTempSor(file.constData(), quint32(file.size())), 1);
    const QString written = tempSorPath(store);
    QVERIFY(written.contains(NonAsciiBase));
    QVERIFY(QFileInfo(written).fileName().startsWith("Tempfile{"));
    QCOMPARE(readFile(written), file);

    // A second TraceStore receives the data, so matching samples can only have come from the file
    // and not from the arrays makeSorFile filled.
    TraceStore loaded;
    QVERIFY(store.loadTempSor(loaded.trace()));
    for (quint32 i = 0; i < 1000; ++i)
        QCOMPARE(loaded.trace()->Samples[i], sampleAt(i));
    QCOMPARE(loaded.trace()->PointCount, 1000u);
    store.removeTempSor();
    QVERIFY(!QFileInfo::exists(written));
}

// A folder that cannot be made is reported through the result 0, the same value as for a write
// that is cut short.
void FileStoreTest::writeTempSorFailsWhenFolderCannotBeMade() {
    AppSeams::setDataBase(blockedPath());
    FileStore store(nullptr);
    QCOMPARE(store.writeTempSor("abc", 3), 0);
}

// In the cut-short rows 100000 bytes meet a limit of 4096; in the others 4096 bytes stay far below
// 1048576. Each kind of write has one row of both sorts, so success is shown under a limit too.
void FileStoreTest::shortWritesLeaveNoFile_data() {
    QTest::addColumn<bool>("save"); // false: writeTempSor
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("result");
    QTest::newRow("temporary file written") << false << (1 << 20) << 4096 << 1;
    QTest::newRow("temporary file cut short") << false << 4096 << 100000 << 0;
    QTest::newRow("copy saved") << true << (1 << 20) << 4096 << 1;
    QTest::newRow("copy cut short") << true << 4096 << 100000 << 0;
}

void FileStoreTest::shortWritesLeaveNoFile() {
    QFETCH(bool, save);
    QFETCH(int, limit);
    QFETCH(int, size);
    QFETCH(int, result);
    // The limited write happens in a process of its own, so the limit cannot touch the files of
    // the tests that follow.
    QProcess child;
    QStringList arguments{base(), QString::number(limit), QString::number(size)};
    if (save)
        arguments << "save";
    QVERIFY(QDir().mkpath(base()));
    child.start(WRITETEMP_CHILD, arguments);
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    // The child adds 10 to the result: 11 means written and 10 means failed. An exit code of 0 or
    // 1 from a child that never got as far as the write therefore cannot pass for a result.
    QCOMPARE(child.exitCode() - 10, result);
    if (save) {
        // A copy that failed leaves nothing under the chosen name.
        QCOMPARE(QFileInfo(base() + "/saved.sor").size(), result == 1 ? qint64(size) : 0);
        // QFileInfo gives size 0 for an absent file as well as an empty one, so existence is
        // checked separately.
        QCOMPARE(QFileInfo::exists(base() + "/saved.sor"), result == 1);
    } else {
        const QStringList left = QDir(base() + "/Kestrane/TempFile").entryList(QDir::Files);
        QCOMPARE(left.size(), result == 1 ? 1 : 0);
    }
}

// tempSorPath gives a path only when exactly one file is present, so finding "second" also proves
// that "first" was removed.
void FileStoreTest::writeTempSorReplacesTheLastFileOrLeavesNone() {
    FileStore store(nullptr);
    QCOMPARE(store.writeTempSor("first", 5), 1);
    QCOMPARE(store.writeTempSor("second", 6), 1);
    QCOMPARE(readFile(tempSorPath(store)), QByteArray("second"));
    // A write that cannot happen leaves no earlier measurement's file behind.
    QCOMPARE(store.writeTempSor(nullptr, 6), 0);
    QCOMPARE(tempSorPath(store), QString());
}

// Fills the sample and stored-trace arrays to maxDataPoints and asks for 65536 extra samples on
// top. Both counts must load unchanged, and the last element of each array shows that the copying
// reached the end.
void FileStoreTest::fullArraysWithExtraSamplesLoadCleanly() {
    const quint32 full = SorImage::maxDataPoints;
    TraceStore source;
    const QByteArray file = makeSorFile(source, full, 65536, full);
    FileStore store(nullptr);
    QCOMPARE(store.writeTempSor(file.constData(), quint32(file.size())), 1);
    TraceStore loaded;
    QVERIFY(store.loadSorFile(loaded.trace()));
    const TraceResult* trace = loaded.trace();
    QCOMPARE(trace->Samples[full - 1], sampleAt(full - 1));
    QCOMPARE(trace->StoredTrace[full - 1], storedAt(full - 1));
    QCOMPARE(trace->PointCount, full);
    QCOMPARE(trace->ExtraSamples, 65536u);
    // PointCount + ExtraSamples would run 65536 words past the arrays.
    QCOMPARE(trace->WorkTrace[full - 1], storedAt(full - 1));
}

// chooseIt decides what the dialog answers later: the temporary file with the bad bytes, or a path
// where no file exists. The missing-file row needs the second, because it has no temporary file to
// choose.
void FileStoreTest::unreadableFilesLeaveTheRecord_data() {
    QTest::addColumn<QByteArray>("tempBytes"); // empty: no temporary file
    QTest::addColumn<bool>("chooseIt");
    QTest::addColumn<QString>("why");
    QTest::newRow("missing file") << QByteArray() << false << "cannot be read from disk";
    QTest::newRow("not an SOR file")
        << QByteArray("\xff\xd8\xff\xe0 JFIF image") << true << "not an SOR file";
    QTest::newRow("SR-4731 version 1 file")
        << version1SorFile() << true
        << "an SR-4731 version 1 file, which this program does not read";
}

// The record is marked with 77 and 4242 before the three ways of loading are tried. All must fail
// without changing either value, so the measurement on display survives a bad file.
void FileStoreTest::unreadableFilesLeaveTheRecord() {
    QFETCH(QByteArray, tempBytes);
    QFETCH(bool, chooseIt);
    QFETCH(QString, why);
    FileStore store(nullptr);
    if (!tempBytes.isEmpty())
        QCOMPARE(store.writeTempSor(tempBytes.constData(), quint32(tempBytes.size())), 1);
    TraceStore loaded;
    TraceResult* trace = loaded.trace();
    trace->PointCount = 77;
    trace->Samples[0] = 4242;
    QVERIFY(!store.loadSorFile(trace));
    QVERIFY(!store.loadTempSor(trace));
    const QString chosen = chooseIt ? tempSorPath(store) : root->filePath("absent.sor");
    answerChooser(chosen);
    QCOMPARE(store.openSor(trace), QString());
    QCOMPARE(trace->PointCount, 77u);
    QCOMPARE(trace->Samples[0], 4242);
    // One line naming the file and why.
    const QString text = store.openFailureText().shown;
    // The shown text carries the path with the platform's separators and ends with the reason,
    // while the logged text below is the reason alone.
    QVERIFY2(text.contains(QDir::toNativeSeparators(chosen)) && text.endsWith(": " + why) &&
                 !text.contains('\n'),
             qPrintable(text));
    QCOMPARE(store.readFailureText().logged, why);
}

// The start folder is used up by the first dialog even when that one is cancelled. The second call
// passes an empty start path, and an empty path in the result tells a cancelled or failed open
// from a successful one.
void FileStoreTest::openSorStartsAtRootOnlyTheFirstTime() {
    TraceStore source;
    const QString path = root->filePath("chosen.sor");
    QVERIFY(writeFile(path, makeSorFile(source, 10, 0, 0)));
    FileStore store(nullptr);
    TraceStore loaded;
    answerChooser(QString());
    QCOMPARE(store.openSor(loaded.trace()), QString());
    // A cancelled dialog is no failure.
    QCOMPARE(store.openFailureText().shown, QString());
    answerChooser(path);
    QCOMPARE(store.openSor(loaded.trace()), path);
    QCOMPARE(loaded.trace()->Samples[9], sampleAt(9));
    QCOMPARE(chooserCalls.size(), 2);
    QCOMPARE(chooserCalls.at(0).startPath, QString("/"));
    QCOMPARE(chooserCalls.at(1).startPath, QString());
    QCOMPARE(chooserCalls.at(0).caption, QString("open file"));
    QCOMPARE(chooserCalls.at(0).filter, QString("all file(*.*)"));
}

// Saves from the loaded record, not by copying the temporary file, so the samples travel through
// reading, writing and reading again.
void FileStoreTest::saveSorAsWritesWhatReadsBack() {
    TraceStore source;
    const QByteArray file = makeSorFile(source, 500, 0, 0);
    FileStore store(nullptr);
    QCOMPARE(store.writeTempSor(file.constData(), quint32(file.size())), 1);
    TraceStore loaded;
    QVERIFY(store.loadTempSor(loaded.trace()));

    const QString target = root->filePath(NonAsciiBase + " saved.sor");
    answerChooser(target);
    store.saveSorAs(loaded.trace());
    QCOMPARE(chooserCalls.last().caption, QString("Save file"));
    // This dialog starts below the program folder with a fixed name, unlike the copy calls, which
    // suggest a generated name in the save folder.
    QCOMPARE(chooserCalls.last().startPath, root->filePath("app") + "/save/sor/default.sor");
    QCOMPARE(chooserCalls.last().filter, QString("(*.sor*)"));

    auto image = std::make_unique<SorImage>();
    TraceStore reread;
    // readSor answers -1 for a file it has read in full. No stored trace is asked for, hence the
    // null pointer and the zero length.
    QCOMPARE(readSor(readFile(target), *image, reread.trace()->Samples, nullptr, 0, nullptr),
             int8_t(-1));
    for (quint32 i = 0; i < 500; ++i)
        QCOMPARE(reread.trace()->Samples[i], sampleAt(i));
}

void FileStoreTest::saveSorAsFailureNamesThePath() {
    const QString old = root->filePath("kept.sor");
    QVERIFY(writeFile(old, "an older file"));
    FileStore store(nullptr);
    TraceStore trace;
    // The chosen path lies below a regular file, so the save must fail and its text must name that
    // path.
    answerChooser(blockedPath() + "/x.sor");
    QVERIFY(!store.saveSorAs(trace.trace()));
    QVERIFY(store.saveFailureText().contains(QDir::toNativeSeparators(blockedPath() + "/x.sor")));
    // A cancelled dialog counts as success and also clears the failure text, so an earlier error
    // is not reported a second time.
    answerChooser(QString());
    QVERIFY(store.saveSorAs(trace.trace()));
    QCOMPARE(store.saveFailureText(), QString());
}

// Picks one of two FileStore calls that take the same arguments and must behave alike. Rows store
// it as int, a type Qt Test columns take without registering a new one.
enum CopyCall { SaveSorCopy, SaveTempSorCopy };

// Results are 1 for a copy made, 3 for a cancelled dialog and 0 for a failure. "<blocked>" is a
// marker that copies() replaces with a path that cannot be written.
void FileStoreTest::copies_data() {
    QTest::addColumn<int>("call");
    QTest::addColumn<QString>("answer"); // the chooser's answer, relative to the save folder
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("copied");
    QTest::newRow("fresh target") << int(SaveSorCopy) << "new.sor" << false << 1 << true;
    QTest::newRow("twin, fresh target") << int(SaveTempSorCopy) << "new.sor" << false << 1 << true;
    QTest::newRow("existing target replaced") << int(SaveSorCopy) << "old.sor" << true << 1 << true;
    QTest::newRow("cancel") << int(SaveSorCopy) << "" << false << 3 << false;
    QTest::newRow("unwritable folder")
        << int(SaveTempSorCopy) << "<blocked>" << false << 0 << false;
}

void FileStoreTest::copies() {
    QFETCH(int, call);
    QFETCH(QString, answer);
    QFETCH(bool, targetExists);
    QFETCH(int, result);
    QFETCH(bool, copied);
    const QByteArray measured = "the temporary SOR file";
    const QByteArray old = "an older file";
    FileStore store(nullptr);
    // The new soft.ini supplies the name "test", so serial 3 leads to the suggested
    // test_0003[1550_10].sor checked below.
    AppSettings().setSerialNumber(3);
    QCOMPARE(store.writeTempSor(measured.constData(), quint32(measured.size())), 1);
    QString target;
    if (answer == "<blocked>")
        target = blockedPath() + "/x.sor";
    else if (!answer.isEmpty())
        target = store.saveFolder() + "/" + answer;
    if (targetExists) {
        QVERIFY(QDir().mkpath(QFileInfo(target).path()));
        QVERIFY(writeFile(target, old));
    }
    answerChooser(target);

    const int got = call == SaveSorCopy ? store.saveSorCopy("1550", "b", "10", "d", false)
                                        : store.saveTempSorCopy("1550", "b", "10", "d", false);
    QCOMPARE(got, result);
    QCOMPARE(chooserCalls.size(), 1);
    QCOMPARE(chooserCalls.first().startPath, store.saveFolder() + "/test_0003[1550_10].sor");
    QCOMPARE(chooserCalls.first().caption, QString("Save file"));
    QCOMPARE(chooserCalls.first().filter, QString("(*.sor*)"));
    // The box names the file that could not be written.
    QCOMPARE(store.saveFailureText().contains(QDir::toNativeSeparators(target)) && !target.isEmpty(),
             result == 0);
    if (!target.isEmpty() && (copied || targetExists))
        QCOMPARE(readFile(target), copied ? measured : old);
    if (!copied && !targetExists && !target.isEmpty())
        QVERIFY(!QFileInfo::exists(target));
    // After a cancel there is no target to look at, so the save folder as a whole must hold no
    // file; a folder that was never made lists as empty too.
    if (answer.isEmpty())
        QCOMPARE(QDir(store.saveFolder()).entryList(QDir::Files), QStringList());
}

// `taken` counts the names already in use, starting with the one without a suffix. With 2 taken,
// the plain name and _2 exist and _3 is written; with 99 taken, the plain name and _2 to _99 are
// all gone and the save gives up.
void FileStoreTest::autoSaveNeverReplaces_data() {
    QTest::addColumn<QString>("setup"); // "folder is a file", "no result file" or ""
    QTest::addColumn<int>("taken");     // names that exist before: <name>.sor, <name>_2.sor ...
    QTest::addColumn<QString>("written"); // empty: the save fails
    QTest::addColumn<QString>("reason");
    const QString stem = "test_0003[1550_10]";
    QTest::newRow("free name, missing folder made") << "" << 0 << stem + ".sor" << "";
    QTest::newRow("name taken: _2") << "" << 1 << stem + "_2.sor" << "";
    QTest::newRow("two cycles in one second before: _3") << "" << 2 << stem + "_3.sor" << "";
    QTest::newRow("all 99 taken") << "" << 99 << "" << "every name up to " + stem + "_99.sor";
    QTest::newRow("a regular file where the folder should be")
        << "folder is a file" << 0 << "" << "cannot make folder";
    QTest::newRow("no result file") << "no result file" << 0 << "" << "no result file";
}

void FileStoreTest::autoSaveNeverReplaces() {
    QFETCH(QString, setup);
    QFETCH(int, taken);
    QFETCH(QString, written);
    QFETCH(QString, reason);
    const QByteArray measured = "the temporary SOR file";
    FileStore store(nullptr);
    AppSettings().setSerialNumber(3);
    if (setup != "no result file")
        QCOMPARE(store.writeTempSor(measured.constData(), quint32(measured.size())), 1);
    const QString folder = store.autoSaveFolder("127.0.0.1");
    if (setup == "folder is a file") {
        // Not a matter of permissions, so it holds when the tests run as root.
        QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
        QVERIFY(writeFile(folder, "a file, not a folder"));
    }
    QStringList before;
    for (int n = 1; n <= taken; ++n) {
        // The first name has no suffix, so n = 1 makes the plain name and numbering starts at _2.
        const QString name =
            "test_0003[1550_10]" + (n > 1 ? "_" + QString::number(n) : QString()) + ".sor";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeFile(folder + "/" + name, "older " + QByteArray::number(n)));
        before << name;
    }

    // An odd count goes through autoSaveTempSor and an even one through autoSaveSor, so both calls
    // meet free and taken names without doubling the rows.
    const int got = taken % 2 ? store.autoSaveTempSor("1550", "b", "10", "d", false, "127.0.0.1")
                              : store.autoSaveSor("1550", "b", "10", "d", false, "127.0.0.1");
    QCOMPARE(got, written.isEmpty() ? 0 : 1);
    // An unattended save must never ask the user for a path, even when every name is taken.
    QVERIFY(chooserCalls.isEmpty());
    if (!written.isEmpty())
        QCOMPARE(readFile(folder + "/" + written), measured);
    // Each older file holds its own number, so an overwritten file, or two that changed places,
    // would be noticed.
    for (int n = 1; n <= taken; ++n)
        QCOMPARE(readFile(folder + "/" + before.at(n - 1)), "older " + QByteArray::number(n));
    if (QFileInfo(folder).isDir()) {
        // Nothing else, not even the copy's own temporary name.
        QStringList expected = before;
        if (!written.isEmpty())
            expected << written;
        // Hidden files are listed as well, because a leftover whose name starts with a dot would
        // not appear otherwise.
        QStringList all = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        all.sort();
        expected.sort();
        QCOMPARE(all, expected);
    }
    const QStringList lines =
        QString::fromUtf8(readFile(root->filePath("app/Log.txt"))).split('\n', Qt::SkipEmptyParts);
    // The window tells a failure, once (mainwindow_endstold): the clerk writes no line of its own.
    QCOMPARE(lines.size(), 0);
    // Only the beginning of the reason is compared, which leaves room for details after it. A
    // successful save leaves the text empty.
    if (written.isEmpty())
        QVERIFY2(store.autoSaveErrorText().startsWith(reason), qPrintable(store.autoSaveErrorText()));
    else
        QCOMPARE(store.autoSaveErrorText(), QString());
}

// The masks and modes are octal. A new file starts from 0666 and loses the bits of the mask: 022
// leaves 0644, and 027 leaves 0640.
void FileStoreTest::autoSaveGetsTheModeOfSave_data() {
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("mode");
    QTest::newRow("umask 022: readable by all") << 022 << 0644;
    QTest::newRow("umask 027: readable by the group") << 027 << 0640;
}

// A lab that shares the save folder reads the unattended run's files like the saved ones.
void FileStoreTest::autoSaveGetsTheModeOfSave() {
#ifndef Q_OS_UNIX
    QSKIP("file modes are a Unix matter");
#else
    QFETCH(int, mask);
    QFETCH(int, mode);
    const mode_t before = ::umask(mode_t(mask));
    // The mask belongs to the whole process, and a failed QCOMPARE returns at once, so a scope
    // guard puts the old one back on every way out.
    const auto restore = qScopeGuard([before] { ::umask(before); });
    const QByteArray measured = "the temporary SOR file";
    FileStore store(nullptr);
    QCOMPARE(store.writeTempSor(measured.constData(), quint32(measured.size())), 1);
    const QString saved = store.saveFolder() + "/saved.sor";
    answerChooser(saved);
    QCOMPARE(store.saveTempSorCopy("1550", "b", "10", "d", false), 1);
    // This name carries a time stamp and cannot be foretold, so the file is found by listing the
    // folder, which must hold exactly one.
    QCOMPARE(store.autoSaveTempSor("1550", "b", "10", "d", true, "127.0.0.1"), 1);
    const QStringList autoSaved =
        QDir(store.autoSaveFolder("127.0.0.1")).entryList({"*.sor"}, QDir::Files);
    QCOMPARE(autoSaved.size(), 1);

    struct stat savedStat {};
    struct stat autoStat {};
    QCOMPARE(::stat(QFile::encodeName(saved).constData(), &savedStat), 0);
    const QString autoPath = store.autoSaveFolder("127.0.0.1") + "/" + autoSaved.first();
    QCOMPARE(::stat(QFile::encodeName(autoPath).constData(), &autoStat), 0);
    QCOMPARE(int(savedStat.st_mode & 0777), mode);
    QCOMPARE(int(autoStat.st_mode & 0777), int(savedStat.st_mode & 0777));
    // The mask can only be read by setting it. Setting the same value again returns the current
    // one, which shows that neither save left a different mask behind.
    QCOMPARE(::umask(mode_t(mask)), mode_t(mask));
#endif
}

// Logging the same text twice must give two lines, so the second call adds to the file instead of
// replacing it or dropping a repeat.
void FileStoreTest::appendLogAddsStampedLines() {
    FileStore store(nullptr);
    QVERIFY(store.appendLog("tftp:response fail", "127.0.0.1"));
    QVERIFY(store.appendLog("tftp:response fail", "127.0.0.1"));
    const QStringList lines =
        QString::fromUtf8(readFile(root->filePath("app/Log.txt"))).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    // The stamp is a four-digit year and five two-digit groups in brackets; address and message
    // follow, joined by an underscore.
    const QRegularExpression form(R"(^\[\d{4}(-\d{2}){5}\]127\.0\.0\.1_tftp:response fail$)");
    for (const QString& line : lines)
        QVERIFY2(form.match(line).hasMatch(), qPrintable(line));
}

// Both folders are blocked, since a program folder that cannot be written sends the log to the
// configuration folder, where it would succeed.
void FileStoreTest::appendLogFailsWhenLogCannotOpen() {
    AppSeams::setAppDir(blockedPath());
    AppSeams::setConfigDir(blockedPath());
    FileStore store(nullptr);
    QVERIFY(!store.appendLog("tftp:response fail", "127.0.0.1"));
}

QTEST_GUILESS_MAIN(FileStoreTest)
#include "tst_filestore.moc"
