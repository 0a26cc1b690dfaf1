/*
 * Talks to a pty through one file descriptor, with short polls so that a silent line cannot hold
 * the caller past its time. A failed open or write leaves the descriptor at -1, after which writes
 * do nothing and reads return empty.
 */
#include "ptyclient.h"

#include <QElapsedTimer>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

PtyClient::PtyClient(const QString& path) {
    // `O_NOCTTY` keeps the pty from becoming the test process's controlling terminal.
    fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
}

PtyClient::~PtyClient() {
    if (fd >= 0)
        ::close(fd);
}

void PtyClient::write(const QByteArray& bytes) {
    // A partial write counts as a failure too and closes the descriptor.
    if (fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
        ::close(fd), fd = -1;
}

QByteArray PtyClient::readFor(int ms) {
    QByteArray in;
    QElapsedTimer waited;
    waited.start();
    while (fd >= 0 && waited.elapsed() < ms) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10) > 0) {
            char chunk[4096];
            const ssize_t got = ::read(fd, chunk, sizeof chunk);
            if (got > 0)
                in.append(chunk, int(got));
        }
    }
    return in;
}

QByteArray PtyClient::exchange(const QByteArray& burst, int timeoutMs) {
    write(burst);
    QByteArray in;
    QElapsedTimer waited;
    waited.start();
    // The ending is tested on everything collected, so a CR LF with more bytes read behind it does
    // not stop the loop. Input left unread from before is not dropped and counts as well.
    while (fd >= 0 && !in.endsWith("\r\n") && waited.elapsed() < timeoutMs) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10) > 0) {
            char chunk[4096];
            const ssize_t got = ::read(fd, chunk, sizeof chunk);
            if (got > 0)
                in.append(chunk, int(got));
        }
    }
    return in;
}
