/*
 * Qt's message handler is a plain function without an object, so the static s_current tells it
 * which trap collects. The constructor saves the former pointer and handler, and the destructor
 * puts both back.
 */
#include "tests/mainwindow/form/warningtrap.h"

WarningTrap* WarningTrap::s_current = nullptr;

WarningTrap::WarningTrap()
    : m_outer(s_current), m_previous(qInstallMessageHandler(&WarningTrap::handle)) {
    s_current = this;
}

WarningTrap::~WarningTrap() {
    s_current = m_outer;
    qInstallMessageHandler(m_previous);
}

void WarningTrap::handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // QtInfoMsg sorts above QtFatalMsg in the enum but is milder than a warning.
    const bool serious = type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg;
    if (s_current && serious)
        s_current->m_messages.append(text);
    if (s_current && s_current->m_previous)
        s_current->m_previous(type, context, text);
}
