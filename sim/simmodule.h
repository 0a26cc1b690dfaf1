#ifndef KESTRANE_SIM_SIMMODULE_H
#define KESTRANE_SIM_SIMMODULE_H

#include "sim/requestlog.h"
#include "sim/scenario.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace sim {

class SimThread;

// One simulated OTDR module on 127.0.0.1: TCP, TFTP and optionally a pty, all served from its
// own thread, so a caller that blocks (a TCP connect, a fetch, a serial write) is still answered.
class SimModule : public QObject {
    Q_OBJECT
public:
    explicit SimModule(const Scenario& scenario, QObject* parent = nullptr);
    ~SimModule() override;

    bool start(QString* error = nullptr);
    // Joins the thread; safe to call twice.
    void stop();

    quint16 tcpPort() const { return tcp; }
    quint16 tftpPort() const { return tftp; }
    QString serialPath() const { return serial; }

    QList<LogEntry> requests() const { return log.entries(); }
    bool waitForRequest(const std::function<bool(const LogEntry&)>& predicate, int timeoutMs) {
        return log.waitFor(predicate, timeoutMs);
    }
    QStringList violations() const { return log.violations(); }
    QByteArray lastSor() const { return log.lastSor(); }
    QList<QByteArray> uploads() const { return log.uploads(); }
    int ackCount() const { return log.ackCount(); }
    // TAMREK: frames the module sent that still wait for the program's acknowledgement.
    int awaitingAck() const { return log.awaitingAck(); }
    // Every write the module made, with the time it made it.
    QList<WriteEntry> writes() const { return log.writes(); }
    // TAMREK: the module sends the frame `id` by itself, as soon as its thread gets to it.
    void pushUnasked(quint32 id);
    // The pty is closed, as when the PC's serial adapter is pulled; TCP and TFTP go on.
    void hangUpSerial();

signals:
    // Emitted on the simulator's thread; receivers elsewhere get it queued.
    void requestLogged(const sim::LogEntry& entry);

private:
    const Scenario scenario;
    RequestLog log;
    std::unique_ptr<SimThread> thread;
    quint16 tcp = 0;
    quint16 tftp = 0;
    QString serial;
};

} // namespace sim

#endif
