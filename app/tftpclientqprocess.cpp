// TftpClientProcess's start on systems other than Linux, through QProcess; app/CMakeLists.txt
// builds this file only there. Linux spawns the client without a fork of the window
// (tftpclientprocess.cpp).
#include "app/tftpclientprocess.h"

#include "app/platform/apppaths.h"
#include "app/platform/appseams.h"

namespace {

// A killed process is gone almost at once; this only bounds the blocking run's reaping.
constexpr int KillWaitMs = 5000;

bool exitedCleanly(const QProcess& process) {
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

TftpClientProcess::Result TftpClientProcess::run(const QStringList& arguments,
                                                 const QString& successText, QString& output) {
    // Blocking, bounded by the seams' start and finish waits: only tests call it, never the
    // window's thread (the program uses start()).
    QProcess process;
    process.start(AppPaths::tftpClientProgram(), arguments, QIODevice::ReadWrite);
    // Bounded by the seams; never on the window's thread.
    if (!process.waitForStarted(AppSeams::tftpStartWaitMs()))
        return Result::NotStarted;
    // Bounded by the seams; never on the window's thread.
    const bool finished = process.waitForFinished(AppSeams::tftpFinishWaitMs());
    if (!finished) {
        process.kill();
        // Bounded, never on the window's thread; a killed process is gone almost at once.
        process.waitForFinished(KillWaitMs);
    }
    output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return finished && succeeded(exitedCleanly(process), output, successText) ? Result::Succeeded
                                                                              : Result::Failed;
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
    if (gone->state() == QProcess::NotRunning) {
        gone->deleteLater();
        return;
    }
    // Not waited for on the window's thread: the killed process is deleted once it has ended,
    // and outlives this object meanwhile.
    gone->setParent(nullptr);
    connect(gone, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), gone,
            &QObject::deleteLater);
    gone->kill();
}

void TftpClientProcess::onStarted() {
    startedYet = true;
    deadline.start(AppSeams::tftpFinishWaitMs());
}

void TftpClientProcess::onFinished(int, QProcess::ExitStatus) {
    const QString output = QString::fromLocal8Bit(process->readAllStandardOutput());
    end(succeeded(exitedCleanly(*process), output, successText) ? Result::Succeeded
                                                                : Result::Failed,
        output);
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
