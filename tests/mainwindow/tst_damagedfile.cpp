// File > Open of a damaged SOR file: a cut one is refused in a box that names what is missing,
// one with a checksum no reader convention gives is shown with a box saying so, and both leave a
// line in Log.txt; whole files of this program and of other makers open without a word.
#include "app/platform/appseams.h"
#include "largesorfile.h"
#include "mainwindow/traceview.h"
#include "mappingfile.h"
#include "shownwords.h"
#include "sor/crc16.h"
#include "tests/dialogs/warningboxcatcher.h"
#include "windowfixture.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <QtTest>
#include <qcustomplot.h>

namespace {

constexpr quint32 ShownPoints = 3000;
constexpr quint32 FilePoints = 10000;

// Where a block of a written file begins: after the Map, at the block's own id.
int blockAt(const QByteArray& file, const char* name) {
    const quint32 mapSize = qFromLittleEndian<quint32>(file.constData() + 6);
    return file.indexOf(QByteArray(name, int(qstrlen(name)) + 1), int(mapSize));
}

// Another maker's file: no own block, its checksum over the file's bytes as that maker
// computes it.
QByteArray otherMakersFile() {
    MappingFile maker;
    maker.ownBlockName = "OtherMaker";
    maker.points = QVector<uint16_t>(int(FilePoints), 40000);
    QByteArray file = maker.bytes();
    const int valueAt = file.size() - 2;
    const quint16 checksum =
        crc16(reinterpret_cast<const uint8_t*>(file.constData()), quint32(valueAt), 0xFFFF);
    qToLittleEndian(checksum, file.data() + valueAt);
    return file;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) &&
           file.write(bytes) == bytes.size();
}

} // namespace

class DamagedFileTest : public QObject {
    Q_OBJECT
private slots:
    void openedFileToldAsItIs_data();
    void openedFileToldAsItIs();
};

void DamagedFileTest::openedFileToldAsItIs_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("told"); // in the box and the Log.txt line; empty: neither

    const QByteArray whole = writtenSorFile(FilePoints, 7);
    const int dataAt = blockAt(whole, "DataPts");
    const int userAt = blockAt(whole, "UserName");
    const int userSize = whole.indexOf(QByteArray("Cksum", 6), userAt) - userAt;
    QTest::newRow("whole file") << whole << true << QString();
    QTest::newRow("other maker's file") << otherMakersFile() << true << QString();
    // Once drawn as a flat line from the cut on, with a Total Loss of 0.
    QTest::newRow("cut inside DataPts")
        << whole.left(dataAt + 20 + 2 * 4000 + 1) << false
        << "the file is cut short: DataPts holds 4000 of its 10000 points";
    QTest::newRow("cut inside the own block")
        << whole.left(userAt + 50) << false
        << QString("the file is cut short: UserName holds 50 of its %1 bytes").arg(userSize);
    QByteArray flipped = whole;
    flipped[dataAt + 20 + 2 * 5000] = char(flipped[dataAt + 20 + 2 * 5000] ^ 0x10);
    QTest::newRow("a sample byte flipped") << flipped << true << "does not match its contents";
}

void DamagedFileTest::openedFileToldAsItIs() {
    QFETCH(QByteArray, file);
    QFETCH(bool, shown);
    QFETCH(QString, told);
    WindowFixture window(0);
    WarningBoxCatcher boxes;
    const QString before = window.path() + "/before.sor";
    const QString chosen = window.path() + "/chosen.sor";
    QVERIFY(writeFile(before, writtenSorFile(ShownPoints, 3)));
    QVERIFY(writeFile(chosen, file));
    QString answer = before;
    AppSeams::setFileChooser([&](const QString&, const QString&, const QString&) { return answer; });
    QCPGraph* graph = window->traceDisplay()->plot()->graph(0);

    window.action("actionOpenSor")->trigger();
    QCOMPARE(window->trace().PointCount, ShownPoints);
    QVERIFY(boxes.boxes().isEmpty());
    answer = chosen;
    window.action("actionOpenSor")->trigger();

    // Shown is the whole chosen file; refused leaves the trace shown before.
    const quint32 points = shown ? FilePoints : ShownPoints;
    QCOMPARE(window->trace().PointCount, points);
    QCOMPARE(quint32(graph->dataCount()), points);
    const QString log = logText(window.path());
    if (told.isEmpty()) {
        QVERIFY(boxes.boxes().isEmpty());
        QVERIFY2(log.isEmpty(), qPrintable(log));
        return;
    }
    QCOMPARE(boxes.boxes().size(), 1);
    const QString box = boxes.boxes().at(0).text;
    const QString path = QDir::toNativeSeparators(chosen);
    QVERIFY2(box.contains(path) && box.contains(told), qPrintable(box));
    // One line, in the box's words (the interface is English here), with the file's path.
    const QStringList lines = log.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.at(0).contains("]sor:open_") && lines.at(0).endsWith(box), qPrintable(log));
}

QTEST_MAIN(DamagedFileTest)
#include "tst_damagedfile.moc"
