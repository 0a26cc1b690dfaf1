#ifndef KESTRANE_TESTS_UNANSWEREDPORT_H
#define KESTRANE_TESTS_UNANSWEREDPORT_H

#include <QtGlobal>

#include <vector>

// A port on 127.0.0.1 whose connects go unanswered, as an address on a network this computer
// cannot route to: it listens, but its accept queue is full of connections nobody accepts, so
// the system drops every further handshake instead of refusing it, and a connect hangs.
class UnansweredPort {
public:
    UnansweredPort();
    ~UnansweredPort();
    UnansweredPort(const UnansweredPort&) = delete;
    UnansweredPort& operator=(const UnansweredPort&) = delete;

    quint16 port() const { return listenPort; }
    // True when a probe connect is neither made nor refused within probeMs: the stand-in holds.
    bool connectHangs(int probeMs = 300) const;

private:
    int listener = -1;
    quint16 listenPort = 0;
    std::vector<int> fillers;
};

#endif
