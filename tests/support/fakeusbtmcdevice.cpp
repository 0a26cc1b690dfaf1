/*
 * Plays the kernel's usbtmc driver and an instrument behind it, in memory and against one clock. A
 * request written to it takes a reply from the queue or the responder and appends it to the
 * pending transfers with the time it is ready. Reads then hand over the head of that list, in one
 * blocking call or in buffer-sized pieces through wait() and readAsync(). An error waiting to be
 * reported sits in inStatus, while submitted and collected describe the read under way. One
 * recursive mutex guards this state, and the private timing helpers expect it to be held.
 */
#include "tests/support/fakeusbtmcdevice.h"

#include "link/usbio.h"

#include <linux/usb/tmc.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <poll.h>

#include <QThread>

using Guard = std::lock_guard<std::recursive_mutex>;

namespace {

// The driver's bulk-in buffer.
constexpr int urbSize = 4096;
constexpr qint64 never = std::numeric_limits<qint64>::max();

int failWith(int error) {
    errno = error;
    return -1;
}

} // namespace

// The opened node: every call counted while it runs, so an open or close made meanwhile from
// another thread shows.
class FakeUsbTmcDevice::Node : public UsbTmcNode {
public:
    explicit Node(FakeUsbTmcDevice& fake) : fake(fake) {}
    ~Node() override { fake.nodeClosed(); }

    int control(unsigned long request, void* arg) override {
        Running running(fake);
        return fake.control(request, arg);
    }
    int wait(short, int timeoutMs, int wakeFd) override {
        Running running(fake);
        return fake.wait(timeoutMs, wakeFd);
    }

private:
    // Takes the lock only to change the count, not for the whole call. An open() or a close from
    // another thread can therefore get in while wait() sleeps, find callsRunning above 0 and add
    // to overlapped. The destructor undoes the count on every way out.
    struct Running {
        explicit Running(FakeUsbTmcDevice& fake) : fake(fake) {
            const Guard held(fake.lock);
            ++fake.callsRunning;
        }
        ~Running() {
            const Guard held(fake.lock);
            --fake.callsRunning;
        }
        FakeUsbTmcDevice& fake;
    };
    FakeUsbTmcDevice& fake;
};

FakeUsbTmcDevice::FakeUsbTmcDevice() { clock.start(); }

// The device made here owns the fake and passes to io, so the returned pointer is a borrowed one
// and is good only while io keeps that device.
FakeUsbTmcDevice* FakeUsbTmcDevice::installInto(UsbIO& io) {
    auto fake = std::make_unique<FakeUsbTmcDevice>();
    FakeUsbTmcDevice* const raw = fake.get();
    io.setDevice(std::make_unique<LinuxUsbTmcDevice>(std::move(fake)));
    return raw;
}

void FakeUsbTmcDevice::setOpenResult(bool ok) {
    const Guard held(lock);
    openResult = ok;
}

void FakeUsbTmcDevice::queueReply(Reply reply) {
    const Guard held(lock);
    replies.append(std::move(reply));
}

void FakeUsbTmcDevice::setResponder(Responder responder) {
    const Guard held(lock);
    respond = std::move(responder);
}

void FakeUsbTmcDevice::setSilenceTakesTimeout(bool on) {
    const Guard held(lock);
    silenceTakesTimeout = on;
}

// Counts from the request's write and is fixed there, so a change does not touch replies already
// pending. transferMs is read while a transfer runs and so acts on those too.
void FakeUsbTmcDevice::setReplyDelayMs(int ms) {
    const Guard held(lock);
    replyDelayMs = ms;
}

void FakeUsbTmcDevice::setTransferMs(int ms) {
    const Guard held(lock);
    transferMs = ms;
}

void FakeUsbTmcDevice::queueLateTransfer(QByteArray transfer) {
    const Guard held(lock);
    pending.append({std::move(transfer), clock.elapsed()});
}

void FakeUsbTmcDevice::unplug() {
    const Guard held(lock);
    unplugged = true;
    pending.clear();
    submitted = false;
}

QList<QByteArray> FakeUsbTmcDevice::writes() const {
    const Guard held(lock);
    return written;
}

QList<QByteArray> FakeUsbTmcDevice::requests() const {
    const Guard held(lock);
    QList<QByteArray> out;
    for (const QByteArray& w : written)
        if (!w.isEmpty() && w.at(0) == 2)
            out.append(w);
    return out;
}

int FakeUsbTmcDevice::readCount() const {
    const Guard held(lock);
    return reads;
}

int FakeUsbTmcDevice::lastReadTimeoutMs() const {
    const Guard held(lock);
    return lastTimeoutMs;
}

int FakeUsbTmcDevice::longestReadTimeoutMs() const {
    const Guard held(lock);
    return longestTimeoutMs;
}

int FakeUsbTmcDevice::abortCount() const {
    const Guard held(lock);
    return aborts;
}

int FakeUsbTmcDevice::closeCount() const {
    const Guard held(lock);
    return closes;
}

int FakeUsbTmcDevice::lostTransfers() const {
    const Guard held(lock);
    return lost;
}

int FakeUsbTmcDevice::overlappedUses() const {
    const Guard held(lock);
    return overlapped;
}

bool FakeUsbTmcDevice::isOpen() const {
    const Guard held(lock);
    return opened;
}

std::unique_ptr<UsbTmcNode> FakeUsbTmcDevice::open(const QByteArray&, const QByteArray&) {
    const Guard held(lock);
    if (callsRunning > 0)
        ++overlapped;
    if (!openResult || unplugged)
        return nullptr;
    opened = true;
    // An error left from an earlier node must not reach the first read of this one. Transfers that
    // had not begun stay pending across the reopening.
    inStatus = 0;
    return std::make_unique<Node>(*this);
}

void FakeUsbTmcDevice::nodeClosed() {
    const Guard held(lock);
    if (callsRunning > 0)
        ++overlapped;
    ++closes;
    opened = false;
    // Closing the file draws its buffers down.
    kill(clock.elapsed());
}

int FakeUsbTmcDevice::control(unsigned long request, void* arg) {
    const Guard held(lock);
    if (unplugged)
        return failWith(ENODEV);
    switch (request) {
    case USBTMC_IOCTL_API_VERSION:
        *static_cast<__u32*>(arg) = 3;
        return 0;
    case USBTMC_IOCTL_SET_TIMEOUT:
        driverTimeoutMs = int(*static_cast<__u32*>(arg));
        return 0;
    case USBTMC_IOCTL_WRITE:
        return write(arg);
    case USBTMC_IOCTL_READ:
        return (static_cast<usbtmc_message*>(arg)->flags & USBTMC_FLAG_ASYNC) ? readAsync(arg)
                                                                               : readSync(arg);
    // The next asynchronous read reports the cancel; CLEANUP_IO below drops the error as well, so
    // reading can begin afresh.
    case USBTMC_IOCTL_CANCEL_IO:
        kill(clock.elapsed());
        inStatus = -ECANCELED;
        return 0;
    case USBTMC_IOCTL_CLEANUP_IO:
        kill(clock.elapsed());
        inStatus = 0;
        return 0;
    case USBTMC_IOCTL_CLEAR:
        ++aborts;
        pending.clear();
        submitted = false;
        collected = 0;
        return 0;
    case USBTMC_IOCTL_CLEAR_IN_HALT:
        return 0;
    default:
        return failWith(ENOTTY);
    }
}

int FakeUsbTmcDevice::write(void* arg) {
    auto* message = static_cast<usbtmc_message*>(arg);
    const QByteArray bytes(static_cast<const char*>(message->message),
                           int(message->transfer_size));
    written.append(bytes);
    message->transferred = message->transfer_size;
    // Only a 12-byte message beginning with 2, a bare request for an answer, makes a reply; other
    // writes are just recorded.
    if (bytes.size() != 12 || bytes.at(0) != 2)
        return 0;
    // Queued replies come before the responder. It runs with the lock held, and since the mutex is
    // recursive it may call this object's own methods from the same thread.
    Reply reply;
    if (!replies.isEmpty())
        reply = replies.takeFirst();
    else if (respond)
        reply = respond(bytes);
    const auto tag = static_cast<quint8>(bytes.at(1));
    const qint64 readyAt = clock.elapsed() + replyDelayMs;
    switch (reply.kind) {
    case Reply::Nothing:
        break;
    case Reply::Payload:
        pending.append({devDepMsgIn(tag, reply.bytes, reply.endOfMessage), readyAt});
        break;
    case Reply::Raw:
        pending.append({reply.bytes, readyAt});
        break;
    }
    return 0;
}

bool FakeUsbTmcDevice::failsAtOnce() const { return pending.isEmpty() && !silenceTakesTimeout; }

// Needs a pending transfer. The head starts when it is ready and a read is submitted, whichever is
// later: ready at 40 and submitted at 100 starts at 100.
qint64 FakeUsbTmcDevice::headStartMs() const {
    return std::max(pending.first().readyAtMs, submittedAtMs);
}

int FakeUsbTmcDevice::arrivedBytes(qint64 now) const {
    if (!submitted || pending.isEmpty() || now < headStartMs())
        return 0;
    const qint64 size = pending.first().transfer.size();
    const qint64 elapsed = now - headStartMs();
    if (transferMs <= 0 || elapsed >= transferMs)
        return int(size);
    return int(size * elapsed / transferMs);
}

bool FakeUsbTmcDevice::headDone(qint64 now) const {
    return submitted && !pending.isEmpty() && now >= headStartMs() + std::max(transferMs, 0);
}

// A buffer completes when full or when the transfer ends, so 5000 arrived of 10000 bytes count as
// 4096.
int FakeUsbTmcDevice::completedBytes(qint64 now) const {
    const int arrived = arrivedBytes(now);
    if (pending.isEmpty() || arrived == pending.first().transfer.size())
        return arrived;
    return arrived / urbSize * urbSize;
}

// The time the next buffer completes, rounded up so that a wait does not wake a moment early. With
// 4096 of 10000 bytes collected and 100 ms for the whole, the target is 8192 and the answer 82 ms
// after the start, when 8200 bytes have arrived; at 81 only 8100 have.
qint64 FakeUsbTmcDevice::nextCompletionMs() const {
    if (!submitted || pending.isEmpty())
        return never;
    const qint64 size = pending.first().transfer.size();
    const qint64 target = std::min<qint64>(size, (collected / urbSize + 1) * urbSize);
    if (transferMs <= 0 || size == 0)
        return headStartMs();
    return headStartMs() + (target * transferMs + size - 1) / size;
}

// Loses the head only if it had begun to arrive. One ready at 50 survives a kill at 40 and is met
// by the next read, as a late answer would be.
void FakeUsbTmcDevice::kill(qint64 now) {
    if (submitted && !pending.isEmpty() && now >= headStartMs()) {
        pending.removeFirst();
        ++lost;
    }
    submitted = false;
    collected = 0;
}

void FakeUsbTmcDevice::noteWait(int timeoutMs) {
    lastTimeoutMs = timeoutMs;
    longestTimeoutMs = std::max(longestTimeoutMs, timeoutMs);
}

// As the driver: the first call submits the buffers and says EAGAIN; later ones hand over the
// buffers that completed, 1 once a short one ends the transfer.
int FakeUsbTmcDevice::readAsync(void* arg) {
    auto* message = static_cast<usbtmc_message*>(arg);
    message->transferred = 0;
    const qint64 now = clock.elapsed();
    // A pending error is given out once and takes the read down with it; the next call submits
    // anew.
    if (inStatus) {
        const int error = -inStatus;
        kill(now);
        inStatus = 0;
        return failWith(error);
    }
    if (!submitted) {
        submitted = true;
        submittedAtMs = now;
        collected = 0;
        ++reads;
        return failWith(EAGAIN);
    }
    const int available = completedBytes(now) - collected;
    // A zero-length packet ends a transfer too.
    if (available <= 0 && !headDone(now))
        return failWith(EAGAIN);
    const int handed = std::min<int>(available, int(message->transfer_size));
    std::memcpy(message->message, pending.first().transfer.constData() + collected,
                size_t(handed));
    message->transferred = __u32(handed);
    collected += available;
    // Read as it arrives into a large enough buffer, a 10000-byte transfer comes as 4096, 4096 and
    // 1808 bytes, with returns 0, 0 and 1.
    if (collected < pending.first().transfer.size())
        return 0;
    pending.removeFirst();
    submitted = false;
    collected = 0;
    return 1;
}

// As the driver: waits up to its time-out; at the time-out the buffers are killed and the
// transfer under way is lost.
int FakeUsbTmcDevice::readSync(void* arg) {
    auto* message = static_cast<usbtmc_message*>(arg);
    message->transferred = 0;
    submitted = true;
    submittedAtMs = clock.elapsed();
    collected = 0;
    ++reads;
    noteWait(driverTimeoutMs);
    if (failsAtOnce()) {
        submitted = false;
        return failWith(EPROTO);
    }
    const qint64 deadline = submittedAtMs + driverTimeoutMs;
    const qint64 done = pending.isEmpty() ? never : headStartMs() + std::max(transferMs, 0);
    const qint64 until = std::min(done, deadline);
    while (clock.elapsed() < until) {
        // control() holds the lock once, so one unlock frees it and lets other threads unplug the
        // device or read its counts. State may have changed on return, hence the check for
        // unplugged.
        lock.unlock();
        QThread::msleep(1);
        lock.lock();
        if (unplugged)
            return failWith(ENODEV);
    }
    if (headDone(clock.elapsed())) {
        const QByteArray transfer = pending.takeFirst().transfer;
        const int handed = std::min<int>(transfer.size(), int(message->transfer_size));
        std::memcpy(message->message, transfer.constData(), size_t(handed));
        message->transferred = __u32(handed);
        submitted = false;
        return 1;
    }
    kill(clock.elapsed());
    return failWith(ETIMEDOUT);
}

short FakeUsbTmcDevice::events(qint64 now) {
    if (unplugged)
        return POLLHUP | POLLERR;
    // Silence becomes an error here, so that wait() reports POLLERR and the next readAsync() fails
    // with EPROTO. An error already set is kept.
    if (submitted && failsAtOnce() && !inStatus)
        inStatus = -EPROTO;
    if (inStatus)
        return POLLERR;
    if (submitted && (completedBytes(now) > collected || headDone(now)))
        return POLLIN;
    return 0;
}

int FakeUsbTmcDevice::wait(int timeoutMs, int wakeFd) {
    qint64 untilMs = 0;
    {
        const Guard held(lock);
        noteWait(timeoutMs);
        const qint64 now = clock.elapsed();
        if (const short ready = events(now))
            return ready;
        untilMs = std::min<qint64>(nextCompletionMs() - now, timeoutMs);
    }
    // Only the wake-up is a real file: a stop from another thread ends the wait at once.
    pollfd wake{wakeFd, POLLIN, 0};
    // The lock is free during the sleep. The lower bound of 0 matters because poll takes a
    // negative time-out as no limit.
    if (::poll(&wake, 1, int(std::max<qint64>(untilMs, 0))) < 0)
        return -1;
    const Guard held(lock);
    return events(clock.elapsed());
}

// Builds a 12-byte header, the payload and padding. Five payload bytes make 17, padded to 20,
// while the size field still says 5.
QByteArray FakeUsbTmcDevice::devDepMsgIn(quint8 tag, const QByteArray& payload, bool endOfMessage) {
    const auto size = static_cast<quint32>(payload.size());
    QByteArray out;
    out.append(char(2)).append(char(tag)).append(char(~tag)).append(char(0));
    // Lowest byte first: 300 becomes 2c 01 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((size >> shift) & 0xff));
    out.append(char(endOfMessage ? 1 : 0)).append(3, '\0');
    out.append(payload);
    // Devices pad to whole 32-bit words; the padding is not part of the answer.
    while (out.size() % 4 != 0)
        out.append('\x55');
    return out;
}
