#ifndef KESTRANE_LINK_USBTMCDEVICE_H
#define KESTRANE_LINK_USBTMCDEVICE_H

#include <QByteArray>

// One bulk-in transfer: what came, or that it did not complete within the wait, or that it
// failed.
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
    // Waits up to timeoutMs for one bulk-in transfer of at most maxBytes. A wait that ends
    // first, by its time or by wake(), loses nothing: the transfer stays under way with what
    // already came of it, and the next read waits on for it.
    virtual BulkInTransfer bulkRead(int maxBytes, int timeoutMs) = 0;
    // From any thread: a read waiting now, or the next one, returns at once as timed out.
    virtual void wake() = 0;
    // Ends the transfer under way, losing what came of it, and discards what the device still
    // holds for us, so a late answer is not taken for the next.
    virtual void abortBulkIn() = 0;
    // The device is no longer there (unplugged, its driver gone): every transfer fails.
    virtual bool gone() const = 0;
};

#endif
