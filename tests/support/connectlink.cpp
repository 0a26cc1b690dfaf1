/*
 * Turns the connect's callback into a list that grows by one per end, so that waiting means
 * polling its size while the event loop runs.
 */
#include "connectlink.h"

#include <QTest>

bool ConnectEnds::waitForOneMore(int waitMs) const {
    const int before = told->size();
    return QTest::qWaitFor([this, before] { return told->size() > before; }, waitMs);
}

bool connectLink(tcpClient& link, const QString& host, quint16 port, int waitMs) {
    const ConnectEnds ended;
    link.beginConnect(host, port, ended.record());
    if (!ended.waitForOneMore(waitMs)) {
        link.cancelConnect();
        return false;
    }
    return ended.ends().first();
}
