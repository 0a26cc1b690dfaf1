#include "app/tftpclientprocess.h"

#include "app/platform/apppaths.h"
#include "app/platform/appseams.h"

#ifdef Q_OS_LINUX
#include "app/platform/spawnedprogram.h"

#include <QSocketNotifier>

namespace {

// It may be the sender of the signal being handled, and its descriptor closes right after.
void dropNotifier(QSocketNotifier*& notifier) {
    if (!notifier)
        return;
    notifier->setEnabled(false);
    notifier->deleteLater();
    notifier = nullptr;
}

} // namespace
#endif

bool TftpClientProcess::succeeded(bool exitedCleanly, const QString& output,
                                  const QString& successText) {
    return exitedCleanly && output.contains(successText);
}

TftpClientProcess::TftpClientProcess(QObject* parent) : QObject(parent) {
    // For queued connections and signal spies.
    qRegisterMetaType<TftpClientProcess::Result>();
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this, &TftpClientProcess::onDeadline);
#ifdef Q_OS_LINUX
    reapPoll.setInterval(SpawnedProgram::ReapPollMs);
    connect(&reapPoll, &QTimer::timeout, this, &TftpClientProcess::onEnd);
#endif
}

TftpClientProcess::~TftpClientProcess() { abort(); }

void TftpClientProcess::end(Result result, const QString& output) {
    abort();
    emit finished(result, output);
}

// Elsewhere the client starts through QProcess: tftpclientqprocess.cpp, which CMake builds only
// there.
#ifdef Q_OS_LINUX

// The window starts the client while it holds large plot buffers: posix_spawn, not QProcess's
// fork, so the next replot does not fault its pages back one by one. Qt reaps only the children
// it started, so the end is taken here.

TftpClientProcess::Result TftpClientProcess::run(const QStringList& arguments,
                                                 const QString& successText, QString& output) {
    SpawnedProgram client;
    if (!client.start(AppPaths::tftpClientProgram(), arguments))
        return Result::NotStarted;
    const bool finished = client.waitForEnd(AppSeams::tftpFinishWaitMs());
    client.kill();
    output = QString::fromLocal8Bit(client.output());
    return finished && succeeded(client.exitedCleanly(), output, successText) ? Result::Succeeded
                                                                              : Result::Failed;
}

void TftpClientProcess::start(const QStringList& arguments, const QString& success) {
    abort();
    successText = success;
    running = true;
    child = std::make_unique<SpawnedProgram>();
    startedYet = child->start(AppPaths::tftpClientProgram(), arguments);
    if (!startedYet) {
        // The failed start is reported from the event loop, as a started run's end is.
        deadline.start(0);
        return;
    }
    outputNotifier = new QSocketNotifier(child->outputFd(), QSocketNotifier::Read, this);
    connect(outputNotifier, &QSocketNotifier::activated, this, &TftpClientProcess::onOutput);
    if (child->endFd() >= 0) {
        endNotifier = new QSocketNotifier(child->endFd(), QSocketNotifier::Read, this);
        connect(endNotifier, &QSocketNotifier::activated, this, &TftpClientProcess::onEnd);
    } else {
        reapPoll.start();
    }
    deadline.start(AppSeams::tftpFinishWaitMs());
}

void TftpClientProcess::abort() {
    deadline.stop();
    reapPoll.stop();
    running = false;
    dropNotifiers();
    child.reset();
}

void TftpClientProcess::dropNotifiers() {
    dropNotifier(outputNotifier);
    dropNotifier(endNotifier);
}

void TftpClientProcess::onOutput() {
    if (child->readAvailable())
        return;
    // The pipe's end; the program's own end follows (or came already) on the other descriptor.
    dropNotifier(outputNotifier);
}

void TftpClientProcess::onEnd() {
    if (!child->reap())
        return;
    const QString output = QString::fromLocal8Bit(child->output());
    end(succeeded(child->exitedCleanly(), output, successText) ? Result::Succeeded : Result::Failed,
        output);
}

void TftpClientProcess::onDeadline() {
    if (!startedYet) {
        end(Result::NotStarted, QString());
        return;
    }
    // Past the finish wait what it printed so far no longer counts as success.
    child->readAvailable();
    end(Result::Failed, QString::fromLocal8Bit(child->output()));
}

#endif
