/*
 * Runs the external TFTP client as a child process and takes success from the text it prints, so
 * its exit code plays no part in the verdict.
 */
#include "tftpfetch.h"

#include <QProcess>

QString runTftpClient(const QStringList& arguments) {
    QProcess process;
    process.start(MYCLIENT_PROGRAM, arguments, QIODevice::ReadWrite);
    // An empty text holds neither success phrase, so a client that cannot start counts as a failed
    // transfer.
    if (!process.waitForStarted(30000))
        return QString();
    process.waitForFinished(30000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

bool tftpGet(quint16 port, const QString& remote, const QString& local) {
    return runTftpClient({"127.0.0.1", QString::number(port), "get", remote, local})
        .contains("Get successfully");
}

bool tftpPut(quint16 port, const QString& remote, const QString& local) {
    return runTftpClient({"127.0.0.1", QString::number(port), "put", remote, local})
        .contains("Sent successfully");
}
