#include "link/tcpclient.h"
#include "tests/support/connectlink.h"
#include "tests/support/fakepeer.h"
#include "tests/support/unansweredport.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

namespace {

constexpr int deadlineMs = 400;
constexpr int waitMs = 5000;

quint16 refusedPort() {
    QTcpServer server;
    return server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0;
}

} // namespace

// The connect that runs on in the event loop: when and whether its end is told.
class TcpConnectTest : public QObject {
    Q_OBJECT
private slots:
    void endIsToldOnceFromTheEventLoop_data();
    void endIsToldOnceFromTheEventLoop();
    void unansweredConnectEndsByItsDeadline();
    void connectEndedByUsIsTold_data();
    void connectEndedByUsIsTold();
};

void TcpConnectTest::endIsToldOnceFromTheEventLoop_data() {
    QTest::addColumn<bool>("listening");

    // A connect to an address without a route fails inside connectToHost; a receiver that shows
    // a box or connects again must not run there, nor hear the end before the begin. Loopback
    // connects end later, so these rows hold the contract for the outcomes a test can reach.
    QTest::newRow("refused") << false;
    QTest::newRow("accepted") << true;
}

void TcpConnectTest::endIsToldOnceFromTheEventLoop() {
    QFETCH(bool, listening);

    FakePeer peer;
    const quint16 port = listening ? peer.port() : refusedPort();
    QVERIFY(port != 0);
    tcpClient link;
    const ConnectEnds ended;
    link.beginConnect(QStringLiteral("127.0.0.1"), port, ended.record());
    QCOMPARE(ended.ends().size(), 0);
    QVERIFY(link.isConnecting());

    QVERIFY(ended.waitForOneMore(waitMs));
    QCOMPARE(ended.ends(), QList<bool>{listening});
    QVERIFY(!link.isConnecting());
}

void TcpConnectTest::unansweredConnectEndsByItsDeadline() {
    const UnansweredPort unanswered;
    QVERIFY2(unanswered.connectHangs(), "a full accept queue no longer holds a connect here");
    tcpClient link;
    link.setConnectDeadline(deadlineMs);
    const ConnectEnds ended;
    QElapsedTimer clock;
    clock.start();
    link.beginConnect(QStringLiteral("127.0.0.1"), unanswered.port(), ended.record());

    QVERIFY(ended.waitForOneMore(waitMs));
    // A coarse timer may fire up to 5 % early.
    QVERIFY2(clock.elapsed() >= deadlineMs * 9 / 10, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(ended.ends(), QList<bool>{false});
    QVERIFY(!link.isConnecting());
}

void TcpConnectTest::connectEndedByUsIsTold_data() {
    QTest::addColumn<bool>("byDisconnect");
    QTest::addColumn<bool>("answered");

    QTest::newRow("cancelledWhileUnansweredIsNeverTold") << false << false;
    QTest::newRow("cancelledBeforeTheReportIsNeverTold") << false << true;
    // Someone else closing the link (a time-out closes every link) used to leave the connect's
    // deadline running, or a connected report standing for a closed link.
    QTest::newRow("disconnectedWhileUnansweredFailsAtOnce") << true << false;
    QTest::newRow("disconnectedBeforeTheReportFails") << true << true;
}

void TcpConnectTest::connectEndedByUsIsTold() {
    QFETCH(bool, byDisconnect);
    QFETCH(bool, answered);

    const UnansweredPort unanswered;
    QVERIFY2(unanswered.connectHangs(), "a full accept queue no longer holds a connect here");
    FakePeer peer;
    tcpClient link;
    link.setConnectDeadline(waitMs);
    const ConnectEnds ended;
    QSignalSpy closed(&link, &tcpClient::peerClosed);
    const auto endIt = [&] {
        if (byDisconnect)
            link.disconnectFromServer();
        else
            link.cancelConnect();
    };
    bool cutAfterConnected = false;
    if (answered) {
        // Right after the link saw the connection and before its report goes out.
        QObject::connect(link.findChild<QTcpSocket*>(), &QTcpSocket::connected, &link, [&] {
            cutAfterConnected = link.isConnecting();
            endIt();
        });
    }
    link.beginConnect(QStringLiteral("127.0.0.1"), answered ? peer.port() : unanswered.port(),
                      ended.record());
    if (answered)
        QTRY_VERIFY_WITH_TIMEOUT(cutAfterConnected, waitMs);
    else
        endIt();

    if (byDisconnect) {
        // Told at once, not by the deadline (waitMs here): half of it leaves a loaded machine
        // room.
        QVERIFY(!ended.ends().isEmpty() || ended.waitForOneMore(waitMs / 2));
        QCOMPARE(ended.ends(), QList<bool>{false});
    } else {
        QVERIFY(!ended.waitForOneMore(deadlineMs));
    }
    QVERIFY(!link.isConnecting());
    QCOMPARE(closed.count(), 0);
}

QTEST_GUILESS_MAIN(TcpConnectTest)
#include "tst_tcpconnect.moc"
