#ifndef KESTRANE_TESTS_FAKEUSBTMCDEVICE_H
#define KESTRANE_TESTS_FAKEUSBTMCDEVICE_H

#include "link/usbtmcdevice.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMetaType>

#include <functional>
#include <mutex>
#include <utility>

class UsbIO;

// A USB-TMC module in memory: records every bulk-out transfer and answers each
// REQUEST_DEV_DEP_MSG_IN from a script, its answers read in order; with nothing scripted a read
// fails at once unless the fake is told to wait the read's time-out as a silent module does. A
// read that waits is not cut short, as a driver's is not. The link drives it from
// its own thread while the test reads it, so every member takes the fake's lock; the responder
// runs under it and may read the fake.
class FakeUsbTmcDevice : public UsbTmcDevice {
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
        // No transfer at all: the read times out.
        static Reply nothing() { return {}; }
    };
    using Responder = std::function<Reply(const QByteArray& request)>;

    FakeUsbTmcDevice();

    // Makes a fake, hands it to io and returns it; io owns it.
    static FakeUsbTmcDevice* installInto(UsbIO& io);

    void setOpenResult(bool ok);
    // Replies queued here answer the next requests in order; after them the responder answers.
    void queueReply(Reply reply);
    void setResponder(Responder responder);
    // A read with no answer waiting takes its whole time-out, as on a module that stays silent.
    void setSilenceTakesTimeout(bool on);
    // Each answer can be read only this long after its request, as from a slow module.
    void setReplyDelayMs(int ms);
    // A transfer the module still holds from an earlier request: read ahead of the next answer.
    void queueLateTransfer(QByteArray transfer);

    QList<QByteArray> writes() const;
    // The REQUEST_DEV_DEP_MSG_IN transfers among the writes.
    QList<QByteArray> requests() const;
    // Reads begun, the one still waiting included.
    int readCount() const;
    int lastReadTimeoutMs() const;
    // The longest time-out a read was given.
    int longestReadTimeoutMs() const;
    int abortCount() const;
    int closeCount() const;

    bool open(const QByteArray& first, const QByteArray& second) override;
    void close() override;
    bool isOpen() const override;
    bool bulkWrite(const QByteArray& bytes) override;
    BulkInTransfer bulkRead(int maxBytes, int timeoutMs) override;
    void abortBulkIn() override;

    // A DEV_DEP_MSG_IN as a module builds it.
    static QByteArray devDepMsgIn(quint8 tag, const QByteArray& payload, bool endOfMessage);

private:
    mutable std::recursive_mutex lock;
    bool silenceTakesTimeout = false;
    int closes = 0;
    bool openResult = true;
    bool opened = false;
    QList<Reply> replies;
    Responder respond;
    QList<QByteArray> written;
    struct Pending {
        QByteArray transfer;
        qint64 readyAtMs;
    };
    QElapsedTimer clock;
    int replyDelayMs = 0;
    QList<Pending> pending;
    int reads = 0;
    int lastTimeoutMs = 0;
    int longestTimeoutMs = 0;
    int aborts = 0;
};

Q_DECLARE_METATYPE(FakeUsbTmcDevice::Reply)

#endif
