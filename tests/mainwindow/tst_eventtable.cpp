/*
 * Checks the text, alignment and row height that EventTable writes into a QTableWidget. Data
 * reaches the table by two paths: a trace's event array, with integer values in thousandths and
 * positions in samples, and a line's stored events, whose floats are already in display units.
 * Each test function, or each data row of one, builds its own Fixture, puts events in, runs a fill
 * and compares cells, so no table contents pass from one case to the next. Changes to an event
 * show up only after another fill.
 */
#include "mainwindow/eventtable.h"
#include "mainwindow/eventtypenames.h"
#include "mainwindow/testline.h"
#include "sor/tracestore.h"

#include <QTableWidget>
#include <QtTest>

#include <vector>

namespace {

// The form's event table: seven columns, no rows.
struct Fixture {
    Fixture() : table(0, EventTable::ColumnCount), events(eventTypeNames()) {}

    // A missing item and an item with empty text both compare equal to an empty string here. Tests
    // that depend on the item itself read table.item() directly.
    QString cell(int row, int column) const {
        const QTableWidgetItem* item = table.item(row, column);
        return item ? item->text() : QString();
    }
    // Appends at the current count and then raises it, without checking against
    // ModuleEventCapacity, so callers must stay below that. Only type and position are set; other
    // values are written through the trace before fill().
    void addEvent(quint8 type, qint32 position) {
        TraceResult* trace = store.trace();
        ModuleEvent& event = trace->ModuleEvents[trace->ModuleEventCount++];
        event.Type = type;
        event.Position = position;
    }
    void fill() { events.fillEventTable(&table, store.trace()); }

    QTableWidget table;
    TraceStore store;
    EventTable events;
};

// These values index both arrays in valueColumnsWithPlaceholders(), so their order must match the
// order there.
enum Field { Loss, Reflectance, Attenuation, CumLoss };

} // namespace

// Qt Test finds the private slots by name: a slot ending in _data supplies the rows for the slot
// of the same name without that ending.
class EventTableTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void valueColumnsWithPlaceholders_data();
    void valueColumnsWithPlaceholders();
    void distanceInKmFiveDecimals_data();
    void distanceInKmFiveDecimals();
    void typeNamesByType_data();
    void typeNamesByType();
    void rowsNumberedCentredAndThirtyHigh();
    void hostileCountCutToEventArray();
    void traceWithoutEventsLeavesNoRows();
    void lineWithoutStoredEventsLeavesTable_data();
    void lineWithoutStoredEventsLeavesTable();
    void storedEventsShownInTheirUnits();
};

// Qt Test runs this once before the first test, so the expected texts with a decimal point are all
// checked under the German default locale.
void EventTableTest::initTestCase() {
    // A comma locale must not turn up in any cell.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

// Rows come in pairs around each limit: an attenuation of 32760 gives 32.760, while 32761 gives
// the placeholder. Zero is a real value for loss and cumulative loss, but means no value for
// reflectance and attenuation. Loss has no such limit here; its placeholder depends on the end
// type, 1, even with 1234 stored.
void EventTableTest::valueColumnsWithPlaceholders_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("type");
    QTest::addColumn<qint32>("thousandths");
    QTest::addColumn<QString>("text");

    QTest::newRow("endLossIsPlaceholder") << int(Loss) << 1 << 1234 << "--.--";
    QTest::newRow("negativeLossShown") << int(Loss) << 2 << -250 << "-0.250";
    QTest::newRow("zeroLossShown") << int(Loss) << 0 << 0 << "0.000";
    QTest::newRow("reflectanceLowestShown") << int(Reflectance) << 4 << -75000 << "-75.000";
    QTest::newRow("reflectanceBelowLowest") << int(Reflectance) << 4 << -75001 << "--.--";
    QTest::newRow("reflectanceZeroIsPlaceholder") << int(Reflectance) << 4 << 0 << "--.--";
    QTest::newRow("reflectanceJustBelowZero") << int(Reflectance) << 4 << -1 << "-0.001";
    QTest::newRow("attenuationHighestShown") << int(Attenuation) << 2 << 32760 << "32.760";
    QTest::newRow("attenuationAboveHighest") << int(Attenuation) << 2 << 32761 << "--.--";
    QTest::newRow("attenuationZeroIsPlaceholder") << int(Attenuation) << 2 << 0 << "--.--";
    QTest::newRow("attenuationNegativeIsPlaceholder") << int(Attenuation) << 2 << -5 << "--.--";
    QTest::newRow("cumulativeZeroShown") << int(CumLoss) << 2 << 0 << "0.000";
    QTest::newRow("cumulativeHighestShown") << int(CumLoss) << 2 << 65530 << "65.530";
    QTest::newRow("cumulativeAboveHighest") << int(CumLoss) << 2 << 65531 << "--.--";
    QTest::newRow("cumulativeNegativeIsPlaceholder") << int(CumLoss) << 2 << -1 << "--.--";
}

void EventTableTest::valueColumnsWithPlaceholders() {
    QFETCH(int, field);
    QFETCH(int, type);
    QFETCH(qint32, thousandths);
    QFETCH(QString, text);

    Fixture f;
    f.addEvent(quint8(type), 0);
    ModuleEvent& event = f.store.trace()->ModuleEvents[0];
    // Column and value pointer are picked with the same index, so one test body serves four
    // fields. A new field needs an entry in both arrays and in the enum.
    const int column[] = {EventTable::LossColumn, EventTable::ReflectanceColumn,
                          EventTable::AttenuationColumn, EventTable::CumulativeLossColumn};
    qint32* value[] = {&event.Loss, &event.Reflectance, &event.Attenuation, &event.CumLoss};
    *value[field] = thousandths;
    f.fill();
    QCOMPARE(f.cell(0, column[field]), text);
}

// Position times resolution gives metres, and the cell shows kilometres: 200000 * 1.25 = 250000 m,
// shown as 250.00000. The resolutions need the f suffix because Qt Test requires the streamed type
// to match the declared column type.
void EventTableTest::distanceInKmFiveDecimals_data() {
    QTest::addColumn<qint32>("position");
    QTest::addColumn<float>("resolution");
    QTest::addColumn<QString>("text");
    QTest::newRow("samplesTimesResolution") << 1000 << 2.0f << "2.00000";
    QTest::newRow("start") << 0 << 0.5f << "0.00000";
    QTest::newRow("beforeStartKeepsSign") << -10 << 1.0f << "-0.01000";
    QTest::newRow("farEvent") << 200000 << 1.25f << "250.00000";
}

void EventTableTest::distanceInKmFiveDecimals() {
    QFETCH(qint32, position);
    QFETCH(float, resolution);
    QFETCH(QString, text);
    Fixture f;
    f.store.trace()->Resolution = resolution;
    f.addEvent(2, position);
    f.fill();
    QCOMPARE(f.cell(0, EventTable::DistanceColumn), text);
}

void EventTableTest::typeNamesByType_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("start") << 0 << "Start";
    QTest::newRow("end") << 1 << "End";
    // 19 is the highest type with a name; 20 and 255 must still produce a row, but with an empty
    // type cell.
    QTest::newRow("last") << 19 << "Divides";
    QTest::newRow("unknownTypeIsEmpty") << 20 << QString();
    QTest::newRow("hostileTypeIsEmpty") << 255 << QString();
}

void EventTableTest::typeNamesByType() {
    QFETCH(int, type);
    QFETCH(QString, name);
    Fixture f;
    f.addEvent(quint8(type), 0);
    f.fill();
    QCOMPARE(f.table.rowCount(), 1);
    QCOMPARE(f.cell(0, EventTable::TypeColumn), name);
}

void EventTableTest::rowsNumberedCentredAndThirtyHigh() {
    Fixture f;
    f.addEvent(0, 0);
    f.addEvent(4, 100);
    f.addEvent(1, 200);
    f.fill();

    QCOMPARE(f.table.rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(f.cell(row, EventTable::NumberColumn), QString::number(row + 1));
        QCOMPARE(f.table.rowHeight(row), 30);
        // Every column must hold an item, since the alignment is read from the item itself.
        for (int column = 0; column < EventTable::ColumnCount; ++column)
            QCOMPARE(f.table.item(row, column)->textAlignment(), int(Qt::AlignCenter));
    }
    QCOMPARE(f.cell(2, EventTable::TypeColumn), QStringLiteral("End"));
}

void EventTableTest::hostileCountCutToEventArray() {
    Fixture f;
    // The count is set directly, with no events added, so it exceeds what the array holds. The
    // fill must stop at the capacity, and the last row must carry that number.
    f.store.trace()->ModuleEventCount = 255;
    f.fill();
    QCOMPARE(f.table.rowCount(), ModuleEventCapacity);
    QCOMPARE(f.cell(ModuleEventCapacity - 1, EventTable::NumberColumn),
             QString::number(ModuleEventCapacity));
}

void EventTableTest::traceWithoutEventsLeavesNoRows() {
    Fixture f;
    f.addEvent(0, 0);
    f.addEvent(1, 10);
    // The first fill creates two rows, so the zero afterwards proves that old rows are removed and
    // not merely that none were added.
    f.fill();
    f.store.trace()->ModuleEventCount = 0;
    f.fill();
    QCOMPARE(f.table.rowCount(), 0);
}

// An index outside the list, on either side, and a valid line with no stored events must all leave
// the table as it was. This differs from an empty trace, which clears it.
void EventTableTest::lineWithoutStoredEventsLeavesTable_data() {
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("index");
    QTest::newRow("noLines") << 0 << 0;
    QTest::newRow("indexAtCount") << 1 << 1;
    QTest::newRow("indexBeyondCount") << 1 << 7;
    QTest::newRow("negativeIndex") << 1 << -1;
    QTest::newRow("lineKeepsNoEvents") << 1 << 0;
}

void EventTableTest::lineWithoutStoredEventsLeavesTable() {
    QFETCH(int, lineCount);
    QFETCH(int, index);

    Fixture f;
    f.addEvent(0, 0);
    f.addEvent(1, 10);
    f.fill();

    // The vector gets its full size before any address is taken, so the pointers in the list stay
    // valid.
    std::vector<TestLine> storage(static_cast<std::size_t>(lineCount));
    QList<TestLine*> lines;
    for (TestLine& line : storage)
        lines.append(&line);
    f.events.fillEventTableFromLine(&f.table, &lines, index);
    // A null list must be ignored in the same way, whatever the index.
    f.events.fillEventTableFromLine(&f.table, nullptr, index);

    QCOMPARE(f.table.rowCount(), 2);
    QCOMPARE(f.cell(1, EventTable::TypeColumn), QStringLiteral("End"));
}

void EventTableTest::storedEventsShownInTheirUnits() {
    Fixture f;
    f.addEvent(0, 0);
    f.fill();

    TestLine line;
    line.storedEvents.append(StoredEvent{4, 2.5f, 0.25f, -40.0f, 1.5f, 0.35f});
    // Every value after the distance is one that must not appear: loss is hidden because type 1 is
    // the end, and the other three lie outside the limits tested for traces. The distance is
    // rounded, from 12.345678 to 12.34568.
    line.storedEvents.append(StoredEvent{1, 12.345678f, 9.0f, -80.0f, 70.0f, 40.0f});
    QList<TestLine*> lines{&line};
    f.events.fillEventTableFromLine(&f.table, &lines, 0);

    QCOMPARE(f.table.rowCount(), 2);
    // The last two values of a StoredEvent appear in swapped order: 1.5 comes before 0.35 in the
    // initializer, but 0.350 is shown before 1.500.
    const QStringList first{"1", "Reflect", "2.50000", "0.250", "-40.000", "0.350", "1.500"};
    // On this path the hidden end loss reads ----, unlike the --.-- that a trace gives.
    const QStringList end{"2", "End", "12.34568", "----", "--.--", "--.--", "--.--"};
    for (int column = 0; column < EventTable::ColumnCount; ++column) {
        QCOMPARE(f.cell(0, column), first.at(column));
        QCOMPARE(f.cell(1, column), end.at(column));
        QCOMPARE(f.table.item(1, column)->textAlignment(), int(Qt::AlignCenter));
    }
    QCOMPARE(f.table.rowHeight(1), 30);
}

// The macro supplies main() and creates the application object that QTableWidget needs before any
// Fixture is built.
QTEST_MAIN(EventTableTest)
#include "tst_eventtable.moc"
