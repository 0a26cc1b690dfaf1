#include "link/linuxusbtmcdevice.h"

#ifdef Q_OS_LINUX

#include "link/linklog.h"
#include "link/usbtmcdiscovery.h"

#include <QFile>

#include <linux/usb/tmc.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>

namespace {

// As long as the TCP link waits for a write.
constexpr int writeTimeoutMs = 5000;

class KernelUsbTmcNode : public UsbTmcNode {
public:
    explicit KernelUsbTmcNode(FileDescriptor fd) : fd(std::move(fd)) {}

    int control(unsigned long request, void* arg) override {
        return ::ioctl(fd.get(), request, arg);
    }

    int wait(short events, int timeoutMs, int wakeFd) override {
        pollfd fds[2] = {{fd.get(), events, 0}, {wakeFd, POLLIN, 0}};
        const int ready = ::poll(fds, 2, timeoutMs);
        return ready < 0 ? -1 : fds[0].revents;
    }

private:
    FileDescriptor fd;
};

class KernelUsbTmcNodeOpener : public UsbTmcNodeOpener {
public:
    KernelUsbTmcNodeOpener(QString sysRoot, QString devRoot)
        : sysRoot(std::move(sysRoot)), devRoot(std::move(devRoot)) {}

    std::unique_ptr<UsbTmcNode> open(const QByteArray& first, const QByteArray& second) override {
        const QString name = findUsbTmcNode(sysRoot, first, second);
        if (name.isEmpty())
            return nullptr;
        const QByteArray path = QFile::encodeName(devRoot + QLatin1Char('/') + name);
        FileDescriptor opened(::open(path.constData(), O_RDWR | O_CLOEXEC));
        if (!opened.isValid()) {
            const int error = errno;
            std::printf("Open com error : %d %s\n", error, std::strerror(error));
            std::fflush(stdout);
            return nullptr;
        }
        return std::make_unique<KernelUsbTmcNode>(std::move(opened));
    }

private:
    const QString sysRoot;
    const QString devRoot;
};

} // namespace

LinuxUsbTmcDevice::LinuxUsbTmcDevice(QString sysRoot, QString devRoot)
    : LinuxUsbTmcDevice(
          std::make_unique<KernelUsbTmcNodeOpener>(std::move(sysRoot), std::move(devRoot))) {}

LinuxUsbTmcDevice::LinuxUsbTmcDevice(std::unique_ptr<UsbTmcNodeOpener> opener)
    : opener(std::move(opener)), wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

LinuxUsbTmcDevice::~LinuxUsbTmcDevice() { close(); }

bool LinuxUsbTmcDevice::open(const QByteArray& first, const QByteArray& second) {
    close();
    std::unique_ptr<UsbTmcNode> opened = opener->open(first, second);
    if (!opened)
        return false;
    // The version ioctl came with the raw transfer ioctls; a driver without it would frame
    // messages itself and put its tags in place of ours, so there is no fallback.
    __u32 version = 0;
    if (opened->control(USBTMC_IOCTL_API_VERSION, &version) != 0) {
        const int error = errno;
        if (error == ENOTTY)
            std::printf("Open com error : %d, the node has no raw usbtmc transfers (kernel too "
                        "old)\n",
                        error);
        else
            std::printf("Open com error : %d %s\n", error, std::strerror(error));
        std::fflush(stdout);
        return false;
    }
    // Only the synchronous write waits on the driver's time-out.
    __u32 timeout = writeTimeoutMs;
    if (opened->control(USBTMC_IOCTL_SET_TIMEOUT, &timeout) != 0) {
        std::printf("Open com error : usbtmc time-out not set\n");
        std::fflush(stdout);
        return false;
    }
    node = std::move(opened);
    drainWake();
    std::printf("Open usb device Success\n");
    std::fflush(stdout);
    return true;
}

void LinuxUsbTmcDevice::close() {
    // Closing the node kills its transfers too; cancelling first says so to the driver before
    // it drains.
    if (node && inUnderWay)
        node->control(USBTMC_IOCTL_CANCEL_IO, nullptr);
    node.reset();
    inBuffer.clear();
    inReceived = 0;
    inUnderWay = false;
    inHalted = false;
    lost = false;
}

bool LinuxUsbTmcDevice::noteError(int error, const char* what) {
    qCDebug(lcLink) << what << error;
    lost = lost || error == ENODEV || error == ESHUTDOWN;
    inHalted = inHalted || error == EPIPE;
    return lost;
}

bool LinuxUsbTmcDevice::bulkWrite(const QByteArray& bytes) {
    if (!isOpen() || lost)
        return false;
    usbtmc_message message{};
    message.transfer_size = static_cast<__u32>(bytes.size());
    message.flags = 0;
    message.message = const_cast<char*>(bytes.constData());
    if (node->control(USBTMC_IOCTL_WRITE, &message) < 0) {
        noteError(errno, "usbtmc write error");
        return false;
    }
    return message.transferred == static_cast<__u32>(bytes.size());
}

LinuxUsbTmcDevice::Collected LinuxUsbTmcDevice::collect() {
    usbtmc_message message{};
    message.transfer_size = static_cast<__u32>(inBuffer.size() - inReceived);
    // Without it the driver rounds our request down to whole buffers and the tail of a full
    // transfer would spill into the next read.
    message.flags = USBTMC_FLAG_ASYNC | USBTMC_FLAG_IGNORE_TRAILER;
    message.message = inBuffer.data() + inReceived;
    const int result = node->control(USBTMC_IOCTL_READ, &message);
    if (result < 0) {
        const int error = errno;
        if (error == EAGAIN)
            return Collected::Nothing;
        noteError(error, "usbtmc read error");
        return Collected::Failed;
    }
    if (message.transferred > message.transfer_size)
        return Collected::Failed;
    inReceived += static_cast<int>(message.transferred);
    // 1: a short packet ended the transfer. 0: the buffers that completed so far, unless they
    // filled all we asked for.
    if (result > 0 || inReceived == inBuffer.size())
        return Collected::Complete;
    return message.transferred > 0 ? Collected::Part : Collected::Nothing;
}

BulkInTransfer LinuxUsbTmcDevice::bulkRead(int maxBytes, int timeoutMs) {
    using Status = BulkInTransfer::Status;
    if (!isOpen() || lost || maxBytes <= 0)
        return {};
    if (!inUnderWay) {
        inBuffer = QByteArray(maxBytes, Qt::Uninitialized);
        inReceived = 0;
        inUnderWay = true;
    }
    bool errorTold = false;
    for (;;) {
        Collected got = collect();
        // An error the driver holds but no read reports would wake every poll at once.
        if (got == Collected::Nothing && errorTold)
            got = Collected::Failed;
        switch (got) {
        case Collected::Complete: {
            QByteArray bytes = inBuffer.left(inReceived);
            inBuffer.clear();
            inReceived = 0;
            inUnderWay = false;
            return {Status::Received, bytes};
        }
        case Collected::Failed:
            dropTransfer();
            return {};
        case Collected::Part:
            continue;
        case Collected::Nothing:
            break;
        }
        const int events = node->wait(POLLIN, timeoutMs, wakeFd.get());
        if (events < 0) {
            if (errno == EINTR)
                continue;
            noteError(errno, "usbtmc poll error");
            dropTransfer();
            return {};
        }
        if (events & POLLHUP) {
            lost = true;
            qCDebug(lcLink) << "usbtmc device gone";
            dropTransfer();
            return {};
        }
        // Data or an error: the next read takes or reports it.
        errorTold = (events & POLLERR) != 0;
        if (events & (POLLIN | POLLERR))
            continue;
        // Time up or woken: the transfer stays submitted, nothing of it is lost.
        drainWake();
        return {Status::TimedOut, {}};
    }
}

void LinuxUsbTmcDevice::wake() {
    const quint64 one = 1;
    if (::write(wakeFd.get(), &one, sizeof one) < 0)
        qCDebug(lcLink) << "usbtmc wake error" << errno;
}

void LinuxUsbTmcDevice::drainWake() {
    quint64 count = 0;
    while (::read(wakeFd.get(), &count, sizeof count) > 0) {
    }
}

void LinuxUsbTmcDevice::dropTransfer() {
    if (node && !lost)
        node->control(USBTMC_IOCTL_CLEANUP_IO, nullptr);
    inBuffer.clear();
    inReceived = 0;
    inUnderWay = false;
}

// INITIATE_CLEAR rather than the driver's ABORT_BULK_IN: the driver aborts with the tag of its
// own last framed read, which our raw transfers never set, so the module would refuse it and
// keep the late answer. A clear needs no tag, and the driver drains bulk-in while it waits.
void LinuxUsbTmcDevice::abortBulkIn() {
    if (!isOpen() || lost)
        return;
    dropTransfer();
    if (node->control(USBTMC_IOCTL_CLEAR, nullptr) != 0)
        noteError(errno, "usbtmc clear error");
    if (inHalted && node->control(USBTMC_IOCTL_CLEAR_IN_HALT, nullptr) == 0)
        inHalted = false;
}

#endif
