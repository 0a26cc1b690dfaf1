/*
 * Checks how outgoing text is framed and what the protocol's tables hold: command words, heartbeat
 * command and error names. One BORV_Protocol, built in initTestCase before the tests, is shared by
 * them all, and none assigns to its fields. Command and error codes serve directly as list
 * indexes, so the position of an entry matters as much as its text.
 */
#include "protocols/borv/borv_protocol.h"

#include <QtTest>

#include <memory>

class TestProtocol : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void packFrameAppendsCrLf_data();
    void packFrameAppendsCrLf();
    void wordListStopsBeforeUsbmode();
    void heartbeatIsWlsQueryInMode3();
    void errorTableNamesOnlyKnownCodes_data();
    void errorTableNamesOnlyKnownCodes();
    void errorTableHas22NamesIn256Entries();

private:
    std::unique_ptr<BORV_Protocol> protocol;
};

void TestProtocol::initTestCase() { protocol = std::make_unique<BORV_Protocol>(); }

void TestProtocol::packFrameAppendsCrLf_data() {
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("ld 1") << QByteArray("LD 1") << QByteArray("LD 1\r\n");
    QTest::newRow("empty frame gives the line end alone") << QByteArray() << QByteArray("\r\n");
    // packFrame appends without looking at the end of its input, so callers have to pass text
    // without a line end or two are sent.
    QTest::newRow("existing line end is not swallowed")
        << QByteArray("WLS?\r\n") << QByteArray("WLS?\r\n\r\n");
}

void TestProtocol::packFrameAppendsCrLf() {
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, expected);
    const QByteArray packed = protocol->packFrame(frame);
    QCOMPARE(packed, expected);
    QCOMPARE(packed.size(), frame.size() + 2);
}

void TestProtocol::wordListStopsBeforeUsbmode() {
    const QStringList& words = protocol->commandWords;
    // The size and the words at the start, at 12 and at the end pin the order: a word inserted in
    // between would shift the code of each one after it.
    QCOMPARE(words.size(), 39);
    QCOMPARE(words.at(0), QString("LD"));
    QCOMPARE(words.at(12), QString("GETFILE"));
    QCOMPARE(words.at(38), QString("DWNLD"));
    // A typed line must never reach usbmode through the word list.
    QVERIFY(!words.contains("usbmode", Qt::CaseInsensitive));
}

void TestProtocol::heartbeatIsWlsQueryInMode3() {
    const Command& beat = protocol->heartbeat;
    QCOMPARE(beat.code, 1u);
    // Code 1 has to lead back to the word that the frame starts with. The frame is stored without
    // its line end; packFrame would turn it into "WLS?\r\n".
    QCOMPARE(protocol->commandWords.at(int(beat.code)), QString("WLS"));
    QCOMPARE(beat.timeout, 0u);
    QCOMPARE(beat.interval, 0u);
    QCOMPARE(beat.query, 1u);
    QCOMPARE(beat.mode, 3u);
    QCOMPARE(beat.frame, QByteArray("WLS?"));
    // Holds for a newly built protocol, so a test added earlier must not leave a command in the
    // shared object.
    QVERIFY(protocol->current.frame.isEmpty());
    QVERIFY(protocol->user.frame.isEmpty());
}

// Rows sit on named codes and in the gaps beside them, so a table shifted by one entry fails. An
// empty name stands for a code without one.
void TestProtocol::errorTableNamesOnlyKnownCodes_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("0 is no error") << 0 << QString();
    QTest::newRow("first named") << 1 << QString("CODE_QUERY_ERROR");
    QTest::newRow("gap after first") << 2 << QString();
    QTest::newRow("out of range") << 41 << QString("CODE_EXECUT_OUTOFRANGE");
    QTest::newRow("test code") << 66 << QString("it is a test");
    QTest::newRow("last named before 255") << 168 << QString("CODE_FILE_UNITNOTSUPPORT");
    QTest::newRow("gap before 255") << 254 << QString();
    QTest::newRow("last entry") << 255 << QString("CODE_DEVICE_ERROR");
}

void TestProtocol::errorTableNamesOnlyKnownCodes() {
    QFETCH(int, code);
    QFETCH(QString, name);
    // A null QString compares equal to an empty one, so either form in the table passes for an
    // unnamed code.
    QCOMPARE(protocol->errorNames.at(code), name);
}

void TestProtocol::errorTableHas22NamesIn256Entries() {
    // Every byte-sized code must index the table; a short table would be read past its end.
    QCOMPARE(protocol->errorNames.size(), 256);
    // The total catches a stray or lost name at codes that the sampled rows do not visit.
    int named = 0;
    for (const QString& name : protocol->errorNames)
        named += name.isEmpty() ? 0 : 1;
    QCOMPARE(named, 22);
}

QTEST_GUILESS_MAIN(TestProtocol)
#include "tst_protocol.moc"
