#ifndef KESTRANE_LINK_USBTMCPORT_H
#define KESTRANE_LINK_USBTMCPORT_H

#include "link/usbio.h"

#include <QByteArray>
#include <QObject>

#include <memory>

class UsbExchangeThread;

// USB-TMC link to the module. The exchanges run on the link's own thread, one at a time; the
// answer follows from the window's event loop like that of the other links.
class usbTmcPort : public QObject {
    Q_OBJECT
public:
    explicit usbTmcPort(QObject* parent = nullptr);
    // Ends a running exchange at its next step, within one transfer's time-out.
    ~usbTmcPort() override;

    bool open();
    void close();
    // Returns at once; a send made while an exchange runs waits behind it.
    void send(QByteArray bytes);
    void setNoAck(bool on);
    // What bounds the answers of the next sends, as on the other links.
    void setAnswerPace(const AnswerDeadline& pace) { answerPace = pace; }
    // No exchange runs and none waits; its answer may still be on its way to the event loop.
    bool isIdle() const;

    // Set its device and seams only while the link is idle.
    UsbIO& io() { return usbIO; }

signals:
    void ackRight();
    void UsbReady(QByteArray answer);
    // The program closed the device: nothing sent over it will be answered.
    void closedOnPurpose();
    // The device failed or went away: the link is closed, its exchanges dropped. Said once.
    void portLost();
    // Said just before the time-out of an answer that began but did not end within its
    // deadline: sent again, the command would be answered as slowly.
    void answerTooSlow();

public slots:
    // Kept alike to the serial link's; this link needs no timers, so nothing connects them.
    void isTimeout() {}
    void UartRead() {}
    void UartReadFinish() {}

private:
    void deliver(quint32 generation, bool noAnswer, UsbIO::Exchange end, QByteArray answer);

    UsbIO usbIO;
    AnswerDeadline answerPace;
    quint8 noAck = 0;
    int opened = 0;
    // After usbIO, so it is stopped and joined before the device goes.
    std::unique_ptr<UsbExchangeThread> exchanges;
};

#endif
