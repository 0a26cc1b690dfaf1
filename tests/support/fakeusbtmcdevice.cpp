#include "tests/support/fakeusbtmcdevice.h"

#include "link/usbio.h"

#include <QThread>

#include <algorithm>
#include <memory>

using Guard = std::lock_guard<std::recursive_mutex>;

FakeUsbTmcDevice::FakeUsbTmcDevice() { clock.start(); }

FakeUsbTmcDevice* FakeUsbTmcDevice::installInto(UsbIO& io) {
    auto fake = std::make_unique<FakeUsbTmcDevice>();
    FakeUsbTmcDevice* const raw = fake.get();
    io.setDevice(std::move(fake));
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

void FakeUsbTmcDevice::setReplyDelayMs(int ms) {
    const Guard held(lock);
    replyDelayMs = ms;
}

void FakeUsbTmcDevice::queueLateTransfer(QByteArray transfer) {
    const Guard held(lock);
    pending.append({std::move(transfer), clock.elapsed()});
}

int FakeUsbTmcDevice::longestReadTimeoutMs() const {
    const Guard held(lock);
    return longestTimeoutMs;
}

QList<QByteArray> FakeUsbTmcDevice::writes() const {
    const Guard held(lock);
    return written;
}

int FakeUsbTmcDevice::readCount() const {
    const Guard held(lock);
    return reads;
}

int FakeUsbTmcDevice::lastReadTimeoutMs() const {
    const Guard held(lock);
    return lastTimeoutMs;
}

int FakeUsbTmcDevice::abortCount() const {
    const Guard held(lock);
    return aborts;
}

int FakeUsbTmcDevice::closeCount() const {
    const Guard held(lock);
    return closes;
}

void FakeUsbTmcDevice::close() {
    const Guard held(lock);
    if (opened)
        ++closes;
    opened = false;
}

bool FakeUsbTmcDevice::isOpen() const {
    const Guard held(lock);
    return opened;
}

QList<QByteArray> FakeUsbTmcDevice::requests() const {
    const Guard held(lock);
    QList<QByteArray> out;
    for (const QByteArray& w : written)
        if (!w.isEmpty() && w.at(0) == 2)
            out.append(w);
    return out;
}

bool FakeUsbTmcDevice::open(const QByteArray&, const QByteArray&) {
    const Guard held(lock);
    opened = openResult;
    return opened;
}

bool FakeUsbTmcDevice::bulkWrite(const QByteArray& bytes) {
    const Guard held(lock);
    if (!opened)
        return false;
    written.append(bytes);
    if (bytes.size() != 12 || bytes.at(0) != 2)
        return true;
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
    return true;
}

BulkInTransfer FakeUsbTmcDevice::bulkRead(int maxBytes, int timeoutMs) {
    qint64 waitMs = 0;
    {
        const Guard held(lock);
        ++reads;
        lastTimeoutMs = timeoutMs;
        longestTimeoutMs = std::max(longestTimeoutMs, timeoutMs);
        if (!opened || (pending.isEmpty() && !silenceTakesTimeout))
            return {};
        waitMs = pending.isEmpty() ? timeoutMs
                                   : std::min<qint64>(pending.first().readyAtMs - clock.elapsed(),
                                                      timeoutMs);
    }
    // A driver's read is not cut short by a close from another thread either.
    if (waitMs > 0)
        QThread::msleep(static_cast<unsigned long>(waitMs));
    const Guard held(lock);
    if (!opened)
        return {};
    if (pending.isEmpty() || pending.first().readyAtMs > clock.elapsed())
        return {BulkInTransfer::Status::TimedOut, {}};
    // Like a device, never more than the read asked for.
    return {BulkInTransfer::Status::Received, pending.takeFirst().transfer.left(maxBytes)};
}

void FakeUsbTmcDevice::abortBulkIn() {
    const Guard held(lock);
    ++aborts;
    pending.clear();
}

QByteArray FakeUsbTmcDevice::devDepMsgIn(quint8 tag, const QByteArray& payload, bool endOfMessage) {
    const auto size = static_cast<quint32>(payload.size());
    QByteArray out;
    out.append(char(2)).append(char(tag)).append(char(~tag)).append(char(0));
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((size >> shift) & 0xff));
    out.append(char(endOfMessage ? 1 : 0)).append(3, '\0');
    out.append(payload);
    // Devices pad to whole 32-bit words; the padding is not part of the answer.
    while (out.size() % 4 != 0)
        out.append('\x55');
    return out;
}
