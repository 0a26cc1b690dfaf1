#ifndef KESTRANE_LINK_USBTMCPORT_H
#define KESTRANE_LINK_USBTMCPORT_H

#include "link/usbio.h"

#include <QByteArray>
#include <QObject>

// USB-TMC link to the module. The exchange runs inside send; the answer follows from the event
// loop like that of the other links.
class usbTmcPort : public QObject {
    Q_OBJECT
public:
    explicit usbTmcPort(QObject* parent = nullptr);

    bool open();
    void close();
    void send(QByteArray bytes);
    void setNoAck(bool on);

    UsbIO& io() { return usbIO; }

signals:
    void ackRight();
    void UsbReady(QByteArray answer);
    // The program closed the device: nothing sent over it will be answered.
    void closedOnPurpose();

public slots:
    // Kept alike to the serial link's; this link needs no timers, so nothing connects them.
    void isTimeout() {}
    void UartRead() {}
    void UartReadFinish() {}

private:
    UsbIO usbIO;
    QByteArray receiveBuffer;
    quint8 noAck = 0;
    int opened = 0;
    // Counts opens and closes: an answer still queued from an earlier one is not delivered.
    quint32 generation = 0;
};

#endif
