#ifndef KESTRANE_TOOLS_TFTPCLIENT_CLIENTARGUMENTS_H
#define KESTRANE_TOOLS_TFTPCLIENT_CLIENTARGUMENTS_H

#include <QString>
#include <QStringList>

// The command line: <host> <port> get|put <remote name> <local path> [--deadline-ms N]
// [--retry-ms N] [--max-bytes N]. The two time options exist for tests.
struct ClientArguments {
    static constexpr int DefaultDeadlineMs = 24000; // the application waits 30 s for us
    static constexpr int DefaultRetryMs = 1000;
    // The largest file a get keeps: the application's file store reads no larger SOR file.
    static constexpr int DefaultMaxBytes = 64 * 1024 * 1024;

    bool valid = false;
    QString error;
    QString host;
    quint16 port = 0;
    bool put = false;
    QString remoteName;
    QString localPath;
    int deadlineMs = DefaultDeadlineMs;
    int retryMs = DefaultRetryMs;
    int maxBytes = DefaultMaxBytes;

    // `arguments` without the program name.
    static ClientArguments parse(const QStringList& arguments);
    static QString usage();
};

#endif
