#include "link/linuxusbtmcdevice.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX

#include "link/linklog.h"
#include "link/usbtmcdiscovery.h"

#include <QFile>

#include <linux/usb/tmc.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <utility>

namespace {

// As long as the TCP link waits for a write.
constexpr int writeTimeoutMs = 5000;
// The driver refuses anything shorter.
constexpr int driverMinimumTimeoutMs = 100;

} // namespace

LinuxUsbTmcDevice::LinuxUsbTmcDevice(QString sysRoot, QString devRoot)
    : sysRoot(std::move(sysRoot)), devRoot(std::move(devRoot)) {}

bool LinuxUsbTmcDevice::open(const QByteArray& first, const QByteArray& second) {
    close();
    const QString node = findUsbTmcNode(sysRoot, first, second);
    if (node.isEmpty())
        return false;

    const QByteArray path = QFile::encodeName(devRoot + QLatin1Char('/') + node);
    FileDescriptor opened(::open(path.constData(), O_RDWR | O_CLOEXEC));
    if (!opened.isValid()) {
        const int error = errno;
        std::printf("Open com error : %d %s\n", error, std::strerror(error));
        std::fflush(stdout);
        return false;
    }
    // The version ioctl came with the raw transfer ioctls; a driver without it would frame
    // messages itself and put its tags in place of ours, so there is no fallback.
    __u32 version = 0;
    if (::ioctl(opened.get(), USBTMC_IOCTL_API_VERSION, &version) != 0) {
        const int error = errno;
        if (error == ENOTTY)
            std::printf("Open com error : %d, %s has no raw usbtmc transfers (kernel too old)\n",
                        error, path.constData());
        else
            std::printf("Open com error : %d %s\n", error, std::strerror(error));
        std::fflush(stdout);
        return false;
    }
    fd = std::move(opened);
    if (!setDriverTimeout(writeTimeoutMs)) {
        close();
        std::printf("Open com error : usbtmc time-out not set\n");
        std::fflush(stdout);
        return false;
    }
    std::printf("Open usb device Success\n");
    std::fflush(stdout);
    return true;
}

void LinuxUsbTmcDevice::close() {
    fd.reset();
    driverTimeoutMs = 0;
    inHalted = false;
}

bool LinuxUsbTmcDevice::setDriverTimeout(int ms) {
    ms = std::max(ms, driverMinimumTimeoutMs);
    if (ms == driverTimeoutMs)
        return true;
    __u32 value = static_cast<__u32>(ms);
    if (::ioctl(fd.get(), USBTMC_IOCTL_SET_TIMEOUT, &value) != 0) {
        qCDebug(lcLink) << "usbtmc time-out error" << errno;
        return false;
    }
    driverTimeoutMs = ms;
    return true;
}

bool LinuxUsbTmcDevice::bulkWrite(const QByteArray& bytes) {
    if (!isOpen() || !setDriverTimeout(writeTimeoutMs))
        return false;
    usbtmc_message message{};
    message.transfer_size = static_cast<__u32>(bytes.size());
    message.flags = 0;
    message.message = const_cast<char*>(bytes.constData());
    if (::ioctl(fd.get(), USBTMC_IOCTL_WRITE, &message) != 0) {
        qCDebug(lcLink) << "usbtmc write error" << errno;
        return false;
    }
    return message.transferred == static_cast<__u32>(bytes.size());
}

BulkInTransfer LinuxUsbTmcDevice::bulkRead(int maxBytes, int timeoutMs) {
    using Status = BulkInTransfer::Status;
    if (!isOpen() || maxBytes <= 0 || !setDriverTimeout(timeoutMs))
        return {};
    QByteArray buffer(maxBytes, Qt::Uninitialized);
    usbtmc_message message{};
    message.transfer_size = static_cast<__u32>(maxBytes);
    // Without it the driver rounds our request down to whole packets and the tail of a full
    // transfer would spill into the next read.
    message.flags = USBTMC_FLAG_IGNORE_TRAILER;
    message.message = buffer.data();
    if (::ioctl(fd.get(), USBTMC_IOCTL_READ, &message) != 0) {
        const int error = errno;
        inHalted = error == EPIPE;
        // Nothing came within the read's time: the request still stands.
        if (error == ETIMEDOUT && message.transferred == 0)
            return {Status::TimedOut, {}};
        qCDebug(lcLink) << "usbtmc read error" << error;
        return {};
    }
    if (message.transferred > static_cast<__u32>(maxBytes))
        return {};
    buffer.truncate(static_cast<int>(message.transferred));
    return {Status::Received, buffer};
}

// INITIATE_CLEAR rather than the driver's ABORT_BULK_IN: the driver aborts with the tag of its
// own last framed read, which our raw transfers never set, so the module would refuse it and
// keep the late answer. A clear needs no tag, and the driver drains bulk-in while it waits.
void LinuxUsbTmcDevice::abortBulkIn() {
    if (!isOpen())
        return;
    if (::ioctl(fd.get(), USBTMC_IOCTL_CLEAR) != 0) {
        const int error = errno;
        qCDebug(lcLink) << "usbtmc clear error" << error;
        inHalted = inHalted || error == EPIPE;
    }
    if (inHalted && ::ioctl(fd.get(), USBTMC_IOCTL_CLEAR_IN_HALT) == 0)
        inHalted = false;
}

#endif
