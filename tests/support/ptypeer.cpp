/*
 * Opens a pseudo-terminal pair and speaks for the module on its master side. Bytes written to the
 * slave wake a notifier, are drained in one go and passed to received(), which cuts them into
 * requests; scripted answers come back through writeBytes().
 */
#include "ptypeer.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PtyPeer::PtyPeer(QObject* parent) : ScriptedPeer(parent) {
    char name[256] = {};
    if (openpty(&masterFd, &slaveFd, name, nullptr, nullptr) != 0) {
        masterFd = slaveFd = -1;
        return;
    }
    termios raw{};
    // Raw mode stops the terminal from echoing the peer's bytes back to the master and from
    // translating CR and LF.
    if (tcgetattr(slaveFd, &raw) == 0) {
        cfmakeraw(&raw);
        tcsetattr(slaveFd, TCSANOW, &raw);
    }
    // readMaster() reads until nothing is left, so on a blocking descriptor its last read would
    // hang the thread.
    fcntl(masterFd, F_SETFL, fcntl(masterFd, F_GETFL) | O_NONBLOCK);
    path = QString::fromLocal8Bit(name);
    notifier = new QSocketNotifier(masterFd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &PtyPeer::readMaster);
}

PtyPeer::~PtyPeer() {
    // The notifier goes first, so it never watches a closed descriptor.
    delete notifier;
    if (masterFd >= 0)
        ::close(masterFd);
    if (slaveFd >= 0)
        ::close(slaveFd);
}

void PtyPeer::readMaster() {
    QByteArray bytes;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(masterFd, chunk, sizeof chunk);
        if (n > 0) {
            bytes.append(chunk, static_cast<int>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    if (!bytes.isEmpty())
        received(bytes);
}

void PtyPeer::writeBytes(const QByteArray& bytes) {
    if (masterFd < 0)
        return;
    int done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(masterFd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{masterFd, POLLOUT, 0};
            ::poll(&p, 1, 100);
        } else {
            return;
        }
    }
}
