#ifndef KESTRANE_LINK_USBTMCDEVICE_H
#define KESTRANE_LINK_USBTMCDEVICE_H

#include <QByteArray>

// One bulk-in transfer: what came, or that nothing came within its time, or that it failed.
struct BulkInTransfer {
    enum class Status : quint8 { Received, TimedOut, Failed };
    Status status = Status::Failed;
    QByteArray bytes;
};

// The operating system's side of a USB-TMC module: raw bulk transfers only. Message headers and
// tags are built by UsbIO, so they reach the wire as we made them.
class UsbTmcDevice {
public:
    virtual ~UsbTmcDevice() = default;

    // Finds the module whose identity holds both substrings (ignoring case) and opens it.
    virtual bool open(const QByteArray& first, const QByteArray& second) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // One bulk-out transfer, bounded in time; true only when every byte went out.
    virtual bool bulkWrite(const QByteArray& bytes) = 0;
    // One bulk-in transfer of at most maxBytes. A read that times out leaves the request
    // standing: the next read may still bring its answer.
    virtual BulkInTransfer bulkRead(int maxBytes, int timeoutMs) = 0;
    // Discards what the device still holds for us, so a late answer is not taken for the next.
    virtual void abortBulkIn() = 0;
};

#endif
