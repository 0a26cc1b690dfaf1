/*
 * Pins down how event types map to six-character codes and filter numbers to names, in both
 * directions. Each _data function supplies the rows for the test of the same name, while two
 * round-trip tests walk the tables by number. The plain and the Ex functions are checked side by
 * side because they differ: the plain ones fold together types that the Ex ones keep apart. A
 * reading direction never reports failure; unknown input gives a fallback value, and the rows fix
 * which one.
 */
#include "sor/eventcodes.h"

#include <QtTest>

#include <cstring>

class EventCodesTest : public QObject {
    Q_OBJECT

private slots:
    void typeToCodeWritesSevenBytes_data();
    void typeToCodeWritesSevenBytes();
    void codeToType_data();
    void codeToType();
    void extendedCodesReadBackAsTheirType();
    void filterNameWritesOrKeepsBuffer_data();
    void filterNameWritesOrKeepsBuffer();
    void filterIndexMatchesExactly_data();
    void filterIndexMatchesExactly();
    void filterNamesReadBackAsTheirIndex();
};

void EventCodesTest::typeToCodeWritesSevenBytes_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("codeEx");

    // Types 0 and 4 share this code, so only the position in the list can separate them when it is
    // read back.
    QTest::newRow("first event") << 0 << QByteArray("1F9999") << QByteArray("1F9999");
    QTest::newRow("fibre end") << 1 << QByteArray("1E9999") << QByteArray("1E9999");
    QTest::newRow("later event shares first code")
        << 4 << QByteArray("1F9999") << QByteArray("1F9999");
    QTest::newRow("type 7") << 7 << QByteArray("4F9999") << QByteArray("4F9999");
    // From type 8 on, the plain function falls back to the fibre end code, while the Ex function
    // has a code for each type up to 19.
    QTest::newRow("type 8 folds in key events")
        << 8 << QByteArray("1E9999") << QByteArray("0A9999");
    QTest::newRow("marker A") << 16 << QByteArray("1E9999") << QByteArray("AA9999");
    QTest::newRow("last extended type") << 19 << QByteArray("1E9999") << QByteArray("DA9999");
    // Numbers outside 0 to 19 give the fibre end code from both functions.
    QTest::newRow("negative type") << -1 << QByteArray("1E9999") << QByteArray("1E9999");
    QTest::newRow("type past the table") << 20 << QByteArray("1E9999") << QByteArray("1E9999");
}

void EventCodesTest::typeToCodeWritesSevenBytes() {
    QFETCH(int, type);
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, codeEx);

    char buffer[10];
    // The filler makes stray writes visible: six characters and the terminator take bytes 0 to 6,
    // so byte 7 must still be x. A missing terminator would also spoil the text comparison.
    std::memset(buffer, 'x', sizeof buffer);
    eventTypeToCode(qint8(type), buffer);
    QCOMPARE(QByteArray(buffer), code);
    QCOMPARE(buffer[7], 'x');

    // Refilled so that the second check cannot pass on bytes left by the first call.
    std::memset(buffer, 'x', sizeof buffer);
    eventTypeToCodeEx(qint8(type), buffer);
    QCOMPARE(QByteArray(buffer), codeEx);
    QCOMPARE(buffer[7], 'x');
}

void EventCodesTest::codeToType_data() {
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("typeEx");
    // Files without the own block: an E second marks the fibre end.
    QTest::addColumn<int>("typeStandard");

    // This code depends on its place: type 0 at index 0, type 4 at any later index tested here.
    QTest::newRow("1F9999 first in list") << QByteArray("1F9999") << 0 << 0 << 0 << 0;
    QTest::newRow("1F9999 later in list") << QByteArray("1F9999") << 1 << 4 << 4 << 4;
    QTest::newRow("1E9999 first") << QByteArray("1E9999") << 0 << 1 << 1 << 1;
    QTest::newRow("1E9999 later") << QByteArray("1E9999") << 1 << 1 << 1 << 1;
    // Only the Ex reader knows this code as type 8; the other two give the fallback 4.
    QTest::newRow("0A9999 first") << QByteArray("0A9999") << 0 << 4 << 8 << 4;
    QTest::newRow("0A9999 later") << QByteArray("0A9999") << 1 << 4 << 8 << 4;
    QTest::newRow("DA9999 first") << QByteArray("DA9999") << 0 << 4 << 19 << 4;
    QTest::newRow("DA9999 later") << QByteArray("DA9999") << 1 << 4 << 19 << 4;
    QTest::newRow("unknown first") << QByteArray("ZZ9999") << 0 << 4 << 4 << 4;
    QTest::newRow("unknown later") << QByteArray("ZZ9999") << 1 << 4 << 4 << 4;
    QTest::newRow("lower case is unknown") << QByteArray("1e9999") << 1 << 4 << 4 << 4;
    // The standard reader goes by the second character alone, so an E there means type 1 even when
    // the length is wrong. The other two need the exact code and give 4.
    QTest::newRow("longer code is unknown") << QByteArray("1E99990") << 1 << 4 << 4 << 1;
    QTest::newRow("prefix is unknown") << QByteArray("1E999") << 1 << 4 << 4 << 1;
    QTest::newRow("2E9999 of other makers") << QByteArray("2E9999") << 1 << 4 << 4 << 1;
    QTest::newRow("0E1234 of other makers") << QByteArray("0E1234") << 2 << 4 << 4 << 1;
    // An E in first place does not count, even for the standard reader.
    QTest::newRow("E first is no end") << QByteArray("E19999") << 2 << 4 << 4 << 4;
    QTest::newRow("empty code") << QByteArray("") << 2 << 4 << 4 << 4;
}

void EventCodesTest::codeToType() {
    QFETCH(QByteArray, code);
    QFETCH(int, index);
    QFETCH(int, type);
    QFETCH(int, typeEx);
    QFETCH(int, typeStandard);

    QCOMPARE(int(eventCodeToType(code.constData(), quint8(index))), type);
    QCOMPARE(int(eventCodeToTypeEx(code.constData(), quint8(index))), typeEx);
    QCOMPARE(int(standardEventCodeToType(code.constData(), quint8(index))), typeStandard);
}

// The own block keeps every event type apart; only type 0 depends on its place in the list.
void EventCodesTest::extendedCodesReadBackAsTheirType() {
    for (int type = 0; type < 20; ++type) {
        char code[7];
        eventTypeToCodeEx(qint8(type), code);
        // Type 0 must be read at index 0, because the same code at index 1 would come back as type
        // 4.
        const quint8 index = type == 0 ? 0 : 1;
        QCOMPARE(int(eventCodeToTypeEx(code, index)), type);
    }
}

void EventCodesTest::filterNameWritesOrKeepsBuffer_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("name");

    const QByteArray kept("previous");
    // Kind 0 names the filter itself, and there a number outside the table writes "NULL". For
    // kinds 1 and 2 such a number leaves the buffer as it was.
    QTest::newRow("filter kind outside table is NULL") << 0 << 7 << QByteArray("NULL");
    QTest::newRow("filter kind negative is NULL") << 0 << -1 << QByteArray("NULL");
    QTest::newRow("filter kind wavelet") << 0 << 1 << QByteArray("WAVELET");
    QTest::newRow("filter kind Kalman") << 0 << 3 << QByteArray("KALMAN");
    QTest::newRow("first wavelet") << 1 << 0 << QByteArray("DWT_HAAR");
    QTest::newRow("last wavelet") << 1 << 16 << QByteArray("DWT_BURA");
    QTest::newRow("wavelet past table keeps buffer") << 1 << 17 << kept;
    QTest::newRow("negative wavelet keeps buffer") << 1 << -1 << kept;
    QTest::newRow("zero-phase low-pass") << 2 << 0 << QByteArray("ZEROPHASE_IIR");
    QTest::newRow("IIR low-pass") << 2 << 1 << QByteArray("IIR");
    QTest::newRow("low-pass past table keeps buffer") << 2 << 2 << kept;
    QTest::newRow("unknown kind keeps buffer") << 5 << 0 << kept;
}

void EventCodesTest::filterNameWritesOrKeepsBuffer() {
    QFETCH(int, kind);
    QFETCH(int, index);
    QFETCH(QByteArray, name);

    // The preset text lets the rows that expect no write tell an untouched buffer from a cleared
    // one.
    char buffer[32] = "previous";
    filterName(qint8(index), buffer, quint8(kind));
    QCOMPARE(QByteArray(buffer), name);
}

void EventCodesTest::filterIndexMatchesExactly_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index");

    QTest::newRow("first wavelet") << QByteArray("DWT_HAAR") << 1 << 0;
    // Unknown names give 0, which is also the first entry's index, so this row alone cannot show
    // that case matters. The lower case second wavelet does: it gives 0 where a match would give
    // 1.
    QTest::newRow("lower case wavelet is unknown") << QByteArray("dwt_haar") << 1 << 0;
    QTest::newRow("second wavelet") << QByteArray("DWT_DB_2") << 1 << 1;
    QTest::newRow("lower case second wavelet is unknown") << QByteArray("dwt_db_2") << 1 << 0;
    QTest::newRow("prefix of a wavelet is unknown") << QByteArray("DWT_DB") << 1 << 0;
    QTest::newRow("last wavelet") << QByteArray("DWT_BURA") << 1 << 16;
    QTest::newRow("zero-phase low-pass") << QByteArray("ZEROPHASE_IIR") << 2 << 0;
    QTest::newRow("IIR low-pass") << QByteArray("IIR") << 2 << 1;
    QTest::newRow("Kalman filter") << QByteArray("KALMAN") << 0 << 3;
    // The search stays within the given kind: this name has index 1 among the wavelets but is
    // unknown among the low-pass names.
    QTest::newRow("name of another kind") << QByteArray("DWT_DB_2") << 2 << 0;
    QTest::newRow("unknown kind") << QByteArray("IIR") << 5 << 0;
}

void EventCodesTest::filterIndexMatchesExactly() {
    QFETCH(QByteArray, name);
    QFETCH(int, kind);
    QFETCH(int, index);

    QCOMPARE(int(filterIndex(name.constData(), quint8(kind))), index);
}

// A filter written to a file must come back as the same filter.
void EventCodesTest::filterNamesReadBackAsTheirIndex() {
    // Entries per kind: 4 filters, 17 wavelets and 2 low-pass names. A name added to a table is
    // covered here only once its size is raised too.
    const int sizes[] = {4, 17, 2};
    for (int kind = 0; kind < 3; ++kind) {
        for (int index = 0; index < sizes[kind]; ++index) {
            // Zeroed so that the check below catches a name that was never written. Without it,
            // index 0 would pass on an empty name, because unknown names also read back as 0.
            char name[32] = {};
            filterName(qint8(index), name, quint8(kind));
            QVERIFY2(name[0] != '\0', qPrintable(QString("kind %1 index %2").arg(kind).arg(index)));
            QCOMPARE(int(filterIndex(name, quint8(kind))), index);
        }
    }
}

// Runs with a core application object but without a GUI.
QTEST_GUILESS_MAIN(EventCodesTest)
#include "tst_eventcodes.moc"
