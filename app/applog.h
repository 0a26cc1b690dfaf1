#ifndef KESTRANE_APP_APPLOG_H
#define KESTRANE_APP_APPLOG_H

#include <QLoggingCategory>

// Debug lines of the program's files and tools: folders made, TFTP client output.
Q_DECLARE_LOGGING_CATEGORY(lcApp)

#endif
