#include "link/usbtmcport.h"

#include "link/linklog.h"
#include "link/usbexchangethread.h"

#include <QMetaObject>

#include <utility>

usbTmcPort::usbTmcPort(QObject* parent)
    : QObject(parent),
      exchanges(std::make_unique<UsbExchangeThread>(
          usbIO,
          [this](quint32 generation, bool noAnswer, UsbIO::Exchange end, QByteArray answer) {
              // Posted to the window's thread, as the other links' answers come from its loop.
              QMetaObject::invokeMethod(
                  this,
                  [this, generation, noAnswer, end, answer = std::move(answer)] {
                      deliver(generation, noAnswer, end, answer);
                  },
                  Qt::QueuedConnection);
          })) {}

usbTmcPort::~usbTmcPort() = default;

bool usbTmcPort::open() {
    if (!exchanges->open("3399", "4E06")) {
        qCDebug(lcLink) << "打开失败!";
        opened = 0;
        return false;
    }
    qCDebug(lcLink) << "打开成功!";
    opened = 1;
    return true;
}

void usbTmcPort::close() {
    exchanges->close();
    opened = 0;
    emit closedOnPurpose();
}

void usbTmcPort::setNoAck(bool on) { noAck = on ? 1 : 0; }

bool usbTmcPort::isIdle() const { return exchanges->idle(); }

void usbTmcPort::send(QByteArray bytes) {
    qCDebug(lcLink) << "Send:" << FrameDump{bytes};
    exchanges->post(bytes, noAck != 0, answerPace);
}

void usbTmcPort::deliver(quint32 generation, bool noAnswer, UsbIO::Exchange end,
                         QByteArray answer) {
    // Sent before the last open or close: its answer would be taken for the next command's.
    if (generation != exchanges->generation())
        return;
    if (end == UsbIO::Exchange::DeviceLost) {
        // Closed here, a new generation: the exchanges queued behind fail no more, told once.
        qCDebug(lcLink) << "usbtmc device lost";
        exchanges->close();
        opened = 0;
        emit portLost();
        return;
    }
    if (noAnswer)
        return;
    if (answer.isEmpty()) {
        qCDebug(lcLink) << "Base uart time out";
        if (end == UsbIO::Exchange::CutAtDeadline)
            emit answerTooSlow();
        answer = "time out";
    } else {
        qCDebug(lcLink) << "receive:" << FrameDump{answer};
    }
    emit UsbReady(answer);
}
