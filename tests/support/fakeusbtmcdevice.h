#ifndef KESTRANE_TESTS_FAKEUSBTMCDEVICE_H
#define KESTRANE_TESTS_FAKEUSBTMCDEVICE_H

#include "link/usbtmcdevice.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>

#include <functional>
#include <utility>

class UsbIO;

// A USB-TMC module in memory: records every bulk-out transfer and answers each
// REQUEST_DEV_DEP_MSG_IN from a script; with nothing scripted a read times out.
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

    // Makes a fake, hands it to io and returns it; io owns it.
    static FakeUsbTmcDevice* installInto(UsbIO& io);

    void setOpenResult(bool ok) { openResult = ok; }
    // Replies queued here answer the next requests in order; after them the responder answers.
    void queueReply(Reply reply) { replies.append(std::move(reply)); }
    void setResponder(Responder responder) { respond = std::move(responder); }

    const QList<QByteArray>& writes() const { return written; }
    // The REQUEST_DEV_DEP_MSG_IN transfers among the writes.
    QList<QByteArray> requests() const;
    int readCount() const { return reads; }
    int lastReadTimeoutMs() const { return lastTimeoutMs; }
    int abortCount() const { return aborts; }

    bool open(const QByteArray& first, const QByteArray& second) override;
    void close() override { opened = false; }
    bool isOpen() const override { return opened; }
    bool bulkWrite(const QByteArray& bytes) override;
    std::optional<QByteArray> bulkRead(int maxBytes, int timeoutMs) override;
    void abortBulkIn() override;

    // A DEV_DEP_MSG_IN as a module builds it.
    static QByteArray devDepMsgIn(quint8 tag, const QByteArray& payload, bool endOfMessage);

private:
    bool openResult = true;
    bool opened = false;
    QList<Reply> replies;
    Responder respond;
    QList<QByteArray> written;
    std::optional<QByteArray> pending;
    int reads = 0;
    int lastTimeoutMs = 0;
    int aborts = 0;
};

Q_DECLARE_METATYPE(FakeUsbTmcDevice::Reply)

#endif
