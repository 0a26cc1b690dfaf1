#ifndef KESTRANE_LINK_LINUXUSBTMCDEVICE_H
#define KESTRANE_LINK_LINUXUSBTMCDEVICE_H

#include "link/filedescriptor.h"
#include "link/usbtmcdevice.h"

#include <QString>

// A module behind the kernel's usbtmc driver (/dev/usbtmcN), driven with its raw transfer ioctls
// so that our own message headers and tags go on the wire unchanged.
class LinuxUsbTmcDevice : public UsbTmcDevice {
public:
    explicit LinuxUsbTmcDevice(QString sysRoot = QStringLiteral("/sys"),
                               QString devRoot = QStringLiteral("/dev"));

    bool open(const QByteArray& first, const QByteArray& second) override;
    void close() override;
    bool isOpen() const override { return fd.isValid(); }
    bool bulkWrite(const QByteArray& bytes) override;
    BulkInTransfer bulkRead(int maxBytes, int timeoutMs) override;
    void abortBulkIn() override;

private:
    bool setDriverTimeout(int ms);

    const QString sysRoot;
    const QString devRoot;
    FileDescriptor fd;
    int driverTimeoutMs = 0;
    bool inHalted = false;
};

#endif
