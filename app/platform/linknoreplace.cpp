/*
 * Tries a hard link first, which by itself refuses a name that exists, and turns to a rename when
 * the link fails for another reason. Linked covers both: after a link the two names exist, after a
 * rename `from` is gone.
 */
#include "app/platform/linknoreplace.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

namespace {

// The system's hard link: true when made; `taken` when the name exists.
bool hardLink(const QString& from, const QString& to, bool& taken, QString& error) {
#ifdef Q_OS_WIN
    if (CreateHardLinkW(reinterpret_cast<const wchar_t*>(to.utf16()),
                        reinterpret_cast<const wchar_t*>(from.utf16()), nullptr))
        return true;
    // Read at once, before another system call can overwrite it.
    const DWORD code = GetLastError();
    taken = code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS;
    error = QString("error %1").arg(code);
#else
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    taken = errno == EEXIST;
    error = QString::fromLocal8Bit(std::strerror(errno));
#endif
    return false;
}

} // namespace

LinkResult linkNoReplace(const QString& from, const QString& to, QString* error) {
    bool taken = false;
    QString why;
    if (hardLink(from, to, taken, why))
        return LinkResult::Linked;
    if (taken)
        return LinkResult::Taken;
    // Volumes without hard links: a rename, which QFile never lets replace a file.
    if (QFileInfo::exists(to))
        return LinkResult::Taken;
    QFile file(from);
    if (file.rename(to))
        return LinkResult::Linked;
    // The name may have appeared between the first check and the rename.
    if (QFileInfo::exists(to))
        return LinkResult::Taken;
    // The link's reason is reported, not the rename's; `error` may be null and is written only for
    // Failed.
    if (error)
        *error = why;
    return LinkResult::Failed;
}
