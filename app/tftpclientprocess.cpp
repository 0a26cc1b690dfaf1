#include "app/tftpclientprocess.h"

#include "app/platform/apppaths.h"
#include "app/platform/appseams.h"

#ifdef Q_OS_LINUX
#include "app/platform/spawnedprogram.h"

#include <QSocketNotifier>
#endif

namespace {

#ifdef Q_OS_LINUX
// It may be the sender of the signal being handled, and its descriptor closes right after.
void dropNotifier(QSocketNotifier*& notifier) {
    if (!notifier)
        return;
    notifier->setEnabled(false);
    notifier->deleteLater();
    notifier = nullptr;
}
#endif

bool succeeded(bool exitedCleanly, const QString& output, const QString& successText) {
    return exitedCleanly && output.contains(successText);
}

} // namespace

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

#else

namespace {

// A killed process is gone almost at once; this only bounds the reaping.
constexpr int KillWaitMs = 5000;

bool succeeded(const QProcess& process, const QString& output, const QString& successText) {
    return succeeded(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                     output, successText);
}

} // namespace

TftpClientProcess::Result TftpClientProcess::run(const QStringList& arguments,
                                                 const QString& successText, QString& output) {
    QProcess process;
    process.start(AppPaths::tftpClientProgram(), arguments, QIODevice::ReadWrite);
    if (!process.waitForStarted(AppSeams::tftpStartWaitMs()))
        return Result::NotStarted;
    const bool finished = process.waitForFinished(AppSeams::tftpFinishWaitMs());
    if (!finished) {
        process.kill();
        process.waitForFinished(KillWaitMs);
    }
    output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return finished && succeeded(process, output, successText) ? Result::Succeeded : Result::Failed;
}

void TftpClientProcess::start(const QStringList& arguments, const QString& success) {
    abort();
    successText = success;
    running = true;
    startedYet = false;
    // A fresh process per run: a killed one may still report its end later.
    process = new QProcess(this);
    connect(process, &QProcess::started, this, &TftpClientProcess::onStarted);
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &TftpClientProcess::onFinished);
    connect(process, &QProcess::errorOccurred, this, &TftpClientProcess::onErrorOccurred);
    deadline.start(AppSeams::tftpStartWaitMs());
    process->start(AppPaths::tftpClientProgram(), arguments, QIODevice::ReadWrite);
}

void TftpClientProcess::abort() {
    deadline.stop();
    running = false;
    if (!process)
        return;
    QProcess* const gone = process;
    process = nullptr;
    gone->disconnect(this);
    if (gone->state() != QProcess::NotRunning) {
        gone->kill();
        gone->waitForFinished(KillWaitMs);
    }
    gone->deleteLater();
}

void TftpClientProcess::onStarted() {
    startedYet = true;
    deadline.start(AppSeams::tftpFinishWaitMs());
}

void TftpClientProcess::onFinished(int, QProcess::ExitStatus) {
    const QString output = QString::fromLocal8Bit(process->readAllStandardOutput());
    end(succeeded(*process, output, successText) ? Result::Succeeded : Result::Failed, output);
}

void TftpClientProcess::onErrorOccurred(QProcess::ProcessError error) {
    // A crash or a failed read is followed by finished; only a start that failed ends here.
    if (error == QProcess::FailedToStart)
        end(Result::NotStarted, QString());
}

void TftpClientProcess::onDeadline() {
    if (!startedYet) {
        end(Result::NotStarted, QString());
        return;
    }
    // Past the finish wait what it printed so far no longer counts as success.
    const QString output = QString::fromLocal8Bit(process->readAllStandardOutput());
    end(Result::Failed, output);
}

#endif
