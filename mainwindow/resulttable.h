#ifndef KESTRANE_MAINWINDOW_RESULTTABLE_H
#define KESTRANE_MAINWINDOW_RESULTTABLE_H

#include <QString>
#include <QtGlobal>

class QTableWidget;
struct TraceResult;

// Where the two cursors read the trace: keys in metres, values in dB.
struct CursorReadings {
    double keyA = 0;
    double valueA = 0;
    double keyB = 0;
    double valueB = 0;
};

// Texts of the trace summary rows; "." as decimal point.
// Metres below 1000 ("999.500m"), else km ("25.340km"); empty for a NaN.
QString fiberLengthText(float metres);
// Thousandths of a dB: "12.345dB". The caller decides whether the record's value is signed.
QString totalLossText(qint64 milliDb);
// Thousandths of a dB per km: "0.21dB/km".
QString fiberAttenuationText(qint64 milliDbPerKm);
// Seconds since 1970 UTC as local "2023-5-7 14:03:09".
QString measuringDateText(quint32 secondsSinceEpoch);

// The result table (tableWidget_MeaResult): rows 0 to 3 summarise the trace record, rows 4 to
// 6 read out between the cursors with the same texts the cursors write when they move.
//
// QTmodule owns one instance on its table and forwards fillResultTable with its traceResult
// and the positions of cursorA and cursorB.
class ResultTable {
public:
    enum Row {
        LengthRow,
        LossRow,
        AttenuationRow,
        DateRow,
        AbDistanceRow,
        AbAttenuationRow,
        AbSlopeRow,
        RowCount
    };

    // The table belongs to the window and outlives this object.
    explicit ResultTable(QTableWidget* table);

    // Writes all seven rows; nothing is emptied first.
    void fillResultTable(const TraceResult& trace, const CursorReadings& cursors);

private:
    QTableWidget* const m_table;
};

#endif
