#ifndef KESTRANE_LINK_USBIO_H
#define KESTRANE_LINK_USBIO_H

#include "link/answerdeadline.h"
#include "link/usbtmcdevice.h"

#include <QByteArray>
#include <QObject>

#include <memory>
#include <optional>

// Lets whoever runs an exchange stop it between its transfers; asked on the exchange's thread.
class ExchangeStop {
public:
    virtual ~ExchangeStop() = default;
    virtual bool requested() const = 0;
    // Sleeps ms unless a stop comes first; false when it did.
    virtual bool pause(int ms) const = 0;
};

// USB-TMC messages and the exchange of one command: DEV_DEP_MSG_OUT, a pause, then
// REQUEST_DEV_DEP_MSG_IN and DEV_DEP_MSG_IN until the answer's end of message. The first part
// is waited for up to the read time-out; from it the whole answer has the command's deadline,
// as on the other links, whatever the size of its parts. Only a part with the request's tag is
// the answer: one the module still held from an earlier request is dropped.
class UsbIO : public QObject {
    Q_OBJECT
public:
    // The most answer bytes one REQUEST_DEV_DEP_MSG_IN asks for.
    static constexpr quint32 readSize = 0x40000;
    static constexpr int headerSize = 12;
    // Room for the largest answer, a 1 MiB file, with margin.
    static constexpr int answerLimit = 2 * 1024 * 1024;

    // Reads wait in slices this long, so the deadline is seen within one slice and a stop
    // that no wake-up reached as well; a slice's end loses nothing of a transfer under way.
    static constexpr int readSliceMs = 100;

    struct BulkIn {
        QByteArray payload;
        bool endOfMessage = false;
        quint8 tag = 0;
    };

    // How an exchange ended.
    enum class Exchange : quint8 {
        NotSent,       // no device, the command did not go out, or stopped before its request
        Answered,      // the answer is whole
        NoAnswer,      // no valid answer came: none in time, a broken part, a stop
        CutAtDeadline, // the answer began but did not end within its deadline
        DeviceLost,    // the device is gone: every transfer fails
    };

    explicit UsbIO(QObject* parent = nullptr);
    ~UsbIO() override;

    bool open(const char* first, const char* second);
    void close();
    // From any thread: a read waiting on the device returns now, to see its stop.
    void wake();
    // The answer is empty unless the exchange was Answered. Without a stop the pause sleeps and
    // the exchange runs to its end.
    Exchange query(const QByteArray& bytes, QByteArray* answer, const ExchangeStop* stop = nullptr,
                   const AnswerDeadline& pace = {});
    Exchange read(QByteArray* answer, const ExchangeStop* stop = nullptr,
                  const AnswerDeadline& pace = {});

    static quint8 nextTag(quint8 tag);
    static QByteArray packBulkOut(const QByteArray& bytes, quint8 tag, quint8 attributes);
    static QByteArray packRequestIn(quint8 tag, quint32 largest, bool termCharEnabled,
                                    char termChar);
    // Nothing when the transfer is shorter than a header or its tag bytes disagree.
    static std::optional<BulkIn> unpackBulkIn(const QByteArray& transfer);

    void setDevice(std::unique_ptr<UsbTmcDevice> next);
    // Test seams: the pause between command and request, the wait for the first part and the
    // slice of each read.
    void setPauseMs(int ms) { pauseMs = ms; }
    void setReadTimeoutMs(int ms) { readTimeoutMs = ms; }
    void setReadSliceMs(int ms) { sliceMs = ms; }

private:
    quint8 advanceTag(int steps);
    Exchange fail(QByteArray* answer, Exchange end = Exchange::NoAnswer);

    std::unique_ptr<UsbTmcDevice> device;
    // One tag for the whole program: it keeps counting across opens and is never 0.
    quint8 tag = 1;
    int pauseMs = 200;
    // The longest answer time-out any command is given, so a slow module is not cut off.
    int readTimeoutMs = 20000;
    int sliceMs = readSliceMs;
};

#endif
