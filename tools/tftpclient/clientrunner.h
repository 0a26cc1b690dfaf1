#ifndef KESTRANE_TOOLS_TFTPCLIENT_CLIENTRUNNER_H
#define KESTRANE_TOOLS_TFTPCLIENT_CLIENTRUNNER_H

#include "tools/tftpclient/clientarguments.h"
#include "tools/tftpclient/tftpsession.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QSaveFile>
#include <QTimer>
#include <QUdpSocket>

#include <memory>

// Runs one TftpSession over a UDP socket and reports it the way the application reads it.
class ClientRunner {
public:
    enum ExitCode {
        Success = 0,
        Usage = 1,
        LocalFile = 2,
        TimedOut = 3,
        ServerError = 4,
        ProtocolError = 5
    };

    explicit ClientRunner(const ClientArguments& arguments);

    // Blocks in its own event loop until the transfer ends; prints the result line.
    int run();

private:
    bool resolveHost();
    void onReadyRead();
    void onRetry();
    void onDeadline();
    void apply(const TftpSession::Step& step, const QHostAddress& sender);
    int finish(int code, const QString& reason);
    static int exitCodeOf(TftpSession::Outcome outcome);

    const ClientArguments arguments;
    QHostAddress server;
    QUdpSocket socket;
    QTimer retry;
    QTimer deadline;
    QEventLoop loop;
    QSaveFile destination;
    std::unique_ptr<TftpSession> session;
};

#endif
