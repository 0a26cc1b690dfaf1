// Whole measurements against the simulator with the program's side doing the talking: the BORV
// course in the sequencer's order, TAMREK measurements of both families up to the TFTP fetch
// and the opened file, the stop kinds, and the firmware upload.

#include "app/filestore.h"
#include "app/platform/appseams.h"
#include "modulecommands.h"
#include "programside.h"
#include "protocols/tamrek/commandids.h"
#include "protocols/tamrek/serialwords.h"
#include "simstart.h"
#include "sor/tracestore.h"
#include "tamrekcourse.h"
#include "tests/support/filebytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

namespace M = ModuleCommands;
using W = CommandWords::Index;

// Bounds on whole courses; on a quick machine they end long before.
constexpr int courseLimitMs = 40000;
constexpr int pollMs = 250;
constexpr int clientWaitMs = 10000;

void pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Where FileStore keeps the program's files and finds its TFTP client during one test.
class ProgramFiles {
public:
    bool install(quint16 tftpPort) {
        if (!root.isValid() || !QDir().mkpath(root.filePath("app/tools")) ||
            !QFile::copy(MYCLIENT_PROGRAM, root.filePath("app/tools/MyClient")))
            return false;
        AppSeams::setAppDir(root.filePath("app"));
        AppSeams::setDataBase(root.filePath("data"));
        AppSeams::setTftpWaits(clientWaitMs, clientWaitMs);
        AppSeams::setTftpPort(QString::number(tftpPort));
        return true;
    }
    ~ProgramFiles() { AppSeams::reset(); }
    QString path(const QString& name) const { return root.filePath(name); }

private:
    QTemporaryDir root;
};

// The one file FileStore fetched into its temporary folder.
QByteArray fetchedFile(const FileStore& store) {
    const QStringList files = QDir(store.tempFolder()).entryList(QDir::Files);
    return files.size() == 1 ? readFile(store.tempFolder() + "/" + files.first()) : QByteArray();
}

} // namespace

class ProgramMeasureTest : public QObject {
    Q_OBJECT

private slots:
    void borvCourse_data();
    void borvCourse();
    void tamrekMeasurement_data();
    void tamrekMeasurement();
    void tamrekStopReplies_data();
    void tamrekStopReplies();
    void firmwareUpload_data();
    void firmwareUpload();
};

void ProgramMeasureTest::borvCourse_data() {
    QTest::addColumn<int>("minfFields");
    QTest::addColumn<bool>("stopMidway");
    QTest::addColumn<bool>("overPty");
    QTest::newRow("MINF 6 fields: 16-bit DAT count") << 6 << false << false;
    QTest::newRow("MINF 8 fields: 32-bit DAT count") << 8 << false << false;
    QTest::newRow("LD 0 midway still ends in a SOR") << 6 << true << false;
    QTest::newRow("over the pty") << 6 << false << true;
}

// The sequencer's order: connection queries, the nine settings and LD 1, STATUS? and WAV? at
// every poll, AVE? and STP? after the first curve, DAT? for each, and after STATUS 0 the error
// code and the file. Every answer must parse to ResultOK.
void ProgramMeasureTest::borvCourse() {
    QFETCH(int, minfFields);
    QFETCH(bool, stopMidway);
    QFETCH(bool, overPty);
    auto module = startSimulator(
        0, QString(R"({"minfFields":%1,"timeScale":0.25})").arg(minfFields).toLatin1(), overPty);
    auto side = std::make_unique<ProgramSide>(0);
    side->setAnswerTimeoutFloor(ProgramSide::roomyTimeoutMs);
    if (overPty)
        QVERIFY(side->openSerial(module->serialPath()));
    else
        QVERIFY(side->connectTcp(module->tcpPort()));
    BORV_Protocol& borv = side->borv();
    const param::CmdRecordsTyp& read = borv.checkRecords;
    auto ask = [&](const Command& command) { return side->askOne(command); };

    QCOMPARE(int(ask(M::borvQuery(borv, W::NET))), int(ProtocolBase::ResultOK));
    QCOMPARE(int(ask(M::borvQuery(borv, W::MINF))), int(ProtocolBase::ResultOK));
    QCOMPARE(read.minf.code, minfFields);

    param::MeasureSettingTyp settings;
    settings.disRangeMode = 1;
    settings.pulseWidthMode = 1;
    settings.aveMode = 1;
    settings.aveTime = stopMidway ? 60 : 3;
    settings.wave = 1550;
    settings.ior = 1.46832f;
    settings.reflectThreshold = -65.0f;
    settings.lossThreshold = 0.2f;
    settings.backscatter = -82.1f;
    settings.endThreshold = 5;
    settings.samplingMode = 1;
    for (const Command& command : M::borvStart(borv, settings))
        QVERIFY2(ask(command) == ProtocolBase::ResultOK, command.frame.constData());

    int curves = 0;
    bool stopped = false;
    QElapsedTimer course;
    course.start();
    while (course.elapsed() < courseLimitMs) {
        pause(pollMs);
        QCOMPARE(int(ask(M::borvQuery(borv, W::STATUS))), int(ProtocolBase::ResultOK));
        // LD 0 ends the measurement at once, not when its time is up.
        QVERIFY(!stopped || read.status.moduleStatus.value == 0);
        if (read.status.moduleStatus.value == 0)
            break;
        QCOMPARE(int(ask(M::borvQuery(borv, W::WAV))), int(ProtocolBase::ResultOK));
        if (read.wav.waveStatus.value == 0)
            continue;
        if (curves == 0) {
            QCOMPARE(int(ask(M::borvQuery(borv, W::AVE))), int(ProtocolBase::ResultOK));
            QCOMPARE(read.ave.aveMode.value, quint8(1));
            QCOMPARE(int(ask(M::borvQuery(borv, W::STP))), int(ProtocolBase::ResultOK));
            QCOMPARE(read.stp.disRange.value, 20000u);
            QCOMPARE(read.stp.pulseWidth.value, 250u);
        }
        QCOMPARE(int(ask(M::borvQuery(borv, W::DAT))), int(ProtocolBase::ResultOK));
        // The count's width follows the MINF answer; the parser took it only if it matched.
        const quint32 count = minfFields == 6 ? read.dat.trace16.count : read.dat.trace32.count;
        const quint16* samples =
            minfFields == 6 ? read.dat.trace16.samples : read.dat.trace32.samples;
        QCOMPARE(count, 12800u); // a live curve holds the points within the range
        const double early = samples[1000] / 1000.0;
        QVERIFY2(early > 28.0 && early < 31.0, qPrintable(QString::number(early)));
        ++curves;
        if (stopMidway && !stopped) {
            QCOMPARE(int(ask(M::borvStop(borv))), int(ProtocolBase::ResultOK));
            stopped = true;
        }
    }
    QCOMPARE(read.status.moduleStatus.value, quint8(0));
    QVERIFY(curves >= 1);
    QCOMPARE(int(ask(M::borvQuery(borv, W::ERR))), int(ProtocolBase::ResultOK));
    QCOMPARE(read.err.errorCode.value, quint8(0));
    QCOMPARE(int(ask(M::borvQuery(borv, W::GETFILE))), int(ProtocolBase::ResultOK));
    QVERIFY(!module->lastSor().isEmpty());
    QCOMPARE(QByteArray(read.getfile.data, int(read.getfile.length)), module->lastSor());
    QVERIFY2(module->violations().isEmpty(), qPrintable(module->violations().join("; ")));
}

void ProgramMeasureTest::tamrekMeasurement_data() {
    QTest::addColumn<int>("family");
    QTest::newRow("family 1, kind 0 layouts") << 1;
    QTest::newRow("family 2, kind 1 layouts") << 2;
}

void ProgramMeasureTest::tamrekMeasurement() {
    QFETCH(int, family);
    auto module = startSimulator(family, R"({"timeScale":0.5})");
    ProgramFiles files;
    QVERIFY(files.install(module->tftpPort()));
    auto side = std::make_unique<ProgramSide>(family);
    side->setAnswerTimeoutFloor(ProgramSide::roomyTimeoutMs);
    QVERIFY(side->connectTcp(module->tcpPort()));
    TAMREK_Protocol& tamrek = side->tamrek();

    const QList<Command> start = M::tamrekStart(tamrek, family, 1, 1550, 3000);
    for (const Command& command : start) {
        QVERIFY(side->askAllOk(command));
        QCOMPARE(tamrek.stateCode, 0u);
    }

    TamrekCourse course;
    if (family == 1) {
        // The status may meet a trace on its way; both are read by their own ids.
        side->send(M::tamrekStatus(tamrek));
        for (int i = 0; i < 20 && course.statuses == 0 && course.results == 0; ++i)
            takeOne(*side, course);
        QCOMPARE(course.statuses, 1);
        QCOMPARE(tamrek.workStatus[0], 1u);     // average
        QCOMPARE(tamrek.workStatus[1], 1550u);  // wavelength
        QCOMPARE(tamrek.workStatus[2], 20000u); // automatic range resolved
        QCOMPARE(tamrek.workStatus[3], 250u);   // automatic pulse resolved
        QCOMPARE(tamrek.workStatus[4], 1500u);  // the module's measuring time
    }
    follow(*side, course, true, courseLimitMs);
    // TCP may hand over two frames in one read; the program splits them, and every piece reads.
    QCOMPARE(course.failedPieces, 0);
    QVERIFY(course.traces >= 1);
    QCOMPARE(course.results, 1);

    if (family == 1) {
        QCOMPARE(tamrek.trace.sampleCount, 12800u);
        const double level = tamrek.trace.samples[1000] / 1000.0 - 5.0;
        QVERIFY2(level > 28.0 && level < 31.0, qPrintable(QString::number(level)));
        const TK_param::ResultTyp& r = tamrek.result;
        QCOMPARE(r.MeasureLength_m, 20000u);
        QCOMPARE(r.Lambda_nm, 1550u);
        QCOMPARE(r.FiberLength, 10000.0f);
        QCOMPARE(r.sampleCount, 16000u);
    } else {
        const TK_param::TraceKind1Typ& t = tamrek.traceKind1;
        QCOMPARE(t.sampleCount, 12800u);
        QCOMPARE(t.MeasureLength_m, 20000u);
        QCOMPARE(t.PulseWidth_ns, 250u);
        QCOMPARE(t.MeasureTime_ms, 1500u);
        const double level = (65535 - t.samples[1000]) / 1000.0;
        QVERIFY2(level > 28.0 && level < 31.0, qPrintable(QString::number(level)));
        const TK_param::ResultKind1Typ& r = tamrek.resultKind1;
        QCOMPARE(r.MeasureLength_m, 20000u);
        QCOMPARE(r.Lambda_nm, 1550u);
        QCOMPARE(r.FiberLength, 10000.0f);
        QCOMPARE(r.extra, (std::array<quint32, 3>{}));
        QCOMPARE(r.sampleCount, 16000u);
    }
    QTRY_COMPARE_WITH_TIMEOUT(module->ackCount(), course.acksSent, 5000);

    // The program fetches only after the result; the file is already there.
    FileStore store(nullptr);
    QCOMPARE(store.tftpGetSor("127.0.0.1"), 0);
    QCOMPARE(fetchedFile(store), module->lastSor());
    auto opened = std::make_unique<TraceStore>();
    QVERIFY(store.loadSorFile(opened->trace()));
    const TraceResult& trace = *opened->trace();
    QCOMPARE(int(trace.ModuleEventCount), 4);
    // Launch, splice at 2.5 km, connector at 5 km, end at 10 km, in samples of 1.5625 m.
    const int expected[] = {0, 1600, 3200, 6400};
    for (int i = 0; i < 4; ++i)
        QVERIFY2(std::abs(trace.ModuleEvents[i].Position - expected[i]) <= 1,
                 qPrintable(QString("event %1 at %2").arg(i).arg(trace.ModuleEvents[i].Position)));
    QVERIFY2(module->violations().isEmpty(), qPrintable(module->violations().join("; ")));
}

void ProgramMeasureTest::tamrekStopReplies_data() {
    QTest::addColumn<QString>("stopReply");
    QTest::addColumn<int>("results");
    QTest::addColumn<bool>("tracesAfter");
    QTest::newRow("result") << "result" << 1 << false;
    QTest::newRow("ackOnly") << "ackOnly" << 0 << false;
    QTest::newRow("tracesThenSilence") << "tracesThenSilence" << 0 << true;
}

// The program stops with kind 2; whatever the module then does, the file is on TFTP.
void ProgramMeasureTest::tamrekStopReplies() {
    QFETCH(QString, stopReply);
    QFETCH(int, results);
    QFETCH(bool, tracesAfter);
    auto module = startSimulator(
        1, QString(R"({"timeScale":0.5,"stopReply":"%1"})").arg(stopReply).toLatin1());
    ProgramFiles files;
    QVERIFY(files.install(module->tftpPort()));
    auto side = std::make_unique<ProgramSide>(1);
    side->setAnswerTimeoutFloor(ProgramSide::roomyTimeoutMs);
    QVERIFY(side->connectTcp(module->tcpPort()));
    TAMREK_Protocol& tamrek = side->tamrek();
    for (const Command& command : M::tamrekStart(tamrek, 1, 2, 1550, 0))
        QVERIFY(side->askAllOk(command));
    TamrekCourse before;
    for (int i = 0; i < 5 && before.traces == 0; ++i)
        takeOne(*side, before);
    QCOMPARE(before.traces, 1);

    side->send(M::tamrekStop(tamrek, 2));
    TamrekCourse after;
    // What must come may come late on a loaded machine; what must not is watched for 2.5 s.
    const auto replied = [&] {
        return after.stateAcks > 0 && after.results == results &&
               (after.tracesAfterStateAck > 0) == tracesAfter;
    };
    QElapsedTimer sinceStop;
    sinceStop.start();
    while ((sinceStop.elapsed() < 2500 || !replied()) && sinceStop.elapsed() < clientWaitMs)
        takeOne(*side, after);
    QCOMPARE(after.failedPieces, 0);
    // A second acknowledgement would answer a request the module found wrong: say which.
    QVERIFY2(after.stateAcks == 1, qPrintable(QString("%1 acknowledgements; %2")
                                                  .arg(after.stateAcks)
                                                  .arg(module->violations().join("; "))));
    QCOMPARE(after.results, results);
    QCOMPARE(after.tracesAfterStateAck > 0, tracesAfter);

    FileStore store(nullptr);
    QCOMPARE(store.tftpGetSor("127.0.0.1"), 0);
    QCOMPARE(fetchedFile(store), module->lastSor());
    QTRY_COMPARE_WITH_TIMEOUT(module->ackCount(), before.acksSent + after.acksSent, 5000);
    QVERIFY2(module->violations().isEmpty(), qPrintable(module->violations().join("; ")));
}

void ProgramMeasureTest::firmwareUpload_data() {
    QTest::addColumn<bool>("programsName");
    QTest::newRow("the program's upload is taken, the version changes") << true;
    QTest::newRow("another name is refused with ERROR 2") << false;
}

void ProgramMeasureTest::firmwareUpload() {
    QFETCH(bool, programsName);
    auto module = startSimulator(1, "{}", true);
    ProgramFiles files;
    QVERIFY(files.install(module->tftpPort()));
    const QString firmware = files.path("firmware.bin");
    QFile out(firmware);
    QVERIFY(out.open(QIODevice::WriteOnly));
    const QByteArray bytes(3000, 'F');
    out.write(bytes);
    out.close();

    if (programsName) {
        AppSeams::setFileChooser(
            [firmware](const QString&, const QString&, const QString&) { return firmware; });
        FileStore store(nullptr);
        QCOMPARE(int(store.upgradeFirmware("127.0.0.1")), 1);
    } else {
        QProcess client;
        client.start(
            files.path("app/tools/MyClient"),
            {"127.0.0.1", QString::number(module->tftpPort()), "put", "other.bin", firmware});
        QVERIFY(client.waitForFinished(clientWaitMs));
        const QString said = QString::fromLocal8Bit(client.readAllStandardOutput());
        QVERIFY2(!said.contains("Sent successfully") && said.contains("2"), qPrintable(said));
    }
    const QList<QByteArray> expectedUploads =
        programsName ? QList<QByteArray>{bytes} : QList<QByteArray>();
    QTRY_COMPARE_WITH_TIMEOUT(module->uploads(), expectedUploads, 3000);

    auto side = std::make_unique<ProgramSide>(1);
    side->setAnswerTimeoutFloor(ProgramSide::roomyTimeoutMs);
    QVERIFY(side->openSerial(module->serialPath()));
    const Command version = serialCommand(
        SerialWords::Version, side->tamrek().buildVersion(1, TK_param::VersionTyp()), 1);
    QCOMPARE(int(side->askOne(version)), int(ProtocolBase::ResultOK));
    QCOMPARE(side->tamrek().version.softwareVersion, QString(programsName ? "V1.3" : "V1.2"));
}

QTEST_GUILESS_MAIN(ProgramMeasureTest)
#include "tst_programmeasure.moc"
