/*
 * Drives TftpSession by hand, without sockets, timers or files. The session is a state machine:
 * start(), onDatagram(), onTimeout() and failLocal() each return a Step that holds the packets to
 * send and the bytes to write, and the tests play both the server and the clock. Each test builds
 * its own session and calls start() before it feeds anything in. Replies come from Tid, a port
 * other than the request port, because a TFTP server answers from a fresh port that then
 * identifies the transfer.
 */
#include "tools/tftpclient/tftpsession.h"

#include <QtTest>

#include <cstring>

namespace {

constexpr quint16 ServerPort = 69;
constexpr quint16 Tid = 40000;

// Both header fields go out high byte first, as TFTP requires: opcode 3 with number 1 gives the
// bytes 0, 3, 0, 1. The second field is a block number in DATA and ACK packets and an error code
// in ERROR packets.
QByteArray packet(quint16 opcode, quint16 number, const QByteArray& rest = QByteArray()) {
    QByteArray out;
    out.append(char(opcode >> 8)).append(char(opcode & 0xff));
    out.append(char(number >> 8)).append(char(number & 0xff));
    return out + rest;
}

QByteArray dataPacket(quint16 block, const QByteArray& bytes) { return packet(3, block, bytes); }
QByteArray ackPacket(quint16 block) { return packet(4, block); }

// The casts to quint8 matter where char is signed: a byte of 0x80 or more would otherwise turn
// negative and spoil the high bits. The packet must hold at least two bytes here and four in
// numberOf().
quint16 opcodeOf(const QByteArray& p) { return quint16((quint8(p.at(0)) << 8) | quint8(p.at(1))); }
quint16 numberOf(const QByteArray& p) { return quint16((quint8(p.at(2)) << 8) | quint8(p.at(3))); }

// A block whose bytes say which block it is, so a misplaced one shows.
QByteArray blockBytes(qint64 block, int size) {
    // The full block count is used, not the 16-bit number on the wire. Blocks 1 and 65537 share
    // wire number 1, yet they are filled with 1 and 26, so mixing them up after a wrap is noticed.
    QByteArray bytes(size, char(block % 251));
    if (size >= 4)
        std::memcpy(bytes.data(), &block, 4);
    return bytes;
}

} // namespace

class TftpSessionTest : public QObject {
    Q_OBJECT
private slots:
    void requestIsOctetWithoutOptions_data();
    void requestIsOctetWithoutOptions();
    void getWrapsBlockNumbersOver65537Blocks();
    void putWrapsBlockNumbersOver65537Blocks();
    void duplicateAckTriggersNoResend();
    void duplicateDataIsAckedAgainNotWrittenTwice();
    void foreignPortGetsError5AndTransferGoesOn_data();
    void foreignPortGetsError5AndTransferGoesOn();
    void silenceResendsFiveTimesThenGivesUp();
    void progressRestoresTheResendBudget();
    void serverErrorEndsWithCodeAndPrintableMessage();
    void malformedPacketsAreProtocolErrors_data();
    void malformedPacketsAreProtocolErrors();
    void localFailureTellsTheServer();
    void futureBlockIsAProtocolError_data();
    void futureBlockIsAProtocolError();
    void resentRequestGoesToTheRequestPort();
    void fileOverTheSizeLimitFails();
};

// The length is given because the packets contain zero bytes, at which a plain C string would end.
// It is 2 for the opcode, 15 for the name, 5 for the mode and 2 for the terminators, 24 in all.
void TftpSessionTest::requestIsOctetWithoutOptions_data() {
    QTest::addColumn<int>("direction");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("get") << int(TftpSession::Direction::Get)
                         << QByteArray("\0\1otdr_result.sor\0octet\0", 24);
    QTest::newRow("put") << int(TftpSession::Direction::Put)
                         << QByteArray("\0\2OTDR_Encode.bin\0octet\0", 24);
}

void TftpSessionTest::requestIsOctetWithoutOptions() {
    QFETCH(int, direction);
    QFETCH(QByteArray, expected);
    const auto dir = TftpSession::Direction(direction);
    TftpSession session(dir,
                        dir == TftpSession::Direction::Get ? "otdr_result.sor" : "OTDR_Encode.bin",
                        ServerPort);
    // The whole packet is compared, so an option appended after the mode would fail the test.
    const TftpSession::Step step = session.start();
    QCOMPARE(int(step.send.size()), 1);
    QCOMPARE(step.send.front().bytes, expected);
    QCOMPARE(step.send.front().port, ServerPort);
}

// Block numbers have 16 bits, so a file this long passes zero: block 65536 travels as 0, 65537 as
// 1 and the closing block 65538 as 2. A session that took a wrapped number for an old block would
// acknowledge it without writing, and the check on step.write would catch that.
void TftpSessionTest::getWrapsBlockNumbersOver65537Blocks() {
    constexpr qint64 fullBlocks = 65537;
    TftpSession session(TftpSession::Direction::Get, "f", ServerPort);
    session.start();
    qint64 written = 0;
    for (qint64 n = 1; n <= fullBlocks + 1; ++n) {
        // A block below 512 bytes ends a TFTP transfer, so only the last one, with 7 bytes, may do
        // so.
        const int size = n <= fullBlocks ? 512 : 7;
        const QByteArray bytes = blockBytes(n, size);
        const TftpSession::Step step = session.onDatagram(dataPacket(quint16(n), bytes), Tid);
        if (step.write != bytes || step.send.size() != 1 ||
            step.send.front().bytes != ackPacket(quint16(n)) || step.send.front().port != Tid)
            QFAIL(qPrintable(QString("block %1 mishandled").arg(n)));
        written += step.write.size();
        // Checked after each block, so ending early at the wrap fails as surely as not ending at
        // all.
        QCOMPARE(session.finished(), n == fullBlocks + 1);
    }
    QCOMPARE(session.outcome(), TftpSession::Outcome::Done);
    QCOMPARE(written, fullBlocks * 512 + 7);
}

void TftpSessionTest::putWrapsBlockNumbersOver65537Blocks() {
    constexpr qint64 fullBlocks = 65537;
    QByteArray data;
    data.reserve(int(fullBlocks * 512));
    for (qint64 n = 1; n <= fullBlocks; ++n)
        data += blockBytes(n, 512);
    TftpSession session(TftpSession::Direction::Put, "f", ServerPort, data);
    session.start();
    // Size a multiple of 512: one empty block closes the transfer.
    for (qint64 n = 0; n <= fullBlocks; ++n) {
        const TftpSession::Step step = session.onDatagram(ackPacket(quint16(n)), Tid);
        const QByteArray expected =
            dataPacket(quint16(n + 1), n < fullBlocks ? blockBytes(n + 1, 512) : QByteArray());
        if (step.send.size() != 1 || step.send.front().bytes != expected)
            QFAIL(qPrintable(QString("DATA after ACK %1 wrong").arg(n)));
    }
    // Sending the empty block is not enough: the put is done only when its ACK arrives, and that
    // ACK calls for no further packet.
    QVERIFY(!session.finished());
    QVERIFY(session.onDatagram(ackPacket(quint16(fullBlocks + 1)), Tid).send.empty());
    QCOMPARE(session.outcome(), TftpSession::Outcome::Done);
}

void TftpSessionTest::duplicateAckTriggersNoResend() {
    // 1500 bytes make blocks of 512, 512 and 476, so DATA 2 is still waiting for its ACK when the
    // old ones arrive.
    TftpSession session(TftpSession::Direction::Put, "f", ServerPort, QByteArray(1500, 'a'));
    session.start();
    session.onDatagram(ackPacket(0), Tid);
    const TftpSession::Step second = session.onDatagram(ackPacket(1), Tid);
    QCOMPARE(numberOf(second.send.front().bytes), quint16(2));
    // Answering a repeated ACK with DATA would double each later packet of the transfer, the known
    // Sorcerer's Apprentice problem. Both the last ACK and an older one must therefore stay
    // unanswered and leave the resend count alone.
    QVERIFY(session.onDatagram(ackPacket(1), Tid).send.empty());
    QVERIFY(session.onDatagram(ackPacket(0), Tid).send.empty());
    QCOMPARE(session.resends(), 0);
    // The time-out still resends what is in flight.
    const TftpSession::Step resend = session.onTimeout();
    QCOMPARE(resend.send.front().bytes, second.send.front().bytes);
}

void TftpSessionTest::duplicateDataIsAckedAgainNotWrittenTwice() {
    TftpSession session(TftpSession::Direction::Get, "f", ServerPort);
    session.start();
    const QByteArray first(512, 'a');
    QCOMPARE(session.onDatagram(dataPacket(1, first), Tid).write, first);
    // A server repeats DATA when our ACK was lost, so the block needs another ACK or the server
    // would stay stuck on it. Writing it again would put 512 surplus bytes into the file.
    const TftpSession::Step again = session.onDatagram(dataPacket(1, first), Tid);
    QVERIFY(again.write.isEmpty());
    QCOMPARE(int(again.send.size()), 1);
    QCOMPARE(again.send.front().bytes, ackPacket(1));
    QCOMPARE(session.onDatagram(dataPacket(2, "end"), Tid).write, QByteArray("end"));
    QCOMPARE(session.outcome(), TftpSession::Outcome::Done);
}

void TftpSessionTest::foreignPortGetsError5AndTransferGoesOn_data() {
    QTest::addColumn<quint16>("port");
    QTest::addColumn<bool>("sameHost");
    // Port and host are varied one at a time: port 40001 on the right host, then the right port on
    // another host. Either difference alone must mark the sender as foreign.
    QTest::newRow("other port") << quint16(Tid + 1) << true;
    QTest::newRow("other host, same port") << Tid << false;
}

void TftpSessionTest::foreignPortGetsError5AndTransferGoesOn() {
    QFETCH(quint16, port);
    QFETCH(bool, sameHost);
    TftpSession session(TftpSession::Direction::Get, "f", ServerPort);
    session.start();
    session.onDatagram(dataPacket(1, QByteArray(512, 'a')), Tid);
    // The stranger sends the very block number that is expected next, so nothing but its origin
    // can give it away. Its bytes differ from the real block, which would show if they were
    // written.
    const TftpSession::Step stranger =
        session.onDatagram(dataPacket(2, QByteArray(512, 'X')), port, sameHost);
    QVERIFY(stranger.write.isEmpty());
    QCOMPARE(int(stranger.send.size()), 1);
    // With toServer false, the caller sends the packet back to the stranger's address rather than
    // to the server.
    QVERIFY(!stranger.send.front().toServer);
    QCOMPARE(stranger.send.front().port, port);
    QCOMPARE(opcodeOf(stranger.send.front().bytes), quint16(5));
    // TFTP error code 5 means unknown transfer ID.
    QCOMPARE(numberOf(stranger.send.front().bytes), quint16(5));
    QVERIFY(!session.finished());
    // The real block 2 is still accepted, so the stranger neither used up the number nor ended the
    // session.
    QCOMPARE(session.onDatagram(dataPacket(2, "ok"), Tid).write, QByteArray("ok"));
    QCOMPARE(session.outcome(), TftpSession::Outcome::Done);
}

// No reply ever came, so each resend is the original request, sent to the request port. The sixth
// time-out sends nothing and ends the session.
void TftpSessionTest::silenceResendsFiveTimesThenGivesUp() {
    TftpSession session(TftpSession::Direction::Get, "f", ServerPort);
    const QByteArray request = session.start().send.front().bytes;
    for (int i = 0; i < 5; ++i) {
        const TftpSession::Step step = session.onTimeout();
        QCOMPARE(int(step.send.size()), 1);
        QCOMPARE(step.send.front().bytes, request);
        QCOMPARE(step.send.front().port, ServerPort);
    }
    QVERIFY(session.onTimeout().send.empty());
    QCOMPARE(session.outcome(), TftpSession::Outcome::TimedOut);
    QVERIFY(!session.reason().isEmpty());
}

void TftpSessionTest::progressRestoresTheResendBudget() {
    TftpSession session(TftpSession::Direction::Get, "f", ServerPort);
    session.start();
    // Uses four of the five resends before block 1 arrives. If that block did not reset the count,
    // the second loop would run out after one more time-out; instead it gets all five, nine in
    // total.
    for (int i = 0; i < 4; ++i)
        session.onTimeout();
    session.onDatagram(dataPacket(1, QByteArray(512, 'a')), Tid);
    for (int i = 0; i < 5; ++i) {
        const TftpSession::Step step = session.onTimeout();
        // After block 1 the packet in flight is its ACK, so that is what gets repeated, to the
        // transfer port and no longer the request.
        QCOMPARE(step.send.front().bytes, ackPacket(1));
        QCOMPARE(step.send.front().port, Tid);
    }
    QVERIFY(!session.finished());
}

void TftpSessionTest::serverErrorEndsWithCodeAndPrintableMessage() {
    TftpSession session(TftpSession::Direction::Get, "f", ServerPort);
    session.start();
    // The three bytes outside ASCII come out as three question marks, which keeps the reason
    // printable. Length 20 covers the written zero byte and the terminator of the literal. An
    // ERROR packet is never answered, so nothing is sent.
    const TftpSession::Step step =
        session.onDatagram(packet(5, 1, QByteArray("File \xe6\x96\x87 not found\0", 20)), Tid);
    QVERIFY(step.send.empty());
    QCOMPARE(session.outcome(), TftpSession::Outcome::ServerError);
    QCOMPARE(session.serverErrorCode(), quint16(1));
    QVERIFY(session.reason().contains("File ??? not found"));
}

void TftpSessionTest::malformedPacketsAreProtocolErrors_data() {
    QTest::addColumn<int>("direction");
    QTest::addColumn<QByteArray>("datagram");
    const int get = int(TftpSession::Direction::Get);
    const int put = int(TftpSession::Direction::Put);
    // Two bytes hold an opcode but no block number, so reading the second field would run past the
    // end. The next row is one byte over the largest block.
    QTest::newRow("short") << get << QByteArray("\0\3", 2);
    QTest::newRow("DATA over 512 bytes") << get << dataPacket(1, QByteArray(513, 'a'));
    QTest::newRow("unknown opcode") << get << packet(9, 1);
    QTest::newRow("ACK during get") << get << ackPacket(1);
    QTest::newRow("DATA during put") << put << dataPacket(1, "x");
}

void TftpSessionTest::malformedPacketsAreProtocolErrors() {
    QFETCH(int, direction);
    QFETCH(QByteArray, datagram);
    // The data "x" matters to the put row only; a get has nothing to send.
    TftpSession session(TftpSession::Direction(direction), "f", ServerPort, "x");
    session.start();
    const TftpSession::Step step = session.onDatagram(datagram, Tid);
    QVERIFY(step.write.isEmpty());
    QCOMPARE(session.outcome(), TftpSession::Outcome::ProtocolError);
    QCOMPARE(int(step.send.size()), 1);
    QCOMPARE(opcodeOf(step.send.front().bytes), quint16(5));
    // TFTP error code 4 stands for an illegal operation.
    QCOMPARE(numberOf(step.send.front().bytes), quint16(4));
}

void TftpSessionTest::localFailureTellsTheServer() {
    TftpSession session(TftpSession::Direction::Get, "f", ServerPort);
    session.start();
    // The last block arrived, but keeping the file failed: the server hears of it.
    session.onDatagram(dataPacket(1, "short"), Tid);
    QCOMPARE(session.outcome(), TftpSession::Outcome::Done);
    const TftpSession::Step step = session.failLocal("cannot keep f");
    QCOMPARE(session.outcome(), TftpSession::Outcome::LocalError);
    QCOMPARE(opcodeOf(step.send.front().bytes), quint16(5));
    QCOMPARE(step.send.front().port, Tid);
    // The failure is reported once; a second call adds no packet.
    QVERIFY(session.failLocal("again").send.empty());
}

void TftpSessionTest::futureBlockIsAProtocolError_data() {
    QTest::addColumn<int>("blocksBefore");
    QTest::addColumn<quint16>("number");
    // With no block before, block 1 is expected; with one before, block 2. Any higher number means
    // that a block is missing, and taking it would leave a hole in the file.
    QTest::newRow("first DATA is block 2") << 0 << quint16(2);
    QTest::newRow("block 3 after block 1") << 1 << quint16(3);
    QTest::newRow("far ahead") << 1 << quint16(30000);
}

void TftpSessionTest::futureBlockIsAProtocolError() {
    QFETCH(int, blocksBefore);
    QFETCH(quint16, number);
    TftpSession session(TftpSession::Direction::Get, "f", ServerPort);
    session.start();
    for (int i = 1; i <= blocksBefore; ++i)
        session.onDatagram(dataPacket(quint16(i), QByteArray(512, 'a')), Tid);
    const TftpSession::Step step = session.onDatagram(dataPacket(number, "late"), Tid);
    QVERIFY(step.write.isEmpty());
    QCOMPARE(session.outcome(), TftpSession::Outcome::ProtocolError);
    // For the second row this reads "DATA block 3 ahead of the expected block 2".
    QCOMPARE(session.reason(), QString("DATA block %1 ahead of the expected block %2")
                                   .arg(number)
                                   .arg(blocksBefore + 1));
    QCOMPARE(opcodeOf(step.send.front().bytes), quint16(5));
    QCOMPARE(step.send.front().port, Tid);
}

// A stray packet from the server's host fixes the transfer port, but the server never took the
// request: the request is sent again where servers take requests.
void TftpSessionTest::resentRequestGoesToTheRequestPort() {
    TftpSession session(TftpSession::Direction::Get, "f", ServerPort);
    const QByteArray request = session.start().send.front().bytes;
    // Block 0 comes before the first expected block, so it is dropped without an answer and does
    // not count as the start of the transfer.
    QVERIFY(session.onDatagram(dataPacket(0, "stale"), Tid).send.empty());
    TftpSession::Step step = session.onTimeout();
    QCOMPARE(step.send.front().bytes, request);
    QCOMPARE(step.send.front().port, ServerPort);

    // Block 1 proves that the server took the request, so from here on resends go to its transfer
    // port.
    step = session.onDatagram(dataPacket(1, QByteArray(512, 'a')), Tid);
    QCOMPARE(step.send.front().port, Tid);
    step = session.onTimeout();
    QCOMPARE(step.send.front().bytes, ackPacket(1));
    QCOMPARE(step.send.front().port, Tid);
}

void TftpSessionTest::fileOverTheSizeLimitFails() {
    TftpSession session(TftpSession::Direction::Get, "f", ServerPort);
    session.setSizeLimit(1000);
    session.start();
    // The first 512 bytes fit under the limit of 1000. The second block would make 1024, so it is
    // refused whole rather than cut to fit.
    QCOMPARE(session.onDatagram(dataPacket(1, QByteArray(512, 'a')), Tid).write.size(), 512);
    const TftpSession::Step step = session.onDatagram(dataPacket(2, QByteArray(512, 'b')), Tid);
    QVERIFY(step.write.isEmpty());
    QCOMPARE(session.outcome(), TftpSession::Outcome::LocalError);
    QVERIFY2(session.reason().contains("limit of 1000 bytes"), qPrintable(session.reason()));
    QCOMPARE(opcodeOf(step.send.front().bytes), quint16(5));
    // TFTP error code 3 means disk full or allocation exceeded.
    QCOMPARE(numberOf(step.send.front().bytes), quint16(3));
    QCOMPARE(step.send.front().port, Tid);
}

QTEST_GUILESS_MAIN(TftpSessionTest)
#include "tst_tftpsession.moc"
