#ifndef KESTRANE_LINK_USBEXCHANGETHREAD_H
#define KESTRANE_LINK_USBEXCHANGETHREAD_H

#include "link/answerdeadline.h"
#include "link/usbio.h"

#include <QByteArray>
#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Runs the USB-TMC exchanges of one link on a thread of their own, one at a time in the order
// they were posted, so a silent module holds that thread and never the window's. The device is
// opened and closed through here as well: it is touched by one thread at a time, and neither
// thread waits for the other's transfers.
//
// Every open and close starts a new generation. An exchange of an earlier one is not begun, or
// stops at once (its read is woken), and its answer belongs to nobody. The device of a running exchange
// is closed only once that exchange has stopped; an open made meanwhile takes the device over
// and its first exchange follows at once.
class UsbExchangeThread {
public:
    // On the exchange thread, once per exchange of the current generation, with how it ended;
    // the answer is empty unless it was Answered.
    using Finished = std::function<void(quint32 generation, bool noAnswer, UsbIO::Exchange end,
                                        QByteArray answer)>;

    UsbExchangeThread(UsbIO& io, Finished finished);
    // Stops the running exchange at its next step and joins the thread: at once from a read,
    // within a write's time-out from a write. The thread is never killed.
    ~UsbExchangeThread();
    UsbExchangeThread(const UsbExchangeThread&) = delete;
    UsbExchangeThread& operator=(const UsbExchangeThread&) = delete;

    bool open(const char* first, const char* second);
    void close();
    // Queued behind whatever runs; an exchange posted while the device is closed finishes with
    // no answer and touches nothing. The pace bounds the exchange's answer.
    void post(const QByteArray& command, bool noAnswer, const AnswerDeadline& pace);
    quint32 generation() const { return current.load(); }
    // No exchange runs and none waits.
    bool idle() const;

private:
    struct Job {
        QByteArray command;
        bool noAnswer;
        AnswerDeadline pace;
        quint32 generation;
    };
    class Stop;

    void run();
    // With the lock held: what was posted before is dropped, what runs is told to stop.
    void newGeneration();
    bool stopRequested(quint32 generation) const;

    UsbIO& io;
    const Finished finished;
    mutable std::mutex lock;
    mutable std::condition_variable wake;
    std::deque<Job> jobs;
    std::atomic<quint32> current{0};
    std::atomic<bool> quitting{false};
    bool deviceOpen = false;
    // An exchange holds the device: open and close leave it to the exchange thread.
    bool busy = false;
    bool closeWhenDone = false;
    // Last: started once everything above is in place.
    std::thread thread;
};

#endif
