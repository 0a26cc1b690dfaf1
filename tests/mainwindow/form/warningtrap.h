#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects every warning, critical and fatal message Qt reports while it lives, and still passes
// them on to the handler it replaced. Traps nest; the innermost one collects.
class WarningTrap {
public:
    WarningTrap();
    ~WarningTrap();
    WarningTrap(const WarningTrap&) = delete;
    WarningTrap& operator=(const WarningTrap&) = delete;

    const QStringList& messages() const { return m_messages; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

    static WarningTrap* s_current;
    WarningTrap* const m_outer;
    const QtMessageHandler m_previous;
    QStringList m_messages;
};
