#include "protocols/borv/borvlog.h"

// Debug lines are off unless QT_LOGGING_RULES="kestrane.borv.debug=true" turns them on.
Q_LOGGING_CATEGORY(lcBorv, "kestrane.borv", QtInfoMsg)
