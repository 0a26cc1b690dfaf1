/*
 * Formats a trace record and two cursor readings as centred texts in column 0 of the table, one
 * row per value. The record's loss integers are widened to 64 bits before scaling, and the A-B
 * rows take their texts from the cursor readout functions.
 */
#include "mainwindow/resulttable.h"

#include "mainwindow/cursorreadout.h"
#include "mainwindow/tablecell.h"
#include "sor/traceresult.h"

#include <QDateTime>
#include <QTableWidget>

#include <cmath>

namespace {

// Thousandths to units in single precision, as the record's integers are meant.
double thousandths(qint64 value) { return double(float(value) / 1000.0f); }

// The module means the record's signed fields unsigned; losses summed from another maker's
// KeyEvents are signed, since a gain makes them negative.
qint64 recordThousandths(const TraceResult& trace, qint32 value) {
    // Without the flag a stored -1 becomes 4294967295, with it -1 stays; qint64 holds both.
    return trace.KeyEventLosses ? qint64(value) : qint64(quint32(value));
}

constexpr int DatePointSize = 9;

} // namespace

QString fiberLengthText(float metres) {
    if (std::isnan(metres))
        return QString();
    // The unit is chosen before rounding, so 999.9997 prints as 1000.000m, but 1000 as 1.000km.
    if (metres < 1000.0f)
        return QString::number(double(metres), 'f', 3) + QStringLiteral("m");
    return QString::number(double(metres / 1000.0f), 'f', 3) + QStringLiteral("km");
}

QString totalLossText(qint64 milliDb) {
    return QString::number(thousandths(milliDb), 'f', 3) + QStringLiteral("dB");
}

QString fiberAttenuationText(qint64 milliDbPerKm) {
    // Two decimals round the last thousandth away: 214 gives 0.21dB/km.
    return QString::number(thousandths(milliDbPerKm), 'f', 2) + QStringLiteral("dB/km");
}

QString measuringDateText(quint32 secondsSinceEpoch) {
    const QDateTime when = QDateTime::fromSecsSinceEpoch(qint64(secondsSinceEpoch), Qt::LocalTime);
    const QDate date = when.date();
    // Month and day get no leading zeros, while Qt::TextDate pads the time's parts to two digits.
    return QStringLiteral("%1-%2-%3 %4")
        .arg(date.year())
        .arg(date.month())
        .arg(date.day())
        .arg(when.time().toString(Qt::TextDate));
}

ResultTable::ResultTable(QTableWidget* table) : m_table(table) {}

void ResultTable::fillResultTable(const TraceResult& trace, const CursorReadings& cursors) {
    setCentredCell(m_table, LengthRow, 0, fiberLengthText(trace.FibreLength));
    setCentredCell(m_table, LossRow, 0, totalLossText(recordThousandths(trace, trace.TotalLoss)));
    setCentredCell(m_table, AttenuationRow, 0,
                   fiberAttenuationText(recordThousandths(trace, trace.Attenuation)));

    QTableWidgetItem* date = setCentredCell(m_table, DateRow, 0, measuringDateText(trace.DateTime));
    // font() returns a copy, so the new size reaches the cell only through setFont.
    QFont font = date->font();
    font.setPointSize(DatePointSize);
    date->setFont(font);

    setCentredCell(m_table, AbDistanceRow, 0, abDistanceText(cursors.keyA, cursors.keyB));
    setCentredCell(m_table, AbAttenuationRow, 0, abAttenuationText(cursors.valueA, cursors.valueB));
    setCentredCell(m_table, AbSlopeRow, 0,
                   abSlopeText(cursors.keyA, cursors.valueA, cursors.keyB, cursors.valueB));
}
