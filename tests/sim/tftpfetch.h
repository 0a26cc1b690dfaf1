#ifndef KESTRANE_TESTS_SIM_TFTPFETCH_H
#define KESTRANE_TESTS_SIM_TFTPFETCH_H

#include <QString>
#include <QStringList>

// Runs the project's TFTP client program the way the application does and returns its output.
QString runTftpClient(const QStringList& arguments);
// Fetches a file from 127.0.0.1:port into `local`; true when the client reports success.
bool tftpGet(quint16 port, const QString& remote, const QString& local);
bool tftpPut(quint16 port, const QString& remote, const QString& local);

#endif
