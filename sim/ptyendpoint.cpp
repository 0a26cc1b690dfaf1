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
#ifdef Q_OS_LINUX
    qint64 done = 0;
    int stalls = 0;
    while (masterFd >= 0 && done < bytes.size() && stalls < 200) {
        const ssize_t wrote =
            ::write(masterFd, bytes.constData() + done, size_t(bytes.size() - done));
        if (wrote > 0) {
            done += wrote;
            stalls = 0;
            continue;
        }
        if (wrote < 0 && errno != EAGAIN && errno != EINTR)
            break;
        // The pty buffer is full until the program reads; a GETFILE answer is longer than it.
        ++stalls;
        ::usleep(5000);
    }
#else
    Q_UNUSED(bytes)
#endif
}

} // namespace sim
