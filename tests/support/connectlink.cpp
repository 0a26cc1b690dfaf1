#include "connectlink.h"

#include "link/tcpclient.h"

#include <QSignalSpy>

bool connectLink(tcpClient& link, const QString& host, quint16 port, int waitMs) {
    QSignalSpy ended(&link, &tcpClient::connectEnded);
    link.beginConnect(host, port);
    if (ended.isEmpty() && !ended.wait(waitMs)) {
        link.cancelConnect();
        return false;
    }
    return ended.first().at(0).toBool();
}
