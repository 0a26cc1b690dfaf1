#include "mainwindow/sessionwiring.h"

bool SessionWiring::linkUp(const SessionAccount& session) {
    return session.link() == LinkState::Connected || session.link() == LinkState::Lost;
}

std::optional<LinkState> SessionWiring::linkAfter(ConnectReport report,
                                                  const SessionAccount& session) {
    switch (report) {
    case ConnectReport::Connecting:
        return LinkState::Connecting;
    case ConnectReport::ConnectFailed:
        // A failed connect goes back to the state before it.
        if (session.link() == LinkState::Connecting)
            return session.beforeConnecting();
        return std::nullopt;
    case ConnectReport::ConnectOK:
        return LinkState::Connected;
    case ConnectReport::DisconnectOK:
        return LinkState::Disconnected;
    }
    return std::nullopt;
}

bool SessionWiring::handOverToWait(SessionAccount& session, Dialog_Wait& wait,
                                   const QString& address, quint16 port, waitModetyp mode) {
    // The session ends a wait still running and expects the module to drop the link, as it does
    // during every wait; the window routes the answers to the dialog on its change.
    if (!session.moveActivity(Activity::ModuleWait))
        return false;
    wait.setModuleTarget(address, port);
    wait.startWait(mode);
    wait.show();
    return true;
}
