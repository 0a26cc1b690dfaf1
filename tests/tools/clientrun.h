#ifndef KESTRANE_TESTS_TOOLS_CLIENTRUN_H
#define KESTRANE_TESTS_TOOLS_CLIENTRUN_H

#include <QIODevice>
#include <QProcess>
#include <QString>
#include <QStringList>

struct ClientRun {
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the client as the application does: stdin left open, output read at the end. No wait
// lasts longer than waitMs.
inline ClientRun runClientProgram(const QString& program, const QStringList& arguments,
                                  int waitMs) {
    QProcess process;
    process.start(program, arguments, QIODevice::ReadWrite);
    ClientRun run;
    if (!process.waitForStarted(waitMs))
        return run;
    run.finished = process.waitForFinished(waitMs);
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

#endif
