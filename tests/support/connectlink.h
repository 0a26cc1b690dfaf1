#ifndef KESTRANE_TESTS_CONNECTLINK_H
#define KESTRANE_TESTS_CONNECTLINK_H

#include "link/tcpclient.h"

#include <QList>
#include <QString>

#include <memory>

// Connects the link the way the program does, without blocking, and waits for the end of the
// connect in the event loop for at most waitMs; true when it connected. A connect still running
// then is cancelled.
bool connectLink(tcpClient& link, const QString& host, quint16 port, int waitMs = 8000);

// What the `done` of a connect is told, as its beginner hears it: record() is handed to
// beginConnect, and every end told to it is kept in order. Outlives the link safely.
class ConnectEnds {
public:
    tcpClient::ConnectDone record() const {
        return [ends = told](bool connected) { ends->append(connected); };
    }
    const QList<bool>& ends() const { return *told; }
    // Waits at most waitMs for one end more than there are now.
    bool waitForOneMore(int waitMs) const;

private:
    std::shared_ptr<QList<bool>> told = std::make_shared<QList<bool>>();
};

#endif
