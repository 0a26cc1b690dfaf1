#include "app/filestore.h"

#include "app/applog.h"
#include "app/appsettings.h"
#include "app/platform/apppaths.h"
#include "app/platform/appseams.h"
#include "app/platform/cfile.h"
#include "app/platform/filechooser.h"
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

#include <algorithm>

namespace {

constexpr uint16_t SavedRevision = 213;
// Far beyond any SOR file (a full one is some 1.5 MB); a bigger choice is refused unread.
constexpr qint64 MaxSorFileBytes = 64 * 1024 * 1024;
constexpr int CopyChunk = 64 * 1024;
constexpr const char* TimeFormat = "yyyy-MM-dd-hh-mm-ss";

struct ResultText {
    int result;
    const char* text;
};
constexpr ResultText TftpErrorTexts[] = {
    {1, "tftp:create sorpath fail"},
    {2, "tftp:Qprocess waitForStarted fail"},
    {3, "tftp:response fail"},
};

// True when the folder is there afterwards; the line is written when it had to be made.
bool makeFolder(const QString& folder, const char* madeLine) {
    if (QDir(folder).exists())
        return true;
    if (!QDir().mkpath(folder))
        return false;
    if (madeLine)
        qCDebug(lcApp).noquote() << madeLine;
    return true;
}

bool readCFile(const QString& path, QByteArray& bytes) {
    const CFile file = openCFile(path, "rb");
    if (!file)
        return false;
    QByteArray chunk(CopyChunk, '\0');
    for (;;) {
        const size_t got = std::fread(chunk.data(), 1, size_t(chunk.size()), file.get());
        if (bytes.size() + qint64(got) > MaxSorFileBytes)
            return false;
        bytes.append(chunk.constData(), int(got));
        if (got < size_t(chunk.size()))
            return !std::ferror(file.get());
    }
}

// Replaces an existing target only once the whole copy is in place.
bool copyReplacing(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(CopyChunk);
        if (chunk.isEmpty() || target.write(chunk) != chunk.size())
            return false;
    }
    return target.commit();
}

// "000" before 0 to 9, "00" before 10 to 99, "0" before 100 to 999.
QString paddedSerial(int serial) {
    const QString digits = QString::number(serial);
    return serial < 0 ? digits : digits.rightJustified(4, '0');
}

} // namespace

FileStore::FileStore(QWidget* owner)
    : owner(owner), uuid(QUuid::createUuid()), uuidText(uuid.toString()),
      tempFileName("Tempfile" + uuidText + ".sor"), dataBase(AppPaths::dataBase()),
      tempFolderPath(dataBase + "Kestrane/TempFile"),
      saveFolderPath(dataBase + "Kestrane/save/sor"),
      tempFilePath(tempFolderPath + "/" + tempFileName), image(std::make_unique<SorImage>()) {}

FileStore::~FileStore() = default;

int FileStore::writeTempSor(const void* data, quint32 size) {
    if (!makeFolder(tempFolderPath, nullptr) || (size > 0 && !data))
        return 0;
    CFile file = openCFile(tempFilePath, "wb+");
    if (!file)
        return 0;
    const size_t written = size > 0 ? std::fwrite(data, 1, size, file.get()) : 0;
    bool ok = written == size && std::fflush(file.get()) == 0;
    ok = std::fclose(file.release()) == 0 && ok;
    return ok ? 1 : 0;
}

bool FileStore::readSorFile(const QString& path, TraceResult* trace) {
    QByteArray bytes;
    if (!trace || !readCFile(path, bytes))
        return false;
    const int8_t checksum = readSor(bytes, *image, trace->Samples, trace->StoredTrace, 0);
    // Not an SOR file: nothing was read, so nothing is mapped.
    if (checksum == -2)
        return false;
    sorToTrace(*image, 0, *trace, checksum);
    // The two counts can add up past the arrays.
    const quint64 count = std::min<quint64>(quint64(trace->PointCount) + trace->ExtraSamples,
                                            quint64(TraceArrayLength));
    if (trace->StoredTrace && trace->WorkTrace)
        std::copy_n(trace->StoredTrace, count, trace->WorkTrace);
    qCDebug(lcApp) << "psr->MapRevisionNo=" << trace->MapRevisionNo << trace->PointCount
             << trace->ExtraSamples << trace->StoredTraceCount << "psr->iSample=" << trace->iSample;
    return true;
}

bool FileStore::loadTempSor(TraceResult* trace) {
    return QFileInfo::exists(tempFilePath) && readSorFile(tempFilePath, trace);
}

bool FileStore::loadSorFile(TraceResult* trace) {
    return QFileInfo::exists(tempFilePath) && readSorFile(tempFilePath, trace);
}

QString FileStore::openSor(TraceResult* trace) {
    const QString start = firstOpen ? "/" : "";
    firstOpen = 0;
    const QString path =
        FileChooser::openFileName(owner, tr("open file"), start, tr("all file(*.*)"));
    if (path.isEmpty() || !QFileInfo::exists(path))
        return QString();
    return readSorFile(path, trace) ? path : QString();
}

void FileStore::saveSorAs(TraceResult* trace) {
    const QString path = FileChooser::saveFileName(
        owner, tr("Save file"), AppPaths::appDir() + "/save/sor/default.sor", tr("(*.sor*)"));
    if (path.isEmpty() || !trace)
        return;
    const CFile file = openCFile(path, "wb+");
    if (!file)
        return;
    traceToSor(*image, *trace, trace->Samples, SavedRevision);
    QFile device;
    if (!device.open(file.get(), QIODevice::WriteOnly))
        return;
    writeSor(device, *image, trace->Samples, trace->StoredTrace, SavedRevision);
    device.flush();
    device.close();
}

int FileStore::saveCopy(const QString& a, const QString& b, const QString& c, const QString& d,
                        bool timestamped) {
    makeFolder(saveFolderPath, "create save folder success");
    const QString path = FileChooser::saveFileName(
        owner, tr("Save file"), saveFolderPath + "/" + sorFileName(a, b, c, d, timestamped),
        tr("(*.sor*)"));
    if (path.isEmpty())
        return 3;
    // The dialog has asked before an existing file is replaced.
    return copyReplacing(tempFilePath, path) ? 1 : 0;
}

int FileStore::saveSorCopy(const QString& a, const QString& b, const QString& c, const QString& d,
                           bool timestamped) {
    return saveCopy(a, b, c, d, timestamped);
}

int FileStore::saveTempSorCopy(const QString& a, const QString& b, const QString& c,
                               const QString& d, bool timestamped) {
    return saveCopy(a, b, c, d, timestamped);
}

int FileStore::autoSave(const QString& a, const QString& b, const QString& c, const QString& d,
                        bool timestamped, const QString& moduleAddress, const char* madeLine) {
    const QString folder = autoSaveFolder(moduleAddress);
    makeFolder(folder, madeLine);
    // Never replaces a file of the same name.
    return QFile::copy(tempFilePath, folder + "/" + sorFileName(a, b, c, d, timestamped)) ? 1 : 0;
}

int FileStore::autoSaveSor(const QString& a, const QString& b, const QString& c, const QString& d,
                           bool timestamped, const QString& moduleAddress) {
    return autoSave(a, b, c, d, timestamped, moduleAddress, "create save folder success");
}

int FileStore::autoSaveTempSor(const QString& a, const QString& b, const QString& c,
                               const QString& d, bool timestamped, const QString& moduleAddress) {
    return autoSave(a, b, c, d, timestamped, moduleAddress, "create file success");
}

QString FileStore::tempFolder() const { return tempFolderPath; }

QString FileStore::saveFolder() const { return saveFolderPath; }

QString FileStore::autoSaveFolder(const QString& moduleAddress) const {
    return dataBase + "Kestrane/save/" + "sor-" + QString(moduleAddress).replace('.', '_');
}

QString FileStore::sorFileName(const QString& a, const QString& b, const QString& c,
                               const QString& d, bool timestamped) const {
    if (timestamped)
        return QDateTime::currentDateTime().toString(TimeFormat) + "[" + a + "_" + b + "_" + c +
               "_" + d + "]" + ".sor";
    // Read from soft.ini now: the test-mode dialog may have changed them.
    const AppSettings settings;
    return settings.fileName() + "_" + paddedSerial(settings.serialNumber()) + "[" + a + "_" + c +
           "]" + ".sor";
}

bool FileStore::appendLog(const QString& text, const QString& prefix) {
    QFile log(AppPaths::logFile());
    if (!log.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Text))
        return false;
    const QByteArray line =
        ("[" + QDateTime::currentDateTime().toString(TimeFormat) + "]" + prefix + "_" + text + "\n")
            .toLocal8Bit();
    return log.write(line) == line.size();
}

void FileStore::removeTempSor() {
    const QFileInfo info(tempFilePath);
    if (info.exists() && info.isFile())
        QFile::remove(tempFilePath);
}

int FileStore::tftpGetSor(const QString& moduleAddress) {
    const QString tools = AppPaths::toolsDir();
    if (!QDir(tools).exists() && QDir().mkpath(tools))
        qCDebug(lcApp).noquote() << "创建文件夹tools成功";
    if (!makeFolder(tempFolderPath, nullptr))
        return tftpResult = 1;
    QString output;
    const TftpClientProcess::Result result = TftpClientProcess::run(
        {moduleAddress, AppSeams::tftpPort(), "get", "otdr_result.sor", tempFilePath},
        "Get successfully", output);
    if (result == TftpClientProcess::Result::NotStarted)
        return tftpResult = 2;
    qCDebug(lcApp).noquote() << output;
    return tftpResult = result == TftpClientProcess::Result::Succeeded ? 0 : 3;
}

QString FileStore::tftpErrorText() const {
    for (const ResultText& row : TftpErrorTexts) {
        if (row.result == tftpResult)
            return row.text;
    }
    return QString();
}

quint8 FileStore::upgradeFirmware(const QString& moduleAddress) {
    const QString path = FileChooser::openFileName(owner, tr(""), "/", tr("updata file(*.bin*)"));
    if (!QFileInfo(path).isFile())
        return 2;
    if (!QDir(AppPaths::toolsDir()).exists()) {
        qCDebug(lcApp).noquote() << "不存在tools文件";
        return 0;
    }
    QString output;
    const TftpClientProcess::Result result = TftpClientProcess::run(
        {moduleAddress, AppSeams::tftpPort(), "put", "OTDR_Encode.bin", path}, "Sent successfully",
        output);
    if (result == TftpClientProcess::Result::NotStarted)
        return 0;
    qCDebug(lcApp).noquote() << "发送升级文件bin:" + output;
    return result == TftpClientProcess::Result::Succeeded ? 1 : 0;
}
