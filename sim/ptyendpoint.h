#ifndef KESTRANE_SIM_PTYENDPOINT_H
#define KESTRANE_SIM_PTYENDPOINT_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

namespace sim {

// The module's end of a pseudo-terminal: the program opens path(), the simulator reads and
// writes the master. The slave is set raw before its path is given out and kept open here, so
// the master never reads EIO between the program's opens. Linux only; elsewhere open() fails.
class PtyEndpoint {
public:
    PtyEndpoint() = default;
    ~PtyEndpoint();
    PtyEndpoint(const PtyEndpoint&) = delete;
    PtyEndpoint& operator=(const PtyEndpoint&) = delete;

    bool open(QString* error);
    int masterDescriptor() const { return masterFd; }
    QString path() const { return slavePath; }
    // Everything readable now; empty when nothing is.
    QByteArray readAvailable();
    // Queued behind what is still unsent and written as far as the pty takes it now; never
    // waits. A large answer is longer than the pty holds: the rest goes at later sends().
    void write(const QByteArray& bytes);
    // Writes on what the pty did not take yet, as far as it takes it now.
    void send();

private:
    int masterFd = -1;
    int slaveFd = -1;
    QString slavePath;
    QByteArray unsent;
    QElapsedTimer sinceTaken;
};

} // namespace sim

#endif
