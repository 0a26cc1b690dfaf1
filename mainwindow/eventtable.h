#ifndef KESTRANE_MAINWINDOW_EVENTTABLE_H
#define KESTRANE_MAINWINDOW_EVENTTABLE_H

#include <QList>
#include <QString>
#include <QStringList>

class QTableWidget;
struct TestLine;
struct TraceResult;

// Texts of the event table's value columns, from values in display units; a value outside its
// meaningful range gives "--.--".
QString eventDistanceText(float km);
QString eventReflectanceText(float db);      // -75 <= dB < 0
QString eventAttenuationText(float dbPerKm); // 0 < dB/km <= 32.76
QString eventCumulativeLossText(float db);   // 0 <= dB <= 65.53

// The event table below the plot (tableWidget_event): one row per module event of a trace, or
// per event a test line keeps.
//
// QTmodule owns one instance made with its eventTypeNames and forwards fillEventTable and
// fillEventTableFromLine with tableWidget_event.
class EventTable {
public:
    enum Column {
        NumberColumn,
        TypeColumn,
        DistanceColumn,
        LossColumn,
        ReflectanceColumn,
        AttenuationColumn,
        CumulativeLossColumn,
        ColumnCount
    };

    // Names indexed by event type; a type without a name shows an empty cell.
    explicit EventTable(QStringList typeNames);

    // Replaces the rows with the trace's module events; a count beyond the record's event
    // array is cut to it.
    void fillEventTable(QTableWidget* table, const TraceResult* trace) const;
    // Replaces the rows with the stored events of line index; leaves the table alone when there
    // is no such line or it keeps no events.
    void fillEventTableFromLine(QTableWidget* table, const QList<TestLine*>* lines,
                                int index) const;

private:
    // Empties the table and gives it rows of the event table's height.
    static void prepareRows(QTableWidget* table, int rows);
    QString typeName(qint32 type) const;

    const QStringList m_typeNames;
};

#endif
