#ifndef KESTRANE_TESTS_SUPPORT_HELDPORT_H
#define KESTRANE_TESTS_SUPPORT_HELDPORT_H

#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A port on 127.0.0.1 that the system gave, held by an open socket while the test needs it, so
// nothing else can take it between its choice and its use. A TCP one is never listened on: it
// refuses every connection. A UDP one can be handed to a server as its socket.
class HeldPort {
public:
    // SOCK_STREAM or SOCK_DGRAM.
    explicit HeldPort(int socketType) : fd(::socket(AF_INET, socketType | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        auto* const raw = reinterpret_cast<sockaddr*>(&address);
        if (fd >= 0 && ::bind(fd, raw, size) == 0 && ::getsockname(fd, raw, &size) == 0)
            boundPort = ntohs(address.sin_port);
    }
    ~HeldPort() {
        if (fd >= 0)
            ::close(fd);
    }
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;

    // 0 when the system gave none.
    quint16 port() const { return boundPort; }
    int descriptor() const { return fd; }

private:
    const int fd;
    quint16 boundPort = 0;
};

#endif
