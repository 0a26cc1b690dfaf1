/*
 * Fills the event table from either of two sources: a trace's raw module events or the events a
 * test line has stored. Both roads size the table with prepareRows, bring one event at a time into
 * an EventRow in display units, and hand it to writeRow, which sets the seven cells. Trace values
 * are converted from thousandths on the way; stored ones are already in display units. The roads
 * also differ in what they show for the loss of an end event.
 */
#include "mainwindow/eventtable.h"

#include "mainwindow/tablecell.h"
#include "mainwindow/testline.h"
#include "sor/traceresult.h"

#include <QTableWidget>

#include <algorithm>
#include <utility>

namespace {

constexpr int RowHeight = 30;
constexpr qint32 EndEventType = 1;

QString placeholder() { return QStringLiteral("--.--"); }

QString dbText(float value) { return QString::number(double(value), 'f', 3); }

// Record values are thousandths; the quotient is taken in double and kept as the float the
// range checks and the texts work on.
float fromThousandths(qint32 value) { return float(double(value) / 1000.0); }

// One row's values, in display units.
struct EventRow {
    qint32 type;
    float distance; // km
    float loss;
    float reflectance;
    float attenuation;
    float cumulativeLoss;
};

// An end event shows endLoss whatever loss it carries, so each caller passes its own mark.
void writeRow(QTableWidget* table, int row, const EventRow& event, const QString& typeName,
              const QString& endLoss) {
    setCentredCell(table, row, EventTable::NumberColumn, QString::number(row + 1));
    setCentredCell(table, row, EventTable::TypeColumn, typeName);
    setCentredCell(table, row, EventTable::DistanceColumn, eventDistanceText(event.distance));
    setCentredCell(table, row, EventTable::LossColumn,
                   event.type == EndEventType ? endLoss : dbText(event.loss));
    setCentredCell(table, row, EventTable::ReflectanceColumn,
                   eventReflectanceText(event.reflectance));
    setCentredCell(table, row, EventTable::AttenuationColumn,
                   eventAttenuationText(event.attenuation));
    setCentredCell(table, row, EventTable::CumulativeLossColumn,
                   eventCumulativeLossText(event.cumulativeLoss));
}

} // namespace

// Five decimals of a kilometre resolve one centimetre.
QString eventDistanceText(float km) { return QString::number(double(km), 'f', 5); }

QString eventReflectanceText(float db) {
    return db >= -75.0f && db < 0.0f ? dbText(db) : placeholder();
}

QString eventAttenuationText(float dbPerKm) {
    return dbPerKm > 0.0f && double(dbPerKm) <= 32.76 ? dbText(dbPerKm) : placeholder();
}

QString eventCumulativeLossText(float db) {
    return db >= 0.0f && double(db) <= 65.53 ? dbText(db) : placeholder();
}

EventTable::EventTable(QStringList typeNames) : m_typeNames(std::move(typeNames)) {}

// value() returns an empty string for a negative or too large type, where at() would assert.
QString EventTable::typeName(qint32 type) const { return m_typeNames.value(type); }

void EventTable::prepareRows(QTableWidget* table, int rows) {
    table->clearContents();
    table->setRowCount(rows);
    for (int row = 0; row < rows; ++row)
        table->setRowHeight(row, RowHeight);
}

// trace must not be null: it is read without a check, unlike the line list in
// fillEventTableFromLine.
void EventTable::fillEventTable(QTableWidget* table, const TraceResult* trace) const {
    const int count = std::min<int>(trace->ModuleEventCount, ModuleEventCapacity);
    prepareRows(table, count);
    for (int i = 0; i < count; ++i) {
        const ModuleEvent& event = trace->ModuleEvents[i];
        // Position counts samples: 5000 at 0.5 m per sample is 2500 m, shown as 2.50000.
        const float metres = float(event.Position) * trace->Resolution;
        const EventRow row{event.Type,
                           float(double(metres) / 1000.0),
                           fromThousandths(event.Loss),
                           fromThousandths(event.Reflectance),
                           fromThousandths(event.Attenuation),
                           fromThousandths(event.CumLoss)};
        writeRow(table, i, row, typeName(event.Type), placeholder());
    }
}

void EventTable::fillEventTableFromLine(QTableWidget* table, const QList<TestLine*>* lines,
                                        int index) const {
    // Both early returns come before prepareRows, so the rows already shown stay.
    if (lines == nullptr || index < 0 || index >= lines->size())
        return;
    const TestLine* line = lines->at(index);
    if (line == nullptr || line->storedEvents.isEmpty())
        return;

    const QList<StoredEvent>& events = line->storedEvents;
    prepareRows(table, events.size());
    for (int i = 0; i < events.size(); ++i) {
        const StoredEvent& event = events.at(i);
        const EventRow row{event.type,        event.distance,    event.loss,
                           event.reflectance, event.attenuation, event.cumulativeLoss};
        // Stored lines mark the end's loss with four dashes.
        writeRow(table, i, row, typeName(event.type), QStringLiteral("----"));
    }
}
