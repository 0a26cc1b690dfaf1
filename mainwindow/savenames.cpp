/*
 * Picks a saved file's name texts from column 0 of the parameter table; a missing cell gives an
 * empty text.
 */
#include "mainwindow/savenames.h"

#include <QTableWidget>

namespace {

QString cell(const QTableWidget* table, int row) {
    const QTableWidgetItem* item = table->item(row, 0);
    return item ? item->text() : QString();
}

} // namespace

SaveNames saveNames(const QTableWidget* paramTable, int family,
                    const param::MeasureSettingTyp& settings) {
    // Rows 3, 0 and 1 follow the struct's member order; time stays empty until family decides.
    SaveNames names{cell(paramTable, 3), cell(paramTable, 0), cell(paramTable, 1), QString()};
    if (family == 0)
        // Averaging by time: the cell already carries its "s".
        names.time = settings.aveMode == 1 ? cell(paramTable, 4) : QString("1");
    else
        names.time = settings.measureMode == 1 ? cell(paramTable, 2) : QString("0");
    return names;
}
