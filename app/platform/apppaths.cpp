#include "app/platform/apppaths.h"

#include "app/platform/appseams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString withSlash(const QString& dir) { return dir.endsWith('/') ? dir : dir + '/'; }

bool appDirWritable(const QString& dir) {
    const std::optional<bool> seam = AppSeams::appDirWritable();
    if (seam)
        return *seam;
    const QFileInfo info(dir);
    return info.isDir() && info.isWritable();
}

QString configDir() {
    const QString seam = AppSeams::configDir();
    return seam.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                          : seam;
}

} // namespace

QString AppPaths::appDir() {
    const QString seam = AppSeams::appDir();
    return seam.isEmpty() ? QCoreApplication::applicationDirPath() : seam;
}

QString AppPaths::installedMarker() { return appDir() + "/" + KESTRANE_INSTALLED_MARKER; }

QString AppPaths::filesDir() {
    // An installed copy never writes into the package's folder, not even when run as root.
    const QString own = appDir();
    if (!QFileInfo::exists(installedMarker()) && appDirWritable(own))
        return own;
    const QString config = configDir();
    // Without a home there is no configuration folder; the program folder is all there is.
    if (config.isEmpty())
        return own;
    QDir().mkpath(config);
    return config;
}

QString AppPaths::settingsFile() { return filesDir() + "/soft.ini"; }

QString AppPaths::logFile() { return filesDir() + "/" + "Log.txt"; }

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
