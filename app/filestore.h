#ifndef KESTRANE_APP_FILESTORE_H
#define KESTRANE_APP_FILESTORE_H

#include <QCoreApplication>
#include <QString>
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

    int writeTempSor(const void* data, quint32 size);
    bool loadTempSor(TraceResult* trace);
    bool loadSorFile(TraceResult* trace);
    QString openSor(TraceResult* trace);
    void saveSorAs(TraceResult* trace);

    int saveSorCopy(const QString& a, const QString& b, const QString& c, const QString& d,
                    bool timestamped);
    int saveTempSorCopy(const QString& a, const QString& b, const QString& c, const QString& d,
                        bool timestamped);
    int autoSaveSor(const QString& a, const QString& b, const QString& c, const QString& d,
                    bool timestamped, const QString& moduleAddress);
    int autoSaveTempSor(const QString& a, const QString& b, const QString& c, const QString& d,
                        bool timestamped, const QString& moduleAddress);

    QString tempFolder() const;
    QString saveFolder() const;
    QString autoSaveFolder(const QString& moduleAddress) const;
    QString sorFileName(const QString& a, const QString& b, const QString& c, const QString& d,
                        bool timestamped) const;
    bool appendLog(const QString& text, const QString& prefix);
    void removeTempSor();

    int tftpGetSor(const QString& moduleAddress);
    QString tftpErrorText() const;
    quint8 upgradeFirmware(const QString& moduleAddress);

private:
    bool readSorFile(const QString& path, TraceResult* trace);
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
    // One block image for the whole run: fields the mapping does not own keep what the last
    // read left, for the next save.
    const std::unique_ptr<SorImage> image;
};

#endif
