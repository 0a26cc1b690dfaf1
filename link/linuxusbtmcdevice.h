#ifndef KESTRANE_LINK_LINUXUSBTMCDEVICE_H
#define KESTRANE_LINK_LINUXUSBTMCDEVICE_H

#include <QtGlobal>

#ifdef Q_OS_LINUX

#include "link/filedescriptor.h"
#include "link/usbtmcdevice.h"

#include <QString>

#include <memory>

// One opened usbtmc node and the system calls made on it: the kernel's, or in tests a fake that
// keeps the driver's rules.
class UsbTmcNode {
public:
    virtual ~UsbTmcNode() = default;
    // ioctl(2) on the node: its result, or -1 with errno set.
    virtual int control(unsigned long request, void* arg) = 0;
    // poll(2) for events on the node and for input on wakeFd, up to timeoutMs: the node's
    // revents (0 when the time ran out or wakeFd came first), or -1 with errno set.
    virtual int wait(short events, int timeoutMs, int wakeFd) = 0;
};

// Finds and opens the node of the module whose identity holds both substrings.
class UsbTmcNodeOpener {
public:
    virtual ~UsbTmcNodeOpener() = default;
    virtual std::unique_ptr<UsbTmcNode> open(const QByteArray& first,
                                             const QByteArray& second) = 0;
};

// A module behind the kernel's usbtmc driver (/dev/usbtmcN), driven with its raw transfer ioctls
// so that our own message headers and tags go on the wire unchanged. Bulk-in is read with the
// driver's asynchronous reads: a synchronous read that times out kills its transfers and throws
// away what they held, an asynchronous one stays submitted while we wait with poll().
class LinuxUsbTmcDevice : public UsbTmcDevice {
public:
    explicit LinuxUsbTmcDevice(QString sysRoot = QStringLiteral("/sys"),
                               QString devRoot = QStringLiteral("/dev"));
    explicit LinuxUsbTmcDevice(std::unique_ptr<UsbTmcNodeOpener> opener);
    ~LinuxUsbTmcDevice() override;

    bool open(const QByteArray& first, const QByteArray& second) override;
    void close() override;
    bool isOpen() const override { return node != nullptr; }
    bool bulkWrite(const QByteArray& bytes) override;
    BulkInTransfer bulkRead(int maxBytes, int timeoutMs) override;
    void wake() override;
    void abortBulkIn() override;
    bool gone() const override { return lost; }

private:
    enum class Collected : quint8 { Complete, Part, Nothing, Failed };

    // One asynchronous read: submits the transfer's buffers when none completed, else takes
    // what completed.
    Collected collect();
    // Drops the transfer under way and whatever the driver holds of it.
    void dropTransfer();
    // Notes whether the error says the device is gone; true when it does.
    bool noteError(int error, const char* what);
    void drainWake();

    std::unique_ptr<UsbTmcNodeOpener> opener;
    // After the opener that made it.
    std::unique_ptr<UsbTmcNode> node;
    FileDescriptor wakeFd;
    // The bulk-in transfer under way and what of it came so far.
    QByteArray inBuffer;
    int inReceived = 0;
    bool inUnderWay = false;
    bool inHalted = false;
    bool lost = false;
};

#endif

#endif
