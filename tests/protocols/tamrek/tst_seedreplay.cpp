/*
 * Replays prepared answer inputs through tamrekAnswerHarness as ordinary Qt tests and compares the
 * list of results it returns, one int per piece of the answer. Seeds built in code must give 1 for
 * each frame, while the hand-made cut, oversized or mismatched inputs each name their own expected
 * list. A third pair of functions compares the seed directory on disk with the seeds built in
 * code. The data functions build the inputs, mostly with tkFrame, and runHarness is the one way
 * into the code under test.
 */
#include "protocols/tamrek/commandids.h"
#include "protocols/tamrek/serialwords.h"
#include "tamrekanswerharness.h"
#include "tamrekanswerseeds.h"
#include "tests/protocols/tamrek/tkframe.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// Qt Test finds the rows of a slot by its name plus "_data", so both names of a pair must change
// together or the test runs without its rows.
class TestSeedReplay : public QObject {
    Q_OBJECT

private slots:
    void seedsAreValidAnswers_data();
    void seedsAreValidAnswers();
    void committedCorpusMatchesSeeds_data();
    void committedCorpusMatchesSeeds();
    void hostileInputsStayInBounds_data();
    void hostileInputsStayInBounds();
};

namespace {

namespace Id = TamrekIds;
using Results = QVector<int>;

// Two different model names, so the rows do not depend on one module's name alone.
const QByteArray navro("NavroOtdr-5200X");
const QByteArray qex("QEX-OTDR-MODULE");
// The leading 2 matters beyond the status rows: "header bytes wrap" has it read as a state code
// and expects 5.
const QVector<quint32> statusWords{2, 1550, 30000, 640, 15, 7};

// Passes pointer and length, so zero bytes inside the input count like others.
Results runHarness(const QByteArray& input) {
    return tamrekAnswerHarness(reinterpret_cast<const uint8_t*>(input.constData()),
                               size_t(input.size()));
}

// The count stands at index 13, after thirteen filler words. It is independent of the samples
// given to tkFrame, so a row can announce 0xffffffff samples and send one.
QVector<quint32> resultWords(quint32 count) {
    QVector<quint32> words(13, 1);
    words.append(count);
    return words;
}

} // namespace

void TestSeedReplay::seedsAreValidAnswers_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("frames");
    for (const TamrekAnswerSeed& seed : tamrekAnswerSeeds())
        QTest::newRow(qPrintable(seed.name)) << seed.input << seed.frames;
    // The broken frames' seed is tens of thousands of pieces: the campaign's, not the suite's.
    for (const TamrekAnswerSeed& seed : tamrekLargeAnswerSeeds()) {
        // A negative frame count marks the seed that is left to the campaign; it could not be used
        // as the size of the expected list either.
        if (seed.frames >= 0)
            QTest::newRow(qPrintable("large " + seed.name)) << seed.input << seed.frames;
    }
}

void TestSeedReplay::seedsAreValidAnswers() {
    QFETCH(QByteArray, input);
    QFETCH(int, frames);
    // Checked before the harness runs, so a seed that could not be built is reported with its
    // cause and not as a mismatch of two lists.
    QVERIFY2(!input.isEmpty(), "header values outside the harness's choices");
    // Round brackets make a list of that size: 3 frames give {1, 1, 1}. Braces would give the two
    // values {3, 1}.
    QCOMPARE(runHarness(input), Results(frames, 1));
}

void TestSeedReplay::committedCorpusMatchesSeeds_data() {
    QTest::addColumn<QByteArray>("committed");
    QTest::addColumn<QByteArray>("built");

    // A change of the input layout or the seeds must come with a rewritten corpus.
    QMap<QString, QByteArray> built;
    // QMap keeps its keys sorted, which lets them be compared with a directory listing in name
    // order. The large seeds are left out, so a file for one of them in the directory would fail
    // the comparison.
    for (const TamrekAnswerSeed& seed : tamrekAnswerSeeds())
        built.insert(seed.name, seed.input);
    const QDir corpus(QStringLiteral(TAMREK_SEED_DIR));
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    // Catches missing and extra files in one step. A failed QCOMPARE leaves this function, so no
    // row is added after a mismatch, and built.value() below finds each name.
    QCOMPARE(names, QStringList(built.keys()));
    for (const QString& name : names) {
        QFile file(corpus.filePath(name));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QTest::newRow(qPrintable(name)) << file.readAll() << built.value(name);
    }
}

void TestSeedReplay::committedCorpusMatchesSeeds() {
    QFETCH(QByteArray, committed);
    QFETCH(QByteArray, built);
    // QVERIFY2 is used for its message, which tells the reader how to bring the files up to date.
    QVERIFY2(committed == built,
             "stale corpus: rerun tamrek_seed_writer fuzz/corpus/tamrek_answer");
}

void TestSeedReplay::hostileInputsStayInBounds_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<Results>("results");

    // Keeps the fifth argument at 1, so the rows differ in mode, interval, kind, code and answer.
    const auto input = [](quint32 mode, quint32 interval, int kind, quint32 code,
                          const QByteArray& answer) {
        return tamrekAnswerInput(mode, interval, kind, code, 1, answer);
    };
    const QByteArray status = tkFrame(navro, Id::WorkStatus, statusWords);

    // The length is given because the literal holds zero bytes and would otherwise end after two.
    // Four bytes are one short of the five-byte header built for "header bytes wrap", so there is
    // no result at all.
    QTest::newRow("no header") << QByteArray("\x01\x01\x00\x00", 4) << Results{};
    for (quint32 mode = 0; mode < 4; ++mode)
        QTest::newRow(qPrintable("time out in mode " + QString::number(mode)))
            << input(mode, 1, 0, Id::CheckMeaStatus, "time out") << Results{4};
    // The cut falls before the end of the id. The result is 2, as for an id that is not known,
    // while the three cuts below keep the id but lose data and give 3.
    QTest::newRow("frame without an id")
        << input(0, 1, 0, Id::StartMeasure, tkFrame(qex, Id::WorkStatus, statusWords).left(40))
        << Results{2};
    QTest::newRow("state code frame without its word")
        << input(1, 1, 0, Id::SetIP, tkFrame(navro, Id::SetIP, {0}).left(48)) << Results{3};
    QTest::newRow("status cut short")
        << input(0, 1, 0, Id::StartMeasure, status.left(70)) << Results{3};
    QTest::newRow("result head cut short")
        << input(0, 1, 0, Id::StartMeasure, tkFrame(navro, Id::Result, resultWords(0)).left(100))
        << Results{3};
    QTest::newRow("result of an unknown module kind")
        << input(0, 1, 2, Id::StartMeasure, tkFrame(navro, Id::Result, resultWords(1), {5}))
        << Results{0};
    // More samples than the trace holds still give 1: the surplus does not turn the answer into an
    // error.
    QTest::newRow("trace over its buffer")
        << input(0, 1, 0, Id::StartMeasure,
                 tkFrame(navro, Id::TraceData, {32001}, QVector<quint16>(32001, 7)))
        << Results{1};
    QTest::newRow("kind 1 trace over its buffer")
        << input(0, 1, 1, Id::StartMeasure,
                 tkFrame(navro, Id::TraceData, QVector<quint32>(16, 0) + QVector<quint32>{40000},
                         QVector<quint16>(40000, 7)))
        << Results{1};
    QTest::newRow("result announcing more than sent")
        << input(0, 1, 0, Id::StartMeasure,
                 tkFrame(navro, Id::Result, resultWords(0xffffffff), {1}))
        << Results{1};
    QTest::newRow("unknown id after a trace")
        << input(0, 1, 0, Id::TraceData, tkFrame(navro, 0x12345678, {1})) << Results{2};
    // An acknowledgement is read in its own layout, whatever code was sent.
    QTest::newRow("unknown code in flight")
        << input(1, 1, 0, 0x12345678, tkFrame(navro, Id::StateAck, {0})) << Results{1};
    // The count is the first index past the word table, the smallest key that has no word.
    QTest::newRow("key past the words")
        << input(1, 0, 0, SerialWords::count, "anything\r\n") << Results{0};
    QTest::newRow("text while a frame command is in flight")
        << input(1, 1, 0, Id::CheckMeaStatus, "apdtemp:30\r\n") << Results{2};
    // Each piece gets its own result, so the cut second frame does not change the 1 of the first.
    QTest::newRow("glued status and a cut result")
        << input(1, 1, 0, Id::CheckMeaStatus,
                 tkFrame(navro, Id::CheckMeaStatus, statusWords) +
                     tkFrame(navro, Id::Result, resultWords(0)).left(90))
        << Results{1, 3};

    // Every header byte past its range: mode 5 reads as 1 and the code wraps to SetIP, so
    // SetIP's own answer is read as the answer in flight and its first word 2 is a state code.
    const int setIpIndex = tamrekHarnessCodes().indexOf(Id::SetIP);
    // Five bytes, each at or past its limit. With four modes 5 leaves 1, and an index of table
    // size plus i leaves i.
    QByteArray wrapped;
    wrapped.append(char(5)).append(char(4)).append(char(3));
    wrapped.append(char(tamrekHarnessCodes().size() + setIpIndex)).append(char(4));
    QTest::newRow("header bytes wrap")
        << wrapped + tkFrame(navro, Id::SetIP, statusWords) << Results{5};
    // A frame that is not the answer of the command in flight is read by its own id.
    QTest::newRow("status frame while SetIP is in flight")
        << wrapped + status << Results{1};
}

void TestSeedReplay::hostileInputsStayInBounds() {
    QFETCH(QByteArray, input);
    QFETCH(Results, results);
    // Comparing whole lists checks the number of pieces as well as each result.
    QCOMPARE(runHarness(input), results);
}

QTEST_GUILESS_MAIN(TestSeedReplay)
#include "tst_seedreplay.moc"
