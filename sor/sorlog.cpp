#include "sor/sorlog.h"

// Debug lines are off unless QT_LOGGING_RULES="kestrane.sor.debug=true" turns them on.
Q_LOGGING_CATEGORY(lcSor, "kestrane.sor", QtInfoMsg)
