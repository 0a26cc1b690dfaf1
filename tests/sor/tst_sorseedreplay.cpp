#include "fuzz/sorreadharness.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// Every committed seed of fuzz_sor_read still reads with a matching checksum through the same
// harness the fuzzer runs, so the corpus stays valid as the reader changes.
class SorSeedReplayTest : public QObject {
    Q_OBJECT

private slots:
    void seedReadsWithMatchingChecksum_data();
    void seedReadsWithMatchingChecksum();
};

void SorSeedReplayTest::seedReadsWithMatchingChecksum_data() {
    QTest::addColumn<QString>("path");
    const QDir corpus(SOR_SEED_DIR);
    const QStringList seeds = corpus.entryList(QDir::Files, QDir::Name);
    QVERIFY2(!seeds.isEmpty(), "no seeds in " SOR_SEED_DIR);
    for (const QString& seed : seeds)
        QTest::newRow(qPrintable(seed)) << corpus.filePath(seed);
}

void SorSeedReplayTest::seedReadsWithMatchingChecksum() {
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(
        sorReadHarness(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())),
        -1);
}

QTEST_GUILESS_MAIN(SorSeedReplayTest)
#include "tst_sorseedreplay.moc"
