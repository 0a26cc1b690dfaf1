#ifndef KESTRANE_LINK_UARTPORT_H
#define KESTRANE_LINK_UARTPORT_H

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
    void setTimeout(int ms);
    void setIdleGap(int ms);
    void setNoAck(bool on);

signals:
    void ackRight();
    void UartReady(QByteArray answer);

public slots:
    void isTimeout();
    void UartRead();
    void UartReadFinish();

private:
    QSerialPort* port;
    AnswerFramer* framer;
};

#endif
