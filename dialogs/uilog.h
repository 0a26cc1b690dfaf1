#ifndef KESTRANE_DIALOGS_UILOG_H
#define KESTRANE_DIALOGS_UILOG_H

#include <QLoggingCategory>

// Debug lines of the dialogs and the main window; the window includes this header too.
Q_DECLARE_LOGGING_CATEGORY(lcUi)

#endif
