#include "link/communicator.h"
#include "link/answerdeadline.h"
#include "link/usbexchangethread.h"
#include "link/usbtmcport.h"
#include "protocols/borv/commandwords.h"
#include "tests/support/fakeusbtmcdevice.h"
#include "tests/support/timergapmeter.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <memory>

using Reply = FakeUsbTmcDevice::Reply;
using Replies = QList<Reply>;

namespace {

// A DEV_DEP_MSG_IN header with every field chosen by the test.
QByteArray header(quint8 tag, quint8 inverse, quint32 transferSize, bool endOfMessage) {
    QByteArray out(12, '\0');
    out[0] = 2;
    out[1] = char(tag);
    out[2] = char(inverse);
    for (int i = 0; i < 4; ++i)
        out[4 + i] = char((transferSize >> (8 * i)) & 0xff);
    out[8] = endOfMessage ? 1 : 0;
    return out;
}

// Bounds the waits for the link's thread; generous for a loaded CI machine.
constexpr int waitMs = 10000;
// A silent module's read ends this soon here, in place of the program's 20 s.
constexpr int silentReadMs = 300;
// Where a held window is the fault: reads long enough that one stands well clear of what a
// loaded machine's scheduling costs a timer.
constexpr int heldReadMs = 1000;

QByteArray pattern(int size) {
    QByteArray out(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        out[i] = char((i * 7) % 251);
    return out;
}

// A link with a fake module, opened, without the 200 ms pause.
struct Rig {
    usbTmcPort port;
    FakeUsbTmcDevice* const fake = FakeUsbTmcDevice::installInto(port.io());
    QSignalSpy answers{&port, &usbTmcPort::UsbReady};

    Rig() { port.io().setPauseMs(0); }

    // One exchange, its answer taken from the event loop.
    QByteArray exchange(const QByteArray& command) {
        port.send(command);
        if (answers.isEmpty() && !answers.wait(waitMs))
            return QByteArray("<nothing emitted>");
        return answers.takeFirst().at(0).toByteArray();
    }
};

// Until the link's thread has nothing left to do, without running the event loop: its answer
// stays undelivered meanwhile.
bool idleWithoutEvents(const usbTmcPort& port) {
    QElapsedTimer clock;
    clock.start();
    while (!port.isIdle()) {
        if (clock.elapsed() > waitMs)
            return false;
        QThread::msleep(1);
    }
    return true;
}

Command borvQuery(QByteArray frame) {
    Command c;
    c.code = CommandWords::WLS;
    c.query = 1;
    c.mode = 1;
    c.frame = std::move(frame);
    return c;
}

QList<int> tagsOf(const QList<QByteArray>& transfers) {
    QList<int> tags;
    for (const QByteArray& t : transfers)
        tags.append(quint8(t.at(1)));
    return tags;
}

QList<QByteArray> bulkOuts(const FakeUsbTmcDevice& fake) {
    QList<QByteArray> out;
    for (const QByteArray& w : fake.writes())
        if (w.at(0) == 1)
            out.append(w);
    return out;
}

} // namespace

class TestUsbTmcPort : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void answerFromDevice_data();
    void answerFromDevice();
    void continuationRequestIsTwoTagStepsOn();
    void answerEmittedOnlyAfterSendReturns();
    void answerQueuedBeforeCloseIsNotDelivered_data();
    void answerQueuedBeforeCloseIsNotDelivered();
    void closeDuringSilentReadLeavesNothingForTheNextExchange_data();
    void closeDuringSilentReadLeavesNothingForTheNextExchange();
    void sendsDuringAnExchangeWaitTheirTurn();
    void noOpenDeviceGivesTimeOutWithoutWriting_data();
    void noOpenDeviceGivesTimeOutWithoutWriting();
    void noAckStillRunsExchangeButEmitsNothing();
    void tagContinuesAcrossReopen();
    void tagsOnWireNeverZeroThroughWrap();
    void slowModuleIsWaitedForLongestAnswerTime();
    void legalAnswerInSmallPartsComesWhole();
    void partsWithoutEndEndInOneTimeOutAtTheDeadline();
    void answerOfAnEarlierRequestIsDropped_data();
    void answerOfAnEarlierRequestIsDropped();
    void openAfterCloseDuringSilentReadSendsAtOnce();
    void portDeletedBeforeDeliveryIsSafe();
    void portDestroyedDuringSilentReadEndsItsExchange_data();
    void portDestroyedDuringSilentReadEndsItsExchange();
    void silentModuleNeverHoldsTheWindow();
    void transferUnderWayAtASliceEndIsNotLost_data();
    void transferUnderWayAtASliceEndIsNotLost();
    void deviceGoneIsALostPortToldOnce_data();
    void deviceGoneIsALostPortToldOnce();
    void exchangeStoppedByACloseFinishesNobody();
};

void TestUsbTmcPort::initTestCase() {
    // The checks below look for debug lines, which are off by default.
    QLoggingCategory::setFilterRules("kestrane.link.debug=true");
}

void TestUsbTmcPort::answerFromDevice_data() {
    QTest::addColumn<Replies>("replies");
    QTest::addColumn<bool>("endlessParts");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("aborts");
    QTest::addColumn<bool>("recvError");

    const QByteArray full = pattern(int(UsbIO::readSize));

    QTest::newRow("validTransfer") << Replies{Reply::payload("ANS0\r\n")} << false
                                   << QByteArray("ANS0\r\n") << 1 << 0 << false;
    QTest::newRow("tagInverseWrongIsNoAnswer")
        << Replies{Reply::raw(header(4, 0x00, 6, true) + "ANS0\r\n")} << false
        << QByteArray("time out") << 1 << 1 << true;
    QTest::newRow("eightByteTransferIsNoAnswer")
        << Replies{Reply::raw(header(4, 0xfb, 0, true).left(8))} << false << QByteArray("time out")
        << 1 << 1 << true;
    QTest::newRow("emptyTransferIsNoAnswer")
        << Replies{Reply::raw({})} << false << QByteArray("time out") << 1 << 1 << true;
    QTest::newRow("transferSizeBeyondBytesReadGivesWhatCame")
        << Replies{Reply::raw(header(4, 0xfb, 100, true) + "0123456789")} << false
        << QByteArray("0123456789") << 1 << 0 << false;
    QTest::newRow("alignmentAndStaleBytesNotInAnswer")
        << Replies{Reply::raw(header(4, 0xfb, 5, true) + "ANS0\n" + "xyz")} << false
        << QByteArray("ANS0\n") << 1 << 0 << false;
    QTest::newRow("fullSizePayloadArrivesWhole")
        << Replies{Reply::payload(full)} << false << full << 1 << 0 << false;
    QTest::newRow("partsJoinedUntilEndOfMessage")
        << Replies{Reply::payload("ANS", false), Reply::payload("0\r\n")} << false
        << QByteArray("ANS0\r\n") << 2 << 0 << false;
    QTest::newRow("failedContinuationDropsEarlierParts")
        << Replies{Reply::payload("ANS", false), Reply::nothing()} << false
        << QByteArray("time out") << 2 << 1 << false;
    QTest::newRow("emptyPartWithoutEndNeverLoops")
        << Replies{Reply::payload("ANS", false), Reply::payload({}, false)} << false
        << QByteArray("time out") << 2 << 1 << false;
    QTest::newRow("partsWithoutEndStopAtLimit")
        << Replies{} << true << QByteArray("time out") << int(UsbIO::answerLimit / UsbIO::readSize)
        << 1 << false;
    QTest::newRow("readTimeOutIsNoAnswer")
        << Replies{} << false << QByteArray("time out") << 1 << 1 << false;
}

void TestUsbTmcPort::answerFromDevice() {
    QFETCH(Replies, replies);
    QFETCH(bool, endlessParts);
    QFETCH(QByteArray, expected);
    QFETCH(int, requests);
    QFETCH(int, aborts);
    QFETCH(bool, recvError);

    Rig rig;
    for (const Reply& r : replies)
        rig.fake->queueReply(r);
    if (endlessParts)
        rig.fake->setResponder([](const QByteArray&) {
            return Reply::payload(QByteArray(int(UsbIO::readSize), 'p'), false);
        });
    QVERIFY(rig.port.open());
    if (recvError)
        QTest::ignoreMessage(QtDebugMsg, "tmc recv error");

    const QByteArray answer = rig.exchange("WLS?\r\n");

    QCOMPARE(answer.size(), expected.size());
    QVERIFY(answer == expected);
    QCOMPARE(rig.fake->requests().size(), requests);
    QCOMPARE(rig.fake->abortCount(), aborts);
    QCOMPARE(rig.answers.size(), 0);
}

void TestUsbTmcPort::continuationRequestIsTwoTagStepsOn() {
    Rig rig;
    rig.fake->queueReply(Reply::payload("ANS", false));
    rig.fake->queueReply(Reply::payload("0\r\n"));
    QVERIFY(rig.port.open());

    QCOMPARE(rig.exchange("WLS?\r\n"), QByteArray("ANS0\r\n"));
    QCOMPARE(tagsOf(rig.fake->requests()), (QList<int>{4, 6}));
}

void TestUsbTmcPort::answerEmittedOnlyAfterSendReturns() {
    Rig rig;
    rig.fake->queueReply(Reply::payload("ANS0\r\n"));
    QVERIFY(rig.port.open());

    rig.port.send("WLS?\r\n");
    QCOMPARE(rig.answers.size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(rig.answers.size(), 1, waitMs);
    QCOMPARE(rig.answers.at(0).at(0).toByteArray(), QByteArray("ANS0\r\n"));
    QCoreApplication::processEvents();
    QCOMPARE(rig.answers.size(), 1);
}

void TestUsbTmcPort::answerQueuedBeforeCloseIsNotDelivered_data() {
    QTest::addColumn<bool>("reopen");
    QTest::newRow("closed") << false;
    QTest::newRow("closed and opened again") << true;
}

// The answer of a device that was closed before it was delivered belongs to no connection: on
// the next one it would be taken for that connection's first answer.
void TestUsbTmcPort::answerQueuedBeforeCloseIsNotDelivered() {
    QFETCH(bool, reopen);
    Rig rig;
    rig.fake->queueReply(Reply::payload("old\r\n"));
    rig.fake->queueReply(Reply::payload("new\r\n"));
    QVERIFY(rig.port.open());
    QSignalSpy closed(&rig.port, &usbTmcPort::closedOnPurpose);

    rig.port.send("WLS?\r\n");
    // Read, and on its way to the event loop.
    QVERIFY(idleWithoutEvents(rig.port));
    QCOMPARE(rig.fake->readCount(), 1);
    rig.port.close();
    QCOMPARE(closed.size(), 1);
    if (reopen)
        QVERIFY(rig.port.open());
    QCoreApplication::processEvents();
    QCOMPARE(rig.answers.size(), 0);
    if (reopen)
        QCOMPARE(rig.exchange("WLS?\r\n"), QByteArray("new\r\n"));
}

void TestUsbTmcPort::noOpenDeviceGivesTimeOutWithoutWriting_data() {
    QTest::addColumn<bool>("deviceOpens");
    QTest::addColumn<bool>("closeAfterOpen");

    QTest::newRow("neverOpened") << true << false;
    QTest::newRow("openFailed") << false << false;
    QTest::newRow("closedAgain") << true << true;
}

void TestUsbTmcPort::noOpenDeviceGivesTimeOutWithoutWriting() {
    QFETCH(bool, deviceOpens);
    QFETCH(bool, closeAfterOpen);

    Rig rig;
    rig.fake->setOpenResult(deviceOpens);
    rig.fake->queueReply(Reply::payload("ANS0\r\n"));
    if (!deviceOpens) {
        QTest::ignoreMessage(QtDebugMsg, "打开失败!");
        QVERIFY(!rig.port.open());
    }
    if (closeAfterOpen) {
        QVERIFY(rig.port.open());
        rig.port.close();
    }

    QCOMPARE(rig.exchange("WLS?\r\n"), QByteArray("time out"));
    QVERIFY(rig.fake->writes().isEmpty());
    QCOMPARE(rig.fake->readCount(), 0);
}

void TestUsbTmcPort::noAckStillRunsExchangeButEmitsNothing() {
    Rig rig;
    rig.fake->queueReply(Reply::payload("ANS0\r\n"));
    QVERIFY(rig.port.open());
    rig.port.setNoAck(true);

    rig.port.send("LD 1\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(rig.port.isIdle(), waitMs);
    QCoreApplication::processEvents();

    QCOMPARE(rig.fake->writes().size(), 2);
    QCOMPARE(rig.fake->readCount(), 1);
    QCOMPARE(rig.answers.size(), 0);
}

void TestUsbTmcPort::tagContinuesAcrossReopen() {
    Rig rig;
    rig.fake->setResponder([](const QByteArray&) { return Reply::payload("ANS0\r\n"); });
    QVERIFY(rig.port.open());
    rig.exchange("WLS?\r\n");
    rig.port.close();
    QVERIFY(rig.port.open());
    rig.exchange("WLS?\r\n");

    QCOMPARE(tagsOf(bulkOuts(*rig.fake)), (QList<int>{2, 5}));
    QCOMPARE(tagsOf(rig.fake->requests()), (QList<int>{4, 7}));
}

void TestUsbTmcPort::tagsOnWireNeverZeroThroughWrap() {
    Rig rig;
    rig.fake->setResponder([](const QByteArray&) { return Reply::payload("ANS0\r\n"); });
    QVERIFY(rig.port.open());
    // 100 exchanges take the tag around 255 at least once.
    for (int i = 0; i < 100; ++i)
        QCOMPARE(rig.exchange("WLS?\r\n"), QByteArray("ANS0\r\n"));

    for (const QByteArray& w : rig.fake->writes()) {
        const auto tag = quint8(w.at(1));
        QVERIFY(tag != 0);
        QCOMPARE(quint8(w.at(2)), quint8(~tag));
    }
}

// Read in slices, the first part is still waited for as long as the longest answer time-out.
void TestUsbTmcPort::slowModuleIsWaitedForLongestAnswerTime() {
    Rig rig;
    rig.fake->setReplyDelayMs(1500);
    rig.fake->queueReply(Reply::payload("ANS0\r\n"));
    QVERIFY(rig.port.open());

    QCOMPARE(rig.exchange("STATUS?\r\n"), QByteArray("ANS0\r\n"));
    QCOMPARE(rig.fake->requests().size(), 1);
    QVERIFY(rig.fake->longestReadTimeoutMs() <= UsbIO::readSliceMs);
}

// The whole-answer deadline must not cut a legal text answer that a module hands out in small
// parts at about the slowest legal rate: 2,000 bytes, 10 bytes every 10 ms.
void TestUsbTmcPort::legalAnswerInSmallPartsComesWhole() {
    Rig rig;
    AnswerDeadline text;
    text.answerBound = AnswerBound::textLine;
    rig.port.setAnswerPace(text);
    const QByteArray answer = QByteArray(1998, 'x') + "\r\n";
    int sent = 0;
    rig.fake->setReplyDelayMs(10);
    rig.fake->setResponder([&answer, &sent](const QByteArray&) {
        const QByteArray part = answer.mid(sent, 10);
        sent += part.size();
        return Reply::payload(part, sent >= answer.size());
    });
    QVERIFY(rig.port.open());

    QCOMPARE(rig.exchange("MINF?\r\n"), answer);
    QCOMPARE(bulkOuts(*rig.fake).size(), 1);
}

// A module that answers every request with a 1-byte part and never ends the message: the
// command's deadline ends the exchange, one send, one "Timeout", told as the program's cut; the
// window keeps its pace meanwhile.
void TestUsbTmcPort::partsWithoutEndEndInOneTimeOutAtTheDeadline() {
    auto com = std::make_unique<Communicator>();
    com->proto().setFamily(0);
    com->proto().setLinkKind(2);
    FakeUsbTmcDevice* const fake = FakeUsbTmcDevice::installInto(com->usb().io());
    fake->setReplyDelayMs(10);
    fake->setResponder([](const QByteArray&) { return Reply::payload("x", false); });
    QVERIFY(com->usb().open());
    QSignalSpy results(com.get(), &Communicator::Com_Result);
    QSignalSpy ends(com.get(), &Communicator::linkEnded);
    // The bound docs/limits.md states for a text command: the 200 ms pause, then the deadline
    // from the first part, 4,096 bytes at 960 B/s, four 50 ms gaps and the 500 ms time-out.
    AnswerDeadline text;
    text.answerBound = AnswerBound::textLine;
    const qint64 statedMs = 200 + text.beforeHead();
    QCOMPARE(statedMs, qint64(5166));

    TimerGapMeter meter;
    QElapsedTimer sent;
    sent.start();
    com->proto().enqueueBorv(borvQuery("WLS?"));
    // A hang guard well past the bound; the bound itself is checked below.
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, int(statedMs) + waitMs);
    const qint64 toldMs = sent.elapsed();
    const qint64 worstMissMs = meter.longestMissMs();
    qInfo("told %lld ms after the send (stated bound %lld ms), %d requests; window timer's worst "
          "miss %lld ms",
          static_cast<long long>(toldMs), static_cast<long long>(statedMs),
          int(fake->requests().size()), static_cast<long long>(worstMissMs));

    QCOMPARE(results.first().at(0).value<protocol::ParseResult>(), protocol::Timeout);
    QCOMPARE(results.first().at(1).toByteArray(), QByteArray("Timeout"));
    QCOMPARE(ends.size(), 1);
    QCOMPARE(ends.first().first().value<LinkEnd>(), LinkEnd::AnswerNeverEnded);
    // One send, its parts read to the end of the deadline.
    QCOMPARE(bulkOuts(*fake).size(), 1);
    QVERIFY(fake->requests().size() > 10);
    // The 30 ms pacing and a loaded machine's scheduling on top of the bound.
    QVERIFY2(toldMs < statedMs + 1000, qPrintable(QString::number(toldMs)));
    QVERIFY2(worstMissMs < heldReadMs / 2, qPrintable(QString::number(worstMissMs)));
    QTest::qWait(300); // room for a wrong further send to show
    QCOMPARE(results.size(), 1);
    QCOMPARE(bulkOuts(*fake).size(), 1);
}

void TestUsbTmcPort::answerOfAnEarlierRequestIsDropped_data() {
    QTest::addColumn<bool>("ownAnswerComes");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("the request's own answer taken") << true << QByteArray("WLS 1.550\r\n");
    QTest::newRow("no own answer: time out, never the old one") << false << QByteArray("time out");
}

// The first try's answer, which the module still held after the read gave up, comes ahead of
// the resend's own: it carries the first request's tag and is no answer to this one.
void TestUsbTmcPort::answerOfAnEarlierRequestIsDropped() {
    QFETCH(bool, ownAnswerComes);
    QFETCH(QByteArray, expected);
    Rig rig;
    rig.port.io().setReadTimeoutMs(silentReadMs);
    rig.fake->setSilenceTakesTimeout(true);
    QVERIFY(rig.port.open());
    QCOMPARE(rig.exchange("WLS?\r\n"), QByteArray("time out"));
    const auto firstTag = quint8(rig.fake->requests().first().at(1));

    rig.fake->queueLateTransfer(FakeUsbTmcDevice::devDepMsgIn(firstTag, "WLS 1.310\r\n", true));
    if (ownAnswerComes)
        rig.fake->queueReply(Reply::payload("WLS 1.550\r\n"));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("answer to tag .* dropped"));
    QCOMPARE(rig.exchange("WLS?\r\n"), expected);
    // Read on within the same request.
    QCOMPARE(rig.fake->requests().size(), 2);
}

// Connect OFF during a silent module's 20 s read, then Connect: the new connection's first
// command goes out within a read slice, and nothing of the old exchange reaches it.
void TestUsbTmcPort::openAfterCloseDuringSilentReadSendsAtOnce() {
    Rig rig;
    // A stop that waited for the read's slice would hold the new open past every wait here.
    rig.port.io().setReadSliceMs(3 * waitMs);
    rig.fake->setSilenceTakesTimeout(true);
    QVERIFY(rig.port.open());
    rig.port.send("WLS?\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(rig.fake->readCount() >= 1, waitMs);

    rig.port.close();
    rig.fake->setResponder([](const QByteArray&) { return Reply::payload("NET 1\r\n"); });
    QVERIFY(rig.port.open());
    QElapsedTimer reopened;
    reopened.start();
    rig.port.send("NET?\r\n");
    const auto netOut = [&rig] {
        for (const QByteArray& out : bulkOuts(*rig.fake))
            if (out.contains("NET?"))
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(netOut(), waitMs);
    const qint64 outMs = reopened.elapsed();
    qInfo("first command of the new open out %lld ms after it", static_cast<long long>(outMs));
    // A read slice and a loaded machine's scheduling, far under the old read's 20 s.
    QVERIFY2(outMs < 1000, qPrintable(QString::number(outMs)));

    QTRY_COMPARE_WITH_TIMEOUT(rig.answers.size(), 1, waitMs);
    QCOMPARE(rig.answers.first().at(0).toByteArray(), QByteArray("NET 1\r\n"));
    QTest::qWait(300);
    QCOMPARE(rig.answers.size(), 1);
    // The stopped read's device was taken over, not closed and opened under it.
    QCOMPARE(rig.fake->overlappedUses(), 0);
    QCOMPARE(rig.fake->closeCount(), 0);
}

void TestUsbTmcPort::portDeletedBeforeDeliveryIsSafe() {
    auto port = std::make_unique<usbTmcPort>();
    FakeUsbTmcDevice* const fake = FakeUsbTmcDevice::installInto(port->io());
    port->io().setPauseMs(0);
    fake->queueReply(Reply::payload("ANS0\r\n"));
    QVERIFY(port->open());
    int delivered = 0;
    connect(port.get(), &usbTmcPort::UsbReady, this, [&delivered] { ++delivered; });

    port->send("WLS?\r\n");
    QVERIFY(idleWithoutEvents(*port));
    port.reset();
    QCoreApplication::processEvents();

    QCOMPARE(delivered, 0);
}

void TestUsbTmcPort::closeDuringSilentReadLeavesNothingForTheNextExchange_data() {
    QTest::addColumn<bool>("reopen");
    QTest::newRow("closed") << false;
    QTest::newRow("closed and opened again") << true;
}

// The program closes the link while the module keeps silent: the window does not wait for the
// read, the device is closed once the read has ended, and nothing of the old exchange (its
// time-out, a send queued behind it, a further request) reaches the next connection.
void TestUsbTmcPort::closeDuringSilentReadLeavesNothingForTheNextExchange() {
    QFETCH(bool, reopen);
    Rig rig;
    rig.port.io().setReadTimeoutMs(silentReadMs);
    rig.fake->setSilenceTakesTimeout(true);
    QVERIFY(rig.port.open());

    rig.port.send("WLS?\r\n");
    rig.port.send("NET?\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(rig.fake->readCount(), 1, waitMs);
    rig.port.close();
    if (reopen) {
        QVERIFY(rig.port.open());
        rig.fake->queueReply(Reply::payload("WLS 1.550\r\n"));
        QCOMPARE(rig.exchange("WLS?\r\n"), QByteArray("WLS 1.550\r\n"));
        QVERIFY(rig.fake->isOpen());
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(rig.fake->closeCount(), 1, waitMs);
        QVERIFY(rig.port.isIdle());
    }
    QCoreApplication::processEvents();

    QCOMPARE(rig.answers.size(), 0);
    // The stopped read was cleared on the device; the queued NET? never went out.
    QCOMPARE(rig.fake->abortCount(), 1);
    QCOMPARE(rig.fake->requests().size(), reopen ? 2 : 1);
    for (const QByteArray& out : bulkOuts(*rig.fake))
        QVERIFY(!out.contains("NET?"));
}

void TestUsbTmcPort::sendsDuringAnExchangeWaitTheirTurn() {
    Rig rig;
    rig.fake->setResponder([&rig](const QByteArray&) {
        const QList<QByteArray> outs = bulkOuts(*rig.fake);
        return Reply::payload(outs.isEmpty() ? QByteArray("?") : outs.last().mid(12, 4));
    });
    QVERIFY(rig.port.open());

    // A command that expects no answer, then two more, as the scheduler may send them.
    rig.port.setNoAck(true);
    rig.port.send("LD 1\r\n");
    rig.port.setNoAck(false);
    rig.port.send("WLS?\r\n");
    rig.port.send("NET?\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(rig.answers.size(), 2, waitMs);

    QCOMPARE(rig.answers.at(0).at(0).toByteArray(), QByteArray("WLS?"));
    QCOMPARE(rig.answers.at(1).at(0).toByteArray(), QByteArray("NET?"));
    // Each exchange whole before the next: command, request, command, request...
    QList<int> kinds;
    for (const QByteArray& w : rig.fake->writes())
        kinds.append(w.at(0));
    QCOMPARE(kinds, (QList<int>{1, 2, 1, 2, 1, 2}));
}

void TestUsbTmcPort::portDestroyedDuringSilentReadEndsItsExchange_data() {
    QTest::addColumn<bool>("throughCommunicator");
    QTest::newRow("link alone") << false;
    // As at the program's exit: the scheduler and its links go with the connection dialog.
    QTest::newRow("with its scheduler") << true;
}

void TestUsbTmcPort::portDestroyedDuringSilentReadEndsItsExchange() {
    QFETCH(bool, throughCommunicator);
    auto com = std::make_unique<Communicator>();
    auto port = std::make_unique<usbTmcPort>();
    usbTmcPort& link = throughCommunicator ? com->usb() : *port;
    FakeUsbTmcDevice* const fake = FakeUsbTmcDevice::installInto(link.io());
    link.io().setPauseMs(0);
    link.io().setReadTimeoutMs(silentReadMs);
    fake->setSilenceTakesTimeout(true);
    QVERIFY(link.open());
    int delivered = 0;
    connect(&link, &usbTmcPort::UsbReady, this, [&delivered] { ++delivered; });

    if (throughCommunicator) {
        com->proto().setFamily(0);
        com->proto().setLinkKind(2);
        com->proto().enqueueBorv(borvQuery("WLS?"));
    } else {
        link.send("WLS?\r\n");
        link.send("NET?\r\n");
    }
    QTRY_COMPARE_WITH_TIMEOUT(fake->readCount(), 1, waitMs);
    com.reset();
    port.reset();
    QCoreApplication::processEvents();

    QCOMPARE(delivered, 0);
}

// The module never answers: three sends, each a write, the pause and a read that runs to its
// time-out, while a 20 ms timer on the window's thread keeps its pace.
void TestUsbTmcPort::silentModuleNeverHoldsTheWindow() {
    auto com = std::make_unique<Communicator>();
    com->proto().setFamily(0);
    com->proto().setLinkKind(2);
    FakeUsbTmcDevice* const fake = FakeUsbTmcDevice::installInto(com->usb().io());
    com->usb().io().setPauseMs(50);
    com->usb().io().setReadTimeoutMs(heldReadMs);
    fake->setSilenceTakesTimeout(true);
    QVERIFY(com->usb().open());
    QSignalSpy results(com.get(), &Communicator::Com_Result);
    QSignalSpy ends(com.get(), &Communicator::linkEnded);

    TimerGapMeter meter;
    com->proto().enqueueBorv(borvQuery("WLS?"));
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, waitMs);
    const qint64 worstMissMs = meter.longestMissMs();
    qInfo("window timer's worst miss during a silent exchange and its resends: %lld ms",
          static_cast<long long>(worstMissMs));

    // A loaded machine delays a timer too; a held window by a whole read.
    QVERIFY2(worstMissMs < heldReadMs / 2, qPrintable(QString::number(worstMissMs)));
    QCOMPARE(fake->requests().size(), 3);
    QCOMPARE(results.first().at(0).value<protocol::ParseResult>(), protocol::Timeout);
    QCOMPARE(results.first().at(1).toByteArray(), QByteArray("Timeout"));
    QCOMPARE(ends.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(com->usb().isIdle(), waitMs);
    QVERIFY(!fake->isOpen());
    QCoreApplication::processEvents();
    QCOMPARE(results.size(), 1);
}

void TestUsbTmcPort::transferUnderWayAtASliceEndIsNotLost_data() {
    QTest::addColumn<QList<QByteArray>>("parts");
    QTest::addColumn<int>("transferMs");
    const QList<QByteArray> oneLine{"WLS 1.550\r\n"};
    QTest::newRow("one transfer crossing slice ends") << oneLine << 130;
    QTest::newRow("each part of a message crossing slice ends")
        << QList<QByteArray>{"WLS ", "1.5", "50\r\n"} << 130;
    // Handed over in the driver's buffers as they complete, across several slices.
    QTest::newRow("a full-size transfer over several slices")
        << QList<QByteArray>{pattern(int(UsbIO::readSize))} << 260;
}

// A synchronous read that times out kills its transfer and loses it: a module whose transfer
// takes longer than one read slice would never be read. Waits that end mid-transfer lose nothing.
void TestUsbTmcPort::transferUnderWayAtASliceEndIsNotLost() {
    QFETCH(QList<QByteArray>, parts);
    QFETCH(int, transferMs);
    Rig rig;
    rig.port.io().setReadSliceMs(50);
    rig.fake->setTransferMs(transferMs);
    for (int i = 0; i < parts.size(); ++i)
        rig.fake->queueReply(Reply::payload(parts.at(i), i == parts.size() - 1));
    QVERIFY(rig.port.open());

    QCOMPARE(rig.exchange("WLS?\r\n"), parts.join());
    QCOMPARE(rig.fake->lostTransfers(), 0);
    QCOMPARE(rig.fake->requests().size(), parts.size());
    QCOMPARE(rig.fake->abortCount(), 0);
}

void TestUsbTmcPort::deviceGoneIsALostPortToldOnce_data() {
    QTest::addColumn<bool>("duringRead");
    QTest::addColumn<bool>("closeExpected");
    QTest::addColumn<bool>("endEndsTheWait");
    QTest::addColumn<int>("results");
    QTest::newRow("gone during a silent read") << true << false << false << 1;
    QTest::newRow("gone before the command's write") << false << false << false << 1;
    QTest::newRow("gone while a close is expected") << true << true << false << 0;
    // The window ends its wait when told of the end: the loss is still not reported again.
    QTest::newRow("gone, the end told ends the wait that expected it")
        << true << true << true << 0;
}

// The module unplugged: the exchange ends at once as a lost port, told once, the link closed,
// and nothing queued behind it fails again.
void TestUsbTmcPort::deviceGoneIsALostPortToldOnce() {
    QFETCH(bool, duringRead);
    QFETCH(bool, closeExpected);
    QFETCH(bool, endEndsTheWait);
    QFETCH(int, results);
    auto com = std::make_unique<Communicator>();
    com->proto().setFamily(0);
    com->proto().setLinkKind(2);
    FakeUsbTmcDevice* const fake = FakeUsbTmcDevice::installInto(com->usb().io());
    com->usb().io().setPauseMs(0);
    fake->setSilenceTakesTimeout(true);
    QVERIFY(com->usb().open());
    com->expectClose(closeExpected);
    QSignalSpy results_(com.get(), &Communicator::Com_Result);
    QSignalSpy ends(com.get(), &Communicator::linkEnded);
    if (endEndsTheWait)
        connect(com.get(), &Communicator::linkEnded, this, [&com] { com->expectClose(false); });

    if (!duringRead)
        fake->unplug();
    com->proto().enqueueBorv(borvQuery("WLS?"));
    com->proto().enqueueBorv(borvQuery("NET?"));
    if (duringRead) {
        QTRY_VERIFY_WITH_TIMEOUT(fake->readCount() >= 1, waitMs);
        fake->unplug();
    }
    QTRY_COMPARE_WITH_TIMEOUT(ends.size(), 1, waitMs);
    QCOMPARE(ends.first().first().value<LinkEnd>(), LinkEnd::PortLost);
    QTRY_COMPARE_WITH_TIMEOUT(results_.size(), results, waitMs);
    if (results > 0) {
        QCOMPARE(results_.first().at(0).value<protocol::ParseResult>(), protocol::Timeout);
        QCOMPARE(results_.first().at(1).toByteArray(), QByteArray("Timeout"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(com->usb().isIdle(), waitMs);
    QVERIFY(!fake->isOpen());
    QTest::qWait(300); // room for a second report to show
    QCOMPARE(ends.size(), 1);
    QCOMPARE(results_.size(), results);
    QCOMPARE(bulkOuts(*fake).size(), duringRead ? 1 : 0);
}

// An exchange stopped by a close belongs to no connection: the thread finishes it for nobody.
void TestUsbTmcPort::exchangeStoppedByACloseFinishesNobody() {
    UsbIO io;
    FakeUsbTmcDevice* const fake = FakeUsbTmcDevice::installInto(io);
    io.setPauseMs(0);
    fake->setSilenceTakesTimeout(true);
    std::mutex held;
    QList<quint32> finished;
    UsbExchangeThread exchanges(io, [&](quint32 generation, bool, UsbIO::Exchange, QByteArray) {
        const std::lock_guard<std::mutex> guard(held);
        finished.append(generation);
    });
    QVERIFY(exchanges.open("3399", "4E06"));
    exchanges.post("WLS?\r\n", false, {});
    QTRY_VERIFY_WITH_TIMEOUT(fake->readCount() >= 1, waitMs);

    exchanges.close();
    // Run in order: once this one has finished, the stopped one would have been finished too.
    exchanges.post("NET?\r\n", false, {});
    const auto count = [&] {
        const std::lock_guard<std::mutex> guard(held);
        return finished.size();
    };
    QTRY_VERIFY_WITH_TIMEOUT(count() >= 1, waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(exchanges.idle(), waitMs);
    const std::lock_guard<std::mutex> guard(held);
    QCOMPARE(finished, QList<quint32>{exchanges.generation()});
}

QTEST_GUILESS_MAIN(TestUsbTmcPort)
#include "tst_usbtmcport.moc"
