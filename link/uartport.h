#ifndef KESTRANE_LINK_UARTPORT_H
#define KESTRANE_LINK_UARTPORT_H

#include "link/answerdeadline.h"

#include <QByteArray>
#include <QSerialPort>
#include <QStringList>

class AnswerFramer;

// Serial link to the module; the work goes through an inner port.
class uartPort : public QSerialPort {
    Q_OBJECT
public:
    explicit uartPort(QObject* parent = nullptr);

    QStringList portNames;

    void refreshPorts();
    bool openPort(int index);
    void closePort();
    void setBaudRate(int baud);
    void send(QByteArray bytes);
    // What bounds the answers of the next sends, as on the other links; the rate stays the
    // link's own.
    void setAnswerPace(const AnswerDeadline& pace);
    void setNoAck(bool on);
    // After a frame that was no answer: the wait armed by the last send goes on to its end.
    void keepAnswerWait();

signals:
    void ackRight();
    void UartReady(QByteArray answer);
    // The open port failed (hang-up, unplugged adapter) and has been closed. Said once per open.
    void portLost();
    // The module's answer never fell quiet and the port was closed for it.
    void answerCut();
    // The answer was dropped at its deadline; the time-out that follows is the command's last.
    void answerTooSlow();
    // The program closed the port: nothing sent over it will be answered.
    void closedOnPurpose();

public slots:
    void isTimeout();
    void UartRead();
    void UartReadFinish();

private:
    void portError(QSerialPort::SerialPortError error);

    QSerialPort* port;
    AnswerFramer* framer;
    bool lossPending = false;
    int openCount = 0;
};

#endif
