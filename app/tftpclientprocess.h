#ifndef KESTRANE_APP_TFTPCLIENTPROCESS_H
#define KESTRANE_APP_TFTPCLIENTPROCESS_H

#include <QString>
#include <QStringList>

// One run of the TFTP client program with the start and finish waits.
class TftpClientProcess {
public:
    enum class Result { NotStarted, Failed, Succeeded };

    // Succeeded only for a client that finished by itself, with exit code 0 and the success
    // text in its output. One still running after the finish wait is killed.
    static Result run(const QStringList& arguments, const QString& successText, QString& output);
};

#endif
