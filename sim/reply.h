#ifndef KESTRANE_SIM_REPLY_H
#define KESTRANE_SIM_REPLY_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace sim {

// What a responder makes of one request, before timing and faults are applied.
struct Reply {
    // Each entry is one write; a TAMREK answer of two frames goes out as two spaced writes.
    QList<QByteArray> writes;
    // The time-out the program gives this command; the answer begins well within it.
    int timeoutMs = 500;
    // Close the connection after the writes.
    bool close = false;
    // The module reboots after the writes: TCP closed and refused this long.
    int rebootMs = 0;
    // A short text for the request log ("measurement started", "ignored: measuring").
    QString note;
    // What the request did against the protocol.
    QStringList violations;
};

} // namespace sim

#endif
