#include "app/platform/apppaths.h"

#include "app/platform/appseams.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {

QString withSlash(const QString& dir) { return dir.endsWith('/') ? dir : dir + '/'; }

} // namespace

QString AppPaths::appDir() {
    const QString seam = AppSeams::appDir();
    return seam.isEmpty() ? QCoreApplication::applicationDirPath() : seam;
}

QString AppPaths::settingsFile() { return appDir() + "/soft.ini"; }

QString AppPaths::logFile() { return appDir() + "/" + "Log.txt"; }

QString AppPaths::toolsDir() { return appDir() + "/tools"; }

QString AppPaths::tftpClientProgram() {
#ifdef Q_OS_WIN
    return toolsDir() + "/MyClient.exe";
#else
    return toolsDir() + "/MyClient";
#endif
}

QString AppPaths::dataBase() {
    const QString seam = AppSeams::dataBase();
    if (!seam.isEmpty())
        return withSlash(seam);
#ifdef Q_OS_WIN
    return chooseDataBase(QDir::drives());
#else
    // No drive letters here: the user's home, never the root folder.
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
#endif
}

QString AppPaths::chooseDataBase(const QFileInfoList& drives) {
    if (drives.isEmpty())
        return QString();
    return withSlash(drives.at(drives.size() >= 2 ? 1 : 0).absolutePath());
}
