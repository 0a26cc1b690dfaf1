#ifndef KESTRANE_MAINWINDOW_PARAMTABLE_H
#define KESTRANE_MAINWINDOW_PARAMTABLE_H

#include "protocols/borv/param.h"

class QTableWidget;

// The parameter table (tableWidget_MeaParam): the settings in force as short texts, one row
// each. It is also where a settings record becomes the window's current one.
//
// QTmodule owns one instance on its table and its params and forwards showMeasureParams and
// fillParamTable with protocol::family(); a family outside 0 to 2 leaves the table alone.
class ParamTable {
public:
    enum Row {
        RangeRow,
        PulseRow,
        TimeRow,
        WaveRow,
        ModeRow,
        IorRow,
        LossRow,
        ReflectRow,
        ScatterRow,
        EndRow,
        AccuracyRow,
        GhostRow,
        RowCount
    };

    // Both belong to the window and outlive this object.
    ParamTable(QTableWidget* table, param* params);

    // Empties the table and writes every row of the family; the record becomes params.settings
    // whatever the family.
    void showMeasureParams(int family, const param::MeasureSettingTyp& settings);
    // Rewrites only the rows the module may have changed once a trace has arrived.
    void fillParamTable(int family, const param::MeasureSettingTyp& settings);

private:
    void setCell(int row, const QString& text);
    void showBorv(const param::MeasureSettingTyp& settings);
    void showTamrek(const param::MeasureSettingTyp& settings);
    void showCommonRows(const param::MeasureSettingTyp& settings);

    QTableWidget* const m_table;
    param* const m_params;
};

#endif
