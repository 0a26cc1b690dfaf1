#ifndef KESTRANE_APP_FILESTORE_H
#define KESTRANE_APP_FILESTORE_H

#include "app/tftpclientprocess.h"
#include "app/wording.h"
#include "sor/sorreader.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>

class QWidget;
class SorImage;
struct TraceResult;

// The program's file clerk for measurement data: the temporary SOR file, SOR open and save,
// the data folders and saved names, Log.txt, and transfers through the TFTP client program.
class FileStore {
    Q_DECLARE_TR_FUNCTIONS(FileStore)
public:
    explicit FileStore(QWidget* owner);
    ~FileStore();
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    // Why the last read of an SOR file gave nothing.
    // Cut: the file ends inside a block, or DataPts holds fewer points than it declares;
    // its samples are not there, so it is refused rather than shown with made-up ones.
    enum class ReadFailure { None, Unreadable, NotSor, Version1, Cut };

    // Removes the temporary file first, and a partly written one, so a failure leaves none.
    int writeTempSor(const void* data, quint32 size);
    bool loadTempSor(TraceResult* trace);
    bool loadSorFile(TraceResult* trace);
    // Empty unless the result file just loaded matched none of the checksums the reader
    // accepts: what the user should know of it.
    Wording receivedChecksumWarning() const;
    // Empty when nothing was read; openFailureText then names the chosen file and why, in one
    // line, or is empty when the dialog was cancelled. A cut file is refused, and a file read
    // with a checksum that matches none the reader knows has openWarningText.
    QString openSor(TraceResult* trace);
    Wording openFailureText() const { return openFailure; }
    // Empty unless the file just opened may be damaged: what the user should know of it.
    Wording openWarningText() const { return openWarning; }
    ReadFailure readFailure() const { return lastReadFailure; }
    Wording readFailureText() const;
    // False when a chosen file could not be written; an existing one is then left as it was,
    // and saveFailureText names the file.
    bool saveSorAs(TraceResult* trace);
    QString saveFailureText() const { return saveFailure; }

    // 1 written, 3 cancelled, 0 failed (see saveFailureText).
    int saveSorCopy(const QString& a, const QString& b, const QString& c, const QString& d,
                    bool timestamped);
    int saveTempSorCopy(const QString& a, const QString& b, const QString& c, const QString& d,
                        bool timestamped);
    // 1 written, 0 failed: autoSaveErrorText says why, in English. Never replaces a file: a
    // taken name gets "_2" ... "_99".
    int autoSaveSor(const QString& a, const QString& b, const QString& c, const QString& d,
                    bool timestamped, const QString& moduleAddress);
    int autoSaveTempSor(const QString& a, const QString& b, const QString& c, const QString& d,
                        bool timestamped, const QString& moduleAddress);

    QString tempFolder() const;
    QString saveFolder() const;
    QString autoSaveFolder(const QString& moduleAddress) const;
    QString sorFileName(const QString& a, const QString& b, const QString& c, const QString& d,
                        bool timestamped) const;
    QString autoSaveErrorText() const { return autoSaveError; }
    bool appendLog(const QString& text, const QString& prefix);
    void removeTempSor();

    // Blocks until the client ends. Only tests call it: the window fetches through the three
    // steps below, with the client started from its event loop.
    int tftpGetSor(const QString& moduleAddress);
    // Makes the folders and removes the temporary file; 0 when the client may be started with
    // `arguments` and `successText`, else the fetch's result (kept).
    int prepareFetch(const QString& moduleAddress, QStringList& arguments, QString& successText);
    // The fetch's result from the client's end (kept); a failed fetch leaves no temporary file.
    int finishFetch(TftpClientProcess::Result result, const QString& output);
    // A fetch that was ended before the client did: its file is discarded.
    void discardFetch();
    QString tftpErrorText() const;
    // Blocks until the client ends: 1 sent, 2 no file chosen, 0 failed. Only tests call it: the
    // window sends through prepareUpgrade, its own client and upgradeFailureText.
    quint8 upgradeFirmware(const QString& moduleAddress);
    // Asks for the firmware file; false when none was chosen, else the client may be started
    // with `arguments` and `successText`.
    bool prepareUpgrade(const QString& moduleAddress, QStringList& arguments, QString& successText);
    // Why a send failed, as the client reported it.
    static Wording upgradeFailureText(TftpClientProcess::Result result, const QString& output);

private:
    bool readSorFile(const QString& path, TraceResult* trace);
    Wording openFailureFor(const QString& path) const;
    Wording checksumWarningFor(const QString& path) const;
    int autoSaveFailed(const QString& reason);
    int saveCopy(const QString& a, const QString& b, const QString& c, const QString& d,
                 bool timestamped);
    int autoSave(const QString& a, const QString& b, const QString& c, const QString& d,
                 bool timestamped, const QString& moduleAddress, const char* madeLine);

    QWidget* const owner;
    quint8 firstOpen = 1;
    const QUuid uuid;
    const QString uuidText;
    const QString tempFileName;
    const QString dataBase;
    const QString tempFolderPath;
    const QString saveFolderPath;
    const QString tempFilePath;
    int tftpResult = -1;
    ReadFailure lastReadFailure = ReadFailure::None;
    // Of the last file read: what a cut one lacks, and whether the checksum matched.
    SorShortfall lastShortfall;
    bool lastChecksumMatched = true;
    Wording openFailure;
    Wording openWarning;
    QString saveFailure;
    QString autoSaveError;
    // One block image for the whole run: fields the mapping does not own keep what the last
    // read left, for the next save.
    const std::unique_ptr<SorImage> image;
};

#endif
