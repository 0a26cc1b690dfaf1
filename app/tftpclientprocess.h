#ifndef KESTRANE_APP_TFTPCLIENTPROCESS_H
#define KESTRANE_APP_TFTPCLIENTPROCESS_H

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

class QSocketNotifier;
class SpawnedProgram;

// One run of the TFTP client program, bounded by the start and finish waits: either blocking
// (run) or driven by the event loop (start, then finished once).
class TftpClientProcess : public QObject {
    Q_OBJECT
public:
    enum class Result { NotStarted, Failed, Succeeded };
    Q_ENUM(Result)

    // Succeeded only for a client that finished by itself, with exit code 0 and the success
    // text in its output. One still running after the finish wait is killed. Blocks the caller:
    // only tests call it (through FileStore's blocking transfers); the window uses start.
    static Result run(const QStringList& arguments, const QString& successText, QString& output);

    explicit TftpClientProcess(QObject* parent = nullptr);
    ~TftpClientProcess() override;

    // Starts the client without waiting; finished comes once, from the event loop, unless
    // abort() comes first. A run still going is aborted.
    void start(const QStringList& arguments, const QString& successText);
    bool isRunning() const { return running; }
    // Kills a running client; no finished follows.
    void abort();

signals:
    void finished(TftpClientProcess::Result result, const QString& output);

private:
    // Exit code 0 and the success text in the output.
    static bool succeeded(bool exitedCleanly, const QString& output, const QString& successText);
    void onDeadline();
    void end(Result result, const QString& output);
#ifdef Q_OS_LINUX
    void onOutput();
    void onEnd();
    void dropNotifiers();

    std::unique_ptr<SpawnedProgram> child;
    QSocketNotifier* outputNotifier = nullptr;
    QSocketNotifier* endNotifier = nullptr;
    QTimer reapPoll;
#else
    // tftpclientqprocess.cpp
    void onStarted();
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void onErrorOccurred(QProcess::ProcessError error);

    QProcess* process = nullptr;
#endif
    QTimer deadline;
    QString successText;
    bool running = false;
    bool startedYet = false;
};

#endif
