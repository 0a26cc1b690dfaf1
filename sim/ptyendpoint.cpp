#include "sim/ptyendpoint.h"

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace sim {

PtyEndpoint::~PtyEndpoint() {
#ifdef Q_OS_LINUX
    if (masterFd >= 0)
        ::close(masterFd);
    if (slaveFd >= 0)
        ::close(slaveFd);
#endif
}

bool PtyEndpoint::open(QString* error) {
#ifdef Q_OS_LINUX
    char name[256] = {};
    if (::openpty(&masterFd, &slaveFd, name, nullptr, nullptr) != 0) {
        if (error)
            *error = QString("openpty: %1").arg(std::strerror(errno));
        return false;
    }
    termios raw{};
    if (::tcgetattr(slaveFd, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::tcsetattr(slaveFd, TCSANOW, &raw);
    }
    ::fcntl(masterFd, F_SETFL, ::fcntl(masterFd, F_GETFL) | O_NONBLOCK);
    slavePath = QString::fromLocal8Bit(name);
    return true;
#else
    if (error)
        *error = "a pseudo-terminal needs Linux";
    return false;
#endif
}

QByteArray PtyEndpoint::readAvailable() {
    QByteArray bytes;
#ifdef Q_OS_LINUX
    char chunk[4096];
    while (masterFd >= 0) {
        const ssize_t got = ::read(masterFd, chunk, sizeof chunk);
        if (got <= 0)
            break;
        bytes.append(chunk, int(got));
    }
#endif
    return bytes;
}

void PtyEndpoint::write(const QByteArray& bytes) {
    if (unsent.isEmpty())
        sinceTaken.start();
    unsent += bytes;
    send();
}

void PtyEndpoint::send() {
#ifdef Q_OS_LINUX
    // Longer than any pause of a program that still reads, sanitizers and loaded cores included.
    constexpr qint64 unreadLimitMs = 30000;
    qint64 done = 0;
    while (masterFd >= 0 && done < unsent.size()) {
        const ssize_t wrote =
            ::write(masterFd, unsent.constData() + done, size_t(unsent.size() - done));
        if (wrote > 0) {
            done += wrote;
            continue;
        }
        if (wrote < 0 && errno == EINTR)
            continue;
        break;
    }
    if (done > 0) {
        unsent.remove(0, int(done));
        sinceTaken.start();
    }
    // A module's line goes on sending while the program is busy; only a program that has read
    // nothing for this long is gone (the slave end stays open here, so no hang-up tells it).
    if (!unsent.isEmpty() && sinceTaken.hasExpired(unreadLimitMs))
        unsent.clear();
#endif
}

} // namespace sim
