#ifndef KESTRANE_OPERATIONS_OPSLOG_H
#define KESTRANE_OPERATIONS_OPSLOG_H

#include <QLoggingCategory>

// Debug lines of the module operations: commands queued and acknowledged.
Q_DECLARE_LOGGING_CATEGORY(lcOps)

#endif
