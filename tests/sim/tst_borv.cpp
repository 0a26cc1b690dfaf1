// The BORV module over TCP and a pty: every word's answer form, settings read back, the
// measurement course the program's sequencer follows, and state that outlives a connection.

#include "sim/simmodule.h"
#include "simclient.h"

#include <QRegularExpression>
#include <QThread>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <memory>

namespace {

// Upper limit for one answer; a wait ends sooner once its test for completeness holds.
constexpr int answerWaitMs = 3000;

// Reads four bytes, highest first; the caller must have made sure that they are there. Each byte
// passes through quint8 because a signed char of 0x80 or more would spread its sign over the
// higher bytes. The bytes 00 00 32 00 give 12800.
quint32 be32(const QByteArray& bytes, int at) {
    return (quint32(quint8(bytes[at])) << 24) | (quint32(quint8(bytes[at + 1])) << 16) |
           (quint32(quint8(bytes[at + 2])) << 8) | quint32(quint8(bytes[at + 3]));
}

// As be32 for two bytes: 32 00 gives 0x32 * 256 = 12800.
quint16 be16(const QByteArray& bytes, int at) {
    return quint16((quint8(bytes[at]) << 8) | quint8(bytes[at + 1]));
}

// Adds the CR LF that ends a request; the violation rows send their bytes without this helper
// because they need other endings.
QByteArray line(const QByteArray& text) { return text + "\r\n"; }

// The module runs as long as the returned pointer lives. A failed start only prints a warning and
// the object is returned all the same, so the pointer is never null.
std::unique_ptr<sim::SimModule> startModule(sim::Scenario scenario) {
    auto module = std::make_unique<sim::SimModule>(scenario);
    QString error;
    if (!module->start(&error))
        qWarning() << "simulator did not start:" << error;
    return module;
}

// A BORV answer that is complete: a line with CR LF, or a binary answer whose length says so.
bool lineDone(const QByteArray& bytes) { return bytes.endsWith("\r\n"); }

} // namespace

// Each test function starts a module of its own, and Qt Test calls it once per data row, so a row
// finds default settings and not what the row before has set.
class BorvSimTest : public QObject {
    Q_OBJECT

private slots:
    void wordAnswers_data();
    void wordAnswers();
    void rstClosesWithoutAnswer();
    void settingsOutliveTheConnection();
    void protocolViolationsAreRecorded_data();
    void protocolViolationsAreRecorded();
    void measurementCourse_data();
    void measurementCourse();
    void measurementOverPty();
};

// Each row is a conversation: request, then the answer it must get (a full-match pattern).
void BorvSimTest::wordAnswers_data() {
    // A flat list of pairs: even places hold requests, odd places the patterns of their answers.
    QTest::addColumn<QStringList>("steps");
    auto row = [](const char* name, const QStringList& steps) { QTest::newRow(name) << steps; };
    row("LD query idle", {"LD?", "LD 0"});
    // Reading the value back matters: ANS0 alone would also come from a module that accepted the
    // setting and forgot it.
    row("WLS default and setting", {"WLS?", "WLS 1.550", "WLS 1.310", "ANS0", "WLS?", "WLS 1.310"});
    // A refused value must leave the old one in place, so the query after it still gets 1.550.
    row("WLS out of range ANS115", {"WLS 1.800", "ANS115", "WLS?", "WLS 1.550"});
    // The setting has two fields, the answer three: mode 0 returns the value in the second place
    // (0,100,0), mode 1 in the third (1,0,30).
    row("ALA count mode keeps count", {"ALA 0,100", "ANS0", "ALA?", "ALA 0,100,0"});
    row("ALA seconds mode keeps seconds", {"ALA 1,30", "ANS0", "ALA?", "ALA 1,0,30"});
    row("ALA wrong field count ANS20", {"ALA 1", "ANS20"});
    // measurementCourse expects this same answer after it has set STP 1,0,1,0,1: with a leading 1
    // the zeros it sent do not come back, but the values the module chose.
    row("STP automatic resolved", {"STP?", "STP 1,20000,1,250,1"});
    row("STP set values", {"STP 0,5000,0,100,0", "ANS0", "STP?", "STP 0,5000,0,100,0"});
    row("APR", {"APR 2", "ANS0", "APR?", "APR 2"});
    // 0.5 goes in and 0.50 comes back, so the module formats the number anew and does not echo the
    // text.
    row("THS two decimals", {"THS?", "THS 0.20", "THS 0.5", "ANS0", "THS?", "THS 0.50"});
    row("THR2 negative", {"THR2 -40.00", "ANS0", "THR2?", "THR2 -40.00"});
    row("THF", {"THF?", "THF 5", "THF 7", "ANS0", "THF?", "THF 7"});
    row("IOR six decimals",
        {"IOR?", "IOR 1.468320", "IOR 1.467700", "ANS0", "IOR?", "IOR 1.467700"});
    row("IOR out of range ANS41", {"IOR 1.800000", "ANS41", "IOR?", "IOR 1.468320"});
    row("BSL2", {"BSL2 -79.60", "ANS0", "BSL2?", "BSL2 -79.60"});
    row("SMPINF query only", {"SMPINF?", "SMPINF 1,16000", "SMPINF 1,2", "ANS20"});
    row("SRLV", {"SRLV 3", "ANS0", "SRLV?", "SRLV 3"});
    row("GETFILE setting ANS20", {"GETFILE 1", "ANS20"});
    row("HDFG", {"HDFG 1", "ANS0", "HDFG?", "HDFG 1"});
    // The clock runs on after it is set, so the seconds may have moved from 0 to any other single
    // digit when the query arrives.
    row("DATE2 clock with offset",
        {"DATE2 2024,3,9,14,5,0,-8", "ANS0", "DATE2?", "DATE2 2024,3,9,14,5,[0-9],-8"});
    row("DATE2 impossible date ANS41", {"DATE2 2024,2,30,14,5,0,8", "ANS41"});
    row("NET stored", {"NET 192.168.1.10,6000,255.255.255.0,192.168.1.1", "ANS0", "NET?",
                       "NET 192.168.1.10,6000,255.255.255.0,192.168.1.1"});
    row("NET not dotted ANS40", {"NET 300.1.1.1,6000,255.255.255.0,192.168.1.1", "ANS40"});
    // One field and then exactly five more behind commas, none of them empty.
    row("MINF six fields", {"MINF?", "MINF [^,\r\n]+(,[^,\r\n]+){5}", "MINF 1", "ANS20"});
    row("CONNTM", {"CONNTM 30", "ANS0", "CONNTM?", "CONNTM 30"});
    // The 4 and the 10000.00 are fixed, while of the last two fields only the form is checked.
    row("AUT from the fibre",
        {"AUT?", "AUT 4,10000\\.00,[0-9]+\\.[0-9]{2},[0-9.]+", "AUT 1", "ANS20"});
    row("AVE idle", {"AVE?", "AVE 2,0,0"});
    row("EVN2 splice", {"EVN2? 1", "EVN2 1,2500\\.00,0\\.10,0\\.00,[0-9.]+,2"});
    // AUT counts four events and REFLCT calls the one at 10000.00 number 3, so indexes run from 0
    // to 3 and 4 is the first one refused.
    row("EVN2 past the last event ANS41", {"EVN2? 4", "ANS41"});
    row("EVN2 without index ANS20", {"EVN2?", "ANS20"});
    row("SPLICE connector loss",
        {"SPLICE? 5000,0,0,0,0", "SPLICE 5000.00,0.00,0.00,0.00,0.00,0.40"});
    // The position asked for need not hit an event: 9990 finds the one at 10000.00.
    row("REFLCT end", {"REFLCT? 9990,0", "REFLCT 3,10000.00,-14.00"});
    row("LOS2 between two points", {"LOS2? 0,2000", "LOS2 0.00,2000.00,0.380"});
    // The row above loses 0.380 over 2000, which makes 0.570 over 3000; the splice at 2500 adds
    // its 0.10, together 0.670.
    row("TLOS over the splice", {"TLOS? 0,3000", "TLOS 0.00,3000.00,0.670"});
    row("OFS", {"OFS 12.50", "ANS0", "OFS?", "OFS 12.50"});
    row("STATUS idle and query only", {"STATUS?", "STATUS 0", "STATUS 1", "ANS20"});
    row("ERR", {"ERR?", "ERR 0"});
    row("WAV before a curve", {"WAV?", "WAV 0"});
    row("SMPPRM six integers", {"SMPPRM 1,2,3,4,5,6", "ANS0", "SMPPRM?", "SMPPRM 1,2,3,4,5,6"});
    row("APDLD",
        {"APDLD?", "APDLD 38.50,2.10", "APDLD 40.00,2.50", "ANS0", "APDLD?", "APDLD 40.00,2.50"});
    row("SGLNK", {"SGLNK 1,200,3", "ANS0", "SGLNK?", "SGLNK 1,200,3"});
    row("RDMV", {"RDMV?", "RDMV 0", "RDMV 1", "ANS20"});
    row("INI restores defaults", {"WLS 1.310", "ANS0", "INI", "ANS0", "WLS?", "WLS 1.550"});
    row("SLFTST", {"SLFTST?", "SLFTST 0"});
    row("DLMODE", {"DLMODE 1", "ANS0", "DLMODE?", "DLMODE 1"});
    row("DWNLD panel text", {"DWNLD?", "DWNLD 0"});
    // This word has no question mark form: the bare word is the query.
    row("usbmode query and setting",
        {"usbmode", "usbmode TMC", "usbmode COM", "ANS0", "usbmode", "usbmode COM"});
    // WLSX checks that a word is compared whole; a match by its beginning would take it for WLS.
    row("unknown word ANS21", {"FOO?", "ANS21", "WLSX 1", "ANS21"});
    row("setting a query-only word ANS20", {"SLFTST 1", "ANS20"});
    row("unreadable number ANS20", {"THS abc", "ANS20"});
}

// Plays the pairs in order over one connection and sends a request only after the answer to the
// one before, since later pairs read back what earlier ones have set.
void BorvSimTest::wordAnswers() {
    QFETCH(QStringList, steps);
    auto module = startModule(sim::Scenario());
    SimClient client;
    QVERIFY(client.connectTo(module->tcpPort()));
    // Steps from request to request and stops while a whole pair is left: six entries give i = 0,
    // 2 and 4.
    for (int i = 0; i + 1 < steps.size(); i += 2) {
        client.send(line(steps[i].toLatin1()));
        const QByteArray answer = client.collectUntil(lineDone, answerWaitMs);
        // Anchored at both ends and with the CR LF included, the pattern leaves no room for stray
        // bytes around the expected text.
        const QRegularExpression pattern(
            QRegularExpression::anchoredPattern(steps[i + 1] + "\r\n"));
        // Percent encoding makes control characters visible in the message, so a proper line end
        // shows as %0D%0A.
        QVERIFY2(pattern.match(QString::fromLatin1(answer)).hasMatch(),
                 qPrintable(steps[i] + " -> " + QString::fromLatin1(answer.toPercentEncoding())));
    }
    // Requests refused with an ANS code are no protocol violations: the refused rows too must
    // leave this list empty.
    QVERIFY2(module->violations().isEmpty(), qPrintable(module->violations().join("; ")));
}

// RST closes the connection and also restores the defaults: 1.310 was accepted before it, yet the
// second client reads 1.550.
void BorvSimTest::rstClosesWithoutAnswer() {
    auto module = startModule(sim::Scenario());
    SimClient client;
    QVERIFY(client.connectTo(module->tcpPort()));
    QCOMPARE(client.exchange(line("WLS 1.310")), QByteArray("ANS0\r\n"));
    client.send(line("RST"));
    QVERIFY(client.waitForClose(answerWaitMs));
    // The chunk list still holds bytes that exchange has already returned, so the earlier answer
    // turns up here again and anything sent for RST would stand behind it.
    QByteArray received; // only the ANS0 before
    for (const SimClient::Chunk& chunk : client.takeChunks())
        received += chunk.bytes;
    QCOMPARE(received, QByteArray("ANS0\r\n"));

    SimClient again;
    QVERIFY(again.connectTo(module->tcpPort()));
    QCOMPARE(again.exchange(line("WLS?")), QByteArray("WLS 1.550\r\n"));
}

// The counterpart to RST: here the connection changes without a reset, so both settings must
// survive.
void BorvSimTest::settingsOutliveTheConnection() {
    auto module = startModule(sim::Scenario());
    SimClient first;
    QVERIFY(first.connectTo(module->tcpPort()));
    QCOMPARE(first.exchange(line("WLS 1.310")), QByteArray("ANS0\r\n"));
    QCOMPARE(first.exchange(line("usbmode COM")), QByteArray("ANS0\r\n"));

    // A new connection replaces the old one, the module's settings stay.
    SimClient second;
    QVERIFY(second.connectTo(module->tcpPort()));
    // The first client does nothing to close its side, so this close can only come from the module
    // that has turned to the second one.
    QVERIFY(first.waitForClose(answerWaitMs));
    QCOMPARE(second.exchange(line("WLS?")), QByteArray("WLS 1.310\r\n"));
    QCOMPARE(second.exchange(line("usbmode")), QByteArray("usbmode COM\r\n"));
}

void BorvSimTest::protocolViolationsAreRecorded_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("violation");
    // A comma separates fields in this protocol, so a number written with one is both refused and
    // recorded.
    QTest::newRow("decimal comma")
        << QByteArray("WLS 1,550\r\n") << QByteArray("ANS20\r\n") << "decimal comma";
    // A line feed alone gets no answer, so the recorded violation is the only sign that the module
    // saw the request.
    QTest::newRow("line feed only") << QByteArray("WLS?\n") << QByteArray() << "without CR LF";
    // A carriage return alone does not end a request: the word arrives twice but is answered once.
    QTest::newRow("carriage return inside")
        << QByteArray("WLS?\rWLS?\r\n") << QByteArray("WLS 1.550\r\n") << "without CR LF";
}

void BorvSimTest::protocolViolationsAreRecorded() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, answer);
    QFETCH(QString, violation);
    auto module = startModule(sim::Scenario());
    SimClient client;
    QVERIFY(client.connectTo(module->tcpPort()));
    QCOMPARE(client.exchange(bytes, 150, 600), answer);
    // The record may appear only after the exchange has ended, above all where no answer is due,
    // so the check is repeated for up to five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!module->violations().isEmpty(), 5000);
    QVERIFY2(module->violations().first().contains(violation),
             qPrintable(module->violations().join("; ")));
}

void BorvSimTest::measurementCourse_data() {
    QTest::addColumn<int>("minfFields");
    QTest::addColumn<bool>("stopMidway");
    QTest::newRow("MINF 6 fields: 16-bit DAT count") << 6 << false;
    QTest::newRow("MINF 8 fields: 32-bit DAT count") << 8 << false;
    QTest::newRow("LD 0 midway still ends in a SOR") << 6 << true;
}

// The sequencer's order: connection queries, the nine settings and LD 1, then STATUS? and WAV?
// about every second (here every 100 ms), AVE? and STP? after the first curve, DAT? for each,
// and after STATUS 0 the error and the file.
void BorvSimTest::measurementCourse() {
    QFETCH(int, minfFields);
    QFETCH(bool, stopMidway);
    sim::Scenario scenario;
    scenario.minfFields = minfFields;
    scenario.timeScale = 0.25;
    auto module = startModule(scenario);
    SimClient client;
    QVERIFY(client.connectTo(module->tcpPort()));

    // Fits only requests answered with a line. DAT? and GETFILE? bring binary data and need
    // conditions that go by their length.
    auto ask = [&](const QByteArray& text) {
        client.send(line(text));
        return client.collectUntil(lineDone, answerWaitMs);
    };
    QVERIFY(ask("NET?").startsWith("NET 127.0.0.1," + QByteArray::number(module->tcpPort())));
    // Commas stand between fields, so six fields have five of them.
    QCOMPARE(ask("MINF?").count(','), minfFields - 1);
    // The row with the stop sets 60 in place of 3, which leaves time for LD 0 to arrive before the
    // measurement ends by itself.
    const QList<QByteArray> settings = {
        "WLS 1.550",     "SRLV 3",      stopMidway ? "ALA 1,60" : "ALA 1,3",
        "STP 1,0,1,0,1", "THS 0.20",    "THR2 -65.00",
        "IOR 1.468320",  "BSL2 -82.10", "THF 5",
        "LD 1"};
    for (const QByteArray& setting : settings)
        QCOMPARE(ask(setting), QByteArray("ANS0\r\n"));
    QCOMPARE(ask("LD 1"), QByteArray("ANS0\r\n")); // a second start changes nothing
    // An accepted start and an ignored one both get ANS0; only the module's request log tells them
    // apart.
    QVERIFY(module->waitForRequest(
        [](const sim::LogEntry& e) { return e.text == "LD 1" && e.note.contains("ignored"); },
        1000));

    int curves = 0;
    bool firstCurve = true;
    QElapsedTimer elapsed;
    elapsed.start();
    // STATUS 0 is the regular way out; the 30 seconds keep a module that never finishes from
    // holding the test forever.
    while (elapsed.elapsed() < 30000) {
        const QByteArray status = ask("STATUS?");
        QVERIFY(status == "STATUS 1\r\n" || status == "STATUS 0\r\n");
        if (status == "STATUS 0\r\n")
            break;
        const QByteArray wave = ask("WAV?");
        if (wave == "WAV 1\r\n") {
            // Asked once, while the measurement still runs: AVE then begins with 1, where an idle
            // module answers AVE 2,0,0.
            if (firstCurve) {
                QCOMPARE(ask("AVE?").left(6), QByteArray("AVE 1,"));
                QCOMPARE(ask("STP?"), QByteArray("STP 1,20000,1,250,1\r\n"));
                firstCurve = false;
            }
            client.send(line("DAT?"));
            // The width of the count follows the number of MINF fields. With 12800 samples of two
            // bytes the whole answer has 2 + 25600 = 25602 bytes, or 25604 with the wide count.
            const int countBytes = minfFields == 6 ? 2 : 4;
            const QByteArray dat = client.collectUntil(
                [countBytes](const QByteArray& b) {
                    // The count itself may arrive in pieces, and reading it needs all its bytes.
                    if (b.size() < countBytes)
                        return false;
                    const quint32 n = countBytes == 2 ? be16(b, 0) : be32(b, 0);
                    return b.size() >= countBytes + 2 * int(n);
                },
                answerWaitMs);
            QVERIFY(dat.size() >= countBytes);
            const quint32 count = countBytes == 2 ? be16(dat, 0) : be32(dat, 0);
            QCOMPARE(count, 12800u); // the points within the range
            QCOMPARE(dat.size(), countBytes + 2 * int(count));
            // Levels in thousandths of a dB: near 30 dB a kilometre in, near the floor past the
            // end.
            const double early = be16(dat, countBytes + 2 * 1000) / 1000.0;
            // Samples take two bytes each, so behind a two-byte count sample 12000 lies at 2 +
            // 24000 = 24002. A stored 29500 stands for 29.5 dB.
            const double late = be16(dat, countBytes + 2 * 12000) / 1000.0;
            QVERIFY2(early > 28.0 && early < 31.0, qPrintable(QString::number(early)));
            QVERIFY2(late < 12.0, qPrintable(QString::number(late)));
            ++curves;
            // The stop goes out once, after one complete curve. The loop then goes on asking,
            // since the measurement counts as over only with STATUS 0.
            if (stopMidway && curves == 1)
                QCOMPARE(ask("LD 0"), QByteArray("ANS0\r\n"));
        } else {
            QCOMPARE(wave, QByteArray("WAV 0\r\n"));
        }
        QTest::qWait(100);
    }
    // Without this, a measurement that never announced a curve would skip the checks in the loop
    // and still pass.
    QVERIFY(curves >= 1);
    QCOMPARE(ask("ERR?"), QByteArray("ERR 0\r\n"));
    client.send(line("GETFILE?"));
    // The first four bytes give the length of what follows, without themselves: a file of 5000
    // bytes makes an answer of 5004.
    const QByteArray file = client.collectUntil(
        [](const QByteArray& b) { return b.size() >= 4 && b.size() >= 4 + int(be32(b, 0)); },
        answerWaitMs);
    QVERIFY(file.size() > 4);
    QCOMPARE(int(be32(file, 0)), file.size() - 4);
    // A right length is not enough: the contents must equal the file the module holds.
    QCOMPARE(file.mid(4), module->lastSor());
    QVERIFY2(module->violations().isEmpty(), qPrintable(module->violations().join("; ")));
}

// Answers longer than the pty holds (the trace, the file) arrive whole, also to a program that
// reads nothing for a while after sending: the module's line does not drop what it has to send.
void BorvSimTest::measurementOverPty() {
    sim::Scenario scenario;
    scenario.serialPty = true;
    scenario.measureMs = 300;
    auto module = startModule(scenario);
    QVERIFY(!module->serialPath().isEmpty());
    // O_NOCTTY keeps the pty from becoming the controlling terminal of the test process.
    const int fd = ::open(module->serialPath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    QVERIFY(fd >= 0);
    // Sends one request, sleeps for `busyMs` and then reads until `done` holds or the time is up.
    // It returns what it has read by then, even if incomplete, so callers check the size.
    auto ask = [fd](const QByteArray& text, const std::function<bool(const QByteArray&)>& done,
                    int busyMs = 0) {
        const QByteArray out = line(text);
        if (::write(fd, out.constData(), size_t(out.size())) != out.size())
            return QByteArray();
        // A busy program: the answer piles up in the pty meanwhile.
        if (busyMs > 0)
            QThread::msleep(ulong(busyMs));
        QByteArray in;
        // Started after the sleep, so the busy time is not taken from the time allowed for the
        // answer.
        QElapsedTimer waited;
        waited.start();
        while (!done(in) && waited.elapsed() < answerWaitMs) {
            pollfd p{fd, POLLIN, 0};
            // The descriptor is a blocking one, so read is called only when poll reports
            // something; the 50 ms steps let the loop look at its time limit.
            if (::poll(&p, 1, 50) > 0) {
                char chunk[4096];
                const ssize_t got = ::read(fd, chunk, sizeof chunk);
                if (got > 0)
                    in.append(chunk, int(got));
            }
        }
        return in;
    };
    // This scenario keeps the default six MINF fields, hence the two-byte count.
    const auto traceDone = [](const QByteArray& b) {
        return b.size() >= 2 && b.size() >= 2 + 2 * int(be16(b, 0));
    };
    const auto fileDone = [](const QByteArray& b) {
        return b.size() >= 4 && b.size() >= 4 + int(be32(b, 0));
    };
    QCOMPARE(ask("LD 1", lineDone), QByteArray("ANS0\r\n"));
    // The macro evaluates the whole expression again on each try, so a new STATUS? goes out until
    // the measurement is over.
    QTRY_COMPARE_WITH_TIMEOUT(ask("STATUS?", lineDone), QByteArray("STATUS 0\r\n"), 10000);
    // First read at once, then only after 1.5 seconds, when the answer has had time to fill the
    // pty.
    for (const int busyMs : {0, 1500}) {
        const QByteArray trace = ask("DAT?", traceDone, busyMs);
        QVERIFY2(trace.size() > 2, qPrintable(QString::number(busyMs)));
        QCOMPARE(trace.size(), 2 + 2 * int(be16(trace, 0)));
        const QByteArray file = ask("GETFILE?", fileDone, busyMs);
        QVERIFY2(file.size() > 4, qPrintable(QString::number(busyMs)));
        QCOMPARE(file.mid(4), module->lastSor());
    }
    ::close(fd);
    QVERIFY2(module->violations().isEmpty(), qPrintable(module->violations().join("; ")));
}

QTEST_GUILESS_MAIN(BorvSimTest)
#include "tst_borv.moc"
