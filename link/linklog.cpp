#include "link/linklog.h"

// Debug lines are off unless QT_LOGGING_RULES="kestrane.link.debug=true" turns them on.
Q_LOGGING_CATEGORY(lcLink, "kestrane.link", QtInfoMsg)

QDebug operator<<(QDebug debug, const FrameDump& dump) {
    const QDebugStateSaver saver(debug);
    debug.nospace() << dump.bytes.size() << " bytes " << dump.bytes.left(FrameDump::shownBytes);
    if (dump.bytes.size() > FrameDump::shownBytes)
        debug << " ...";
    return debug;
}
