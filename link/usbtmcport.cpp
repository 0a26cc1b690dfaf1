#include "link/usbtmcport.h"

#include "link/linklog.h"

#include <QMetaObject>

usbTmcPort::usbTmcPort(QObject* parent) : QObject(parent) {}

bool usbTmcPort::open() {
    ++generation;
    if (!usbIO.open("3399", "4E06")) {
        qCDebug(lcLink) << "打开失败!";
        opened = 0;
        return false;
    }
    qCDebug(lcLink) << "打开成功!";
    opened = 1;
    return true;
}

void usbTmcPort::close() {
    usbIO.close();
    opened = 0;
    ++generation;
    emit closedOnPurpose();
}

void usbTmcPort::setNoAck(bool on) { noAck = on ? 1 : 0; }

void usbTmcPort::send(QByteArray bytes) {
    usbIO.query(bytes, &receiveBuffer);
    qCDebug(lcLink) << "Send:" << FrameDump{bytes};
    if (noAck) {
        receiveBuffer.clear();
        return;
    }
    if (receiveBuffer.isEmpty()) {
        qCDebug(lcLink) << "Base uart time out";
        receiveBuffer = "time out";
    } else {
        qCDebug(lcLink) << "receive:" << FrameDump{receiveBuffer};
    }
    QByteArray answer;
    answer.swap(receiveBuffer);
    // Emitted only after send has returned, so the scheduler never handles an answer (and sends
    // the next command) inside its own write.
    QMetaObject::invokeMethod(
        this,
        [this, answer, sentOn = generation] {
            if (sentOn == generation)
                emit UsbReady(answer);
        },
        Qt::QueuedConnection);
}
