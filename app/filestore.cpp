/*
 * Moves measurement data between the module, the disk and a TraceResult. A temporary SOR file,
 * named by a UUID for each FileStore, sits in the middle: a TFTP fetch or writeTempSor fills it,
 * loadSorFile parses it, and the copy and auto-save methods duplicate its bytes under lasting
 * names. Files the user opens take the same parsing path, while saveSorAs builds a new file from
 * the trace and the block image the last read left. Reasons for failure stay in members, to be
 * asked for before the next call replaces them. A fetch or an upgrade is split into steps around
 * the client's run, so the caller can run the client itself.
 */
#include "app/filestore.h"

#include "app/applog.h"
#include "app/appsettings.h"
#include "app/platform/apppaths.h"
#include "app/platform/appseams.h"
#include "app/platform/cfile.h"
#include "app/platform/filechooser.h"
#include "app/platform/linknoreplace.h"
#include "app/tftpclientprocess.h"
#include "sor/sorimage.h"
#include "sor/sormapping.h"
#include "sor/sorreader.h"
#include "sor/sorwriter.h"
#include "sor/traceresult.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include <algorithm>

namespace {

// saveSorAs hands this one revision to both traceToSor and writeSor, so the mapping and the
// writing work for the same format.
constexpr uint16_t SavedRevision = 213;
// Far beyond any SOR file (a full one is some 1.5 MB); a bigger choice is refused unread.
constexpr qint64 MaxSorFileBytes = 64 * 1024 * 1024;
constexpr int CopyChunk = 64 * 1024;
// Has no colons, which Windows forbids in file names, and puts the largest unit first, so names
// sort by time.
constexpr const char* TimeFormat = "yyyy-MM-dd-hh-mm-ss";
// "<name>.sor", then "<name>_2.sor" up to this suffix.
constexpr int MaxAutoSaveSuffix = 99;

struct ResultText {
    int result;
    const char* text;
};
struct ReadFailureText {
    FileStore::ReadFailure failure;
    const char* text;
};
// Cut has no row because its text comes from ShortfallTexts, and None has none because there is
// nothing to report. The context "FileStore" must stay the one given to Wording::of, or the
// translations are not found.
constexpr ReadFailureText ReadFailureTexts[] = {
    {FileStore::ReadFailure::Unreadable, QT_TRANSLATE_NOOP("FileStore", "cannot be read from disk")},
    {FileStore::ReadFailure::NotSor, QT_TRANSLATE_NOOP("FileStore", "not an SOR file")},
    {FileStore::ReadFailure::Version1,
     QT_TRANSLATE_NOOP("FileStore", "an SR-4731 version 1 file, which this program does not read")},
};

// What a cut file lacks: %1 the block, %2 what it holds, %3 what it declares.
struct ShortfallText {
    SorShortfall::Unit unit;
    const char* text;
};
constexpr ShortfallText ShortfallTexts[] = {
    {SorShortfall::Unit::Bytes,
     QT_TRANSLATE_NOOP("FileStore", "the file is cut short: %1 holds %2 of its %3 bytes")},
    {SorShortfall::Unit::Points,
     QT_TRANSLATE_NOOP("FileStore", "the file is cut short: %1 holds %2 of its %3 points")},
};

// The numbers are the values of tftpResult: 1 is set by prepareFetch, 2 and 3 by finishFetch.
constexpr ResultText TftpErrorTexts[] = {
    {1, "tftp:create sorpath fail"},
    {2, "tftp:Qprocess waitForStarted fail"},
    {3, "tftp:response fail"},
};

// True when the folder is there afterwards; the line is written when it had to be made.
bool makeFolder(const QString& folder, const char* madeLine) {
    if (QDir(folder).exists())
        return true;
    // Makes missing parent folders too, so nothing above the wanted folder has to exist.
    if (!QDir().mkpath(folder))
        return false;
    if (madeLine)
        qCDebug(lcApp).noquote() << madeLine;
    return true;
}

// Appends the whole file to `bytes`, which the caller passes in empty. On failure `bytes` may hold
// a part of it and is not to be used.
FileStore::ReadFailure readCFile(const QString& path, QByteArray& bytes) {
    const CFile file = openCFile(path, "rb");
    if (!file)
        return FileStore::ReadFailure::Unreadable;
    QByteArray chunk(CopyChunk, '\0');
    for (;;) {
        const size_t got = std::fread(chunk.data(), 1, size_t(chunk.size()), file.get());
        // Checked before the append, so `bytes` stays within the limit: a file of exactly 67108864
        // bytes passes, and one byte more is refused.
        if (bytes.size() + qint64(got) > MaxSorFileBytes)
            return FileStore::ReadFailure::NotSor;
        bytes.append(chunk.constData(), int(got));
        // A short count means the end or an error, and ferror tells which. A file that fills its
        // last chunk exactly takes one more round, which reads 0 bytes and ends here.
        if (got < size_t(chunk.size()))
            return std::ferror(file.get()) ? FileStore::ReadFailure::Unreadable
                                           : FileStore::ReadFailure::None;
    }
}

// Version 1 files begin with the Map block without its name: the revision 1.xx as a 16-bit
// number, then the Map's size, which the file holds.
bool looksLikeVersion1(const QByteArray& bytes) {
    if (bytes.size() < 8)
        return false;
    // Through quint8 first: where char is signed, a byte such as 0xC8 would otherwise widen to a
    // huge number and spoil the sums below.
    const auto at = [&bytes](int i) { return quint32(quint8(bytes.at(i))); };
    const quint32 revision = at(0) | at(1) << 8;
    // Both numbers are little-endian. The bytes 6E 00 56 00 00 00 give revision 110 and a Map size
    // of 86, which passes if the file has at least 86 bytes.
    const quint32 mapSize = at(2) | at(3) << 8 | at(4) << 16 | at(5) << 24;
    return revision >= 100 && revision < 200 && mapSize >= 8 && mapSize <= quint32(bytes.size());
}

// Both ends may fail: the caller must discard the target when this returns false, as it may hold
// part of the copy. An empty source is a success that writes nothing.
bool copyInto(const QString& from, QFileDevice& target) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(CopyChunk);
        // An empty chunk before the end of the source is a read error; without this test the loop
        // could go on forever.
        if (chunk.isEmpty() || target.write(chunk) != chunk.size())
            return false;
    }
    // Written data may still sit in the buffer, so a full disk can first show here.
    return target.flush();
}

// Replaces an existing target only once the whole copy is in place.
bool copyReplacing(const QString& from, const QString& to) {
    QSaveFile target(to);
    // The source is tested first, so a missing one does not even start a new file beside the
    // target.
    if (!QFileInfo(from).isFile() || !target.open(QIODevice::WriteOnly))
        return false;
    // Without commit, QSaveFile throws its new file away and leaves an existing target untouched.
    return copyInto(from, target) && target.commit();
}

// The copy under a name of its own until it is linked to its real one; removed when it goes.
// Made as a new file, not as a temporary one, so the system gives it the mode SAVE's files get
// (0666 less the umask) instead of owner-only.
class PartFile {
public:
    // NewOnly makes the open fail if the name exists, and the next attempt takes a new UUID. After
    // three failures the device stays closed, which the caller has to check. The part lies in the
    // target folder itself, so giving it its real name does not cross file systems.
    explicit PartFile(const QString& folder) {
        for (int attempt = 0; attempt < MaxPartAttempts && !file.isOpen(); ++attempt) {
            file.setFileName(folder + "/.autosave-" +
                             QUuid::createUuid().toString(QUuid::WithoutBraces) + ".part");
            created = file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        }
    }
    // Closed before it is removed, as Windows does not delete an open file. After a successful
    // link the part's own name goes and the linked file stays.
    ~PartFile() {
        file.close();
        // A name that was taken belongs to someone else.
        if (created)
            QFile::remove(file.fileName());
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    QFile& device() { return file; }

private:
    static constexpr int MaxPartAttempts = 3;
    QFile file;
    // Not the same as file.isOpen(): autoSave closes the part before linking it, and the part must
    // still be removed afterwards.
    bool created = false;
};

// "000" before 0 to 9, "00" before 10 to 99, "0" before 100 to 999.
QString paddedSerial(int serial) {
    // 7 becomes "0007", while 12345 keeps its five digits. A negative number is left alone, since
    // -5 would turn into "00-5".
    const QString digits = QString::number(serial);
    return serial < 0 ? digits : digits.rightJustified(4, '0');
}

} // namespace

// The paths are built from one another, so the members' order in the header matters: uuidText
// comes before tempFileName, and both folder and name before tempFilePath. "Kestrane" is joined on
// directly, so the data base path has to end in a separator. No folder is made yet; the methods
// that write do that.
FileStore::FileStore(QWidget* owner)
    : owner(owner), uuid(QUuid::createUuid()), uuidText(uuid.toString()),
      tempFileName("Tempfile" + uuidText + ".sor"), dataBase(AppPaths::dataBase()),
      tempFolderPath(dataBase + "Kestrane/TempFile"),
      saveFolderPath(dataBase + "Kestrane/save/sor"),
      tempFilePath(tempFolderPath + "/" + tempFileName), image(std::make_unique<SorImage>()) {}

// Defined where SorImage is complete, which unique_ptr needs to delete it.
FileStore::~FileStore() = default;

int FileStore::writeTempSor(const void* data, quint32 size) {
    // The last measurement's file must not pass for this one's.
    removeTempSor();
    // Null data is accepted with size 0 and gives an empty file; with any other size it fails.
    if (!makeFolder(tempFolderPath, nullptr) || (size > 0 && !data))
        return 0;
    CFile file = openCFile(tempFilePath, "wb+");
    if (!file)
        return 0;
    const size_t written = size > 0 ? std::fwrite(data, 1, size, file.get()) : 0;
    bool ok = written == size && std::fflush(file.get()) == 0;
    // fclose stands first so it runs even after a failed write, and it can report a write error of
    // its own. release() hands the handle over, so it is not closed a second time.
    ok = std::fclose(file.release()) == 0 && ok;
    // After the close, since an open file cannot be deleted on Windows.
    if (!ok)
        removeTempSor();
    return ok ? 1 : 0;
}

// Reads a file in stages, each of which can refuse it: raw bytes, shortfall check, block parsing,
// then mapping to the trace. The first two leave the image and the trace untouched. A null trace
// counts as Unreadable, without opening the file.
bool FileStore::readSorFile(const QString& path, TraceResult* trace) {
    QByteArray bytes;
    // Reset first, so a read that fails early does not carry the last file's checksum warning.
    lastChecksumMatched = true;
    lastReadFailure = trace ? readCFile(path, bytes) : ReadFailure::Unreadable;
    if (lastReadFailure != ReadFailure::None)
        return false;
    // Has to come before readSor, so that a cut file is refused while the previous image and trace
    // are still whole.
    lastShortfall = findSorShortfall(bytes);
    if (lastShortfall) {
        lastReadFailure = ReadFailure::Cut;
        return false;
    }
    const int8_t checksum = readSor(bytes, *image, trace->Samples, trace->StoredTrace, 0);
    // Only 1 stands for a mismatch here; -2 means there was no SOR file to check and is handled
    // next.
    lastChecksumMatched = checksum != 1;
    // Not an SOR file: nothing was read, so nothing is mapped.
    if (checksum == -2) {
        lastReadFailure = looksLikeVersion1(bytes) ? ReadFailure::Version1 : ReadFailure::NotSor;
        return false;
    }
    sorToTrace(*image, 0, *trace, checksum);
    // The two counts can add up past the arrays.
    const quint64 count = std::min<quint64>(quint64(trace->PointCount) + trace->ExtraSamples,
                                            quint64(TraceArrayLength));
    // The work trace starts as a copy of the stored one. Either array may be absent, and then
    // nothing is copied.
    if (trace->StoredTrace && trace->WorkTrace)
        std::copy_n(trace->StoredTrace, count, trace->WorkTrace);
    qCDebug(lcApp) << "psr->MapRevisionNo=" << trace->MapRevisionNo << trace->PointCount
             << trace->ExtraSamples << trace->StoredTraceCount << "psr->iSample=" << trace->iSample;
    return true;
}

bool FileStore::loadTempSor(TraceResult* trace) { return loadSorFile(trace); }

bool FileStore::loadSorFile(TraceResult* trace) {
    // Also false when the file was never written or a failed fetch removed it; this is reported as
    // Unreadable.
    if (!QFileInfo(tempFilePath).isFile()) {
        lastReadFailure = ReadFailure::Unreadable;
        return false;
    }
    return readSorFile(tempFilePath, trace);
}

// The two numbers come from the shared image, so ask before another file is read into it.
Wording FileStore::receivedChecksumWarning() const {
    if (lastChecksumMatched)
        return Wording();
    return Wording::of("FileStore",
                       QT_TR_NOOP("The checksum of the result file received from the module "
                                  "does not match its contents (stored %1, computed %2): the "
                                  "file may be damaged. It is shown as read."))
        .map([this](const QString& text) {
            return text.arg(QString::number(image->cksum.checksum),
                            QString::number(image->computedChecksum));
        });
}

Wording FileStore::readFailureText() const {
    if (lastReadFailure == ReadFailure::Cut) {
        // Picks the sentence by unit, for example "DataPts holds 900 of its 1000 points" for
        // missing points.
        for (const ShortfallText& row : ShortfallTexts) {
            if (row.unit == lastShortfall.unit)
                // In one step: a block name is the file's, and may hold a place marker.
                return Wording::of("FileStore", row.text).map([this](const QString& text) {
                    return text.arg(QString::fromLatin1(lastShortfall.block),
                                    QString::number(lastShortfall.held),
                                    QString::number(lastShortfall.declared));
                });
        }
    }
    // ReadFailure::None matches no row, so after a good read the text is empty.
    for (const ReadFailureText& row : ReadFailureTexts) {
        if (row.failure == lastReadFailure)
            return Wording::of("FileStore", row.text);
    }
    return Wording();
}

// The shown and the logged text are filled separately, each with its own form of the reason.
// Passing both values to one arg() call keeps a "%2" inside the path from being replaced.
Wording FileStore::openFailureFor(const QString& path) const {
    const Wording why = readFailureText();
    const QString file = QDir::toNativeSeparators(path);
    const Wording failure = Wording::of("FileStore", QT_TR_NOOP("Cannot open %1: %2"));
    return {failure.shown.arg(file, why.shown), failure.logged.arg(file, why.logged)};
}

Wording FileStore::checksumWarningFor(const QString& path) const {
    return Wording::of("FileStore",
                       QT_TR_NOOP("The checksum of %1 does not match its contents (stored %2, "
                                  "computed %3): the file may be damaged. It is shown as read."))
        .map([&](const QString& text) {
            return text.arg(QDir::toNativeSeparators(path),
                            QString::number(image->cksum.checksum),
                            QString::number(image->computedChecksum));
        });
}

// The caller tells three outcomes apart: a path means the trace is loaded, perhaps with a warning;
// no path with a failure text means the file was refused; no path and no text means the dialog was
// cancelled.
QString FileStore::openSor(TraceResult* trace) {
    const QString start = firstOpen ? "/" : "";
    // Used up even if the dialog is cancelled, so "/" is the starting folder once per FileStore.
    firstOpen = 0;
    // Both cleared before the dialog, so that a cancel does not leave the previous file's messages
    // standing.
    openFailure = Wording();
    openWarning = Wording();
    const QString path =
        FileChooser::openFileName(owner, tr("open file"), start, tr("all file(*.*)"));
    if (path.isEmpty())
        return QString();
    // A missing file or a folder is turned away before readSorFile, so the reason has to be set
    // here.
    if (!QFileInfo(path).isFile()) {
        lastReadFailure = ReadFailure::Unreadable;
    } else if (readSorFile(path, trace)) {
        if (!lastChecksumMatched)
            openWarning = checksumWarningFor(path);
        return path;
    }
    openFailure = openFailureFor(path);
    return QString();
}

bool FileStore::saveSorAs(TraceResult* trace) {
    const QString path = FileChooser::saveFileName(
        owner, tr("Save file"), AppPaths::appDir() + "/save/sor/default.sor", tr("(*.sor*)"));
    saveFailure.clear();
    // A cancelled dialog or a null trace is no failure: the result is true and saveFailure stays
    // empty.
    if (path.isEmpty() || !trace)
        return true;
    // Writes the trace's values into the shared image, so the image is changed even if the file
    // cannot be written afterwards.
    traceToSor(*image, *trace, trace->Samples, SavedRevision);
    // Replaces a chosen file only once the whole new one is written.
    QSaveFile device(path);
    // commit comes last and runs only if everything before it worked.
    if (device.open(QIODevice::WriteOnly) &&
        writeSor(device, *image, trace->Samples, trace->StoredTrace, SavedRevision) &&
        device.commit())
        return true;
    saveFailure = tr("Cannot save %1").arg(QDir::toNativeSeparators(path));
    return false;
}

// Copies the temporary file's bytes as they are, without going through the image or the trace, so
// later changes to the trace are not in the copy.
int FileStore::saveCopy(const QString& a, const QString& b, const QString& c, const QString& d,
                        bool timestamped) {
    // A failure here does not end the save, because the user can still choose another folder in
    // the dialog.
    makeFolder(saveFolderPath, "create save folder success");
    const QString path = FileChooser::saveFileName(
        owner, tr("Save file"), saveFolderPath + "/" + sorFileName(a, b, c, d, timestamped),
        tr("(*.sor*)"));
    saveFailure.clear();
    if (path.isEmpty())
        return 3;
    // The dialog has asked before an existing file is replaced.
    if (copyReplacing(tempFilePath, path))
        return 1;
    saveFailure = tr("Cannot save %1").arg(QDir::toNativeSeparators(path));
    return 0;
}

int FileStore::saveSorCopy(const QString& a, const QString& b, const QString& c, const QString& d,
                           bool timestamped) {
    return saveCopy(a, b, c, d, timestamped);
}

int FileStore::saveTempSorCopy(const QString& a, const QString& b, const QString& c,
                               const QString& d, bool timestamped) {
    return saveCopy(a, b, c, d, timestamped);
}

// Saves without a dialog, so each way out leaves its reason in autoSaveError. The order matters:
// the part file is written and closed in full, and only then are names tried for it. On every
// return after it is made, PartFile's destructor removes the part.
int FileStore::autoSave(const QString& a, const QString& b, const QString& c, const QString& d,
                        bool timestamped, const QString& moduleAddress, const char* madeLine) {
    autoSaveError.clear();
    if (!QFileInfo(tempFilePath).isFile())
        return autoSaveFailed("no result file");
    const QString folder = autoSaveFolder(moduleAddress);
    if (!makeFolder(folder, madeLine))
        return autoSaveFailed("cannot make folder " + folder);
    // The copy is whole before it gets a name of its own, and the name is given without ever
    // replacing a file: two cycles within one second, or a name kept from an earlier run.
    PartFile partFile(folder);
    QFile& part = partFile.device();
    if (!part.isOpen())
        return autoSaveFailed("cannot write in " + folder + ": " + part.errorString());
    if (!copyInto(tempFilePath, part))
        return autoSaveFailed("cannot write " + part.fileName() + ": " + part.errorString());
    // Closed before linking, so that the buffered data is in the file when it appears under its
    // real name.
    part.close();
    QString stem = sorFileName(a, b, c, d, timestamped);
    // The extension is taken off so the suffix can go before it: "test_0001[A_C].sor" is followed
    // by "test_0001[A_C]_2.sor".
    stem.chop(int(qstrlen(".sor")));
    // Suffix 1 stands for the plain name, so 99 names are tried in all.
    for (int suffix = 1; suffix <= MaxAutoSaveSuffix; ++suffix) {
        const QString target =
            folder + "/" + stem + (suffix > 1 ? "_" + QString::number(suffix) : QString()) + ".sor";
        QString error;
        switch (linkNoReplace(part.fileName(), target, &error)) {
        case LinkResult::Linked:
            return 1;
        case LinkResult::Taken:
            // Leaves the switch, not the loop: the next suffix is tried.
            break;
        case LinkResult::Failed:
            // Any other error ends the search at once; only a taken name is worth another suffix.
            return autoSaveFailed("cannot write " + target + ": " + error);
        }
    }
    return autoSaveFailed("every name up to " + stem + "_" +
                              QString::number(MaxAutoSaveSuffix) + ".sor is taken");
}

// Returns the failure code, so a caller can store the reason and leave in one statement.
int FileStore::autoSaveFailed(const QString& reason) {
    autoSaveError = reason;
    return 0;
}

int FileStore::autoSaveSor(const QString& a, const QString& b, const QString& c, const QString& d,
                           bool timestamped, const QString& moduleAddress) {
    return autoSave(a, b, c, d, timestamped, moduleAddress, "create save folder success");
}

// Differs from autoSaveSor only in the debug line for a newly made folder.
int FileStore::autoSaveTempSor(const QString& a, const QString& b, const QString& c,
                               const QString& d, bool timestamped, const QString& moduleAddress) {
    return autoSave(a, b, c, d, timestamped, moduleAddress, "create file success");
}

QString FileStore::tempFolder() const { return tempFolderPath; }

QString FileStore::saveFolder() const { return saveFolderPath; }

QString FileStore::autoSaveFolder(const QString& moduleAddress) const {
    // An address "a.b.c.d" gives the folder "sor-a_b_c_d", one for each module. The copy is needed
    // because replace() changes the string it is called on.
    return dataBase + "Kestrane/save/" + "sor-" + QString(moduleAddress).replace('.', '_');
}

QString FileStore::sorFileName(const QString& a, const QString& b, const QString& c,
                               const QString& d, bool timestamped) const {
    // The time goes down to the second, so two calls within one second with the same parts give
    // the same name; autoSave settles that with its suffix.
    if (timestamped)
        return QDateTime::currentDateTime().toString(TimeFormat) + "[" + a + "_" + b + "_" + c +
               "_" + d + "]" + ".sor";
    // Read from soft.ini now: the test-mode dialog may have changed them.
    const AppSettings settings;
    // `b` and `d` are left out of this form. With the default settings and parts A and C the name
    // is "test_0001[A_C].sor".
    return settings.fileName() + "_" + paddedSerial(settings.serialNumber()) + "[" + a + "_" + c +
           "]" + ".sor";
}

bool FileStore::appendLog(const QString& text, const QString& prefix) {
    QFile log(AppPaths::logFile());
    // Append puts each line at the end and makes the file if there is none. It is opened anew for
    // each call and closed on return.
    if (!log.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Text))
        return false;
    const QByteArray line =
        ("[" + QDateTime::currentDateTime().toString(TimeFormat) + "]" + prefix + "_" + text + "\n")
            .toLocal8Bit();
    // Compares bytes with bytes: the line was converted first, and its length can differ from the
    // number of characters.
    return log.write(line) == line.size();
}

// Does nothing when the file is absent, so callers need not check and may call it twice.
void FileStore::removeTempSor() {
    const QFileInfo info(tempFilePath);
    if (info.exists() && info.isFile())
        QFile::remove(tempFilePath);
}

int FileStore::tftpGetSor(const QString& moduleAddress) {
    QStringList arguments;
    QString successText;
    if (prepareFetch(moduleAddress, arguments, successText) != 0)
        return tftpResult;
    QString output;
    const TftpClientProcess::Result result =
        TftpClientProcess::run(arguments, successText, output);
    return finishFetch(result, output);
}

// Sets tftpResult to 1 or 0 before the client runs, replacing the last fetch's result.
int FileStore::prepareFetch(const QString& moduleAddress, QStringList& arguments,
                            QString& successText) {
    const QString tools = AppPaths::toolsDir();
    // The tools folder is made if missing, but a failure to make it does not stop the fetch here.
    if (!QDir(tools).exists() && QDir().mkpath(tools))
        qCDebug(lcApp).noquote() << "创建文件夹tools成功";
    // A failed fetch must not leave the last measurement's file as this one's.
    removeTempSor();
    if (!makeFolder(tempFolderPath, nullptr))
        return tftpResult = 1;
    // The order is the client's: address, port, direction, the name on the module, the local file.
    arguments = QStringList{moduleAddress, AppSeams::tftpPort(), "get", "otdr_result.sor",
                            tempFilePath};
    successText = "Get successfully";
    return tftpResult = 0;
}

// NotStarted gives 2, Succeeded 0 and any other end 3, so a new Result value would count as a
// failed response.
int FileStore::finishFetch(TftpClientProcess::Result result, const QString& output) {
    if (result == TftpClientProcess::Result::NotStarted) {
        tftpResult = 2;
    } else {
        qCDebug(lcApp).noquote() << output;
        tftpResult = result == TftpClientProcess::Result::Succeeded ? 0 : 3;
    }
    // A client that failed midway may have left part of a file, which a later load or save would
    // take for a result.
    if (tftpResult != 0)
        discardFetch();
    return tftpResult;
}

void FileStore::discardFetch() { removeTempSor(); }

QString FileStore::tftpErrorText() const {
    // Results 0 and -1, the value before the first fetch, have no row and give no text.
    for (const ResultText& row : TftpErrorTexts) {
        if (row.result == tftpResult)
            return row.text;
    }
    return QString();
}

quint8 FileStore::upgradeFirmware(const QString& moduleAddress) {
    QStringList arguments;
    QString successText;
    if (!prepareUpgrade(moduleAddress, arguments, successText))
        return 2;
    // Tested after the dialog, and unlike prepareFetch this does not make the folder: without it
    // the upgrade fails with 0.
    if (!QDir(AppPaths::toolsDir()).exists()) {
        qCDebug(lcApp).noquote() << "不存在tools文件";
        return 0;
    }
    QString output;
    const TftpClientProcess::Result result = TftpClientProcess::run(arguments, successText, output);
    if (result == TftpClientProcess::Result::NotStarted)
        return 0;
    qCDebug(lcApp).noquote() << "发送升级文件bin:" + output;
    return result == TftpClientProcess::Result::Succeeded ? 1 : 0;
}

bool FileStore::prepareUpgrade(const QString& moduleAddress, QStringList& arguments,
                               QString& successText) {
    const QString path = FileChooser::openFileName(owner, tr(""), "/", tr("updata file(*.bin*)"));
    // Also covers a cancelled dialog, whose empty path is not a file.
    if (!QFileInfo(path).isFile())
        return false;
    // The module receives the file under this fixed name, whatever the chosen file is called.
    arguments = QStringList{moduleAddress, AppSeams::tftpPort(), "put", "OTDR_Encode.bin", path};
    successText = "Sent successfully";
    return true;
}

// Needs no FileStore: it works from the client's result and output alone. The first matching line
// wins.
Wording FileStore::upgradeFailureText(TftpClientProcess::Result result, const QString& output) {
    if (result == TftpClientProcess::Result::NotStarted)
        return Wording::of("FileStore", QT_TR_NOOP("the TFTP client could not be started"));
    // The client's own words: no answer from the address, the server's error, an unreadable file.
    static const QString failedLine = QStringLiteral("Send failed: ");
    for (const QString& line : output.split('\n')) {
        // Trimming also removes the carriage return of Windows line ends: "Send failed: timeout\r"
        // gives "timeout".
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(failedLine))
            return Wording::verbatim(trimmed.mid(failedLine.size()));
    }
    return Wording::of("FileStore", QT_TR_NOOP("the TFTP client gave no result"));
}
