#ifndef KESTRANE_APP_PLATFORM_CFILE_H
#define KESTRANE_APP_PLATFORM_CFILE_H

#include <QString>

#include <cstdio>
#include <memory>

struct CFileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// A C stream that closes itself; release() it to check fclose yourself.
using CFile = std::unique_ptr<FILE, CFileCloser>;

// fopen with the path in the encoding the C library expects here: "gb2312" on Windows, the
// file-system encoding elsewhere. Null when it does not open.
CFile openCFile(const QString& path, const char* mode);

#endif
