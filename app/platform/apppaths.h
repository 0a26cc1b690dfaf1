#ifndef KESTRANE_APP_PLATFORM_APPPATHS_H
#define KESTRANE_APP_PLATFORM_APPPATHS_H

#include <QFileInfoList>
#include <QString>

// Where the program keeps its files.
class AppPaths {
public:
    static QString appDir();
    static QString settingsFile(); // soft.ini beside the program
    static QString logFile();      // Log.txt beside the program
    static QString toolsDir();
    static QString tftpClientProgram();
    // The folder under which "Kestrane/..." data folders lie, ending in "/".
    static QString dataBase();
    // Windows: the second drive when there are two or more, else the first.
    static QString chooseDataBase(const QFileInfoList& drives);
};

#endif
