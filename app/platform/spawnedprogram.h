#ifndef KESTRANE_APP_PLATFORM_SPAWNEDPROGRAM_H
#define KESTRANE_APP_PLATFORM_SPAWNEDPROGRAM_H

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// A program started with posix_spawn, its standard output read through a pipe. A fork of the
// window would mark every page of its memory copy-on-write and make its next replot fault them
// back one by one; posix_spawn shares the memory map until the exec instead. The child gets
// /dev/null for input and errors and no other descriptor of ours, and leads a process group of
// its own. It is owned: one still running when this object goes is killed with its group (what a
// wrapper script started goes too), and reaped then or, once it ends, by the ChildReaper, so no
// zombie is left behind and nobody waits for it.
class SpawnedProgram {
public:
    // Without a pidfd (a kernel older than 5.3) the end is looked for this often.
    static constexpr int ReapPollMs = 20;

    SpawnedProgram() = default;
    ~SpawnedProgram();
    SpawnedProgram(const SpawnedProgram&) = delete;
    SpawnedProgram& operator=(const SpawnedProgram&) = delete;

    // False when the program could not be started (missing, not executable, no pipe).
    bool start(const QString& program, const QStringList& arguments);
    // The pipe's read end, not blocking; -1 once its end was read.
    int outputFd() const { return outFd; }
    // Readable once the program ended; -1 after that, or where the kernel has no pidfd.
    int endFd() const { return pidFd; }
    // Reads what the pipe holds now; false once its end was read (the pipe is closed then).
    bool readAvailable();
    // Blocks until the program ended and was reaped or the wait passed, reading its output.
    bool waitForEnd(int waitMs);
    // Takes the program's end if it came, with what it printed; never blocks.
    bool reap();
    bool ended() const { return pid < 0; }
    // Ended by itself with exit code 0.
    bool exitedCleanly() const;
    const QByteArray& output() const { return out; }
    // Kills a program still running, and its process group, without waiting for its end; its
    // output so far stays. One that ended by itself is not signalled: once it is reaped, its
    // group id is no longer known to be ours.
    void kill();

private:
    void closeOutput();
    void forget();

    pid_t pid = -1;
    int pidFd = -1;
    int outFd = -1;
    int status = -1;
    QByteArray out;
};

#endif
