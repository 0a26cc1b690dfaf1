#include "unansweredport.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Far more than any backlog the system rounds ours up to.
constexpr int MaxFillers = 64;
// A filler that takes longer than this to connect found the queue full.
constexpr int FillerWaitMs = 200;

sockaddr_in loopback(quint16 port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A connect begun without blocking; -1 when the socket could not be made.
int beginConnect(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const sockaddr_in address = loopback(port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
        errno != EINPROGRESS) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// True when the connect ended (made or refused) within waitMs.
bool connectEnded(int fd, int waitMs) {
    pollfd watched{fd, POLLOUT, 0};
    int ready;
    do {
        ready = ::poll(&watched, 1, waitMs);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

} // namespace

UnansweredPort::UnansweredPort() {
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return;
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 0) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    listenPort = ntohs(address.sin_port);
    // Fill the queue until a connect stays pending; that one is kept too, its handshake dropped.
    for (int i = 0; i < MaxFillers; ++i) {
        const int fd = beginConnect(listenPort);
        if (fd < 0)
            return;
        fillers.push_back(fd);
        if (!connectEnded(fd, FillerWaitMs))
            return;
    }
}

UnansweredPort::~UnansweredPort() {
    for (const int fd : fillers)
        ::close(fd);
    if (listener >= 0)
        ::close(listener);
}

bool UnansweredPort::connectHangs(int probeMs) const {
    if (listenPort == 0)
        return false;
    const int probe = beginConnect(listenPort);
    if (probe < 0)
        return false;
    const bool hangs = !connectEnded(probe, probeMs);
    ::close(probe);
    return hangs;
}
