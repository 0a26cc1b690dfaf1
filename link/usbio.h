#ifndef KESTRANE_LINK_USBIO_H
#define KESTRANE_LINK_USBIO_H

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
// REQUEST_DEV_DEP_MSG_IN and DEV_DEP_MSG_IN until the answer's end of message.
class UsbIO : public QObject {
    Q_OBJECT
public:
    // The most answer bytes one REQUEST_DEV_DEP_MSG_IN asks for.
    static constexpr quint32 readSize = 0x40000;
    static constexpr int headerSize = 12;
    // Room for the largest answer, a 1 MiB file, with margin.
    static constexpr int answerLimit = 2 * 1024 * 1024;

    struct BulkIn {
        QByteArray payload;
        bool endOfMessage = false;
    };

    explicit UsbIO(QObject* parent = nullptr);
    ~UsbIO() override;

    bool open(const char* first, const char* second);
    void close();
    // False when no device is open, the command did not go out or the exchange was stopped
    // before its request; the answer is empty whenever no valid answer came. Without a stop the
    // pause sleeps and the exchange runs to its end.
    bool query(const QByteArray& bytes, QByteArray* answer, const ExchangeStop* stop = nullptr);
    bool read(QByteArray* answer, const ExchangeStop* stop = nullptr);

    static quint8 nextTag(quint8 tag);
    static QByteArray packBulkOut(const QByteArray& bytes, quint8 tag, quint8 attributes);
    static QByteArray packRequestIn(quint8 tag, quint32 largest, bool termCharEnabled,
                                    char termChar);
    // Nothing when the transfer is shorter than a header or its tag bytes disagree.
    static std::optional<BulkIn> unpackBulkIn(const QByteArray& transfer);

    void setDevice(std::unique_ptr<UsbTmcDevice> next);
    // Test seams: the pause between command and request, and the bound of each read.
    void setPauseMs(int ms) { pauseMs = ms; }
    void setReadTimeoutMs(int ms) { readTimeoutMs = ms; }

private:
    quint8 advanceTag(int steps);
    bool fail(QByteArray* answer);

    std::unique_ptr<UsbTmcDevice> device;
    // One tag for the whole program: it keeps counting across opens and is never 0.
    quint8 tag = 1;
    int pauseMs = 200;
    // The longest answer time-out any command is given, so a slow module is not cut off.
    int readTimeoutMs = 20000;
};

#endif
