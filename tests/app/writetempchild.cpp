// Writes the temporary SOR file under a file-size limit: args <data base> <limit> <size>.
// Exits 10 + the result of writeTempSor, so a crash cannot pass for either result.
#include "app/filestore.h"
#include "app/platform/appseams.h"

#include <QCoreApplication>

#include <csignal>
#include <sys/resource.h>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    AppSeams::setDataBase(QString::fromLocal8Bit(argv[1]));
    const rlim_t limit = rlim_t(QByteArray(argv[2]).toULongLong());
    const rlimit fileSize = {limit, limit};
    // Past the limit write() must fail with EFBIG instead of the process being killed.
    std::signal(SIGXFSZ, SIG_IGN);
    if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
        return 3;
    const QByteArray data(QByteArray(argv[3]).toInt(), 'x');
    FileStore store(nullptr);
    return 10 + store.writeTempSor(data.constData(), quint32(data.size()));
}
