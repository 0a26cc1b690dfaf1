#include "protocols/tamrek/tamreklog.h"

// Debug lines are off unless QT_LOGGING_RULES="kestrane.tamrek.debug=true" turns them on.
Q_LOGGING_CATEGORY(lcTamrek, "kestrane.tamrek", QtInfoMsg)
