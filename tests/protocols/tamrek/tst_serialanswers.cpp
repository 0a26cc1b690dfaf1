/*
 * Feeds text answers of the serial commands to TAMREK_Protocol::parseAnswer and checks three
 * things: the result, the message left in ProtocolBase::lastAnswer and the value stored in the
 * protocol. With a command in flight its key decides how the text is read; with none, the word in
 * the text does. The last test covers takeField, which cuts one field off the front of a text.
 * lastAnswer is shared by all protocol objects, so it is cleared before each row.
 */
#include "protocols/tamrek/tamrek_protocol.h"

#include <QtTest>

#include <memory>

namespace {

// What a row stores, as one text, so one table covers every answer.
QString stored(const TAMREK_Protocol& p, const QString& field) {
    // Widening to double lets QString::number print the short form: 35.5 gives "35.5".
    if (field == "apd")
        return QString::number(double(p.apdTemperature));
    if (field == "cpu")
        return QString::number(double(p.cpuTemperature));
    // Lists the whole array, past the eight entries an answer can fill, so a write beyond them
    // shows in the text.
    if (field == "wavelengths") {
        QStringList entries;
        for (quint32 entry : p.moduleWavelengths)
            entries << QString::number(entry);
        return entries.join(',');
    }
    if (field == "version")
        return p.version.softwareVersion + '|' + p.version.buildTime;
    // A field that was not stored leaves an empty place between the bars: three stored fields end
    // in "|", and none at all gives "|||".
    if (field == "network")
        return QStringList{p.network.ip, p.network.netmask, p.network.gateway, p.network.vlanid}
            .join('|');
    if (field == "vlan")
        return p.vlan;
    if (field == "sn")
        return p.serialNumber;
    // Rows that store nothing pass an empty field name and land here. The null string compares
    // equal to their expected "". A mistyped field name would land here too.
    return QString();
}

} // namespace

class TestSerialAnswers : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each row, so no row sees the message of the one before it.
    void init() { ProtocolBase::lastAnswer.clear(); }

    void answersByKey_data();
    void answersByKey();
    void textMatchedByWordWithNothingInFlight_data();
    void textMatchedByWordWithNothingInFlight();
    void takeFieldSplitsAtBlankOrLineEnd_data();
    void takeFieldSplitsAtBlankOrLineEnd();
};

void TestSerialAnswers::answersByKey_data() {
    QTest::addColumn<quint32>("key");
    QTest::addColumn<quint32>("query");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QByteArray>("text"); // null: the answer as received
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");

    // Default-constructed, so null and not merely empty; answersByKey tells the two apart with
    // isNull().
    const QByteArray asReceived;
    const QString ipFields = "192.168.1.10 255.255.255.0 192.168.1.1";

    QTest::newRow("apd temperature")
        << 5u << 1u << QByteArray("apdtemp:35.5\r\n") << 1 << asReceived << "apd"
        << "35.5";
    // A comma does not parse in the C locale, so the conversion gives 0. The answer still counts
    // as read, with result 1.
    QTest::newRow("apd temperature is read in the C locale")
        << 5u << 1u << QByteArray("apdtemp:35,5\r\n") << 1 << asReceived << "apd"
        << "0";
    QTest::newRow("apd temperature without its word")
        << 5u << 1u << QByteArray("temp:35\r\n") << 5 << QByteArray("lose frameHand:apdTemp:")
        << "apd"
        << "0";
    // The line end is required: without it nothing is stored, and the received text stays as the
    // message instead of a specific one.
    QTest::newRow("apd temperature without line end")
        << 5u << 1u << QByteArray("apdtemp:35") << 5 << asReceived << "apd"
        << "0";
    QTest::newRow("apd temperature without data")
        << 5u << 1u << QByteArray("apdtemp:\r\n") << 5 << QByteArray("no apd data") << "apd"
        << "0";
    // The module sends tenths of a degree here, so 455 is stored as 45.5; the apd value above is
    // taken as it stands.
    QTest::newRow("cpu temperature in tenths")
        << 6u << 1u << QByteArray("cputemp:455\r\n") << 1 << asReceived << "cpu"
        << "45.5";
    QTest::newRow("cpu temperature without data")
        << 6u << 1u << QByteArray("cputemp:\r\n") << 5 << QByteArray("no cpu data") << "cpu"
        << "0";

    // The two values fill the first entries and the other six are set to 0. The 1625 at index 8
    // was placed by the test and must survive.
    QTest::newRow("wavelength list")
        << 7u << 1u << QByteArray("wavelength:1310 1550\r\n") << 1 << asReceived << "wavelengths"
        << "1310,1550,0,0,0,0,0,0,1625,0,0,0,0,0,0,0";
    // The ninth value is dropped. Written to index 8, it would replace the 1625.
    QTest::newRow("wavelength list fills no more than eight")
        << 7u << 1u << QByteArray("wavelength:1 2 3 4 5 6 7 8 9\r\n") << 1 << asReceived
        << "wavelengths"
        << "1,2,3,4,5,6,7,8,1625,0,0,0,0,0,0,0";
    QTest::newRow("wavelength key not at the front")
        << 7u << 1u << QByteArray("wl wavelength:850\r\n") << 1 << asReceived << "wavelengths"
        << "850,0,0,0,0,0,0,0,1625,0,0,0,0,0,0,0";
    // The eight entries are cleared once the word is found, so an empty list leaves zeros although
    // the result is 5.
    QTest::newRow("wavelength list without data")
        << 7u << 1u << QByteArray("wavelength:\r\n") << 5 << QByteArray("There is no wavelength")
        << "wavelengths"
        << "0,0,0,0,0,0,0,0,1625,0,0,0,0,0,0,0";
    // Without the word the entries are not even cleared: the 9s set by the test remain.
    QTest::newRow("wavelength without its word")
        << 7u << 1u << QByteArray("waves:1310\r\n") << 5 << QByteArray("lose frameHead:wavelength:")
        << "wavelengths"
        << "9,9,9,9,9,9,9,9,1625,0,0,0,0,0,0,0";
    // A refusal is recognised by its text, spelling included, and kept as the message instead of
    // being replaced by the one about a missing word.
    QTest::newRow("wavelength query refused in the module's words")
        << 7u << 1u << QByteArray("no this commod\r\n") << 5 << asReceived << "wavelengths"
        << "9,9,9,9,9,9,9,9,1625,0,0,0,0,0,0,0";
    QTest::newRow("apd temperature refused in the module's words")
        << 5u << 1u << QByteArray("incorrect format\r\n") << 5 << asReceived << "apd"
        << "0";
    // Query 0 is a setting. The same text that a query would read is accepted but not stored.
    QTest::newRow("wavelength setting is not read")
        << 7u << 0u << QByteArray("wavelength:1310\r\n") << 1 << asReceived << "wavelengths"
        << "9,9,9,9,9,9,9,9,1625,0,0,0,0,0,0,0";

    // Fields are stored as they are found, so the version stays although the build time is missing
    // and the result is 5.
    QTest::newRow("version without build time keeps the version")
        << 4u << 1u << QByteArray("version:1.2\r\n") << 5 << QByteArray("lose build time")
        << "version"
        << "1.2|";
    QTest::newRow("version key not at the front")
        << 4u << 1u << QByteArray("fw version:1.2 0503\r\n") << 1 << asReceived << "version"
        << "1.2|0503";
    QTest::newRow("version without its word") << 4u << 1u << QByteArray("ver 1.2 0503\r\n") << 5
                                              << QByteArray("lose frameHead:version:") << "version"
                                              << "|";
    QTest::newRow("version without any field")
        << 4u << 1u << QByteArray("version:\r\n") << 5 << QByteArray("lose verious") << "version"
        << "|";

    // The fourth field comes with its key, and only the part after "vlanid=" is stored.
    QTest::newRow("network query with four fields")
        << 0u << 1u << (ipFields + " vlanid=100\r\n").toLatin1() << 1 << asReceived << "network"
        << "192.168.1.10|255.255.255.0|192.168.1.1|100";
    // Three fields are enough to store the addresses, though the missing fourth makes the result
    // 5. With one field, in the next row, nothing is stored.
    QTest::newRow("network query with three fields")
        << 0u << 1u << (ipFields + "\r\n").toLatin1() << 5 << QByteArray("lose vlanid") << "network"
        << "192.168.1.10|255.255.255.0|192.168.1.1|";
    QTest::newRow("network query with one field")
        << 0u << 1u << QByteArray("192.168.1.10\r\n") << 5 << asReceived << "network"
        << "|||";
    // For a setting the line end makes the difference: "ok" with it gives 1, without it 5.
    QTest::newRow("network setting acknowledged")
        << 0u << 0u << QByteArray("ok\r\n") << 1 << asReceived << "network"
        << "|||";
    QTest::newRow("network setting without line end")
        << 0u << 0u << QByteArray("ok") << 5 << asReceived << "network"
        << "|||";

    QTest::newRow("vlan query") << 1u << 1u << QByteArray("vlanid = 100\r\n") << 1 << asReceived
                                << "vlan"
                                << "100";
    QTest::newRow("vlan key not at the front")
        << 1u << 1u << QByteArray("eth0 vlanid = 7\r\n") << 1 << asReceived << "vlan"
        << "7";
    QTest::newRow("vlan query without data")
        << 1u << 1u << QByteArray("vlanid = \r\n") << 5 << QByteArray("no vlan param") << "vlan"
        << "";
    QTest::newRow("vlan query without its key") << 1u << 1u << QByteArray("vlan 100\r\n") << 5
                                                << QByteArray("lose frameHead:vlanid=") << "vlan"
                                                << "";
    QTest::newRow("vlan setting acknowledged")
        << 1u << 0u << QByteArray("ok\r\n") << 1 << asReceived << "vlan"
        << "";
    // Flag 2 is neither query nor setting, so even a well-formed answer gives 0 and stores
    // nothing.
    QTest::newRow("vlan with another query flag")
        << 1u << 2u << QByteArray("vlanid = 100\r\n") << 0 << asReceived << "vlan"
        << "";

    QTest::newRow("serial number") << 8u << 1u << QByteArray("SN1\r\n") << 1 << asReceived << "sn"
                                   << "SN1";
    // Only the text before the first blank is the serial number.
    QTest::newRow("serial number first field")
        << 8u << 1u << QByteArray("SN1 rev2\r\n") << 1 << asReceived << "sn"
        << "SN1";
    QTest::newRow("serial number without line end")
        << 8u << 1u << QByteArray("SN1") << 5 << asReceived << "sn"
        << "";

    // No line end is needed here, unlike in the rows above, because the text is passed on and not
    // read.
    QTest::newRow("reboot answer shown as it is")
        << 3u << 1u << QByteArray("rebooting") << 1 << asReceived << ""
        << "";
    // The answer is empty but still gives 1: there is no field whose absence could count against
    // it.
    QTest::newRow("calibration answer shown as it is")
        << 11u << 1u << QByteArray("") << 1 << asReceived << ""
        << "";
    // 11 is the last key with a word. For 12 nothing is touched, so lastAnswer keeps the marker
    // the test set.
    QTest::newRow("key beyond the words")
        << 12u << 1u << QByteArray("anything\r\n") << 0 << QByteArray("untouched") << ""
        << "";
}

void TestSerialAnswers::answersByKey() {
    QFETCH(quint32, key);
    QFETCH(quint32, query);
    QFETCH(QByteArray, answer);
    QFETCH(int, expected);
    QFETCH(QByteArray, text);
    QFETCH(QString, field);
    QFETCH(QString, value);

    const auto protocol = std::make_unique<TAMREK_Protocol>();
    // Interval 0 goes with a serial text key, and mode 1 means its answer is awaited.
    protocol->current = Command{key, 500, 0, query, 1, {}};
    // A known start value, so the expected lists do not depend on how the object was set up.
    protocol->moduleWavelengths.fill(0);
    if (key == 7) {
        // Entries the answer must not reach; 9 shows an entry that was not read.
        for (int i = 0; i < 8; ++i)
            protocol->moduleWavelengths[i] = 9;
        protocol->moduleWavelengths[8] = 1625;
    }
    // A marker that tells "message not written" from "message written as empty".
    ProtocolBase::lastAnswer = "untouched";

    QCOMPARE(int(protocol->parseAnswer(answer)), expected);
    // isNull() and not isEmpty(), so that a row could also expect an empty message.
    QCOMPARE(ProtocolBase::lastAnswer, text.isNull() ? answer : text);
    QCOMPARE(stored(*protocol, field), value);
    // Reading an answer, with success or not, must leave the command in flight as it was.
    QCOMPARE(protocol->current.code, key);
    QCOMPARE(protocol->current.interval, 0u);
}

void TestSerialAnswers::textMatchedByWordWithNothingInFlight_data() {
    QTest::addColumn<quint32>("mode");
    // Mode 0 and mode 2 both mean that no answer is awaited, so the word in the text has to
    // identify it.
    QTest::newRow("nothing in flight") << 0u;
    QTest::newRow("after a no-answer command") << 2u;
}

void TestSerialAnswers::textMatchedByWordWithNothingInFlight() {
    QFETCH(quint32, mode);
    const auto protocol = std::make_unique<TAMREK_Protocol>();
    // A frame command with interval 1 is left over from before. It must not decide how the text is
    // read.
    protocol->current = Command{0x10000005, 500, 1, 1, mode, {}};

    QCOMPARE(protocol->parseAnswer("apdtemp:30\r\n"), ProtocolBase::ResultOK);
    QCOMPARE(protocol->apdTemperature, 30.0f);
    // The matched word replaces the old command: apdtemp has key 5, with interval 0 and mode 0, as
    // nothing is in flight.
    QCOMPARE(protocol->current.code, 5u);
    QCOMPARE(protocol->current.interval, 0u);
    QCOMPARE(protocol->current.mode, 0u);
}

void TestSerialAnswers::takeFieldSplitsAtBlankOrLineEnd_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("rest");

    // The blank is used up together with the field, so the next call starts right at "b".
    QTest::newRow("blank ends a field") << QByteArray("a b\r\n") << "a" << QByteArray("b\r\n");
    // Because the line end stays, a further call on this rest gives "\r\n", the mark for a missing
    // field, as the next row shows.
    QTest::newRow("line end ends the last field, and stays")
        << QByteArray("abc\r\n") << "abc" << QByteArray("\r\n");
    QTest::newRow("bare line end is a missing field") << QByteArray("\r\n") << "\r\n"
                                                      << QByteArray("\r\n");
    // A blank at the very front does not end a field, which would otherwise be empty.
    QTest::newRow("leading blank is part of the field")
        << QByteArray(" x\r\n") << " x" << QByteArray("\r\n");
    // A blank is preferred to a line end, even when the line end comes first. Callers can
    // therefore get a field with "\r\n" in its middle.
    QTest::newRow("field may run past a line end")
        << QByteArray("1.2\r\n0503 x") << "1.2\r\n0503" << QByteArray("x");
    // With neither blank nor line end the text is left unchanged, and the caller learns of the
    // missing field from the returned "\r\n".
    QTest::newRow("no end at all is a missing field") << QByteArray("abc") << "\r\n"
                                                      << QByteArray("abc");
    QTest::newRow("empty text") << QByteArray() << "\r\n" << QByteArray();
    // The four bytes c3 bc c3 9f must become two characters; read as Latin-1 they would become
    // four.
    QTest::newRow("UTF-8 field") << QByteArray("gr\xc3\xbc\xc3\x9f x") << "gr\u00fc\u00df"
                                 << QByteArray("x");
}

void TestSerialAnswers::takeFieldSplitsAtBlankOrLineEnd() {
    QFETCH(QByteArray, text);
    QFETCH(QString, field);
    QFETCH(QByteArray, rest);

    // takeField shortens its argument in place, so this call must come before the check of the
    // rest. text is this row's own copy, so the table data is not changed.
    QCOMPARE(TAMREK_Protocol::takeField(text), field);
    QCOMPARE(text, rest);
}

QTEST_GUILESS_MAIN(TestSerialAnswers)
#include "tst_serialanswers.moc"
