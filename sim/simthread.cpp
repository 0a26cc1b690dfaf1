/*
 * Hosts the engine as a local of run(), so it is built, served and destroyed on one thread.
 * begin() waits on a condition until run() has published the endpoints, and later calls reach the
 * engine as events queued to its thread, through a pointer guarded by the mutex.
 */
#include "sim/simthread.h"

#include "sim/simengine.h"

#include <QMutexLocker>

namespace sim {

SimThread::SimThread(const Scenario& scenario, RequestLog& log,
                     std::function<void(const LogEntry&)> notify)
    : scenario(scenario), log(log), notify(std::move(notify)) {}

SimThread::~SimThread() { end(); }

bool SimThread::begin(int timeoutMs, Endpoints& endpoints) {
    start();
    QMutexLocker lock(&mutex);
    // A wake-up without ready set just waits again, with the full timeout each time.
    while (!ready) {
        if (!bound.wait(&mutex, timeoutMs)) {
            endpoints.error = "the simulator thread did not start";
            return false;
        }
    }
    endpoints = result;
    return result.opened;
}

void SimThread::end() {
    quit();
    wait();
}

void SimThread::onEngine(std::function<void(SimEngine&)> step) {
    QMutexLocker lock(&mutex);
    if (runningEngine) {
        // The lock keeps the engine alive while the event is posted; Qt drops events still queued
        // for a destroyed object.
        SimEngine* const target = runningEngine;
        QMetaObject::invokeMethod(
            target, [target, step] { step(*target); }, Qt::QueuedConnection);
    }
}

void SimThread::pushUnasked(quint32 id) {
    onEngine([id](SimEngine& engine) { engine.pushUnasked(id); });
}

void SimThread::hangUpSerial() {
    onEngine([](SimEngine& engine) { engine.hangUpSerial(); });
}

void SimThread::run() {
    SimEngine engine(scenario, log, notify);
    Endpoints endpoints;
    endpoints.opened = engine.open(&endpoints.error);
    endpoints.tcpPort = engine.tcpPort();
    endpoints.tftpPort = engine.tftpPort();
    endpoints.serialPath = engine.serialPath();
    {
        QMutexLocker lock(&mutex);
        result = endpoints;
        ready = true;
        runningEngine = endpoints.opened ? &engine : nullptr;
        bound.wakeAll();
    }
    if (endpoints.opened)
        exec();
    // Declared after the engine, the lock is released before the engine is destroyed, and by then
    // the pointer is already null.
    QMutexLocker lock(&mutex);
    runningEngine = nullptr;
}

} // namespace sim
