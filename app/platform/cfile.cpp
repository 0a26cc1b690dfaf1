/*
 * Converts the path into a named buffer, which must live until fopen returns, and wraps the stream
 * it gives.
 */
#include "app/platform/cfile.h"

#include <QFile>
#include <QTextCodec>

CFile openCFile(const QString& path, const char* mode) {
#ifdef Q_OS_WIN
    const QTextCodec* codec = QTextCodec::codecForName("gb2312");
    const QByteArray name = codec ? codec->fromUnicode(path) : path.toLocal8Bit();
#else
    const QByteArray name = QFile::encodeName(path);
#endif
    return CFile(std::fopen(name.constData(), mode));
}
