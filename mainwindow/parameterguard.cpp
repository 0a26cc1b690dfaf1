#include "mainwindow/parameterguard.h"

#include <QTableWidget>

namespace {

// A row fails without an item or with this text; rows in the order they are checked.
struct GuardRow {
    int row;
    const char* unset;
    bool tamrekOnly;
};
constexpr GuardRow guardRows[] = {
    {3, "", false},     // wavelength
    {2, "0s", true},    // measuring time
    {10, "- -", false}, // accuracy
};

} // namespace

bool parametersSet(const QTableWidget* paramTable, int family) {
    for (const GuardRow& guard : guardRows) {
        if (guard.tamrekOnly && family == 0)
            continue;
        const QTableWidgetItem* item = paramTable->item(guard.row, 0);
        if (!item || item->text() == QLatin1String(guard.unset))
            return false;
    }
    return true;
}
