#ifndef KESTRANE_APP_PLATFORM_APPPATHS_H
#define KESTRANE_APP_PLATFORM_APPPATHS_H

#include <QFileInfoList>
#include <QString>

// Where the program keeps its files.
class AppPaths {
public:
    static QString appDir();
    // The file the install rules write beside the program: an installed copy.
    static QString installedMarker();
    // Where soft.ini and Log.txt live: the program folder of a copy that was not installed
    // while that folder is writable, else the user's configuration folder, made when missing.
    static QString filesDir();
    static QString settingsFile(); // soft.ini in filesDir()
    static QString logFile();      // Log.txt in filesDir()
    static QString toolsDir();
    static QString tftpClientProgram();
    // The folder under which "Kestrane/..." data folders lie, ending in "/".
    static QString dataBase();
    // Windows: the second drive when there are two or more, else the first.
    static QString chooseDataBase(const QFileInfoList& drives);
};

#endif
