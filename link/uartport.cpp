#include "uartport.h"

#include "answerframer.h"
#include "link/linklog.h"
#include "waitingbytes.h"

#include <QSerialPortInfo>

uartPort::uartPort(QObject* parent)
    : QSerialPort(parent), port(new QSerialPort(this)),
      framer(new AnswerFramer("Base uart time out", "receive:", this)) {
    connect(port, &QSerialPort::readyRead, this, &uartPort::UartRead);
    connect(framer, &AnswerFramer::firstBytes, this, &uartPort::ackRight);
    connect(framer, &AnswerFramer::answer, this, &uartPort::UartReady);
    connect(framer, &AnswerFramer::lateAnswerDropped, this, &uartPort::answerTooSlow);
    framer->setWaitingReader([this]() -> qint64 {
        if (!port->isOpen())
            return 0;
        UartRead();
        // Bytes still in the system are read at the port's next notification.
        return portBytesWaiting(port->handle());
    });
    connect(port, &QSerialPort::errorOccurred, this, &uartPort::portError);
    connect(framer, &AnswerFramer::answerNeverEnded, this, [this] {
        // A module that never falls quiet holds the port as surely as a failed one.
        if (!port->isOpen())
            return;
        port->close();
        framer->reset();
        emit answerCut();
    });
}

void uartPort::portError(QSerialPort::SerialPortError error) {
    // A silent module keeps its answer time-outs; only a failing port is a lost link. The port
    // reports a hung-up line on every read notification, so one close is queued and the rest
    // of the burst is ignored.
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError || !port->isOpen() ||
        lossPending)
        return;
    lossPending = true;
    qCDebug(lcLink) << "serial port failed:" << port->errorString();
    // Closed from the event loop, not from inside the port's own notification; a port opened
    // again meanwhile is not the one that failed.
    const int failedOpen = openCount;
    QMetaObject::invokeMethod(
        this,
        [this, failedOpen] {
            lossPending = false;
            if (failedOpen != openCount || !port->isOpen())
                return;
            // What came before the failure is handed over before the loss is told.
            UartRead();
            framer->handOverBeforeClose();
            port->close();
            framer->reset();
            emit portLost();
        },
        Qt::QueuedConnection);
}

void uartPort::refreshPorts() {
    portNames.clear();
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : ports) {
        qCDebug(lcLink) << "serialname" << info.portName();
        portNames.append(info.portName());
    }
}

bool uartPort::openPort(int index) {
    if (port->isOpen()) {
        // Cleared before closing: a closed port has no buffers to clear.
        port->clear(QSerialPort::AllDirections);
        port->close();
    }
    framer->reset();
    const QString name = index >= 0 && index < portNames.size() ? portNames.at(index) : QString();
    if (name.isEmpty()) {
        qCDebug(lcLink) << name << "打开失败!";
        return false;
    }
    port->setPortName(name);
    if (!port->open(QIODevice::ReadWrite)) {
        qCDebug(lcLink) << name << "打开失败!";
        return false;
    }
    qCDebug(lcLink) << name << "打开成功!";
    ++openCount;
    return true;
}

void uartPort::closePort() {
    if (port->isOpen())
        port->close();
    framer->reset();
    emit closedOnPurpose();
}

void uartPort::setBaudRate(int baud) {
    port->setBaudRate(baud, QSerialPort::AllDirections);
    port->setDataBits(QSerialPort::Data8);
    port->setFlowControl(QSerialPort::NoFlowControl);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    // Ten bits a byte: start, eight data bits, stop.
    framer->setByteRate(baud / 10);
}

void uartPort::send(QByteArray bytes) {
    framer->armAnswerWait();
    if (port->isOpen()) {
        port->write(bytes);
        // Bounded at 30 s and kept as the link has always had it: the answer wait is armed, so
        // the command must be out before its time-out can mean anything.
        port->waitForBytesWritten(30000);
    }
    qCDebug(lcLink) << "Send:" << FrameDump{bytes};
}

void uartPort::setAnswerPace(const AnswerDeadline& pace) { framer->setAnswerPace(pace); }

void uartPort::setNoAck(bool on) { framer->setNoAck(on); }

void uartPort::keepAnswerWait() { framer->resumeAnswerWait(); }

void uartPort::isTimeout() { framer->resolveAnswerWait(); }

void uartPort::UartRead() { framer->bytesArrived(port->readAll()); }

void uartPort::UartReadFinish() { framer->flushAnswer(); }
