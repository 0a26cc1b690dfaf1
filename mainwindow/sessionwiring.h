#ifndef KESTRANE_MAINWINDOW_SESSIONWIRING_H
#define KESTRANE_MAINWINDOW_SESSIONWIRING_H

#include "dialogs/dialog_connect.h"
#include "dialogs/dialog_wait.h"
#include "mainwindow/sessionaccount.h"

#include <QObject>
#include <QString>

#include <optional>

// What the connection dialog reports of the link it opens and closes.
enum class ConnectReport { Connecting, ConnectFailed, ConnectOK, DisconnectOK };

// How the dialogs follow the session account. The window wires its dialogs through this, and the
// dialog tests wire theirs the same way, so a change of the rule reaches both.
class SessionWiring {
public:
    // A module link is counted up: connected, or lost and not yet closed by the user.
    static bool linkUp(const SessionAccount& session);

    // Where a report of the connection dialog moves the link; none when it moves nothing (a
    // failed connect the session no longer counts as running).
    static std::optional<LinkState> linkAfter(ConnectReport report, const SessionAccount& session);

    // The connection dialog asks `session` whether a link is up, and its four reports reach the
    // slots of the same names of `steps`, which move the link by linkAfter around their own work.
    template <typename Steps>
    static void followSession(Dialog_Connect& dialog, const SessionAccount& session, Steps* steps) {
        dialog.followSession([&session] { return linkUp(session); });
        QObject::connect(&dialog, &Dialog_Connect::ModuleConnecting, steps,
                         &Steps::ModuleConnecting);
        QObject::connect(&dialog, &Dialog_Connect::ModuleConnectFailed, steps,
                         &Steps::ModuleConnectFailed);
        QObject::connect(&dialog, &Dialog_Connect::ModuleConnectOK, steps, &Steps::ModuleConnectOK);
        QObject::connect(&dialog, &Dialog_Connect::ModuleDisconnectOK, steps,
                         &Steps::ModuleDisconnectOK);
    }

    // Begins the wait `mode` for the module at address:port. The session takes it first (a wait
    // still running ends, the heartbeat and the poll stop), then the dialog starts and shows.
    // False, with nothing started, when the session refused the wait.
    [[nodiscard]] static bool handOverToWait(SessionAccount& session, Dialog_Wait& wait,
                                             const QString& address, quint16 port,
                                             waitModetyp mode);
};

#endif
