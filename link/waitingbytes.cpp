/*
 * Asks the operating system how many received bytes are still unread on a socket or a serial port,
 * and turns a bad handle or a failed call into 0, so a caller sees one plain number.
 */
#include "waitingbytes.h"

#ifdef Q_OS_WIN
// Before windows.h, which would bring the old winsock.h.
#include <winsock2.h>

#include <windows.h>
#else
#include <sys/ioctl.h>
#endif

#ifdef Q_OS_WIN

qint64 socketBytesWaiting(qintptr socket) {
    u_long waiting = 0;
    if (socket == qintptr(INVALID_SOCKET) || ::ioctlsocket(SOCKET(socket), FIONREAD, &waiting) != 0)
        return 0;
    return qint64(waiting);
}

qint64 portBytesWaiting(PortHandle port) {
    COMSTAT status{};
    DWORD errors = 0;
    // ClearCommError is the call that fills COMSTAT; it also resets the port's error flags.
    if (port == INVALID_HANDLE_VALUE || !::ClearCommError(port, &errors, &status))
        return 0;
    return qint64(status.cbInQue);
}

#else

namespace {

qint64 descriptorBytesWaiting(int fd) {
    int waiting = 0;
    if (fd < 0 || ::ioctl(fd, FIONREAD, &waiting) != 0)
        return 0;
    return waiting;
}

} // namespace

qint64 socketBytesWaiting(qintptr socket) { return descriptorBytesWaiting(int(socket)); }

qint64 portBytesWaiting(PortHandle port) { return descriptorBytesWaiting(port); }

#endif
