#ifndef KESTRANE_TESTS_CONNECTLINK_H
#define KESTRANE_TESTS_CONNECTLINK_H

#include <QString>

class tcpClient;

// Connects the link the way the program does, without blocking, and waits for the end of the
// connect in the event loop for at most waitMs; true when it connected. A connect still running
// then is cancelled.
bool connectLink(tcpClient& link, const QString& host, quint16 port, int waitMs = 8000);

#endif
