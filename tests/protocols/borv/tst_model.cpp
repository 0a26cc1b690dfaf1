/*
 * Checks the range, wavelength and pulse-width tables held by the model and by the dialog's table,
 * then the zeroed start state and the delivery of the settings record. initTestCase runs before
 * the tests, registers the meta types and builds the two shared objects, which the table tests
 * only read. The dirty-memory test builds its own model instead, and the queued-connection test
 * passes one record from SettingsSender to SettingsReceiver through the event loop.
 */
#include "protocols/borv/borv_measuretable.h"
#include "protocols/borv/param.h"

#include <QtTest>

#include <cstring>
#include <memory>
#include <new>

namespace {

// The bytes CE BC are the Greek letter mu (U+03BC), not the separate micro sign U+00B5, so a label
// typed with the latter compares unequal. The hex escape ends before "s" because "s" is no hex
// digit.
const QString microSign = QString::fromUtf8("\xCE\xBCs");

// Counts the slots before the first value of 0. The size test comes first, so a completely filled
// list ends the loop without reading past its end. Values behind a gap are not counted.
int usedSlots(const PulseSlotList& list) {
    int used = 0;
    while (used < int(list.size()) && list[used].value != 0)
        ++used;
    return used;
}

// Scans the whole list without stopping at an unused slot, so it also finds a width placed behind
// a gap. Asking for 0 would match any empty slot.
bool inSlots(const PulseSlotList& list, quint32 ns) {
    for (const OptionSlot& slot : list) {
        if (slot.value == ns)
            return true;
    }
    return false;
}

} // namespace

class SettingsSender : public QObject {
    Q_OBJECT
signals:
    // The argument type is spelled with its param:: qualifier because string-based connections
    // compare signature text and look the type up under that name.
    void sendParams(param::MeasureSettingTyp settings);
};

class SettingsReceiver : public QObject {
    Q_OBJECT
public slots:
    void takeParams(param::MeasureSettingTyp settings) {
        received = settings;
        // The count tells a delivered record from the initial one, whose contents alone would not
        // show whether the slot ran.
        ++count;
    }

public:
    param::MeasureSettingTyp received;
    int count = 0;
};

class TestModel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void rangeListsUseTheirSlotsFirst_data();
    void rangeListsUseTheirSlotsFirst();
    void dialogAndModelShareRangeLists();
    void backscatterDefaultsFollowWavelengths();
    void widthNamesKeepTheMicroSign();
    void labelOnlyWidthsAreOfferedNowhere();
    void pulseLabelsKeepTheirOwnValues();

    void constructionZeroesNumbersInDirtyMemory();

    void recordTypesAreRegisteredByName();
    void settingsTravelThroughQueuedConnection();

private:
    std::unique_ptr<param> model;
    std::unique_ptr<BORV_MeasureTable> table;
};

void TestModel::initTestCase() {
    // Registration has to come before the queued connection is used: Qt needs the type known by
    // name to store a copy of the argument in the event.
    param::registerMetaTypes();
    model = std::make_unique<param>();
    table = std::make_unique<BORV_MeasureTable>();
}

void TestModel::rangeListsUseTheirSlotsFirst_data() {
    QTest::addColumn<int>("range");
    QTest::addColumn<quint32>("metres");
    QTest::addColumn<int>("used");
    // Runs parallel to metres, and both must keep the eleven entries the loop below reads. Row 4,
    // for example, is tagged "40km" (40000 / 1000) and expects 6 used widths.
    const int usedPerRange[] = {5, 7, 8, 5, 6, 6, 7, 7, 7, 6, 6};
    const quint32 metres[] = {1000,  5000,   10000,  20000,  40000, 60000,
                              80000, 100000, 160000, 200000, 300000};
    for (int r = 0; r < 11; ++r)
        QTest::addRow("%ukm", metres[r] / 1000) << r << metres[r] << usedPerRange[r];
}

void TestModel::rangeListsUseTheirSlotsFirst() {
    QFETCH(int, range);
    QFETCH(quint32, metres);
    QFETCH(int, used);

    // The same index must mean the same distance in the model and in the dialog, or a chosen range
    // would select another range's widths.
    QCOMPARE(model->rangeOptions[range], metres);
    QCOMPARE(table->ranges[range].value, metres);
    QCOMPARE(table->ranges[range].name, QString("%1km").arg(metres / 1000));

    const PulseSlotList& list = model->rangePulseLists[range];
    QCOMPARE(usedSlots(list), used);
    // Starting from 0 with a strict comparison rejects duplicates as well as widths out of order.
    quint32 previous = 0;
    for (int s = 0; s < used; ++s) {
        // Ascending widths, each named as the dialog's width list names it.
        QVERIFY(list[s].value > previous);
        previous = list[s].value;
        // Value and name must match within one slot of the width list; finding each in a different
        // slot does not count.
        bool named = false;
        for (const OptionSlot& width : table->pulses)
            named = named || (width.value == list[s].value && width.name == list[s].name);
        QVERIFY2(named, qPrintable(list[s].name));
    }
    // The selectors walk all thirteen slots and read a value of 0 as "no width here".
    for (int s = used; s < int(list.size()); ++s) {
        QCOMPARE(list[s].value, 0u);
        QVERIFY(list[s].name.isEmpty());
    }
}

void TestModel::dialogAndModelShareRangeLists() {
    // Checked first because the loop takes its bounds from the dialog's lists and indexes the
    // model's with them; a failed QCOMPARE leaves the function before that.
    QCOMPARE(table->rangePulses.size(), model->rangePulseLists.size());
    for (std::size_t r = 0; r < table->rangePulses.size(); ++r) {
        for (std::size_t s = 0; s < table->rangePulses[r].size(); ++s) {
            QCOMPARE(table->rangePulses[r][s].value, model->rangePulseLists[r][s].value);
            QCOMPARE(table->rangePulses[r][s].name, model->rangePulseLists[r][s].name);
        }
    }
}

void TestModel::backscatterDefaultsFollowWavelengths() {
    // The two arrays are tied by position alone: index 3 pairs 1550 with -82.1, index 8 pairs 850
    // with -66.3. Reordering one without the other breaks the pairing.
    QCOMPARE(table->waves[3], 1550u);
    QCOMPARE(table->backscatterDefaults[3], -82.1);
    QCOMPARE(table->waves[8], 850u);
    QCOMPARE(table->backscatterDefaults[8], -66.3);
}

void TestModel::widthNamesKeepTheMicroSign() {
    // Compared with explicit UTF-8 bytes: a source read in another encoding fails here.
    QCOMPARE(model->microsecondUnit, microSign);
    // Both names stay empty if their width is missing from the list, so the comparisons after the
    // loop fail in that case too.
    QString name2500;
    QString name1000;
    for (const OptionSlot& width : table->pulses) {
        if (width.value == 2500)
            name2500 = width.name;
        if (width.value == 1000)
            name1000 = width.name;
    }
    QCOMPARE(name2500, "2.5" + microSign);
    QCOMPARE(name1000, "1" + microSign);
    // Index 4 is the 40 km range with six used widths, so slot 5 is its last one.
    QCOMPARE(model->rangePulseLists[4][5].value, 2500u);
    QCOMPARE(model->rangePulseLists[4][5].name, "2.5" + microSign);
}

void TestModel::labelOnlyWidthsAreOfferedNowhere() {
    // These values appear as keys in pulseLabels but not as selectable widths. Using the model's
    // size for both lists relies on the equal length checked in dialogAndModelShareRangeLists.
    for (quint32 ns : {30u, 300u, 3000u}) {
        for (std::size_t r = 0; r < model->rangePulseLists.size(); ++r) {
            QVERIFY(!inSlots(model->rangePulseLists[r], ns));
            QVERIFY(!inSlots(table->rangePulses[r], ns));
        }
        for (const OptionSlot& width : table->pulses)
            QVERIFY(width.value != ns);
    }
}

void TestModel::pulseLabelsKeepTheirOwnValues() {
    QString name30;
    QString name3000;
    // The label list has its own keys: 3000 carries the text that the selectable widths give to
    // 2500. A value from one list therefore must not be looked up in the other.
    for (const OptionSlot& label : model->pulseLabels) {
        QVERIFY(label.value != 5000);
        QVERIFY(label.value != 25 && label.value != 250 && label.value != 2500);
        if (label.value == 30)
            name30 = label.name;
        if (label.value == 3000)
            name3000 = label.name;
    }
    QCOMPARE(name30, QString("25ns"));
    QCOMPARE(name3000, "2.5" + microSign);
}

void TestModel::constructionZeroesNumbersInDirtyMemory() {
    // Fresh heap pages are usually zero already; dirty memory shows a missing initialiser.
    std::unique_ptr<unsigned char[]> raw(new unsigned char[sizeof(param)]);
    std::memset(raw.get(), 0xA5, sizeof(param));
    // Written without parentheses on purpose: "param()" could zero the memory before construction
    // and hide a member that lacks an initialiser. A quint16 left unset would read 0xA5A5, or
    // 42405, here.
    param* dirty = new (raw.get()) param;

    const param::MeasureSettingTyp& s = dirty->settings;
    QCOMPARE(s.disRangeMode, quint8(0));
    QCOMPARE(s.disRange, 0u);
    QCOMPARE(s.pulseWidth, 0u);
    QCOMPARE(s.aveCount, quint16(0));
    QCOMPARE(s.wave, 0u);
    QCOMPARE(s.ior, 0.0f);
    QCOMPARE(s.backscatter, 0.0f);
    QCOMPARE(s.samplingMode, 0u);

    for (const param::CmdRecordsTyp* records : {&dirty->checkRecords, &dirty->setRecords}) {
        QCOMPARE(records->ld.startEnd.value, quint8(0));
        QCOMPARE(records->wls.wave.value, 0.0f);
        QCOMPARE(records->ala.sec.value, 0u); // sent unrefreshed in automatic averaging
        QCOMPARE(records->stp.pulseWidth.value, 0u);
        QCOMPARE(records->date2.timeDifference.value, qint8(0));
        QCOMPARE(records->net.portValue, 0u);
        QCOMPARE(records->minf.code, 0); // picks the DAT layout before any MINF answer
        QCOMPARE(records->dat.trace16.count, quint16(0));
        QCOMPARE(records->dat.trace32.count, 0u);
        // Looking at the last element shows that the array is cleared to its end, not just at its
        // start.
        QCOMPARE(records->dat.trace32.samples[param::DAT_Typ::Trace32Typ::capacity - 1],
                 quint16(0));
        QCOMPARE(records->getfile.length, 0u);
        QCOMPARE(records->getfile.data[param::GETFILE_Typ::capacity - 1], '\0');
        QCOMPARE(records->usbmode.status.value, quint8(0));
        QVERIFY(records->aut.eventNum.isEmpty());
    }
    QCOMPARE(dirty->rangeOptions[0], 1000u);
    // Placement new needs an explicit destructor call, since raw frees only the bytes and knows
    // nothing of the object in them.
    dirty->~param();
}

void TestModel::recordTypesAreRegisteredByName() {
    QVERIFY(QMetaType::type("param::MeasureSettingTyp") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("param::IP_SettingTyp") != QMetaType::UnknownType);
    // The name and the compile-time type must give the same id, so that text-based and typed uses
    // refer to one registration.
    QCOMPARE(QMetaType::type("param::MeasureSettingTyp"), qMetaTypeId<param::MeasureSettingTyp>());
}

void TestModel::settingsTravelThroughQueuedConnection() {
    SettingsSender sender;
    SettingsReceiver receiver;
    // The dialogs and the main window connect by signature text, so the test does too.
    QVERIFY(connect(&sender, SIGNAL(sendParams(param::MeasureSettingTyp)), &receiver,
                    SLOT(takeParams(param::MeasureSettingTyp)), Qt::QueuedConnection));

    // Each field set here gets a nonzero value, so one lost on the way would not pass as a zeroed
    // default.
    param::MeasureSettingTyp sent;
    sent.disRangeMode = 1;
    sent.disRange = 40000;
    sent.pulseWidthMode = 1;
    sent.pulseWidth = 2500;
    sent.measureTime = 30000;
    sent.aveMode = 2;
    sent.aveCount = 1000;
    sent.aveTime = 30;
    sent.wave = 1550;
    sent.measureMode = 2;
    sent.ior = 1.4677f;
    sent.reflectThreshold = -65;
    sent.ghost = 1;
    sent.lossThreshold = 0.05f;
    sent.backscatter = -82.1f;
    sent.endThreshold = 5;
    sent.samplingMode = 1;
    emit sender.sendParams(sent);
    // Still 0 right after the emit, because a queued call waits for the event loop; a direct
    // connection would already have counted 1.
    QCOMPARE(receiver.count, 0);
    // Runs the event loop until the slot has been called, for at most 2000 ms.
    QTRY_COMPARE_WITH_TIMEOUT(receiver.count, 1, 2000);

    const param::MeasureSettingTyp& got = receiver.received;
    // Comparing with the sent record rather than repeating the literals keeps both sides float;
    // 1.4677 as a double differs from 1.4677f.
    QCOMPARE(got.disRangeMode, sent.disRangeMode);
    QCOMPARE(got.disRange, sent.disRange);
    QCOMPARE(got.pulseWidthMode, sent.pulseWidthMode);
    QCOMPARE(got.pulseWidth, sent.pulseWidth);
    QCOMPARE(got.measureTime, sent.measureTime);
    QCOMPARE(got.aveMode, sent.aveMode);
    QCOMPARE(got.aveCount, sent.aveCount);
    QCOMPARE(got.aveTime, sent.aveTime);
    QCOMPARE(got.wave, sent.wave);
    QCOMPARE(got.measureMode, sent.measureMode);
    QCOMPARE(got.ior, sent.ior);
    QCOMPARE(got.reflectThreshold, sent.reflectThreshold);
    QCOMPARE(got.ghost, sent.ghost);
    QCOMPARE(got.lossThreshold, sent.lossThreshold);
    QCOMPARE(got.backscatter, sent.backscatter);
    QCOMPARE(got.endThreshold, sent.endThreshold);
    QCOMPARE(got.samplingMode, sent.samplingMode);
}

// Supplies an application object without a GUI, which is enough for the event loop that queued
// delivery needs.
QTEST_GUILESS_MAIN(TestModel)
#include "tst_model.moc"
