/*
 * Wraps commands in USB-TMC bulk messages, sends them through the platform's device and gathers
 * the answer from as many parts as it takes. query() sends the command, pauses and calls read(),
 * which sends one request per part and appends payloads until one carries the end-of-message bit.
 * Commands and requests draw their tags from one counter, and read() compares tags to tell its own
 * part from a stale one. Once read() has tried its first request, each failure leaves through
 * fail(), so a partial answer is not handed out.
 */
#include "link/usbio.h"

#include "link/linklog.h"
#include "link/linuxusbtmcdevice.h"
#include "link/windowsusbtmcdevice.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtEndian>

#include <algorithm>

namespace {

constexpr quint8 devDepMsgOut = 1;
constexpr quint8 requestDevDepMsgIn = 2;
constexpr quint8 endOfMessage = 0x01;

std::unique_ptr<UsbTmcDevice> platformDevice() {
#ifdef Q_OS_WIN
    return std::make_unique<WindowsUsbTmcDevice>();
#else
    return std::make_unique<LinuxUsbTmcDevice>();
#endif
}

// The first four bytes every bulk message starts with.
void putHeaderStart(uchar* header, quint8 msgId, quint8 tag) {
    header[0] = msgId;
    header[1] = tag;
    // The complement lets a receiver check the tag: tag 1 is followed by 0xFE. unpackBulkIn()
    // makes the same check on what comes in.
    header[2] = static_cast<quint8>(~tag);
    header[3] = 0;
}

} // namespace

UsbIO::UsbIO(QObject* parent) : QObject(parent), device(platformDevice()) {}

UsbIO::~UsbIO() { close(); }

void UsbIO::setDevice(std::unique_ptr<UsbTmcDevice> next) {
    close();
    device = std::move(next);
}

bool UsbIO::open(const char* first, const char* second) {
    return device && device->open(QByteArray(first), QByteArray(second));
}

void UsbIO::close() {
    if (device && device->isOpen())
        device->close();
}

void UsbIO::wake() {
    if (device)
        device->wake();
}

quint8 UsbIO::nextTag(quint8 tag) {
    const quint8 next = static_cast<quint8>(tag + 1);
    // After 255 the byte wraps to 0, which is skipped, so 1 follows.
    return next == 0 ? 1 : next;
}

quint8 UsbIO::advanceTag(int steps) {
    for (int i = 0; i < steps; ++i)
        tag = nextTag(tag);
    return tag;
}

QByteArray UsbIO::packBulkOut(const QByteArray& bytes, quint8 tag, quint8 attributes) {
    // Fills the message up to a multiple of four; the header is 12 bytes and needs none. Five
    // command bytes get 3 bytes of padding, 20 in all, while eight get none.
    const int padding = (4 - bytes.size() % 4) % 4;
    QByteArray out(headerSize + bytes.size() + padding, '\0');
    uchar* header = reinterpret_cast<uchar*>(out.data());
    putHeaderStart(header, devDepMsgOut, tag);
    // The size counts the command alone, 5 in the example above, so the padding is not read as
    // part of it.
    qToLittleEndian<quint32>(static_cast<quint32>(bytes.size()), header + 4);
    header[8] = attributes;
    out.replace(headerSize, bytes.size(), bytes);
    return out;
}

QByteArray UsbIO::packRequestIn(quint8 tag, quint32 largest, bool termCharEnabled, char termChar) {
    QByteArray out(headerSize, '\0');
    uchar* header = reinterpret_cast<uchar*>(out.data());
    putHeaderStart(header, requestDevDepMsgIn, tag);
    qToLittleEndian<quint32>(largest, header + 4);
    header[8] = termCharEnabled ? 0x02 : 0x00;
    header[9] = static_cast<uchar>(termChar);
    return out;
}

std::optional<UsbIO::BulkIn> UsbIO::unpackBulkIn(const QByteArray& transfer) {
    if (transfer.size() < headerSize)
        return std::nullopt;
    const uchar* header = reinterpret_cast<const uchar*>(transfer.constData());
    if (header[1] != static_cast<quint8>(~header[2]))
        return std::nullopt;
    // Alignment bytes and whatever else follows TransferSize are not part of the answer.
    const quint32 transferSize = qFromLittleEndian<quint32>(header + 4);
    const quint32 available = static_cast<quint32>(transfer.size() - headerSize);
    // The size in the header is only a claim: if it says 100 and 40 bytes came, 40 are taken. The
    // minimum also keeps the cast to int in range.
    const int take = static_cast<int>(qMin(transferSize, available));
    return BulkIn{transfer.mid(headerSize, take), (header[8] & endOfMessage) != 0, header[1]};
}

UsbIO::Exchange UsbIO::query(const QByteArray& bytes, QByteArray* answer,
                             const ExchangeStop* stop, const AnswerDeadline& pace) {
    answer->clear();
    if (!device || !device->isOpen())
        return Exchange::NotSent;
    if (!device->bulkWrite(packBulkOut(bytes, advanceTag(1), endOfMessage)))
        return device->gone() ? Exchange::DeviceLost : Exchange::NotSent;
    if (pauseMs > 0) {
        if (!stop)
            QThread::msleep(static_cast<unsigned long>(pauseMs));
        else if (!stop->pause(pauseMs))
            return Exchange::NotSent;
    }
    const Exchange end = read(answer, stop, pace);
    qCDebug(lcLink) << "read total len" << answer->size();
    return end;
}

UsbIO::Exchange UsbIO::read(QByteArray* answer, const ExchangeStop* stop,
                            const AnswerDeadline& pace) {
    answer->clear();
    if (!device || !device->isOpen())
        return Exchange::NotSent;
    // Nothing is asked for before the first request; after it the module may still hold the
    // rest of the message.
    if (stop && stop->requested())
        return Exchange::NotSent;
    // Steps by two: a command sent with tag 2 is followed by requests with tags 4, 6 and so on.
    // The value is kept to match against the part that comes back.
    quint8 requestTag = advanceTag(2);
    if (!device->bulkWrite(packRequestIn(requestTag, readSize, false, 0)))
        return fail(answer);
    QElapsedTimer clock;
    clock.start();
    // Until the first part the read time-out, from it the answer's deadline.
    qint64 firstPartAt = -1;
    qint64 endAt = readTimeoutMs;
    for (;;) {
        if (stop && stop->requested())
            return fail(answer);
        const qint64 left = endAt - clock.elapsed();
        if (left <= 0) {
            // No first part means the read time-out ran out, which is NoAnswer; otherwise the
            // answer had begun and was cut.
            if (firstPartAt < 0)
                return fail(answer);
            qCDebug(lcLink) << "answer not ended within its deadline after" << answer->size()
                            << "bytes";
            return fail(answer, Exchange::CutAtDeadline);
        }
        // The wait is the shorter of the slice and the time left: with 30 ms left and a 100 ms
        // slice it is 30 ms.
        const BulkInTransfer transfer = device->bulkRead(headerSize + static_cast<int>(readSize),
                                                         int(std::min<qint64>(left, sliceMs)));
        // A wake() ends up here too, and the next turn of the loop looks at the stop and the
        // deadline.
        if (transfer.status == BulkInTransfer::Status::TimedOut)
            continue;
        if (transfer.status != BulkInTransfer::Status::Received) {
            qCDebug(lcLink) << "Read error";
            return fail(answer, device->gone() ? Exchange::DeviceLost : Exchange::NoAnswer);
        }
        qCDebug(lcLink) << "Read" << transfer.bytes.size() << "bytes from file.";
        const std::optional<BulkIn> part = unpackBulkIn(transfer.bytes);
        if (!part) {
            qCDebug(lcLink) << "tmc recv error";
            return fail(answer);
        }
        // An earlier request's answer, come late: this request's own is still to come.
        if (part->tag != requestTag) {
            qCDebug(lcLink) << "answer to tag" << part->tag << "dropped, waiting for"
                            << requestTag;
            // No new request is sent and endAt stays as it was, so stale parts cannot stretch the
            // wait.
            continue;
        }
        // Compared by subtraction before appending, so the answer never grows past the limit.
        // Eight full parts of 256 KiB fill the 2 MiB exactly, and the eighth is accepted if it
        // ends the message.
        if (part->payload.size() > answerLimit - answer->size())
            return fail(answer);
        answer->append(part->payload);
        qCDebug(lcLink) << "total recv " << answer->size() << "bytes";
        if (firstPartAt < 0)
            firstPartAt = clock.elapsed();
        // Computed again after each part from all bytes so far, but counted from the first part.
        // If that came at 300 ms and the pace allows 2000 ms, the end is at 2300 ms, however late
        // the newest part is.
        endAt = firstPartAt + pace.after(*answer);
        if (part->endOfMessage)
            return Exchange::Answered;
        // Another part would pass the limit, and an empty part without EOM never ends.
        if (answer->size() >= answerLimit || part->payload.isEmpty())
            return fail(answer);
        requestTag = advanceTag(2);
        if (!device->bulkWrite(packRequestIn(requestTag, readSize, false, 0)))
            return fail(answer);
    }
}

// Whatever the module still holds for this exchange must not become the next command's answer.
UsbIO::Exchange UsbIO::fail(QByteArray* answer, Exchange end) {
    // A lost device overrides the reason the caller gave, and there is nothing left to abort on
    // it.
    if (device->gone())
        end = Exchange::DeviceLost;
    else
        device->abortBulkIn();
    answer->clear();
    return end;
}
