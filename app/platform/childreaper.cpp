/*
 * Collects ended children without blocking. adopt() passes a child to the application's thread,
 * where take() reaps it at once or watches it: by a notifier on its pidfd, or by the shared timer
 * when it has none. Both lead to reapEnded(), which tries each child held. As this work stays in
 * one thread, the list needs no lock.
 */
#include "app/platform/childreaper.h"

#include "app/platform/spawnedprogram.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// True once the child was reaped, or is not ours to reap any more (ECHILD). Never blocks.
bool reaped(pid_t pid) {
    int status = 0;
    pid_t done;
    do {
        done = ::waitpid(pid, &status, WNOHANG);
    } while (done < 0 && errno == EINTR);
    // With WNOHANG, 0 means the child still runs.
    return done != 0;
}

} // namespace

ChildReaper::ChildReaper(QObject* parent) : QObject(parent), poll(new QTimer(this)) {
    poll->setInterval(SpawnedProgram::ReapPollMs);
    connect(poll, &QTimer::timeout, this, &ChildReaper::reapEnded);
}

// Children still running are not waited for; only their notifiers and descriptors go.
ChildReaper::~ChildReaper() {
    for (Child& child : children)
        drop(child);
}

ChildReaper* ChildReaper::instance() {
    // Turns null when the application deletes the reaper, so no dangling pointer is handed out.
    static QPointer<ChildReaper> reaper;
    if (!reaper)
        reaper = new ChildReaper(QCoreApplication::instance());
    return reaper;
}

void ChildReaper::adopt(pid_t pid, int pidFd) {
    QCoreApplication* const app = QCoreApplication::instance();
    if (!app) {
        if (pidFd >= 0)
            ::close(pidFd);
        return;
    }
    // instance() is called inside the lambda so that the reaper, its timer and its notifiers are
    // made in the application's thread.
    const auto hand = [pid, pidFd] { instance()->take(pid, pidFd); };
    if (QThread::currentThread() == app->thread())
        hand();
    else
        QMetaObject::invokeMethod(app, hand, Qt::QueuedConnection);
}

void ChildReaper::take(pid_t pid, int pidFd) {
    Child child{pid, pidFd, nullptr};
    // The child may have ended since the kill, or while the call was queued.
    if (reaped(pid)) {
        drop(child);
        return;
    }
    if (pidFd >= 0) {
        child.notifier = new QSocketNotifier(pidFd, QSocketNotifier::Read, this);
        connect(child.notifier, &QSocketNotifier::activated, this, &ChildReaper::reapEnded);
    } else {
        poll->start();
    }
    children.push_back(child);
}

void ChildReaper::reapEnded() {
    std::vector<Child> running;
    for (Child& child : children) {
        if (reaped(child.pid))
            drop(child);
        else
            running.push_back(child);
    }
    children.swap(running);
    // The timer serves only children without a pidfd, so it stops with the last of them.
    const bool polled = std::any_of(children.begin(), children.end(),
                                    [](const Child& child) { return child.pidFd < 0; });
    if (!polled)
        poll->stop();
}

void ChildReaper::drop(Child& child) {
    // The notifier may be the sender of the signal being handled.
    if (child.notifier) {
        // Disabled before the descriptor is closed below: deletion comes later, and the number may
        // be reused by then.
        child.notifier->setEnabled(false);
        child.notifier->deleteLater();
        child.notifier = nullptr;
    }
    if (child.pidFd >= 0)
        ::close(child.pidFd);
    child.pidFd = -1;
}
