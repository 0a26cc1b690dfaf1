#ifndef KESTRANE_TESTS_FAKEUSBTMCDEVICE_H
#define KESTRANE_TESTS_FAKEUSBTMCDEVICE_H

#include "link/linuxusbtmcdevice.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMetaType>

#include <functional>
#include <mutex>
#include <utility>

class UsbIO;

// A USB-TMC module behind the kernel's usbtmc driver, in memory: it stands where the opened node
// stands, so the program's own device code drives it with the driver's ioctls and poll(). It
// records every bulk-out transfer and answers each REQUEST_DEV_DEP_MSG_IN from a script, its
// answers read in order; with nothing scripted a read fails at once unless the fake is told to
// stay silent as a module does.
//
// It keeps the driver's rules for bulk-in: a transfer crosses the bus only while a read is
// submitted and takes the transfer time to do so, arriving in the driver's 4,096-byte buffers; a
// synchronous read that times out kills its buffers and loses the transfer under way, so a
// transfer slower than the read's time-out never completes; an asynchronous read stays submitted
// across polls until it completes, is cancelled or cleaned up, which also loses the transfer
// under way. The link drives it from its own thread while the test reads it, so every member
// takes the fake's lock; the responder runs under it and may read the fake.
class FakeUsbTmcDevice : public UsbTmcNodeOpener {
public:
    struct Reply {
        enum Kind { Nothing, Payload, Raw };
        Kind kind = Nothing;
        QByteArray bytes;
        bool endOfMessage = true;

        // The payload in a correct DEV_DEP_MSG_IN for the request's tag, with alignment bytes.
        static Reply payload(QByteArray bytes, bool endOfMessage = true) {
            return {Payload, std::move(bytes), endOfMessage};
        }
        // The transfer exactly as given.
        static Reply raw(QByteArray transfer) { return {Raw, std::move(transfer), true}; }
        // No transfer at all.
        static Reply nothing() { return {}; }
    };
    using Responder = std::function<Reply(const QByteArray& request)>;

    FakeUsbTmcDevice();

    // Makes a fake, hands it to io behind the program's device code and returns it; io owns it.
    static FakeUsbTmcDevice* installInto(UsbIO& io);

    void setOpenResult(bool ok);
    // Replies queued here answer the next requests in order; after them the responder answers.
    void queueReply(Reply reply);
    void setResponder(Responder responder);
    // A read with no answer waiting waits for one, as on a module that stays silent.
    void setSilenceTakesTimeout(bool on);
    // Each answer is ready to go only this long after its request, as from a slow module.
    void setReplyDelayMs(int ms);
    // Each transfer takes this long to cross the bus once a read waits for it.
    void setTransferMs(int ms);
    // A transfer the module still holds from an earlier request: read ahead of the next answer.
    void queueLateTransfer(QByteArray transfer);
    // The module is unplugged: every call on its node fails with ENODEV, poll() hangs up, and it
    // cannot be opened again.
    void unplug();

    QList<QByteArray> writes() const;
    // The REQUEST_DEV_DEP_MSG_IN transfers among the writes.
    QList<QByteArray> requests() const;
    // Bulk-in transfers asked for, the one still waiting included.
    int readCount() const;
    // The time-outs of the waits for bulk-in: the last and the longest.
    int lastReadTimeoutMs() const;
    int longestReadTimeoutMs() const;
    // Device clears (INITIATE_CLEAR).
    int abortCount() const;
    int closeCount() const;
    // Transfers lost on their way, their reads ended before they completed.
    int lostTransfers() const;
    // Opens and closes made while a call on the node ran on another thread.
    int overlappedUses() const;
    bool isOpen() const;

    std::unique_ptr<UsbTmcNode> open(const QByteArray& first, const QByteArray& second) override;

    // A DEV_DEP_MSG_IN as a module builds it.
    static QByteArray devDepMsgIn(quint8 tag, const QByteArray& payload, bool endOfMessage);

private:
    class Node;
    struct Pending {
        QByteArray transfer;
        qint64 readyAtMs;
    };

    int control(unsigned long request, void* arg);
    int wait(int timeoutMs, int wakeFd);
    void nodeClosed();
    int write(void* arg);
    int readAsync(void* arg);
    int readSync(void* arg);
    // With the lock held, at now:
    qint64 headStartMs() const;
    int arrivedBytes(qint64 now) const;
    int completedBytes(qint64 now) const;
    // The first transfer has crossed whole.
    bool headDone(qint64 now) const;
    qint64 nextCompletionMs() const;
    short events(qint64 now);
    // The submitted read ends: the transfer that began to cross is lost.
    void kill(qint64 now);
    bool failsAtOnce() const;
    void noteWait(int timeoutMs);

    mutable std::recursive_mutex lock;
    QElapsedTimer clock;
    bool silenceTakesTimeout = false;
    bool openResult = true;
    bool opened = false;
    bool unplugged = false;
    QList<Reply> replies;
    Responder respond;
    QList<QByteArray> written;
    int replyDelayMs = 0;
    int transferMs = 0;
    QList<Pending> pending;
    // The driver's bulk-in: a read submitted since, what of the first transfer it handed over,
    // the first error it holds.
    bool submitted = false;
    qint64 submittedAtMs = 0;
    int collected = 0;
    int inStatus = 0;
    int driverTimeoutMs = 5000;
    int callsRunning = 0;
    int reads = 0;
    int lastTimeoutMs = 0;
    int longestTimeoutMs = 0;
    int aborts = 0;
    int closes = 0;
    int lost = 0;
    int overlapped = 0;
};

Q_DECLARE_METATYPE(FakeUsbTmcDevice::Reply)

#endif
