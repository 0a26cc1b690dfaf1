#ifndef KESTRANE_TESTS_SIM_PTYCLIENT_H
#define KESTRANE_TESTS_SIM_PTYCLIENT_H

#include <QByteArray>
#include <QString>

// The program's serial side in the simulator tests: the pty slave opened as a port would be.
class PtyClient {
public:
    explicit PtyClient(const QString& path);
    ~PtyClient();
    PtyClient(const PtyClient&) = delete;
    PtyClient& operator=(const PtyClient&) = delete;

    bool isOpen() const { return fd >= 0; }
    // One burst out, then what comes back until a CR LF or `timeoutMs`.
    QByteArray exchange(const QByteArray& burst, int timeoutMs = 2000);
    void write(const QByteArray& bytes);
    QByteArray readFor(int ms);

private:
    int fd = -1;
};

#endif
