#ifndef KESTRANE_LINK_COMMAND_H
#define KESTRANE_LINK_COMMAND_H

#include <QByteArray>
#include <QtGlobal>

// One module exchange: how to send it, how to read its answer, and the bytes.
struct Command {
    quint32 code = 0;
    quint32 timeout = 0;
    quint32 interval = 0;
    quint32 query = 0;
    quint32 mode = 0;
    QByteArray frame;
};

#endif
