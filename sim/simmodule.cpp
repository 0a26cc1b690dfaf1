/*
 * Owns the simulated module's thread and passes requests on to it. start() blocks until that
 * thread has bound its endpoints or failed, then keeps copies of them for the getters. The log is
 * a member here, so it outlives the thread that writes to it.
 */
#include "sim/simmodule.h"

#include "sim/simthread.h"

namespace sim {

namespace {
constexpr int startTimeoutMs = 10000;
}

SimModule::SimModule(const Scenario& scenario, QObject* parent)
    : QObject(parent), scenario(scenario) {
    // Queued signals copy their arguments by registered type, so receivers on other threads depend
    // on this.
    qRegisterMetaType<sim::LogEntry>("sim::LogEntry");
}

SimModule::~SimModule() { stop(); }

bool SimModule::start(QString* error) {
    if (thread)
        return false;
    // The callback captures this; the destructor joins the thread through stop() before the object
    // goes.
    thread = std::make_unique<SimThread>(
        scenario, log, [this](const LogEntry& entry) { emit requestLogged(entry); });
    SimThread::Endpoints endpoints;
    if (!thread->begin(startTimeoutMs, endpoints)) {
        if (error)
            *error = endpoints.error;
        thread.reset();
        return false;
    }
    tcp = endpoints.tcpPort;
    tftp = endpoints.tftpPort;
    serial = endpoints.serialPath;
    return true;
}

void SimModule::stop() {
    if (thread) {
        thread->end();
        thread.reset();
    }
}

void SimModule::pushUnasked(quint32 id) {
    if (thread)
        thread->pushUnasked(id);
}

void SimModule::hangUpSerial() {
    if (thread)
        thread->hangUpSerial();
}

} // namespace sim
