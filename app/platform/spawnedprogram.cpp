#include "app/platform/spawnedprogram.h"

#include "app/platform/appseams.h"
#include "app/platform/childreaper.h"

#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int ReadChunk = 4096;

// A descriptor that becomes readable when the child ends (close-on-exec); -1 where the kernel
// has none. The system call itself: glibc wraps it only from 2.36 on.
int openPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid, 0));
#else
    Q_UNUSED(pid);
    return -1;
#endif
}

// The spawn's attributes and file actions, released on every return.
class SpawnSetup {
public:
    SpawnSetup() {
        ok = posix_spawnattr_init(&attr) == 0;
        ok = posix_spawn_file_actions_init(&actions) == 0 && ok;
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // Output to the pipe's write end, input and errors to /dev/null, nothing else open; default
    // signal handling (an ignored SIGPIPE would outlive the exec) and no blocked signals; a
    // process group of its own, led by the child, so a kill reaches whatever it started too.
    bool prepare(int outputWriteFd) {
        sigset_t none;
        sigset_t defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        return ok && posix_spawnattr_setsigmask(&attr, &none) == 0 &&
               posix_spawnattr_setsigdefault(&attr, &defaults) == 0 &&
               posix_spawnattr_setpgroup(&attr, 0) == 0 &&
               posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                                   POSIX_SPAWN_SETPGROUP) == 0 &&
               posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) ==
                   0 &&
               posix_spawn_file_actions_adddup2(&actions, outputWriteFd, STDOUT_FILENO) == 0 &&
               posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY,
                                                0) == 0 &&
               posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1) == 0;
    }

    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;

private:
    bool ok = false;
};

} // namespace

SpawnedProgram::~SpawnedProgram() { kill(); }

bool SpawnedProgram::start(const QString& program, const QStringList& arguments) {
    kill();
    out.clear();
    status = -1;
    // Paths may hold non-ASCII characters: the file system's encoding, as QProcess used.
    std::vector<QByteArray> encoded;
    encoded.reserve(size_t(arguments.size()) + 1);
    encoded.push_back(QFile::encodeName(program));
    for (const QString& argument : arguments)
        encoded.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& argument : encoded)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    SpawnSetup setup;
    pid_t child = -1;
    const bool spawned =
        setup.prepare(pipeFds[1]) &&
        posix_spawn(&child, argv[0], &setup.actions, &setup.attr, argv.data(), environ) == 0;
    ::close(pipeFds[1]);
    // Only our end stops blocking: the child's standard output must stay an ordinary one.
    if (!spawned || fcntl(pipeFds[0], F_SETFL, O_NONBLOCK) != 0) {
        ::close(pipeFds[0]);
        if (spawned) {
            pid = child;
            kill();
        }
        return false;
    }
    pid = child;
    pidFd = openPidFd(child);
    outFd = pipeFds[0];
    return true;
}

bool SpawnedProgram::readAvailable() {
    if (outFd < 0)
        return false;
    char buffer[ReadChunk];
    for (;;) {
        const ssize_t got = ::read(outFd, buffer, sizeof buffer);
        if (got > 0) {
            out.append(buffer, int(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else if (got < 0 && errno == EAGAIN) {
            return true;
        } else {
            closeOutput();
            return false;
        }
    }
}

bool SpawnedProgram::waitForEnd(int waitMs) {
    QElapsedTimer clock;
    clock.start();
    while (!reap()) {
        const int left = waitMs - int(clock.elapsed());
        if (left <= 0)
            return false;
        // Wake for output and for the end, which may come while a grandchild holds the pipe.
        pollfd fds[2];
        nfds_t count = 0;
        if (outFd >= 0)
            fds[count++] = {outFd, POLLIN, 0};
        if (pidFd >= 0)
            fds[count++] = {pidFd, POLLIN, 0};
        ::poll(fds, count, pidFd >= 0 ? left : qMin(left, ReapPollMs));
        readAvailable();
    }
    return true;
}

bool SpawnedProgram::reap() {
    if (pid < 0)
        return true;
    int got = 0;
    pid_t done;
    do {
        done = ::waitpid(pid, &got, WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done == 0)
        return false;
    // Reaped, or not ours any more (ECHILD): either way there is nothing left to wait for.
    const bool ours = done == pid;
    forget();
    status = ours ? got : -1;
    readAvailable();
    return true;
}

bool SpawnedProgram::exitedCleanly() const {
    return ended() && status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void SpawnedProgram::kill() {
    if (pid >= 0) {
        // The group is ours while its leader is not reaped: its id cannot be taken by another.
        const int signal = AppSeams::killSignal();
        if (::kill(-pid, signal) != 0)
            ::kill(pid, signal);
        // A child held in uninterruptible I/O ends only when that I/O returns; it is not waited
        // for here, but left to the reaper, descriptor and all.
        if (!reap()) {
            ChildReaper::adopt(pid, pidFd);
            pidFd = -1;
            forget();
        }
    }
    // What it printed before the kill is still in the pipe.
    readAvailable();
    closeOutput();
}

void SpawnedProgram::forget() {
    if (pidFd >= 0)
        ::close(pidFd);
    pidFd = -1;
    pid = -1;
    status = -1;
}

void SpawnedProgram::closeOutput() {
    if (outFd >= 0)
        ::close(outFd);
    outFd = -1;
}
