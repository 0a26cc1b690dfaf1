/*
 * Tests the USB mode dialog from its buttons down to the bytes on the wire and back to its label.
 * A test builds a Rig, may store a mode text or script the peer's answers, clicks a button and
 * waits for the label to change. The stored text in the communicator's protocol state links the
 * two ends, since the label shows it once the wait for an answer is over. A test that needs
 * answers must open the link before it clicks; the others leave it closed on purpose.
 */
#include "dialogs/dialog_check.h"
#include "link/communicator.h"
#include "operations/modulecontrol.h"
#include "tests/mainwindow/form/warningtrap.h"
#include "tests/support/connectlink.h"
#include "tests/support/fakepeer.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

constexpr int answerWaitMs = 500;
constexpr int waitMs = 5000;

// A BORV module on 127.0.0.1 over TCP, and the USB mode dialog on it.
class Rig {
public:
    Rig() {
        peer.setSplitter(ScriptedPeer::crlfLines());
        comm->proto().setFamily(0);
        comm->proto().setLinkKind(1);
    }

    bool connect() { return connectLink(comm->tcp(), QStringLiteral("127.0.0.1"), peer.port()); }
    QPushButton* button(const char* name) const {
        return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QString shown() const {
        return dialog->findChild<QLabel*>(QStringLiteral("label_usbmode"))->text();
    }
    // Returns a reference, so a test can plant the text of an earlier answer by assigning to it.
    QString& stored() { return comm->proto().borv().checkRecords.usbmode.status.text; }

    // The order of these members matters: control and the dialog keep pointers to the
    // communicator, and the dialog one to control. Members are destroyed in reverse, so the dialog
    // goes first, while both still exist.
    const std::unique_ptr<Communicator> comm = std::make_unique<Communicator>();
    ModuleControl control{comm.get()};
    FakePeer peer;
    const std::unique_ptr<dialog_check> dialog =
        std::make_unique<dialog_check>(nullptr, &control, comm.get());
};

} // namespace

class TestDialogCheck : public QObject {
    Q_OBJECT

private slots:
    void formBuildsWithoutQtWarnings();
    void checkWithoutAnswerShowsTheStoredText_data();
    void checkWithoutAnswerShowsTheStoredText();
    void setSendsTheSettingThenTheQuery_data();
    void setSendsTheSettingThenTheQuery();
    void quitClosesAndTheWaitStillEnds();
};

void TestDialogCheck::formBuildsWithoutQtWarnings() {
    Communicator comm;
    ModuleControl control(&comm);
    // The trap is set after the communicator and the control are built, so the messages it holds
    // come from the dialog's construction.
    const WarningTrap trap;
    const dialog_check dialog(nullptr, &control, &comm);
    QVERIFY2(trap.messages().isEmpty(), qPrintable(trap.messages().join(QLatin1Char('\n'))));
    QCOMPARE(dialog.objectName(), QStringLiteral("dialog_check"));
}

void TestDialogCheck::checkWithoutAnswerShowsTheStoredText_data() {
    QTest::addColumn<QString>("stored");

    QTest::newRow("nothingStoredYet") << QString();
    QTest::newRow("earlierAnswer") << QStringLiteral("COM");
}

// No link is open: the query gets no answer, and no error is shown.
void TestDialogCheck::checkWithoutAnswerShowsTheStoredText() {
    QFETCH(QString, stored);

    Rig rig;
    rig.stored() = stored;
    // The dash differs from both stored texts, the empty one included, so any update of the label
    // can be seen.
    rig.dialog->findChild<QLabel*>(QStringLiteral("label_usbmode"))->setText(QStringLiteral("-"));
    QElapsedTimer clock;
    clock.start();
    rig.button("pushButtonCheck")->click();
    // The label keeps its text until the answer wait has run out, however late this looks.
    QTRY_VERIFY_WITH_TIMEOUT(rig.shown() != QStringLiteral("-"), waitMs);
    // The lower limit is 500 * 9 / 10 = 450 ms, which leaves a timer some room to fire early but
    // still fails a dialog that does not wait.
    QVERIFY2(clock.elapsed() >= answerWaitMs * 9 / 10, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(rig.shown(), stored);
}

void TestDialogCheck::setSendsTheSettingThenTheQuery_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<QString>("mode");

    QTest::newRow("tmc") << 0 << QByteArray("usbmode TMC\r\n") << QStringLiteral("TMC");
    QTest::newRow("com") << 1 << QByteArray("usbmode COM\r\n") << QStringLiteral("COM");
}

void TestDialogCheck::setSendsTheSettingThenTheQuery() {
    QFETCH(int, index);
    QFETCH(QByteArray, setting);
    QFETCH(QString, mode);

    Rig rig;
    // The blank after the word tells a setting from a query: "usbmode TMC" is acknowledged with
    // ANS0, while the bare "usbmode" is answered with the mode of this row.
    rig.peer.setResponder([mode](const QByteArray& request) {
        return request.startsWith("usbmode ")
                   ? PeerReply{PeerBurst::at(5, "ANS0\r\n")}
                   : PeerReply{PeerBurst::at(5, "usbmode " + mode.toLatin1() + "\r\n")};
    });
    QVERIFY(rig.connect());
    rig.dialog->findChild<QComboBox*>(QStringLiteral("comboBox_SM"))->setCurrentIndex(index);
    rig.button("pushButtonSet")->click();

    // Both requests must have arrived before at(0) and at(1) are read, and their order is part of
    // the check.
    QTRY_COMPARE_WITH_TIMEOUT(rig.peer.requests().size(), 2, waitMs);
    QCOMPARE(rig.peer.requests().at(0).bytes, setting);
    QCOMPARE(rig.peer.requests().at(1).bytes, QByteArray("usbmode\r\n"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.shown(), mode, waitMs);
}

void TestDialogCheck::quitClosesAndTheWaitStillEnds() {
    Rig rig;
    rig.stored() = QStringLiteral("TMC");
    rig.dialog->show();
    rig.button("pushButtonCheck")->click();
    rig.button("pushButtonQuit")->click();
    QVERIFY(!rig.dialog->isVisible());
    // Quitting hides the dialog but the rig keeps it alive, so the wait begun by the check button
    // must still run out and fill the label.
    QTRY_COMPARE_WITH_TIMEOUT(rig.shown(), QStringLiteral("TMC"), waitMs);
}

QTEST_MAIN(TestDialogCheck)
#include "tst_dialogcheck.moc"
