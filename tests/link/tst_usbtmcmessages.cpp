/*
 * Checks the bytes UsbIO builds for an outgoing command and for a read request, and the sequence
 * of message tags, without a device. Qt Test runs each slot once per row of the function with the
 * same name plus _data, and the slot fetches its columns by name. Expected messages are lowercase
 * hex, the form toHex() gives, so a mismatch prints readable bytes.
 */
#include "link/usbio.h"

#include <QtTest>

// The USB-TMC message layouts and the tag steps, as pure functions.
class TestUsbTmcMessages : public QObject {
    Q_OBJECT
private slots:
    void bulkOutLayout_data();
    void bulkOutLayout();
    void requestInLayout_data();
    void requestInLayout();
    void tagSteps_data();
    void tagSteps();
    void tagNeverZeroOverManySteps();
};

void TestUsbTmcMessages::bulkOutLayout_data() {
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QByteArray>("expectedHex");

    // A 12-byte header comes first: 01, tag 02, its bitwise inverse fd, a zero, then the length 4,
    // low byte first. With the command that makes 16 bytes, already a multiple of four.
    QTest::newRow("fourByteCommandNeedsNoPadding") << QByteArray("WLS?") << 2
                                                   << QByteArray("0102fd00"
                                                                 "04000000"
                                                                 "01000000"
                                                                 "574c533f");
    // 12 + 5 = 17 bytes are filled up to 20, yet the length field stays 5: padding is not counted.
    QTest::newRow("fiveByteCommandPaddedWithThreeZeros") << QByteArray("WLS?\r") << 0x80
                                                         << QByteArray("01807f00"
                                                                       "05000000"
                                                                       "01000000"
                                                                       "574c533f0d"
                                                                       "000000");
    // 0x1234 is 4660, a multiple of four, so nothing follows the command bytes. Tag ff has the
    // inverse 00.
    QTest::newRow("sizeAboveOneByteIsLittleEndian") << QByteArray(0x1234, 'a') << 0xff
                                                    << QByteArray("01ff0000"
                                                                  "34120000"
                                                                  "01000000")
                                                           .append(QByteArray(0x1234, 'a').toHex());
}

void TestUsbTmcMessages::bulkOutLayout() {
    QFETCH(QByteArray, command);
    QFETCH(int, tag);
    QFETCH(QByteArray, expectedHex);

    const QByteArray out = UsbIO::packBulkOut(command, static_cast<quint8>(tag), 1);
    QCOMPARE(out.size() % 4, 0);
    QCOMPARE(out.toHex(), expectedHex);
}

void TestUsbTmcMessages::requestInLayout_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<QByteArray>("expectedHex");

    // 262144 is 0x00040000, which reads 00000400 with the low byte first.
    QTest::newRow("asksFor262144Bytes") << 4
                                        << QByteArray("0204fb00"
                                                      "00000400"
                                                      "00000000");
    QTest::newRow("highTagInverseIsZero") << 0xff
                                          << QByteArray("02ff0000"
                                                        "00000400"
                                                        "00000000");
}

void TestUsbTmcMessages::requestInLayout() {
    QFETCH(int, tag);
    QFETCH(QByteArray, expectedHex);

    const QByteArray request =
        UsbIO::packRequestIn(static_cast<quint8>(tag), UsbIO::readSize, false, 0);
    QCOMPARE(request.toHex(), expectedHex);
}

void TestUsbTmcMessages::tagSteps_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("expected");

    QTest::newRow("firstOutFromInitialTag") << 1 << 1 << 2;
    // A request's tag lies two steps past its command's: 2, 3, 4.
    QTest::newRow("requestTwoStepsAfterOut") << 2 << 2 << 4;
    QTest::newRow("outFrom254") << 254 << 1 << 255;
    // 255 goes to 1, then to 2; a plain 8-bit increment would give 0, then 1.
    QTest::newRow("requestAfter255SkipsZero") << 255 << 2 << 2;
    QTest::newRow("stepAfter255IsOne") << 255 << 1 << 1;
}

void TestUsbTmcMessages::tagSteps() {
    QFETCH(int, from);
    QFETCH(int, steps);
    QFETCH(int, expected);

    auto tag = static_cast<quint8>(from);
    for (int i = 0; i < steps; ++i)
        tag = UsbIO::nextTag(tag);
    QCOMPARE(int(tag), expected);
}

// Starting at 1, the 255th step wraps back to 1, so 1000 steps cross the wrap three times.
void TestUsbTmcMessages::tagNeverZeroOverManySteps() {
    quint8 tag = 1;
    for (int i = 0; i < 1000; ++i) {
        tag = UsbIO::nextTag(tag);
        QVERIFY2(tag != 0, qPrintable(QString("step %1").arg(i)));
    }
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestUsbTmcMessages)
#include "tst_usbtmcmessages.moc"
