#include "tests/support/fakeusbtmcdevice.h"

#include "link/usbio.h"

#include <memory>

FakeUsbTmcDevice* FakeUsbTmcDevice::installInto(UsbIO& io) {
    auto fake = std::make_unique<FakeUsbTmcDevice>();
    FakeUsbTmcDevice* const raw = fake.get();
    io.setDevice(std::move(fake));
    return raw;
}

QList<QByteArray> FakeUsbTmcDevice::requests() const {
    QList<QByteArray> out;
    for (const QByteArray& w : written)
        if (!w.isEmpty() && w.at(0) == 2)
            out.append(w);
    return out;
}

bool FakeUsbTmcDevice::open(const QByteArray&, const QByteArray&) {
    opened = openResult;
    return opened;
}

bool FakeUsbTmcDevice::bulkWrite(const QByteArray& bytes) {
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
    switch (reply.kind) {
    case Reply::Nothing:
        pending.reset();
        break;
    case Reply::Payload:
        pending = devDepMsgIn(tag, reply.bytes, reply.endOfMessage);
        break;
    case Reply::Raw:
        pending = reply.bytes;
        break;
    }
    return true;
}

std::optional<QByteArray> FakeUsbTmcDevice::bulkRead(int maxBytes, int timeoutMs) {
    ++reads;
    lastTimeoutMs = timeoutMs;
    if (!opened || !pending)
        return std::nullopt;
    // Like a device, never more than the read asked for.
    const QByteArray transfer = pending->left(maxBytes);
    pending.reset();
    return transfer;
}

void FakeUsbTmcDevice::abortBulkIn() {
    ++aborts;
    pending.reset();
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
