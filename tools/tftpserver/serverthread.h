#ifndef KESTRANE_TOOLS_TFTPSERVER_SERVERTHREAD_H
#define KESTRANE_TOOLS_TFTPSERVER_SERVERTHREAD_H

#include "tools/tftpserver/tftpfaults.h"

#include <QByteArray>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>

class TftpServer;
class TftpServerState;

// Runs a TftpServer on 127.0.0.1 in its own thread, so a caller that blocks (waitForFinished,
// a fetch) is still answered.
class ServerThread {
public:
    explicit ServerThread(const TftpFaults& faults = TftpFaults());
    ~ServerThread();
    ServerThread(const ServerThread&) = delete;
    ServerThread& operator=(const ServerThread&) = delete;

    // Safe while running; faults apply to requests that arrive afterwards.
    void setFaults(const TftpFaults& faults);
    void setFile(const QString& name, const QByteArray& bytes);
    // Uploads under names the filter refuses get ERROR 2; safe while running.
    void setWriteFilter(std::function<bool(const QString& name)> filter);
    bool hasFile(const QString& name) const;
    QByteArray file(const QString& name) const;
    TftpServerCounters counters() const;

    bool start();
    void stop();
    quint16 port() const { return boundPort; }

private:
    std::shared_ptr<TftpServerState> state;
    QThread thread;
    TftpServer* server = nullptr;
    quint16 boundPort = 0;
};

#endif
