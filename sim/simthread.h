#ifndef KESTRANE_SIM_SIMTHREAD_H
#define KESTRANE_SIM_SIMTHREAD_H

#include "sim/requestlog.h"
#include "sim/scenario.h"

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <functional>

namespace sim {

class SimEngine;

// The simulator's own thread: the engine is made, bound and destroyed on it, so every socket
// and timer lives and dies where its events run.
class SimThread : public QThread {
    Q_OBJECT
public:
    struct Endpoints {
        bool opened = false;
        QString error;
        quint16 tcpPort = 0;
        quint16 tftpPort = 0;
        QString serialPath;
    };

    SimThread(const Scenario& scenario, RequestLog& log,
              std::function<void(const LogEntry&)> notify);
    ~SimThread() override;

    // Starts the thread and waits for the engine to bind; false (and the reason) otherwise.
    bool begin(int timeoutMs, Endpoints& endpoints);
    void end();
    // Run SimEngine::pushUnasked and hangUpSerial on the thread; nothing once the engine is
    // gone.
    void pushUnasked(quint32 id);
    void hangUpSerial();

protected:
    void run() override;

private:
    // Runs `step` on the engine on its thread, if it runs.
    void onEngine(std::function<void(SimEngine&)> step);

    const Scenario scenario;
    RequestLog& log;
    const std::function<void(const LogEntry&)> notify;
    QMutex mutex;
    QWaitCondition bound;
    bool ready = false;
    Endpoints result;
    SimEngine* runningEngine = nullptr; // guarded by mutex; set while the engine runs
};

} // namespace sim

#endif
