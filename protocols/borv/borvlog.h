#ifndef KESTRANE_PROTOCOLS_BORV_BORVLOG_H
#define KESTRANE_PROTOCOLS_BORV_BORVLOG_H

#include <QLoggingCategory>

// The BORV family's debug lines: answer fields as they are read.
Q_DECLARE_LOGGING_CATEGORY(lcBorv)

#endif
