#ifndef KESTRANE_PROTOCOLS_TAMREK_TAMREKLOG_H
#define KESTRANE_PROTOCOLS_TAMREK_TAMREKLOG_H

#include <QLoggingCategory>

// The TAMREK family's debug lines: frame ids and decoded records.
Q_DECLARE_LOGGING_CATEGORY(lcTamrek)

#endif
