#ifndef KESTRANE_LINK_WAITINGBYTES_H
#define KESTRANE_LINK_WAITINGBYTES_H

#include <QSerialPort>
#include <QtGlobal>

#include <utility>

// The system's own handle of an open port (its Handle type is private to QSerialPort).
using PortHandle = decltype(std::declval<QSerialPort&>().handle());

// Bytes the system has already received for a socket or a serial port that the program has not
// read yet; 0 when there are none or it cannot tell.
qint64 socketBytesWaiting(qintptr socket);
qint64 portBytesWaiting(PortHandle port);

#endif
