/*
 * Builds small SOR files in memory with MappingFile, runs them through the reader and the mapping,
 * and checks the fields that end up in a TraceStore's record. Most tests change a few file fields,
 * pass the bytes to open(), which calls readSor and then sorToTrace, and compare the record with
 * numbers worked out by hand. Some fill the record with stale values before opening, to show that
 * the mapping overwrites or clears them, or leaves them alone where it must. The cases turn on the
 * file revision, on whether the file has an own block, on the checksum result and on the mode.
 */
#include "sor/crc16.h"
#include "sor/sormapping.h"
#include "sor/sorreader.h"
#include "sor/tracestore.h"

#include "mappingfile.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Reads a file and maps it into the store's record, as FileStore does.
int8_t open(const QByteArray& file, TraceStore& store, uint8_t mode = 0) {
    // The image lives only for this call, so whatever a test checks afterwards must already be in
    // the store's record.
    auto image = std::make_unique<SorImage>();
    TraceResult& t = *store.trace();
    // Samples and stored trace go straight into the record's own arrays, while the other parsed
    // fields pass through the image. The read therefore has to come first, and its result is
    // handed on because the mapping depends on it: -1 for a matching checksum, 1 for a failed one,
    // -2 for bytes that are not an SOR file.
    const int8_t result = readSor(file, *image, t.Samples, t.StoredTrace, 0, nullptr);
    sorToTrace(*image, mode, t, result);
    return result;
}

// Cumulative losses rise by 100 per event, so three events hold 0, 100 and 200, and a total loss
// of 200 points to the third one. The list of codes may be shorter than the times; events past its
// end keep the default code of MappedKeyEvent.
QVector<MappedKeyEvent> keyEvents(const QVector<uint32_t>& times,
                                  const QVector<QByteArray>& codes = {}) {
    QVector<MappedKeyEvent> events;
    for (int i = 0; i < times.size(); ++i) {
        MappedKeyEvent event;
        event.time = times[i];
        if (i < codes.size())
            event.code = codes[i];
        event.cumLoss = 100 * i;
        events.append(event);
    }
    return events;
}

// Starts are sample positions and go into the file unconverted, unlike the times of keyEvents().
// The first event gets a code of its own.
QVector<MappedDisplayEvent> displayEvents(const QVector<uint32_t>& starts,
                                          const QVector<int32_t>& cumLosses) {
    QVector<MappedDisplayEvent> events;
    for (int i = 0; i < starts.size(); ++i) {
        MappedDisplayEvent event;
        event.code = i == 0 ? "1F9999" : "0F9999";
        event.start = starts[i];
        // value() gives 0 past the end of the list, so a caller may pass fewer losses than starts,
        // or none.
        event.cumLoss = cumLosses.value(i);
        events.append(event);
    }
    return events;
}

// Four events as another maker writes them: the launch, a splice with gain, the fibre end with
// its end mark amid other characters, and a reflection beyond the end. Times of 100 ps at a
// spacing of 20000 give half as many samples.
MappingFile otherMakersFile(const QByteArray& ownBlockName, int32_t totalLoss = 2345) {
    MappingFile file;
    file.revision = 200;
    file.ownBlockName = ownBlockName;
    // The last event, at time 50000, falls on sample 25000, so 30000 points keep all four events
    // inside the trace.
    file.points = QVector<uint16_t>(30000, 50000);
    const QVector<uint32_t> times{0, 10000, 30000, 50000};
    const QVector<QByteArray> codes{"1F9999", "0F9999", "2E9999", "1F9999"};
    // Summed up, these losses run 0, -150, 250, 250, while the cumulative losses set below run
    // 1000 to 4000. The two series share no value, so a test can tell which one the mapping used.
    const QVector<int16_t> losses{0, -150, 400, 0};
    for (int i = 0; i < times.size(); ++i) {
        MappedKeyEvent event;
        event.time = times[i];
        event.code = codes[i];
        event.loss = losses[i];
        event.cumLoss = 1000 * (i + 1); // read only from an own block
        file.events.append(event);
    }
    file.totalLoss = totalLoss;
    file.scaleFactor = 2000;
    return file;
}

// The file with its stored checksum (the last two bytes) set to a CRC-16 of the bytes before
// the value, or before the "Cksum\0" id, from the given initial value.
QByteArray withFileChecksum(QByteArray file, uint16_t seed, bool withId, uint16_t flip = 0) {
    // Relies on the checksum being the very last thing in the file. The id with its closing zero
    // takes six bytes, which is what is taken off the length when the id is left out of the sum. A
    // non-zero flip inverts those bits of the correct value and so gives a checksum that must
    // fail.
    const int valueAt = file.size() - 2;
    const int length = withId ? valueAt : valueAt - 6;
    const uint16_t value =
        crc16(reinterpret_cast<const uint8_t*>(file.constData()), uint32_t(length), seed) ^ flip;
    // The value is stored low byte first.
    file[valueAt] = char(value & 0xFF);
    file[valueAt + 1] = char(value >> 8);
    return file;
}

// Takes the whole record as raw bytes, so a comparison also catches changes in fields that no test
// names.
std::vector<char> bytesOf(const TraceResult& t) {
    const char* raw = reinterpret_cast<const char*>(&t);
    return std::vector<char>(raw, raw + sizeof t);
}

} // namespace

// Qt Test runs a slot that has a partner ending in _data once for each row the partner adds.
// QFETCH finds a column by name and needs exactly the type given to addColumn, which is why narrow
// fields travel as int or uint and are cast when the file is filled.
class SorToTraceTest : public QObject {
    Q_OBJECT

private slots:
    void backscatterCorrectedOnlyForOwnOldFiles_data();
    void backscatterCorrectedOnlyForOwnOldFiles();
    void reflectanceThresholdFromFieldAndExcess_data();
    void reflectanceThresholdFromFieldAndExcess();
    void unitsOfDistanceAndUnknownAsMetres_data();
    void unitsOfDistanceAndUnknownAsMetres();
    void spacingAndFrontPanelFromRawFields_data();
    void spacingAndFrontPanelFromRawFields();
    void unusableSpacingGivesZeroPositions_data();
    void unusableSpacingGivesZeroPositions();
    void eventPositionRoundsHalfUp_data();
    void eventPositionRoundsHalfUp();
    void spanPositionsOutOfRangeOrReversedGiveZero_data();
    void spanPositionsOutOfRangeOrReversedGiveZero();
    void spanEventsBoundedBeforeSpanResults_data();
    void spanEventsBoundedBeforeSpanResults();
    void brandShiftTakenOffSupplierTexts_data();
    void brandShiftTakenOffSupplierTexts();
    void wideUnsignedPulseWidth();
    void displayEventPathByRevision_data();
    void displayEventPathByRevision();
    void storedDisplayEventsTakeExtendedCodes();
    void storedDisplayEventsReplacePreviousRows();
    void scaleFactorByChecksumResult_data();
    void scaleFactorByChecksumResult();
    void otherMakersLossesAndFibreEndFromKeyEvents_data();
    void otherMakersLossesAndFibreEndFromKeyEvents();
    void otherMakersChecksumOverFileBytes_data();
    void otherMakersChecksumOverFileBytes();
    void modeStopsAfterItsStep_data();
    void modeStopsAfterItsStep();
    void notAnSorFileLeavesRecordAsItWas();
};

// The field holds tenths: 800 reads as -80.0 and 500 as -50.0. At 211 an own block takes off
// another 30, so 500 becomes -80.0, while another maker's 500 stays at -50.0. The large values are
// negative numbers in 16 bits, 65536 - 500 = 65036 and 65536 - 800 = 64736, and must give the same
// result as their positive forms.
void SorToTraceTest::backscatterCorrectedOnlyForOwnOldFiles_data() {
    QTest::addColumn<int>("revision");
    QTest::addColumn<bool>("ownBlock");
    QTest::addColumn<int>("stored");
    QTest::addColumn<float>("backscatter");
    QTest::newRow("800 at 212") << 212 << true << 800 << -80.0f;
    QTest::newRow("500 at 211 with own block") << 211 << true << 500 << -80.0f;
    QTest::newRow("negative 500 at 211 with own block") << 211 << true << 65036 << -80.0f;
    QTest::newRow("500 at 200 of another maker") << 200 << false << 500 << -50.0f;
    QTest::newRow("500 at 211 of another maker") << 211 << false << 500 << -50.0f;
    QTest::newRow("negative 800 at 213") << 213 << true << 64736 << -80.0f;
}

// The block name alone decides here whether a file counts as one of our own: "UserName" does,
// "OtherMakerBlock" does not.
void SorToTraceTest::backscatterCorrectedOnlyForOwnOldFiles() {
    QFETCH(int, revision);
    QFETCH(bool, ownBlock);
    QFETCH(int, stored);
    QFETCH(float, backscatter);
    MappingFile file;
    file.revision = uint16_t(revision);
    file.ownBlockName = ownBlock ? "UserName" : "OtherMakerBlock";
    file.backscatter = uint16_t(stored);
    TraceStore store;
    open(file.bytes(), store);
    QCOMPARE(store.trace()->Backscatter, backscatter);
}

// The threshold is stored in thousandths, with an excess field for what does not fit in 16 bits:
// 65535 + 4465 = 70000 gives -70.0. A sum below 20000 is taken as a value that wrapped, so 4464
// becomes 4464 + 65535 = 69999, or -69.999. Own files at 200 and 201 get another 10, as in 25000
// to -35.0; at 211 they do not.
void SorToTraceTest::reflectanceThresholdFromFieldAndExcess_data() {
    QTest::addColumn<int>("revision");
    QTest::addColumn<bool>("ownBlock");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("excess");
    QTest::addColumn<float>("threshold");
    QTest::newRow("65535 with excess 4465") << 213 << true << 65535 << 4465 << -70.0f;
    QTest::newRow("4464 alone is below 20") << 213 << true << 4464 << 0 << -69.999f;
    QTest::newRow("201 with own block adds 10") << 201 << true << 4464 << 0 << -79.999f;
    QTest::newRow("201 of another maker adds nothing") << 201 << false << 4464 << 0 << -69.999f;
    QTest::newRow("200 with own block above 20") << 200 << true << 25000 << 0 << -35.0f;
    QTest::newRow("211 with own block adds nothing") << 211 << true << 25000 << 0 << -25.0f;
}

void SorToTraceTest::reflectanceThresholdFromFieldAndExcess() {
    QFETCH(int, revision);
    QFETCH(bool, ownBlock);
    QFETCH(int, stored);
    QFETCH(int, excess);
    QFETCH(float, threshold);
    MappingFile file;
    file.revision = uint16_t(revision);
    file.ownBlockName = ownBlock ? "UserName" : "OtherMakerBlock";
    file.reflThreshold = uint16_t(stored);
    file.reflExcess = uint16_t(excess);
    TraceStore store;
    open(file.bytes(), store);
    // QCOMPARE allows floats a relative difference of about 1 in 100000, here 0.0007, so -69.999
    // and -70.0 still count as different.
    QCOMPARE(store.trace()->ReflThreshold, threshold);
}

// The k units multiply by 1000 and the foot units set the feet flag without converting the number,
// so 5 kf is 5000 with the flag at 1. Both spellings of the first letter are accepted.
void SorToTraceTest::unitsOfDistanceAndUnknownAsMetres_data() {
    QTest::addColumn<QByteArray>("units");
    QTest::addColumn<int>("distance");
    QTest::addColumn<uint>("acqRange");
    QTest::addColumn<int>("feet");
    QTest::newRow("km") << QByteArray("km") << 5 << 5000u << 0;
    QTest::newRow("Km") << QByteArray("Km") << 5 << 5000u << 0;
    QTest::newRow("mt") << QByteArray("mt") << 5 << 5u << 0;
    QTest::newRow("Mt") << QByteArray("Mt") << 5 << 5u << 0;
    QTest::newRow("kf") << QByteArray("kf") << 5 << 5000u << 1;
    QTest::newRow("Kf") << QByteArray("Kf") << 5 << 5000u << 1;
    QTest::newRow("ft") << QByteArray("ft") << 5 << 5u << 1;
    QTest::newRow("Ft") << QByteArray("Ft") << 5 << 5u << 1;
    QTest::newRow("unknown xx read as metres") << QByteArray("xx") << 5 << 5u << 0;
    QTest::newRow("negative distance held at 0") << QByteArray("km") << -5 << 0u << 0;
}

void SorToTraceTest::unitsOfDistanceAndUnknownAsMetres() {
    QFETCH(QByteArray, units);
    QFETCH(int, distance);
    QFETCH(uint, acqRange);
    QFETCH(int, feet);
    MappingFile file;
    file.units = units;
    file.rangeDistance = distance;
    TraceStore store;
    // A previous feet file must not leave its units behind.
    store.trace()->FeetUnits = 1;
    // A stale non-zero range makes the row that expects 0 fail if the mapping merely skips a
    // negative distance.
    store.trace()->AcqRange = 777;
    open(file.bytes(), store);
    QCOMPARE(store.trace()->AcqRange, quint32(acqRange));
    QCOMPARE(int(store.trace()->FeetUnits), feet);
}

void SorToTraceTest::spacingAndFrontPanelFromRawFields_data() {
    QTest::addColumn<uint>("dataSpacing");
    QTest::addColumn<uint>("groupIndex");
    QTest::addColumn<int>("frontPanelOffset");
    QTest::addColumn<float>("resolution");
    QTest::addColumn<uint>("frontPanelSample");
    // At 20000 and 1.5 one sample is 2 time units, so 1003 units are 501.5 samples.
    QTest::newRow("front panel truncated") << 20000u << 150000u << 1003 << 0.039972328f << 501u;
    QTest::newRow("front panel 0") << 20000u << 150000u << 0 << 0.039972328f << 0u;
    QTest::newRow("negative offset held at 0") << 20000u << 150000u << -1003 << 0.039972328f << 0u;
    QTest::newRow("10000 at 1.468") << 10000u << 146800u << 0 << 0.020421829f << 0u;
}

void SorToTraceTest::spacingAndFrontPanelFromRawFields() {
    QFETCH(uint, dataSpacing);
    QFETCH(uint, groupIndex);
    QFETCH(int, frontPanelOffset);
    QFETCH(float, resolution);
    QFETCH(uint, frontPanelSample);
    MappingFile file;
    file.dataSpacing = dataSpacing;
    file.groupIndex = groupIndex;
    file.frontPanelOffset = frontPanelOffset;
    TraceStore store;
    open(file.bytes(), store);
    // The index is stored times 100000, so 150000 is 1.5. The division is done in double and
    // narrowed once, to match the float in the record.
    QCOMPARE(store.trace()->GroupIndex, float(groupIndex / 100000.0));
    QCOMPARE(store.trace()->Resolution, resolution);
    QCOMPARE(store.trace()->FrontPanelSample, quint32(frontPanelSample));
}

// Either field at 0 leaves no usable sample length, and turning a time into a position would mean
// dividing by zero.
void SorToTraceTest::unusableSpacingGivesZeroPositions_data() {
    QTest::addColumn<uint>("dataSpacing");
    QTest::addColumn<uint>("groupIndex");
    QTest::newRow("group index 0") << 20000u << 0u;
    QTest::newRow("data spacing 0") << 0u << 150000u;
    QTest::newRow("both 0") << 0u << 0u;
}

void SorToTraceTest::unusableSpacingGivesZeroPositions() {
    QFETCH(uint, dataSpacing);
    QFETCH(uint, groupIndex);
    MappingFile file;
    file.revision = 211; // display events built from the module events, over positions
    file.dataSpacing = dataSpacing;
    file.groupIndex = groupIndex;
    file.frontPanelOffset = 5000;
    // The last time is beyond the range of a signed 32-bit number, so a position that slipped past
    // the zero check would be badly out of range. The last code marks the fibre end, which gives
    // the span an end event.
    file.events = keyEvents({1000, 2000, 4000000000u}, {"1F9999", "1F9999", "1E9999"});
    TraceStore store;
    open(file.bytes(), store);
    const TraceResult& t = *store.trace();
    // Against 0.0f the float comparison has no tolerance, so this and the fibre length must be
    // exactly zero.
    QCOMPARE(t.Resolution, 0.0f);
    QCOMPARE(t.FrontPanelSample, 0u);
    QCOMPARE(int(t.ModuleEventCount), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(t.ModuleEvents[i].Position, 0);
    QCOMPARE(t.FibreLength, 0.0f);
    // The events still carry losses of 0, 100 and 200, but over a fibre length of 0 no loss per km
    // can be formed, so 0 is expected.
    QCOMPARE(t.Attenuation, 0);
}

// Only the row for 2001 tells rounding half up from rounding half to even: 1000.5 would become
// 1000 under the latter. The row for 3 gives 2 under both.
void SorToTraceTest::eventPositionRoundsHalfUp_data() {
    QTest::addColumn<uint>("time");
    QTest::addColumn<int>("position");
    // At 20000 and 1.48 one sample is 2 time units: a time of 2001 is 1000.5 samples.
    QTest::newRow("0") << 0u << 0;
    QTest::newRow("whole") << 2000u << 1000;
    QTest::newRow("half goes up") << 2001u << 1001;
    QTest::newRow("small half goes up") << 3u << 2;
}

void SorToTraceTest::eventPositionRoundsHalfUp() {
    QFETCH(uint, time);
    QFETCH(int, position);
    MappingFile file;
    file.groupIndex = 148000;
    // The event under test is the second one, so its position is checked apart from any special
    // handling of the launch. In the row for 0 it even lies before the first event, which must not
    // change its position.
    file.events = keyEvents({7, time});
    TraceStore store;
    // The stale end shows that the mapping sets EndPosition itself, to the same sample as
    // Position.
    store.trace()->ModuleEvents[1].EndPosition = 99999;
    open(file.bytes(), store);
    const ModuleEvent& m = store.trace()->ModuleEvents[1];
    QCOMPARE(m.Position, position);
    QCOMPARE(m.EndPosition, quint32(position));
}

// A position equal to the number of points is still accepted, as the 100 in the first row shows.
// Range is checked before order: 101 and 50 give 0 and 50, whereas checking the order first would
// have cleared both. In the third row the end drops to 0, which leaves the start of 10 above it,
// so the start drops too.
void SorToTraceTest::spanPositionsOutOfRangeOrReversedGiveZero_data() {
    QTest::addColumn<uint>("start");
    QTest::addColumn<uint>("end");
    QTest::addColumn<uint>("mappedStart");
    QTest::addColumn<uint>("mappedEnd");
    // The file has 100 points.
    QTest::newRow("inside") << 10u << 100u << 10u << 100u;
    QTest::newRow("start beyond the points") << 101u << 50u << 0u << 50u;
    QTest::newRow("end beyond the points, start then above it") << 10u << 101u << 0u << 0u;
    QTest::newRow("reversed") << 60u << 40u << 0u << 0u;
}

void SorToTraceTest::spanPositionsOutOfRangeOrReversedGiveZero() {
    QFETCH(uint, start);
    QFETCH(uint, end);
    QFETCH(uint, mappedStart);
    QFETCH(uint, mappedEnd);
    MappingFile file;
    file.spanStart = start;
    file.spanEnd = end;
    TraceStore store;
    open(file.bytes(), store);
    QCOMPARE(store.trace()->SpanStart, quint32(mappedStart));
    QCOMPARE(store.trace()->SpanEnd, quint32(mappedEnd));
}

// An index past the events falls back to the first event for the start and to the last event for
// the end, so 200 and 200 become 0 and 2. A reversed pair that is in range is kept as it is. Total
// loss is the cumulative loss at the last span event, which is why the reversed row expects 0.
void SorToTraceTest::spanEventsBoundedBeforeSpanResults_data() {
    QTest::addColumn<QVector<uint32_t>>("starts");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("mappedFirst");
    QTest::addColumn<int>("mappedLast");
    QTest::addColumn<int>("totalLoss");
    QTest::addColumn<int>("attenuation");
    const QVector<uint32_t> three = {1000, 2000, 3000};
    // Cumulative losses 0, 100, 500; 2000 samples are 79.94 m: 500 / 79.94 m = 6254 per km.
    QTest::newRow("in order") << three << 0 << 2 << 0 << 2 << 500 << 6254;
    QTest::newRow("first beyond the events") << three << 5 << 2 << 0 << 2 << 500 << 6254;
    QTest::newRow("last beyond the events") << three << 0 << 3 << 0 << 2 << 500 << 6254;
    QTest::newRow("span bytes of 200") << three << 200 << 200 << 0 << 2 << 500 << 6254;
    QTest::newRow("reversed gives no attenuation") << three << 2 << 0 << 2 << 0 << 0 << 0;
    QTest::newRow("fibre length 0")
        << QVector<uint32_t>{1000, 1000, 3000} << 0 << 1 << 0 << 1 << 100 << 0;
    QTest::newRow("no display events") << QVector<uint32_t>{} << 200 << 200 << 0 << 0 << 0 << 0;
}

void SorToTraceTest::spanEventsBoundedBeforeSpanResults() {
    QFETCH(QVector<uint32_t>, starts);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, mappedFirst);
    QFETCH(int, mappedLast);
    QFETCH(int, totalLoss);
    QFETCH(int, attenuation);
    MappingFile file;
    file.displayEvents = displayEvents(starts, {0, 100, 500});
    file.firstSpanEvent = uint8_t(first);
    // A value of 200 fits only an unsigned byte; read as signed it would be -56 and get past a
    // check of the upper bound alone.
    file.lastSpanEvent = uint8_t(last);
    TraceStore store;
    open(file.bytes(), store);
    const TraceResult& t = *store.trace();
    QCOMPARE(int(t.FirstSpanEvent), mappedFirst);
    QCOMPARE(int(t.LastSpanEvent), mappedLast);
    QCOMPARE(t.TotalLoss, totalLoss);
    QCOMPARE(t.Attenuation, attenuation);
    // Without events the mapped indices are 0 and would read past the end of the empty list.
    if (!starts.isEmpty()) {
        // Converting before subtracting keeps the reversed row right: 1000 - 3000 in unsigned
        // arithmetic would wrap to 4294965296 instead of giving -2000.
        const double samples = double(starts[mappedLast]) - double(starts[mappedFirst]);
        QCOMPARE(t.FibreLength, float(samples * double(t.Resolution)));
    }
}

// Each character is moved down by the shift of its supplier, punctuation included: one down turns
// W81/1 into V70.0, and two down turns X92 into V70. The supplier name must match in case as well,
// so the capitalised one leaves its text alone.
void SorToTraceTest::brandShiftTakenOffSupplierTexts_data() {
    QTest::addColumn<QByteArray>("supplier");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("pelk one up") << QByteArray("pelk") << QByteArray("W81/1")
                                 << QByteArray("V70.0");
    QTest::newRow("dwif two up") << QByteArray("dwif") << QByteArray("X92") << QByteArray("V70");
    QTest::newRow("velnora as is")
        << QByteArray("velnora") << QByteArray("V70") << QByteArray("V70");
    QTest::newRow("other makers as is")
        << QByteArray("Pelk") << QByteArray("W81") << QByteArray("W81");
}

void SorToTraceTest::brandShiftTakenOffSupplierTexts() {
    QFETCH(QByteArray, supplier);
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, text);
    MappingFile file;
    file.supplier = supplier;
    file.softwareRevision = stored;
    // Doubling the text gives the second field a content of its own, so a mapping that filled it
    // from the software revision would be noticed. The supplier name itself must come through
    // unshifted.
    file.other = stored + stored;
    TraceStore store;
    open(file.bytes(), store);
    QCOMPARE(QByteArray(store.trace()->Supplier), supplier);
    QCOMPARE(QByteArray(store.trace()->SoftwareRevision), text);
    QCOMPARE(QByteArray(store.trace()->OtherInfo), text + text);
}

// Read as a signed 16-bit number, 40000 would be -25536.
void SorToTraceTest::wideUnsignedPulseWidth() {
    MappingFile file;
    file.revision = 211;
    file.pulseWidth = 40000;
    TraceStore store;
    open(file.bytes(), store);
    QCOMPARE(store.trace()->PulseWidth, 40000u);
    QCOMPARE(store.trace()->DisplayPulseWidth, 40000u);
}

// The source is 0 for display events built from the module events, 1 for a new analysis of the
// stored trace and 2 for events taken from the file. The analysis needs all of its conditions at
// once, and the rows for revision 210 each drop one of them. The counts differ by path as well: 3
// built, 2 stored, and 5 when sections are placed between the three events.
void SorToTraceTest::displayEventPathByRevision_data() {
    QTest::addColumn<int>("revision");
    QTest::addColumn<QByteArray>("softwareRevision");
    QTest::addColumn<int>("storedTrace");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("displayEvents");
    // Three module events, the last the fibre end; 100 points, 20 extra stored samples.
    QTest::newRow("210 V70 longer stored trace re-analysed")
        << 210 << QByteArray("V70.2") << 120 << 1 << 5;
    QTest::newRow("210 without V70 built") << 210 << QByteArray("V60.2") << 120 << 0 << 3;
    QTest::newRow("210 V70 stored trace not longer built")
        << 210 << QByteArray("V70.2") << 100 << 0 << 3;
    QTest::newRow("207 V70 built") << 207 << QByteArray("V70.2") << 0 << 0 << 3;
    QTest::newRow("212 taken from the file") << 212 << QByteArray("V70.2") << 120 << 2 << 2;
}

void SorToTraceTest::displayEventPathByRevision() {
    QFETCH(int, revision);
    QFETCH(QByteArray, softwareRevision);
    QFETCH(int, storedTrace);
    QFETCH(int, source);
    QFETCH(int, displayEvents);
    MappingFile file;
    file.revision = uint16_t(revision);
    file.softwareRevision = softwareRevision;
    file.events = keyEvents({1000, 2000, 3000}, {"1F9999", "1F9999", "1E9999"});
    file.extraSamples = 20;
    // The values 3, 10, 17 and so on are all different, so a sample that is changed, moved or lost
    // shows up in the comparison further down.
    for (int i = 0; i < storedTrace; ++i)
        file.storedTrace.append(uint32_t(7 * i + 3));
    // The leading :: is needed because QFETCH has declared a local int of the same name, which
    // hides the helper.
    file.displayEvents = ::displayEvents({500, 1500}, {0, 300});
    // This index counts only when the file's own display events are used. There it selects the
    // second event and its loss of 300; for built events the span ends at index 2 instead.
    file.lastSpanEvent = 1;
    TraceStore store;
    open(file.bytes(), store);
    const TraceResult& t = *store.trace();
    QCOMPARE(int(t.EventSource), source);
    QCOMPARE(int(t.DisplayEventCount), displayEvents);
    // The analysis works on the stored trace as read and leaves it so.
    QCOMPARE(t.StoredTraceCount, quint32(storedTrace));
    for (int i = 0; i < storedTrace; ++i)
        QCOMPARE(t.StoredTrace[i], quint32(7 * i + 3));
    if (source == 0) {
        QCOMPARE(QByteArray(t.DisplayEvents[0].Label), QByteArray("1"));
        QCOMPARE(QByteArray(t.DisplayEvents[2].Label), QByteArray("3"));
        QCOMPARE(int(t.FirstSpanEvent), 0);
        QCOMPARE(int(t.LastSpanEvent), 2); // the fibre end
        QCOMPARE(t.TotalLoss, 200);
    } else if (source == 1) {
        QCOMPARE(int(t.DisplayEvents[1].Type), 18); // a section between two events
        QCOMPARE(QByteArray(t.DisplayEvents[2].Label), QByteArray("2"));
    } else {
        QCOMPARE(t.TotalLoss, 300);
    }
}

// A type depends on the place as well as the code: 1F9999 gives 0 as the launch and 4 anywhere
// else. An event's own code and the codes of its sub-events are looked up separately, so CA9999
// gives 18 while its sub-event 1F9999 gives 4.
void SorToTraceTest::storedDisplayEventsTakeExtendedCodes() {
    MappingFile file;
    file.revision = 212;
    file.displayEvents = ::displayEvents({10, 20, 30, 40}, {});
    file.displayEvents[0].subCodes = {"1F9999", "1F9999", "3F9999"};
    file.displayEvents[1].code = "CA9999";
    file.displayEvents[1].subCodes = {"1F9999"};
    file.displayEvents[2].code = "0A9999";
    file.displayEvents[3].code = "1F9999";
    TraceStore store;
    open(file.bytes(), store);
    const TraceResult& t = *store.trace();
    QCOMPARE(int(t.EventSource), 2);
    QCOMPARE(int(t.DisplayEventCount), 4);
    QCOMPARE(int(t.DisplayEvents[0].Type), 0);
    QCOMPARE(int(t.DisplayEvents[1].Type), 18);
    QCOMPARE(int(t.DisplayEvents[2].Type), 8);
    QCOMPARE(int(t.DisplayEvents[3].Type), 4);
    // Index 0 only for the first sub-event of the first event.
    QCOMPARE(int(t.DisplayEvents[0].SubCount), 3);
    QCOMPARE(int(t.DisplayEvents[0].Subs[0].Type), 0);
    QCOMPARE(int(t.DisplayEvents[0].Subs[1].Type), 4);
    QCOMPARE(int(t.DisplayEvents[0].Subs[2].Type), 6);
    QCOMPARE(int(t.DisplayEvents[1].Subs[0].Type), 4);
    QCOMPARE(QByteArray(t.DisplayEvents[3].Label), QByteArray("4"));
    QCOMPARE(QByteArray(t.DisplayEvents[3].Note), QByteArray("note"));
    QCOMPARE(QByteArray(t.DisplayEvents[3].DistanceText).isEmpty(), false);
}

void SorToTraceTest::storedDisplayEventsReplacePreviousRows() {
    TraceStore store;
    TraceResult& t = *store.trace();
    // Every row is filled, not just the one the file will use, so leftovers beyond the new count
    // can be seen too.
    for (DisplayEvent& d : t.DisplayEvents) {
        d.Start = 12345;
        d.CumLoss = 999;
        d.Inserted = 1;
        d.SubCount = 3;
    }
    MappingFile file;
    file.displayEvents = displayEvents({10}, {70});
    open(file.bytes(), store);
    QCOMPARE(int(t.DisplayEventCount), 1);
    QCOMPARE(t.DisplayEvents[0].Inserted, quint8(0));
    QCOMPARE(t.DisplayEvents[0].SubCount, qint16(0));
    // The file holds one event, so this row lies past the count and must still have been cleared
    // of its 12345.
    QCOMPARE(t.DisplayEvents[1].Start, 0u);
    QCOMPARE(t.TotalLoss, 70);

    // The same store is opened again without events. The loss of 70 from the previous file must
    // not survive, even though there is no event to replace it.
    file.displayEvents.clear();
    open(file.bytes(), store);
    QCOMPARE(int(t.DisplayEventCount), 0);
    QCOMPARE(t.TotalLoss, 0);
    QCOMPARE(t.FibreLength, 0.0f);
}

void SorToTraceTest::scaleFactorByChecksumResult_data() {
    QTest::addColumn<int>("result");
    QTest::addColumn<uint>("scaleFactor");
    QTest::newRow("matching") << -1 << 2000u;
    QTest::newRow("failed") << 1 << 1000u;
}

// Calls the two steps itself because open() would pass on the result of readSor. Here the row's
// result takes its place, so the same image is mapped once as matching and once as failed.
void SorToTraceTest::scaleFactorByChecksumResult() {
    QFETCH(int, result);
    QFETCH(uint, scaleFactor);
    MappingFile file;
    file.scaleFactor = 2000;
    auto image = std::make_unique<SorImage>();
    TraceStore store;
    readSor(file.bytes(), *image, store.trace()->Samples, store.trace()->StoredTrace, 0, nullptr);
    // With a failed checksum the stored 2000 is not used and the scale factor becomes 1000.
    sorToTrace(*image, 0, *store.trace(), int8_t(result));
    QCOMPARE(store.trace()->ScaleFactor, quint32(scaleFactor));
}

// Without an own block, cumulative losses are the running sum of the event losses, but the total
// comes from the file: 2345, not the 250 reached by summing. With an own block the total is the
// 4000 of the last event, and the span runs on to 25000 samples, or 999.308 m. Attenuation is cut
// towards zero, not rounded: -320 over 0.599585 km is -533.7 and becomes -533.
void SorToTraceTest::otherMakersLossesAndFibreEndFromKeyEvents_data() {
    QTest::addColumn<QByteArray>("ownBlockName");
    QTest::addColumn<int>("storedTotalLoss");
    QTest::addColumn<QVector<int>>("types");
    QTest::addColumn<QVector<int>>("cumLosses");
    QTest::addColumn<int>("lastSpanEvent");
    QTest::addColumn<int>("totalLoss");
    QTest::addColumn<float>("fibreLength");
    QTest::addColumn<int>("attenuation");
    QTest::addColumn<int>("keyEventLosses");
    // 15000 samples of 0.0399723 m to the end; 2345 / 599.585 m gives 3911 per km.
    QTest::newRow("no own block: KeyEvents losses, 2E9999 ends the fibre")
        << QByteArray("OtherMakerBlock") << 2345 << QVector<int>{0, 2, 1, 4}
        << QVector<int>{0, -150, 250, 250} << 2 << 2345 << 599.585f << 3911 << 1;
    QTest::newRow("no own block: a gain end to end stays negative")
        << QByteArray("OtherMakerBlock") << -320 << QVector<int>{0, 2, 1, 4}
        << QVector<int>{0, -150, 250, 250} << 2 << -320 << 599.585f << -533 << 1;
    // An own block keeps its cumulative losses and the code table: 2E9999 is no fibre end.
    QTest::newRow("own block as before")
        << QByteArray("UserName") << 2345 << QVector<int>{0, 2, 4, 4}
        << QVector<int>{1000, 2000, 3000, 4000} << 3 << 4000 << 999.308f << 4002 << 0;
}

void SorToTraceTest::otherMakersLossesAndFibreEndFromKeyEvents() {
    QFETCH(QByteArray, ownBlockName);
    QFETCH(int, storedTotalLoss);
    QFETCH(QVector<int>, types);
    QFETCH(QVector<int>, cumLosses);
    QFETCH(int, lastSpanEvent);
    QFETCH(int, totalLoss);
    QFETCH(float, fibreLength);
    QFETCH(int, attenuation);
    QFETCH(int, keyEventLosses);
    TraceStore store;
    open(otherMakersFile(ownBlockName, storedTotalLoss).bytes(), store);
    const TraceResult& t = *store.trace();
    QCOMPARE(int(t.EventSource), 0);
    QCOMPARE(int(t.DisplayEventCount), types.size());
    for (int i = 0; i < types.size(); ++i) {
        QCOMPARE(int(t.ModuleEvents[i].Type), types[i]);
        QCOMPARE(int(t.DisplayEvents[i].Type), types[i]);
        QCOMPARE(t.DisplayEvents[i].CumLoss, cumLosses[i]);
    }
    QCOMPARE(int(t.FirstSpanEvent), 0);
    QCOMPARE(int(t.LastSpanEvent), lastSpanEvent);
    QCOMPARE(t.TotalLoss, totalLoss);
    // The expected lengths are rounded to three decimals, so they are compared within 0.01, and
    // the message prints the length found.
    QVERIFY2(std::fabs(t.FibreLength - fibreLength) < 0.01f,
             qPrintable(QString::number(t.FibreLength)));
    QCOMPARE(t.Attenuation, attenuation);
    QCOMPARE(int(t.KeyEventLosses), keyEventLosses);
    // The fibre end shows no loss, as the module's own end does.
    if (keyEventLosses)
        QCOMPARE(QByteArray(t.DisplayEvents[2].LossText), QByteArray("--.--"));
}

// Another maker's checksum may start from 0xFFFF or from 0 and may or may not cover the id, and
// any of the four combinations counts as a match. The failing row flips one bit of a correct
// value. The own-block row is built exactly like the first one, so only the block name can make it
// fail.
void SorToTraceTest::otherMakersChecksumOverFileBytes_data() {
    QTest::addColumn<QByteArray>("ownBlockName");
    QTest::addColumn<uint>("seed");
    QTest::addColumn<bool>("withId");
    QTest::addColumn<uint>("flip");
    QTest::addColumn<int>("result");
    QTest::addColumn<uint>("scaleFactor");
    const QByteArray other("OtherMakerBlock");
    QTest::newRow("CCITT-FALSE with the id") << other << 0xFFFFu << true << 0u << -1 << 2000u;
    QTest::newRow("CCITT-FALSE without the id") << other << 0xFFFFu << false << 0u << -1 << 2000u;
    QTest::newRow("XMODEM with the id") << other << 0u << true << 0u << -1 << 2000u;
    QTest::newRow("XMODEM without the id") << other << 0u << false << 0u << -1 << 2000u;
    QTest::newRow("wrong value fails") << other << 0xFFFFu << true << 1u << 1 << 1000u;
    // Our own files are checked against our own layout only.
    QTest::newRow("own block not taken by file bytes")
        << QByteArray("UserName") << 0xFFFFu << true << 0u << 1 << 1000u;
}

void SorToTraceTest::otherMakersChecksumOverFileBytes() {
    QFETCH(QByteArray, ownBlockName);
    QFETCH(uint, seed);
    QFETCH(bool, withId);
    QFETCH(uint, flip);
    QFETCH(int, result);
    QFETCH(uint, scaleFactor);
    const QByteArray file = withFileChecksum(otherMakersFile(ownBlockName).bytes(), uint16_t(seed),
                                             withId, uint16_t(flip));
    TraceStore store;
    QCOMPARE(int(open(file, store)), result);
    QCOMPARE(store.trace()->ScaleFactor, quint32(scaleFactor));
    // The total is compared in the failing rows as well: a wrong checksum changes the scale factor
    // but does not stop the rest of the mapping.
    QCOMPARE(store.trace()->TotalLoss, ownBlockName == "UserName" ? 4000 : 2345);
}

// A mode ends the mapping early, and the later steps build on the earlier ones, so the flags can
// only go from true to false along a row.
void SorToTraceTest::modeStopsAfterItsStep_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("levelsMapped");
    QTest::addColumn<bool>("overviewMapped");
    QTest::addColumn<bool>("pointsMapped");
    QTest::newRow("mode 1 after the units") << 1 << false << false << false;
    QTest::newRow("mode 2 after the overview") << 2 << true << true << false;
    QTest::newRow("mode 0 everything") << 0 << true << true << true;
}

void SorToTraceTest::modeStopsAfterItsStep() {
    QFETCH(int, mode);
    QFETCH(bool, levelsMapped);
    QFETCH(bool, overviewMapped);
    QFETCH(bool, pointsMapped);
    MappingFile file;
    file.units = "kf";
    file.rangeDistance = 3;
    TraceStore store;
    TraceResult& t = *store.trace();
    // These values differ from what the file gives, so a step that did not run leaves its field
    // visibly unmapped.
    t.GroupIndex = 9;
    t.OverviewCount = 7;
    t.PointCount = 7;
    open(file.bytes(), store, uint8_t(mode));
    // Checked for every mode, since the units step runs in all of them: 3 kf is 3000.
    QCOMPARE(t.AcqRange, 3000u);
    // Compares whether the value was reached with whether it should have been, so a mode that runs
    // on too far fails just as one that stops too early.
    QCOMPARE(t.GroupIndex == 1.5f, levelsMapped);
    QCOMPARE(t.OverviewCount == 298, overviewMapped);
    QCOMPARE(t.PointCount == 100, pointsMapped);
}

// The reader is given the record's own arrays, so both it and the mapping have to leave the record
// untouched when the result is -2. The fields are set to non-zero values first, so that clearing
// the record would also be noticed.
void SorToTraceTest::notAnSorFileLeavesRecordAsItWas() {
    TraceStore store;
    TraceResult& t = *store.trace();
    t.AcqRange = 5;
    t.PointCount = 77;
    t.DisplayEventCount = 3;
    const std::vector<char> before = bytesOf(t);
    QCOMPARE(int(open("not an SOR file", store)), -2);
    QVERIFY(bytesOf(t) == before);
}

// Runs the tests on a QCoreApplication, so no display is needed. The generated moc code is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(SorToTraceTest)
#include "tst_sortotrace.moc"
