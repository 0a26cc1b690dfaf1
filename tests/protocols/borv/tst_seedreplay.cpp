/*
 * Replays whole inputs through borvAnswerHarness() and compares its return value. Built seeds,
 * large seeds and the stored corpus must all return 1, while a few malformed inputs each have
 * their own expected result.
 */
#include "bigendianbytes.h"
#include "borvanswerharness.h"
#include "borvanswerseeds.h"
#include "protocols/borv/commandwords.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class TestSeedReplay : public QObject {
    Q_OBJECT

private slots:
    void seedsAreValidAnswers_data();
    void seedsAreValidAnswers();
    void hostileInputsStayInBounds_data();
    void hostileInputsStayInBounds();
};

namespace {

// The size is passed along, so zero bytes inside an input do not end it.
int runHarness(const QByteArray& input) {
    return borvAnswerHarness(reinterpret_cast<const uint8_t*>(input.constData()),
                             size_t(input.size()));
}

} // namespace

// The prefixes keep rows from the three sources apart when seeds share a name.
void TestSeedReplay::seedsAreValidAnswers_data() {
    QTest::addColumn<QByteArray>("input");
    for (const BorvAnswerSeed& seed : borvAnswerSeeds())
        QTest::newRow(qPrintable("built " + seed.name)) << seed.input;
    for (const BorvAnswerSeed& seed : borvLargeAnswerSeeds())
        QTest::newRow(qPrintable("large " + seed.name)) << seed.input;

    // The committed corpus, so a change of the input layout cannot leave it stale.
    const QDir corpus(QStringLiteral(BORV_SEED_DIR));
    // Sorting by name gives the rows a stable order.
    for (const QString& name : corpus.entryList(QDir::Files, QDir::Name)) {
        QFile file(corpus.filePath(name));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QTest::newRow(qPrintable("corpus " + name)) << file.readAll();
    }
}

void TestSeedReplay::seedsAreValidAnswers() {
    QFETCH(QByteArray, input);
    QCOMPARE(runHarness(input), 1);
}

void TestSeedReplay::hostileInputsStayInBounds_data() {
    using W = CommandWords::Index;
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("result");

    QTest::newRow("no header") << QByteArray("\x01\x01", 2) << -1;
    QTest::newRow("index past the words") << borvAnswerInput(255, 1, false, "WLS 1.5\r\n") << 0;
    // The leading number is 1048577, one more than 1024 * 1024, while only four bytes follow.
    QTest::newRow("file over the buffer")
        << borvAnswerInput(W::GETFILE, 1, false,
                           BigEndianBytes().u32(0x00100001).raw("abcd").bytes())
        << 3;
    // Doubled in 32 bits, 0x80000002 wraps to 4, so a size check at two bytes per sample would
    // take it for a count of 2.
    QTest::newRow("trace count that wraps")
        << borvAnswerInput(W::DAT, 1, false, BigEndianBytes().u32(0x80000002).samples(2).bytes())
        << 3;
    // 5 mod 3 is 2, neither of the flags 0 and 1.
    QTest::newRow("flag 2 from byte 1 mod 3")
        << borvAnswerInput(W::WLS, 5, false, "WLS 1.5\r\n") << 0;
}

void TestSeedReplay::hostileInputsStayInBounds() {
    QFETCH(QByteArray, input);
    QFETCH(int, result);
    QCOMPARE(runHarness(input), result);
}

QTEST_GUILESS_MAIN(TestSeedReplay)
#include "tst_seedreplay.moc"
