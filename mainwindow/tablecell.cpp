/*
 * Puts a fresh centred item into a table cell and hands it to the caller.
 */
#include "mainwindow/tablecell.h"

#include <QTableWidget>

QTableWidgetItem* setCentredCell(QTableWidget* table, int row, int column, const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    table->setItem(row, column, item);
    return item;
}
