/*
 * Checks the starting state of TK_param and of the records used for sending: option tables hold
 * fixed values, while numbers and texts start at zero or empty. The table tests read one shared
 * model. The zero tests instead construct objects in memory filled with a non-zero pattern, so a
 * member that construction leaves untouched keeps the pattern and fails.
 */
#include "protocols/borv/borv_measuretable.h"
#include "protocols/tamrek/tk_param.h"

#include <QtTest>

#include <cstring>
#include <memory>
#include <new>

namespace {

// The array length is part of the std::array type, so tables of different lengths need one common
// type to share a data column.
template <std::size_t N> QVector<quint32> toVector(const std::array<quint32, N>& table) {
    return QVector<quint32>(table.begin(), table.end());
}

// Builds a T in memory that holds 0xA5 everywhere, as reused heap memory might.
template <typename T> class DirtyBuilt {
public:
    DirtyBuilt() : raw(new unsigned char[sizeof(T)]) {
        std::memset(raw.get(), 0xA5, sizeof(T));
        // No parentheses after T: for a type without a constructor of its own, T() would zero the
        // memory first and hide a member that lacks an initialiser.
        object = new (raw.get()) T;
    }
    // Placement new needs this explicit destructor call. It runs in the body, before raw is
    // destroyed and frees the bytes under the object.
    ~DirtyBuilt() { object->~T(); }
    DirtyBuilt(const DirtyBuilt&) = delete;
    DirtyBuilt& operator=(const DirtyBuilt&) = delete;

    T* object = nullptr;
    const unsigned char* bytes() const { return raw.get(); }

private:
    std::unique_ptr<unsigned char[]> raw;
};

// For records made only of 4-byte words, where there is no padding to differ.
template <typename T> bool builtAllZero() {
    // Looks at bytes instead of named fields, so a field added later without a default of zero
    // fails without a new check.
    DirtyBuilt<T> built;
    static const unsigned char zeros[sizeof(T)] = {};
    return std::memcmp(built.bytes(), zeros, sizeof(T)) == 0;
}

} // namespace

class TestModel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void optionTablesHoldTheirValues_data();
    void optionTablesHoldTheirValues();
    void backscatterDefaultsAreTheSharedOnes();

    void constructionZeroesNumbersInDirtyMemory();
    void sendRecordsStartAtZeroInDirtyMemory();

private:
    std::unique_ptr<TK_param> model;
};

void TestModel::initTestCase() { model = std::make_unique<TK_param>(); }

void TestModel::optionTablesHoldTheirValues_data() {
    QTest::addColumn<QVector<quint32>>("table");
    QTest::addColumn<QVector<quint32>>("expected");
    QTest::newRow("wavelengths") << toVector(model->wavelengths) << QVector<quint32>{1310, 1550};
    QTest::newRow("ranges begin with automatic")
        << toVector(model->ranges)
        << QVector<quint32>{0, 1000, 5000, 10000, 30000, 60000, 100000, 180000};
    QTest::newRow("pulse widths") << toVector(model->pulseWidths)
                                  << QVector<quint32>{5,   10,   20,   40,   80,    160,  320,
                                                      640, 1280, 2560, 5120, 10240, 20480};
    QTest::newRow("averaging times in seconds")
        << toVector(model->averagingTimes) << QVector<quint32>{15, 30, 60, 120, 180};
}

void TestModel::optionTablesHoldTheirValues() {
    QFETCH(QVector<quint32>, table);
    QFETCH(QVector<quint32>, expected);
    QCOMPARE(table, expected);
}

void TestModel::backscatterDefaultsAreTheSharedOnes() {
    // Both families' dialogs must offer the same defaults for the same wavelength list.
    const auto table = std::make_unique<BORV_MeasureTable>();
    QCOMPARE(model->backscatterDefaults.size(), std::size_t(9));
    for (std::size_t i = 0; i < model->backscatterDefaults.size(); ++i)
        QCOMPARE(model->backscatterDefaults[i], table->backscatterDefaults[i]);
    // The loop would still pass if both tables changed together; these three literals pin actual
    // values.
    QCOMPARE(model->backscatterDefaults[0], -84.5);
    QCOMPARE(model->backscatterDefaults[6], -79.6);
    QCOMPARE(model->backscatterDefaults[8], -66.3);
}

void TestModel::constructionZeroesNumbersInDirtyMemory() {
    // Fresh heap pages are usually zero already; dirty memory shows a missing initialiser.
    DirtyBuilt<TK_param> built;
    const TK_param& m = *built.object;

    QCOMPARE(m.result.sampleCount, 0u);
    QCOMPARE(m.result.MeasureLength_m, 0u);
    QCOMPARE(m.result.IOR, 0.0f);
    QCOMPARE(m.result.samples[0], quint16(0));
    // Checking the first and last elements shows that clearing reaches both ends of the buffer.
    QCOMPARE(m.result.samples[TK_param::ResultTyp::capacity - 1], quint16(0));
    QCOMPARE(m.resultKind1.sampleCount, 0u);
    QCOMPARE(m.resultKind1.extra[2], 0u);
    QCOMPARE(m.trace.sampleCount, 0u);
    QCOMPARE(m.trace.samples[TK_param::TraceTyp::capacity - 1], quint16(0));
    QCOMPARE(m.traceKind1.sampleCount, 0u);
    QCOMPARE(m.traceKind1.PulseWidth_ns, 0u);
    QCOMPARE(m.traceKind1.MeasureMode, 0u);

    for (quint32 word : m.workStatus)
        QCOMPARE(word, 0u);
    QCOMPARE(m.stateCode, 0u);
    QCOMPARE(m.apdTemperature, 0.0f);
    QCOMPARE(m.cpuTemperature, 0.0f);
    // The measuring dialog reads this before any answer and must find no valid entry.
    for (quint32 nm : m.moduleWavelengths)
        QCOMPARE(nm, 0u);

    QVERIFY(m.network.ip.isEmpty());
    QVERIFY(m.network.vlanid.isEmpty());
    QVERIFY(m.version.softwareVersion.isEmpty());
    QVERIFY(m.serialNumber.isEmpty());
    // Not a cleared number but a table value: the first range is 0, the automatic entry.
    QCOMPARE(m.ranges[0], 0u);
}

void TestModel::sendRecordsStartAtZeroInDirtyMemory() {
    // Callers fill these on the stack and set only some fields; the rest must go out as 0.
    QVERIFY(builtAllZero<TK_param::StartMeasureTyp>());
    QVERIFY(builtAllZero<TK_param::StartMeasureLongTyp>());
    QVERIFY(builtAllZero<TK_param::MeasureParamsTyp>());
    QVERIFY(builtAllZero<TK_param::SetIpTyp>());
}

QTEST_GUILESS_MAIN(TestModel)
#include "tst_model.moc"
