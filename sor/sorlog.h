#ifndef KESTRANE_SOR_SORLOG_H
#define KESTRANE_SOR_SORLOG_H

#include <QLoggingCategory>

// Debug lines of the SOR codec.
Q_DECLARE_LOGGING_CATEGORY(lcSor)

#endif
