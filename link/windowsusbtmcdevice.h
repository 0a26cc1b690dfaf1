#ifndef KESTRANE_LINK_WINDOWSUSBTMCDEVICE_H
#define KESTRANE_LINK_WINDOWSUSBTMCDEVICE_H

#include <QtGlobal>

#ifdef Q_OS_WIN

#include "link/usbtmcdevice.h"

// Place of the SetupAPI search and CreateFileW handle; until a Windows build exists no module
// opens here.
class WindowsUsbTmcDevice : public UsbTmcDevice {
public:
    bool open(const QByteArray& first, const QByteArray& second) override;
    void close() override {}
    bool isOpen() const override { return false; }
    bool bulkWrite(const QByteArray&) override { return false; }
    BulkInTransfer bulkRead(int, int) override { return {}; }
    void wake() override {}
    void abortBulkIn() override {}
    bool gone() const override { return false; }
};

#endif

#endif
