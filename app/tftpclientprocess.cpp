#include "app/tftpclientprocess.h"

#include "app/platform/apppaths.h"
#include "app/platform/appseams.h"

#include <QProcess>

namespace {

// A killed process is gone almost at once; this only bounds the reaping.
constexpr int KillWaitMs = 5000;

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
    const bool succeeded = finished && process.exitStatus() == QProcess::NormalExit &&
                           process.exitCode() == 0 && output.contains(successText);
    return succeeded ? Result::Succeeded : Result::Failed;
}
