#ifndef KESTRANE_LINK_LINKLOG_H
#define KESTRANE_LINK_LINKLOG_H

#include <QByteArray>
#include <QDebug>
#include <QLoggingCategory>

// The links' debug lines: connections, heartbeats and the frames that go out and come in.
Q_DECLARE_LOGGING_CATEGORY(lcLink)

// A frame in a debug line: its length and at most its first bytes, so a trace file of a hundred
// kilobytes stays one short line. Every frame dump goes through this.
struct FrameDump {
    static constexpr int shownBytes = 64;
    const QByteArray& bytes;
};

QDebug operator<<(QDebug debug, const FrameDump& dump);

#endif
