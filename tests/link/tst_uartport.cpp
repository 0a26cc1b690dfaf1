/*
 * Exercises uartPort over a pseudo-terminal whose far end is scripted by the test, so opening,
 * framing and giving up run on a real descriptor without serial hardware. A test puts the pty at
 * index 0 of the port list, opens it, arms the peer with a reply and sends; answers then show up
 * on UartReady and a port given up on shows up on answerCut. The peer works from the test's own
 * thread, so bytes move while the test waits in the event loop.
 */
#include "link/answerframer.h"
#include "link/uartport.h"
#include "tests/support/ptypeer.h"
#include "tests/support/starvedgap.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

class UartPortTest : public QObject {
    Q_OBJECT
private slots:
    void exchangeAndTimeoutOverPty();
    void badEntriesFailWithoutCrash_data();
    void badEntriesFailWithoutCrash();
    void reopeningSameEntrySucceeds();
    void restWaitingWhenTheGapEndsStaysInTheAnswer();
    void answerThatNeverFallsQuietClosesThePort();
};

namespace {

// The port list as the connection dialog leaves it: found ports, then "NULL".
void listPty(uartPort& link, const PtyPeer& peer) {
    link.portNames = QStringList{peer.slavePath(), "NULL"};
}

// The link opened at 115,200 baud on the peer's pty, as the connection dialog opens a port.
bool openOnPty(uartPort& link, const PtyPeer& peer) {
    if (!peer.isOpen())
        return false;
    // The list must be filled before openPort, whose argument is an index into it.
    listPty(link, peer);
    link.setBaudRate(115200);
    return link.openPort(0);
}

} // namespace

void UartPortTest::exchangeAndTimeoutOverPty() {
    PtyPeer peer;
    // A command may reach the peer in pieces; cutting at CR LF makes it count as one request,
    // which the size check below relies on.
    peer.setSplitter(ScriptedPeer::crlfLines());
    uartPort link;
    QVERIFY(openOnPty(link, peer));

    QSignalSpy answers(&link, &uartPort::UartReady);
    peer.queueReply({PeerBurst::at(20, "ifconfig ok\r\n")});
    link.send("ifconfig\r\n");
    QVERIFY(answers.wait(2000));
    // Gives a second copy or a late time-out the chance to arrive before the answers are counted.
    QTest::qWait(700);
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers.at(0).at(0).toByteArray(), QByteArray("ifconfig ok\r\n"));
    QCOMPARE(peer.requests().size(), 1);
    QCOMPARE(peer.requests().at(0).bytes, QByteArray("ifconfig\r\n"));

    // The single queued reply is used up, so this command meets silence and must end in exactly
    // one "time out".
    link.send("version\r\n");
    QVERIFY(answers.wait(2000));
    QTest::qWait(300);
    QCOMPARE(answers.size(), 2);
    QCOMPARE(answers.at(1).at(0).toByteArray(), QByteArray("time out"));
    link.closePort();
}

void UartPortTest::badEntriesFailWithoutCrash_data() {
    QTest::addColumn<int>("index");
    // The list holds the pty at 0 and "NULL" at 1, so 2 is the first index past its end.
    QTest::newRow("nullEntry") << 1;
    QTest::newRow("negative") << -1;
    QTest::newRow("pastTheList") << 2;
}

void UartPortTest::badEntriesFailWithoutCrash() {
    QFETCH(int, index);
    PtyPeer peer;
    uartPort link;
    listPty(link, peer);
    QVERIFY(!link.openPort(index));
}

void UartPortTest::reopeningSameEntrySucceeds() {
    PtyPeer peer;
    uartPort link;
    listPty(link, peer);
    QVERIFY(link.openPort(0));
    // Opened again with no closePort between; the exchange below shows that the port still carries
    // data both ways afterwards.
    QVERIFY(link.openPort(0));

    QSignalSpy answers(&link, &uartPort::UartReady);
    peer.queueReply({PeerBurst::at(10, "ok")});
    link.send("x");
    QVERIFY(answers.wait(2000));
    QCOMPARE(answers.first().first().toByteArray(), QByteArray("ok"));
}

void UartPortTest::restWaitingWhenTheGapEndsStaysInTheAnswer() {
    PtyPeer peer;
    uartPort link;
    QVERIFY(openOnPty(link, peer));
    const auto* inner = link.findChild<QSerialPort*>();
    QVERIFY(inner);
    constexpr int idleGap = 50;
    link.setAnswerPace(AnswerDeadline::forCommand(5000, idleGap));
    StarvedGap starved(
        idleGap, [&peer] { peer.sendNow(" and the rest"); },
        [inner] { return int(inner->handle()); });
    // The first bytes trigger the starver, which holds this thread past the 50 ms gap while the
    // rest is written. Gap timer and unread bytes are then due together, and the link must read
    // before it ends the answer. The 5000 ms time-out stays out of play.
    connect(&link, &uartPort::ackRight, &starved, &StarvedGap::firstBytes);

    QSignalSpy answers(&link, &uartPort::UartReady);
    peer.queueReply({PeerBurst::at(0, "first part")});
    link.send("x");
    QVERIFY(answers.wait(5000));
    QVERIFY(starved.restWasWaiting());
    QCOMPARE(answers.first().first().toByteArray(), QByteArray("first part and the rest"));
}

void UartPortTest::answerThatNeverFallsQuietClosesThePort() {
    PtyPeer peer;
    uartPort link;
    QVERIFY(openOnPty(link, peer));
    link.setAnswerPace(AnswerDeadline::forCommand(300, 50));
    // At the baud rate the deadline is 96,711 ms plus the time-out; a faster assumed rate
    // shortens it to 1,114 ms plus the time-out.
    auto* framer = link.findChild<AnswerFramer*>();
    QVERIFY(framer);
    framer->setByteRate(1000000);

    QTimer stream;
    stream.setInterval(5);
    // A burst each 5 ms never leaves the 50 ms of quiet that would end the answer. By the deadline
    // of 1,114 + 300 = 1,414 ms, about 280 bursts or 18 KB have been sent.
    connect(&stream, &QTimer::timeout, &peer, [&peer] { peer.sendNow(QByteArray(64, 'x')); });
    peer.setResponder([&stream](const QByteArray&) {
        stream.start();
        return PeerReply{};
    });
    QSignalSpy answers(&link, &uartPort::UartReady);
    QSignalSpy lost(&link, &uartPort::answerCut);
    link.send("REQ\r\n");
    // Covers both phases in turn, the answer running to its deadline and the drain waiting in vain
    // for quiet, plus 3 s for a slow machine.
    QVERIFY(lost.wait(framer->answerDeadline() + framer->drainBound() + 3000));
    stream.stop();
    QTest::qWait(300);
    QCOMPARE(lost.size(), 1);
    // No time-out of its own: the lost port ends the command.
    QVERIFY(answers.isEmpty());
    // The port object outlives the cut as a child of the link; only its descriptor is closed.
    QVERIFY(!link.findChild<QSerialPort*>()->isOpen());
}

QTEST_GUILESS_MAIN(UartPortTest)
#include "tst_uartport.moc"
