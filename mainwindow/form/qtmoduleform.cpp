// The library's one translation unit compiles the generated form, so a broken form fails here
// and not first in a consumer.
#include "ui_qtmodule.h"
