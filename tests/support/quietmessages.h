#ifndef KESTRANE_TESTS_SUPPORT_QUIETMESSAGES_H
#define KESTRANE_TESTS_SUPPORT_QUIETMESSAGES_H

#include <QtGlobal>

// Swallows every Qt message while it lives and puts the previous handler back after. The
// parsers write a debug line per field or frame; at fuzzing speed that output is only noise.
class QuietMessages {
public:
    QuietMessages() : m_previous(qInstallMessageHandler(swallow)) {}
    ~QuietMessages() { qInstallMessageHandler(m_previous); }
    QuietMessages(const QuietMessages&) = delete;
    QuietMessages& operator=(const QuietMessages&) = delete;

private:
    static void swallow(QtMsgType, const QMessageLogContext&, const QString&) {}

    QtMessageHandler m_previous;
};

#endif
