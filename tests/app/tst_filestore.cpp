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

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString NonAsciiBase = QString::fromUtf8("数据 目录");

struct ChooserCall {
    QString caption;
    QString startPath;
    QString filter;
};

} // namespace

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
    void writeTempSorFailsOnShortWrite();
    void fullArraysWithExtraSamplesLoadCleanly();
    void unreadableFilesLeaveTheRecord_data();
    void unreadableFilesLeaveTheRecord();
    void openSorStartsAtRootOnlyTheFirstTime();
    void saveSorAsWritesWhatReadsBack();
    void copies_data();
    void copies();
    void appendLogAddsStampedLines();
    void appendLogFailsWhenLogCannotOpen();

private:
    void answerChooser(const QString& answer);
    QString base() const { return root->filePath(NonAsciiBase); }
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
    answerChooser(QString());
}

void FileStoreTest::cleanup() {
    AppSeams::reset();
    root.reset();
}

void FileStoreTest::answerChooser(const QString& answer) {
    AppSeams::setFileChooser(
        [this, answer](const QString& caption, const QString& start, const QString& filter) {
            chooserCalls.append({caption, start, filter});
            return answer;
        });
}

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

void FileStoreTest::timestampedNameHasAllFourTexts() {
    FileStore store(nullptr);
    const QString name = store.sorFileName("1550", "20000", "10", "1.4680", true);
    const QRegularExpression form(
        R"(^\d{4}-\d{2}-\d{2}-\d{2}-\d{2}-\d{2}\[1550_20000_10_1\.4680\]\.sor$)");
    QVERIFY2(form.match(name).hasMatch(), qPrintable(name));
}

void FileStoreTest::foldersLieUnderTheDataBaseAndAreMadeOnlyWhenNeeded() {
    FileStore store(nullptr);
    QCOMPARE(store.tempFolder(), base() + "/Kestrane/TempFile");
    QCOMPARE(store.saveFolder(), base() + "/Kestrane/save/sor");
    QVERIFY(!QFileInfo::exists(base()));
    QCOMPARE(store.writeTempSor("x", 1), 1);
    QVERIFY(QFileInfo(store.tempFolder()).isDir());
    QVERIFY(!QFileInfo::exists(store.saveFolder()));
}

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

void FileStoreTest::chooseDataBaseTakesTheSecondDrive() {
    QFETCH(QStringList, drives);
    QFETCH(QString, chosen);
    QFileInfoList infos;
    for (const QString& drive : drives)
        infos.append(QFileInfo(drive));
    QCOMPARE(AppPaths::chooseDataBase(infos), chosen);
}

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

    TraceStore loaded;
    QVERIFY(store.loadTempSor(loaded.trace()));
    for (quint32 i = 0; i < 1000; ++i)
        QCOMPARE(loaded.trace()->Samples[i], sampleAt(i));
    QCOMPARE(loaded.trace()->PointCount, 1000u);
    store.removeTempSor();
    QVERIFY(!QFileInfo::exists(written));
}

void FileStoreTest::writeTempSorFailsWhenFolderCannotBeMade() {
    AppSeams::setDataBase(blockedPath());
    FileStore store(nullptr);
    QCOMPARE(store.writeTempSor("abc", 3), 0);
}

void FileStoreTest::writeTempSorFailsOnShortWrite() {
    const auto run = [this](int limit, int size) {
        QProcess child;
        child.start(WRITETEMP_CHILD, {base(), QString::number(limit), QString::number(size)});
        if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::NormalExit)
            return -1;
        return child.exitCode() - 10;
    };
    QCOMPARE(run(1 << 20, 4096), 1);
    QCOMPARE(run(4096, 100000), 0);
}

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

void FileStoreTest::unreadableFilesLeaveTheRecord_data() {
    QTest::addColumn<QByteArray>("tempBytes"); // empty: no temporary file
    QTest::addColumn<bool>("chooseIt");
    QTest::newRow("missing file") << QByteArray() << false;
    QTest::newRow("not an SOR file") << QByteArray("\xff\xd8\xff\xe0 JFIF image") << true;
}

void FileStoreTest::unreadableFilesLeaveTheRecord() {
    QFETCH(QByteArray, tempBytes);
    QFETCH(bool, chooseIt);
    FileStore store(nullptr);
    if (!tempBytes.isEmpty())
        QCOMPARE(store.writeTempSor(tempBytes.constData(), quint32(tempBytes.size())), 1);
    TraceStore loaded;
    TraceResult* trace = loaded.trace();
    trace->PointCount = 77;
    trace->Samples[0] = 4242;
    QVERIFY(!store.loadSorFile(trace));
    QVERIFY(!store.loadTempSor(trace));
    answerChooser(chooseIt ? tempSorPath(store) : root->filePath("absent.sor"));
    QCOMPARE(store.openSor(trace), QString());
    QCOMPARE(trace->PointCount, 77u);
    QCOMPARE(trace->Samples[0], 4242);
}

void FileStoreTest::openSorStartsAtRootOnlyTheFirstTime() {
    TraceStore source;
    const QString path = root->filePath("chosen.sor");
    QVERIFY(writeFile(path, makeSorFile(source, 10, 0, 0)));
    FileStore store(nullptr);
    TraceStore loaded;
    answerChooser(QString());
    QCOMPARE(store.openSor(loaded.trace()), QString());
    answerChooser(path);
    QCOMPARE(store.openSor(loaded.trace()), path);
    QCOMPARE(loaded.trace()->Samples[9], sampleAt(9));
    QCOMPARE(chooserCalls.size(), 2);
    QCOMPARE(chooserCalls.at(0).startPath, QString("/"));
    QCOMPARE(chooserCalls.at(1).startPath, QString());
    QCOMPARE(chooserCalls.at(0).caption, QString("open file"));
    QCOMPARE(chooserCalls.at(0).filter, QString("all file(*.*)"));
}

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
    QCOMPARE(chooserCalls.last().startPath, root->filePath("app") + "/save/sor/default.sor");
    QCOMPARE(chooserCalls.last().filter, QString("(*.sor*)"));

    auto image = std::make_unique<SorImage>();
    TraceStore reread;
    QCOMPARE(readSor(readFile(target), *image, reread.trace()->Samples, nullptr, 0, nullptr),
             int8_t(-1));
    for (quint32 i = 0; i < 500; ++i)
        QCOMPARE(reread.trace()->Samples[i], sampleAt(i));
}

enum CopyCall { SaveSorCopy, SaveTempSorCopy, AutoSaveSor, AutoSaveTempSor };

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
    QTest::newRow("auto, fresh") << int(AutoSaveSor) << "" << false << 1 << true;
    QTest::newRow("auto onto an existing name") << int(AutoSaveSor) << "" << true << 0 << false;
    QTest::newRow("auto twin onto an existing name")
        << int(AutoSaveTempSor) << "" << true << 0 << false;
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
    AppSettings().setSerialNumber(3);
    QCOMPARE(store.writeTempSor(measured.constData(), quint32(measured.size())), 1);
    const bool automatic = call == AutoSaveSor || call == AutoSaveTempSor;
    const QString name = store.sorFileName("1550", "b", "10", "d", false);
    QString target;
    if (automatic)
        target = store.autoSaveFolder("127.0.0.1") + "/" + name;
    else if (answer == "<blocked>")
        target = blockedPath() + "/x.sor";
    else if (!answer.isEmpty())
        target = store.saveFolder() + "/" + answer;
    if (targetExists) {
        QVERIFY(QDir().mkpath(QFileInfo(target).path()));
        QVERIFY(writeFile(target, old));
    }
    answerChooser(target);

    int got = -1;
    switch (call) {
    case SaveSorCopy:
        got = store.saveSorCopy("1550", "b", "10", "d", false);
        break;
    case SaveTempSorCopy:
        got = store.saveTempSorCopy("1550", "b", "10", "d", false);
        break;
    case AutoSaveSor:
        got = store.autoSaveSor("1550", "b", "10", "d", false, "127.0.0.1");
        break;
    case AutoSaveTempSor:
        got = store.autoSaveTempSor("1550", "b", "10", "d", false, "127.0.0.1");
        break;
    }
    QCOMPARE(got, result);
    if (automatic) {
        QVERIFY(chooserCalls.isEmpty());
    } else {
        QCOMPARE(chooserCalls.size(), 1);
        QCOMPARE(chooserCalls.first().startPath, store.saveFolder() + "/test_0003[1550_10].sor");
        QCOMPARE(chooserCalls.first().caption, QString("Save file"));
        QCOMPARE(chooserCalls.first().filter, QString("(*.sor*)"));
    }
    if (!target.isEmpty() && (copied || targetExists))
        QCOMPARE(readFile(target), copied ? measured : old);
    if (!copied && !targetExists && !target.isEmpty())
        QVERIFY(!QFileInfo::exists(target));
    if (answer.isEmpty() && !automatic)
        QCOMPARE(QDir(store.saveFolder()).entryList(QDir::Files), QStringList());
}

void FileStoreTest::appendLogAddsStampedLines() {
    FileStore store(nullptr);
    QVERIFY(store.appendLog("tftp:response fail", "127.0.0.1"));
    QVERIFY(store.appendLog("tftp:response fail", "127.0.0.1"));
    const QStringList lines =
        QString::fromUtf8(readFile(root->filePath("app/Log.txt"))).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    const QRegularExpression form(R"(^\[\d{4}(-\d{2}){5}\]127\.0\.0\.1_tftp:response fail$)");
    for (const QString& line : lines)
        QVERIFY2(form.match(line).hasMatch(), qPrintable(line));
}

void FileStoreTest::appendLogFailsWhenLogCannotOpen() {
    AppSeams::setAppDir(blockedPath());
    AppSeams::setConfigDir(blockedPath());
    FileStore store(nullptr);
    QVERIFY(!store.appendLog("tftp:response fail", "127.0.0.1"));
}

QTEST_GUILESS_MAIN(FileStoreTest)
#include "tst_filestore.moc"
