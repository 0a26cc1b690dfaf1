#include "app/applog.h"

// Debug lines are off unless QT_LOGGING_RULES="kestrane.app.debug=true" turns them on.
Q_LOGGING_CATEGORY(lcApp, "kestrane.app", QtInfoMsg)
