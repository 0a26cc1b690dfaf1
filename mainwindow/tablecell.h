#ifndef KESTRANE_MAINWINDOW_TABLECELL_H
#define KESTRANE_MAINWINDOW_TABLECELL_H

#include <QString>

class QTableWidget;
class QTableWidgetItem;

// Writes a new centred item into the cell; the table owns it and deletes the one it replaces.
QTableWidgetItem* setCentredCell(QTableWidget* table, int row, int column, const QString& text);

#endif
