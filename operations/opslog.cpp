#include "operations/opslog.h"

// Debug lines are off unless QT_LOGGING_RULES="kestrane.ops.debug=true" turns them on.
Q_LOGGING_CATEGORY(lcOps, "kestrane.ops", QtInfoMsg)
