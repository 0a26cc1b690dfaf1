// Writes the temporary SOR file, or saves a copy of it, under a file-size limit, in a process
// of its own: args <data base> <limit> <size> [save]. Exits 10 + the result of writeTempSor
// or of saveSorCopy, so a crash cannot pass for any result. "save" writes the temporary file
// before the limit is set and copies it to <data base>/saved.sor under the limit.
#include "app/filestore.h"
#include "app/platform/appseams.h"

#include <QCoreApplication>

#include <csignal>
#include <sys/resource.h>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 4 && argc != 5)
        return 2;
    const QString base = QString::fromLocal8Bit(argv[1]);
    const bool save = argc == 5 && QByteArray(argv[4]) == "save";
    AppSeams::setDataBase(base);
    AppSeams::setAppDir(base);
    const rlim_t limit = rlim_t(QByteArray(argv[2]).toULongLong());
    const rlimit fileSize = {limit, limit};
    const QByteArray data(QByteArray(argv[3]).toInt(), 'x');
    FileStore store(nullptr);
    if (save && store.writeTempSor(data.constData(), quint32(data.size())) != 1)
        return 4;
    // Past the limit write() must fail with EFBIG instead of the process being killed.
    std::signal(SIGXFSZ, SIG_IGN);
    if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
        return 3;
    if (!save)
        return 10 + store.writeTempSor(data.constData(), quint32(data.size()));
    AppSeams::setFileChooser(
        [base](const QString&, const QString&, const QString&) { return base + "/saved.sor"; });
    return 10 + store.saveSorCopy("1550", "b", "10", "d", false);
}
