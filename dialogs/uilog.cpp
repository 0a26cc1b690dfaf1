#include "dialogs/uilog.h"

// Debug lines are off unless QT_LOGGING_RULES="kestrane.ui.debug=true" turns them on.
Q_LOGGING_CATEGORY(lcUi, "kestrane.ui", QtInfoMsg)
