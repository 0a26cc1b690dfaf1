/*
 * Runs posted commands in order on a worker thread, with the shared state guarded by one mutex.
 * post() queues a job stamped with the current generation; run() takes it, calls io.query() with
 * the mutex released and passes the result to the callback. open() and close() raise the
 * generation, which empties the queue and turns the running job's stop object true.
 */
#include "link/usbexchangethread.h"

#include "link/usbio.h"

#include <chrono>
#include <utility>

class UsbExchangeThread::Stop : public ExchangeStop {
public:
    Stop(const UsbExchangeThread& owner, quint32 generation)
        : owner(owner), generation(generation) {}

    bool requested() const override { return owner.stopRequested(generation); }

    bool pause(int ms) const override {
        std::unique_lock<std::mutex> held(owner.lock);
        // A post() notifies the same condition, so the predicate keeps a new job from cutting the
        // pause short.
        owner.wake.wait_for(held, std::chrono::milliseconds(ms), [this] { return requested(); });
        return !requested();
    }

private:
    const UsbExchangeThread& owner;
    const quint32 generation;
};

UsbExchangeThread::UsbExchangeThread(UsbIO& io, Finished finished)
    : io(io), finished(std::move(finished)), thread([this] { run(); }) {}

UsbExchangeThread::~UsbExchangeThread() {
    {
        std::lock_guard<std::mutex> held(lock);
        quitting = true;
        newGeneration();
    }
    // The lock is released by now: run() has to take it again to see quitting and return.
    thread.join();
}

bool UsbExchangeThread::open(const char* first, const char* second) {
    std::lock_guard<std::mutex> held(lock);
    newGeneration();
    closeWhenDone = false;
    // A stopped exchange still holds the device, which its close left open: it is this
    // connection's once that exchange has ended, and is not searched for again.
    deviceOpen = busy || io.open(first, second);
    return deviceOpen;
}

void UsbExchangeThread::close() {
    std::lock_guard<std::mutex> held(lock);
    newGeneration();
    deviceOpen = false;
    if (busy)
        closeWhenDone = true;
    else
        io.close();
}

void UsbExchangeThread::post(const QByteArray& command, bool noAnswer,
                             const AnswerDeadline& pace) {
    {
        std::lock_guard<std::mutex> held(lock);
        jobs.push_back({command, noAnswer, pace, current.load()});
    }
    wake.notify_all();
}

bool UsbExchangeThread::idle() const {
    std::lock_guard<std::mutex> held(lock);
    return !busy && jobs.empty();
}

void UsbExchangeThread::newGeneration() {
    ++current;
    jobs.clear();
    wake.notify_all();
    io.wake();
}

bool UsbExchangeThread::stopRequested(quint32 generation) const {
    return quitting.load() || generation != current.load();
}

void UsbExchangeThread::run() {
    std::unique_lock<std::mutex> held(lock);
    for (;;) {
        wake.wait(held, [this] { return quitting.load() || !jobs.empty(); });
        if (quitting.load())
            return;
        Job job = std::move(jobs.front());
        jobs.pop_front();
        QByteArray answer;
        UsbIO::Exchange end = UsbIO::Exchange::NotSent;
        if (deviceOpen) {
            busy = true;
            held.unlock();
            const Stop stop(*this, job.generation);
            end = io.query(job.command, &answer, &stop, job.pace);
            held.lock();
            busy = false;
            // An open() made after that close() has reset the flag, and then the device stays open
            // for the new generation.
            if (std::exchange(closeWhenDone, false))
                io.close();
        }
        // If close() came during a job of generation 5, current is now at least 6 and the result
        // is dropped.
        if (stopRequested(job.generation))
            continue;
        // Unlocked so that the callback can call back into this class. The generation may move on
        // meanwhile, which is why it is passed along.
        held.unlock();
        finished(job.generation, job.noAnswer, end, std::move(answer));
        held.lock();
    }
}
