// The window's small pure parts: start-up language, the countdown, the temperature read-out,
// address texts, the parameter guard, settings from an opened file, the live curves and the
// session account's moves.
#include "app/languagechoice.h"
#include "dialogs/dialog_wait.h"
#include "dialogs/ipv4text.h"
#include "link/communicator.h"
#include "mainwindow/failurenote.h"
#include "mainwindow/livecurves.h"
#include "mainwindow/parameterguard.h"
#include "mainwindow/progresscountdown.h"
#include "mainwindow/sessionaccount.h"
#include "mainwindow/sorsettings.h"
#include "mainwindow/temperaturereadout.h"
#include "operations/tracesamples.h"
#include "sor/tracestore.h"

#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <memory>

// Qt Test runs each slot once per row of the table built by the slot of the same name plus _data,
// or just once where there is none. The class has no fields, so a row needs nothing from an
// earlier one and can be run alone; the session tests build their own account or OwnedSession
// inside the slot.
class WindowPartsTest : public QObject {
    Q_OBJECT
private slots:
    void sessionRunsItsParts_data();
    void sessionRunsItsParts();
    void leavingTheWaitStopsEveryTimer_data();
    void leavingTheWaitStopsEveryTimer();
    void startupLanguage_data();
    void startupLanguage();
    void qtOwnTextsFollowChinese();
    void countdownTicks_data();
    void countdownTicks();
    void temperatureShown_data();
    void temperatureShown();
    void addressText_data();
    void addressText();
    void fetchHintFitsTheModule_data();
    void fetchHintFitsTheModule();
    void startGuard_data();
    void startGuard();
    void openedFileSettings_data();
    void openedFileSettings();
    void borvLiveCurveSpacing_data();
    void borvLiveCurveSpacing();
    void tamrekLiveCurveLevels_data();
    void tamrekLiveCurveLevels();
    void liveCountBeyondBufferIsHeld();
    void sessionMoves_data();
    void sessionMoves();
    void failedSendGoesBackToTheRestartWait();
};

// An empty toStore means the stored value was usable and nothing is written back. Otherwise the
// system language decides, and its short code is what gets stored.
void WindowPartsTest::startupLanguage_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("qmFile");
    QTest::addColumn<QString>("toStore");
    QTest::newRow("zh stored") << "zh" << int(QLocale::English) << "language_zh.qm"
                               << "";
    QTest::newRow("en stored") << "en" << int(QLocale::Chinese) << "language_en.qm"
                               << "";
    QTest::newRow("none, Chinese system") << "" << int(QLocale::Chinese) << "language_zh.qm"
                                          << "zh";
    QTest::newRow("none, other system") << "" << int(QLocale::German) << "language_en.qm"
                                        << "en";
    // A stored value outside the supported pair counts as none: "fr" on a Chinese system loads
    // language_zh.qm and is overwritten with "zh". The match is also case-sensitive, so "ZH" on an
    // English system ends as "en".
    QTest::newRow("fr replaced by system") << "fr" << int(QLocale::Chinese) << "language_zh.qm"
                                           << "zh";
    QTest::newRow("ZH is not zh") << "ZH" << int(QLocale::English) << "language_en.qm"
                                  << "en";
}

void WindowPartsTest::startupLanguage() {
    QFETCH(QString, stored);
    QFETCH(int, system);
    const LanguageChoice choice = chooseLanguage(stored, QLocale::Language(system));
    QTEST(choice.qmFile, "qmFile");
    QTEST(choice.toStore, "toStore");
}

// With Debian's Qt translations installed the boxes' buttons read Chinese; without them the
// program still starts, in English buttons.
void WindowPartsTest::qtOwnTextsFollowChinese() {
    const QString installed =
        QLibraryInfo::location(QLibraryInfo::TranslationsPath) + "/qtbase_zh_CN.qm";
    QTranslator translator;
    // Stored "zh" is paired with an English system, so the stored choice has to win. The result is
    // kept, not checked at once, because the right answer depends on whether the file exists.
    const bool loaded = loadQtTranslation(translator, chooseLanguage("zh", QLocale::English));
    if (!QFile::exists(installed)) {
        QVERIFY(!loaded);
        QSKIP("qtbase_zh_CN.qm is not installed (package qttranslations5-l10n)");
    }
    QVERIFY(loaded);
    // Installed before the box is made, because the standard buttons look up their texts when they
    // are created.
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    const QString ok = box.button(QMessageBox::Ok)->text();
    const QString cancel = box.button(QMessageBox::Cancel)->text();
    // A failing QCOMPARE returns from the function at once, so the texts are read and the
    // translator is taken out before anything is compared.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(ok, QString::fromUtf8("确定"));
    QCOMPARE(cancel, QString::fromUtf8("取消"));
}

// Times go in as milliseconds; value is a percentage and remaining is in whole seconds. With 1000
// of 10000 elapsed, value is 1000 * 100 / 10000 = 10 and 9 s remain.
void WindowPartsTest::countdownTicks_data() {
    QTest::addColumn<quint32>("elapsed");
    QTest::addColumn<quint32>("total");
    QTest::addColumn<int>("value");
    QTest::addColumn<quint32>("remaining");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<bool>("restartPoll");
    QTest::newRow("first of ten") << 0u << 10000u << 0 << 10u << false << false;
    QTest::newRow("second") << 1000u << 10000u << 10 << 9u << false << false;
    // The rows have restartPoll false with 9 s left and true from 2 s left down to the end.
    QTest::newRow("2s brings the poll forward") << 8000u << 10000u << 80 << 2u << false << true;
    QTest::newRow("last second") << 9000u << 10000u << 90 << 1u << false << true;
    QTest::newRow("eleventh finishes") << 10000u << 10000u << 100 << 0u << true << true;
    // The percentage is not capped, so 12000 of 10000 gives 120, but the remaining time stops at
    // 0: an unsigned 10000 - 12000 would wrap to a huge number.
    QTest::newRow("elapsed beyond total") << 12000u << 10000u << 120 << 0u << true << true;
    // A total of 0 must not be divided by. The tick counts as finished, and -1 tells the caller to
    // leave the shown value alone.
    QTest::newRow("no total keeps the value") << 0u << 0u << -1 << 0u << true << true;
}

void WindowPartsTest::countdownTicks() {
    QFETCH(quint32, elapsed);
    QFETCH(quint32, total);
    const ProgressTick tick = progressTick(elapsed, total);
    QTEST(tick.value, "value");
    QTEST(tick.remainingS, "remaining");
    QTEST(tick.finished, "finished");
    QTEST(tick.restartPoll, "restartPoll");
}

// Both limits belong to the green range: -50.0 and 80.0 are green, a tenth beyond either is red.
// Red readings still show their number up to 999.9, while 1000 and -1000 give black dashes with no
// unit.
void WindowPartsTest::temperatureShown_data() {
    QTest::addColumn<float>("celsius");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("text");
    const QString green = "color:rgb(0,180,0);";
    const QString red = "color:rgb(180,0,0);";
    const QString black = "color:rgb(0,0,0);";
    // U+2103 is the single degree-Celsius character, so a text ending in a degree sign followed by
    // a letter C would not match.
    const QString degree = QString(QChar(0x2103));
    QTest::newRow("-50.0 green") << -50.0f << green << "-50.0" + degree;
    QTest::newRow("80.0 green") << 80.0f << green << "80.0" + degree;
    QTest::newRow("-50.1 red") << -50.1f << red << "-50.1" + degree;
    QTest::newRow("80.1 red") << 80.1f << red << "80.1" + degree;
    QTest::newRow("999.9 red") << 999.9f << red << "999.9" + degree;
    QTest::newRow("1000 blank") << 1000.0f << black << "----";
    QTest::newRow("-1000 blank") << -1000.0f << black << "----";
}

void WindowPartsTest::temperatureShown() {
    QFETCH(float, celsius);
    const TemperatureReadout readout = temperatureReadout(celsius);
    QTEST(readout.style, "style");
    QTEST(readout.text, "text");
}

// For a text that is not a valid address, plain equals the input: plainIpv4 hands it back
// unchanged and does not repair it or return an empty string.
void WindowPartsTest::addressText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // What goes to the resolver: decimal, never read as octal.
    QTest::addColumn<QString>("plain");
    QTest::newRow("address") << "192.168.1.10" << true << "192.168.1.10";
    QTest::newRow("netmask") << "255.255.255.0" << true << "255.255.255.0";
    // Each octet is read as decimal, so 010 becomes 10. Read as octal it would be 8, which is
    // another host.
    QTest::newRow("leading zeros, as the editor pads") << "192.168.001.010" << true << "192.168.1.10";
    // Validity is about form only: an address of zeros passes, though the editor's bare dots do
    // not.
    QTest::newRow("all zeros") << "000.000.000.000" << true << "0.0.0.0";
    QTest::newRow("empty editor dots") << "..." << false << "...";
    QTest::newRow("half filled") << "192.168..1" << false << "192.168..1";
    QTest::newRow("octet above 255") << "192.168.1.256" << false << "192.168.1.256";
    QTest::newRow("five octets") << "1.2.3.4.5" << false << "1.2.3.4.5";
    // QString::toInt accepts a leading plus, so a successful conversion alone is not enough to
    // call an octet valid.
    QTest::newRow("sign") << "1.2.3.+4" << false << "1.2.3.+4";
    QTest::newRow("blank inside") << "1.2. 3.4" << false << "1.2. 3.4";
    QTest::newRow("empty") << "" << false << "";
}

void WindowPartsTest::addressText() {
    QFETCH(QString, text);
    QTEST(isIpv4Text(text), "valid");
    QTEST(plainIpv4(text), "plain");
}

// The simulator's root start helps only for a module on this PC; a field engineer with a module
// on the network is sent to the path to its TFTP port.
void WindowPartsTest::fetchHintFitsTheModule_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("simulator");
    QTest::newRow("simulator on 127.0.0.1") << "127.0.0.1" << true;
    QTest::newRow("loopback 127.0.0.2") << "127.0.0.2" << true;
    QTest::newRow("module at 192.168.1.10") << "192.168.1.10" << false;
    QTest::newRow("module at 10.0.0.5") << "10.0.0.5" << false;
    // An address that cannot be parsed gets the network hint, the same as a module elsewhere.
    QTest::newRow("unreadable address") << "192.168..1" << false;
}

void WindowPartsTest::fetchHintFitsTheModule() {
    QFETCH(QString, address);
    QFETCH(bool, simulator);
    const QString hint = tftpNoAnswerHint(address);
    // The simulator hint needs both words, and the UDP wording has to appear in exactly the
    // opposite case, so a text that mixes the two hints fails. Port 69, the TFTP port, is named in
    // both.
    QCOMPARE(hint.contains("simulator") && hint.contains("root"), simulator);
    QCOMPARE(hint.contains("reachable over UDP"), !simulator);
    QVERIFY(hint.contains("69"));
}

// Family 0 is BORV, 1 TAMREK and 2 TAMREKC. The same set "0s" is accepted for BORV and refused for
// the other two, so the guard cannot judge the time without the family.
void WindowPartsTest::startGuard_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("wave");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("accuracy");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("BORV set") << 0 << "1310nm"
                              << "0s"
                              << "Standard" << true;
    QTest::newRow("TAMREK refuses 0s") << 1 << "1310nm"
                                       << "0s"
                                       << "Standard" << false;
    QTest::newRow("TAMREKC refuses 0s") << 2 << "1310nm"
                                        << "0s"
                                        << "Standard" << false;
    QTest::newRow("TAMREK set") << 1 << "1550nm"
                                << "15s"
                                << "High" << true;
    QTest::newRow("no wavelength") << 0 << ""
                                   << ""
                                   << "Standard" << false;
    QTest::newRow("unknown accuracy") << 0 << "1310nm"
                                      << ""
                                      << "- -" << false;
    // A null QString makes the test leave the cell without an item, which differs from the empty
    // text of the "no wavelength" row. The guard has to refuse the missing item without
    // dereferencing it.
    QTest::newRow("no item in row 3") << 0 << QString() << ""
                                      << "Standard" << false;
}

void WindowPartsTest::startGuard() {
    QFETCH(int, family);
    QFETCH(QString, wave);
    QFETCH(QString, time);
    QFETCH(QString, accuracy);
    // Twelve rows, so that row 10 exists. The table owns the items given to it and deletes them
    // when it goes out of scope.
    QTableWidget table(12, 1);
    // isNull, not isEmpty: an empty string still gets an item with empty text, and only a null one
    // leaves the cell bare.
    if (!wave.isNull())
        table.setItem(3, 0, new QTableWidgetItem(wave));
    table.setItem(2, 0, new QTableWidgetItem(time));
    table.setItem(10, 0, new QTableWidgetItem(accuracy));
    QTEST(parametersSet(&table, family), "accepted");
}

// Only BORV takes over the file's averaging time, as mode 1 with 30. The other two families keep
// both averaging fields at 0 and use range mode 1.
void WindowPartsTest::openedFileSettings_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("rangeMode");
    QTest::addColumn<int>("aveMode");
    QTest::addColumn<int>("aveTime");
    QTest::newRow("BORV averages by time") << 0 << 0 << 1 << 30;
    QTest::newRow("TAMREK leaves averaging") << 1 << 1 << 0 << 0;
    QTest::newRow("TAMREKC leaves averaging") << 2 << 1 << 0 << 0;
}

void WindowPartsTest::openedFileSettings() {
    QFETCH(int, family);
    QFETCH(int, rangeMode);
    QFETCH(int, aveMode);
    QFETCH(int, aveTime);
    TraceStore store;
    TraceResult& trace = *store.trace();
    trace.PointCount = 1001;
    trace.Resolution = 2.5f;
    trace.PulseWidth = 100;
    trace.AverageTime = 30;
    trace.Wavelength = 1550;
    trace.GroupIndex = 1.4682f;
    trace.EndThreshold = 3.9f;
    const param::MeasureSettingTyp settings = settingsFromTrace(trace, family);
    QCOMPARE(int(settings.disRangeMode), rangeMode);
    // The range is points times resolution, cut to a whole number: 1001 * 2.5 = 2502.5 gives 2502.
    QCOMPARE(settings.disRange, 2502u);
    // The file's averaging time is in seconds and measureTime in milliseconds, so 30 becomes 30000
    // for every family, even where aveTime stays 0.
    QCOMPARE(settings.measureTime, 30000u);
    QCOMPARE(int(settings.aveMode), aveMode);
    QCOMPARE(int(settings.aveTime), aveTime);
    QCOMPARE(settings.wave, 1550u);
    // The threshold is truncated, not rounded: 3.9 gives 3.
    QCOMPARE(settings.endThreshold, 3u);
    QCOMPARE(settings.ghost, 3u);
    QCOMPARE(settings.samplingMode, 3u);
}

// The spacing is the range divided by the number of samples: 4000 over 4 samples is 1000. Without
// a range the points stand 1 apart, so they do not all fall on x = 0.
void WindowPartsTest::borvLiveCurveSpacing_data() {
    QTest::addColumn<quint32>("range");
    QTest::addColumn<double>("step");
    QTest::newRow("range over count") << 4000u << 1000.0;
    QTest::newRow("no range is 1 m apart") << 0u << 1.0;
}

void WindowPartsTest::borvLiveCurveSpacing() {
    QFETCH(quint32, range);
    QFETCH(double, step);
    const auto samples = std::make_unique<TraceSamplesTyp>();
    samples->count = 4;
    for (quint16 i = 0; i < 4; ++i)
        samples->samples[i] = quint16(1000 * (i + 1));
    const CurveData curve = borvLiveCurve(*samples, range);
    QCOMPARE(curve.x, (QVector<double>{0, step, 2 * step, 3 * step}));
    // Levels are the samples divided by 1000, except the first point, which is put at 0: sample
    // 1000 would otherwise give 1.
    QCOMPARE(curve.y, (QVector<double>{0, 2, 3, 4}));
    // With no samples the curve has to be empty, and the range must not be divided by the count.
    samples->count = 0;
    QVERIFY(borvLiveCurve(*samples, range).x.isEmpty());
}

// In both families the first level is 0 whatever its sample, here 7. For the others, TAMREK gives
// sample / 1000 - 5, so 5000 is 0 and 0 is -5; TAMREKC gives 65.535 - sample / 1000, so 65535 is 0
// and 0 is 65.535.
void WindowPartsTest::tamrekLiveCurveLevels_data() {
    QTest::addColumn<bool>("kind1");
    QTest::addColumn<QVector<quint16>>("samples");
    QTest::addColumn<QVector<double>>("levels");
    QTest::newRow("TAMREK offset 5 dB")
        << false << QVector<quint16>{7, 5000, 0} << QVector<double>{0, 0, -5};
    // The expected level is a float widened to double. That is not the same number as the double
    // 65.535, so dropping the f would make the row fail.
    QTest::newRow("TAMREKC counts down")
        << true << QVector<quint16>{7, 65535, 0} << QVector<double>{0, 0, double(65.535f)};
}

void WindowPartsTest::tamrekLiveCurveLevels() {
    QFETCH(bool, kind1);
    QFETCH(QVector<quint16>, samples);
    // The second argument is the reported count and the third the number of samples the buffer
    // really holds; here they agree. The range of 3000 over 3 samples gives the x step of 1000.
    const CurveData curve = tamrekLiveCurve(samples.constData(), quint32(samples.size()),
                                            quint32(samples.size()), 3000, kind1);
    QTEST(curve.y, "levels");
    QCOMPARE(curve.x, (QVector<double>{0, 1000, 2000}));
}

void WindowPartsTest::liveCountBeyondBufferIsHeld() {
    const QVector<quint16> samples(8, 5000);
    // The reported count of 1000000 is cut to the 8 samples present; following it would read far
    // past the end of the vector.
    const CurveData curve = tamrekLiveCurve(samples.constData(), 1000000, 8, 800, false);
    QCOMPARE(curve.x.size(), 8);
    const auto borv = std::make_unique<TraceSamplesTyp>();
    // The largest 32-bit count would turn into -1 as an int. borvLiveCurve takes no buffer size,
    // so it has to hold the count to the type's own capacity.
    borv->count = 0xffffffffu;
    QCOMPARE(borvLiveCurve(*borv, 100).x.size(), int(TraceSamplesTyp::capacity));
}

// Needed at file level before the first addColumn or QFETCH of this type; without it the test
// tables do not compile.
Q_DECLARE_METATYPE(Activity)

void WindowPartsTest::sessionMoves_data() {
    QTest::addColumn<Activity>("from");
    QTest::addColumn<Activity>("to");
    QTest::addColumn<bool>("allowed");
    using A = Activity;
    // A running firmware send admits no start, measurement or fetch. These rows and the ones below
    // ask about single pairs, so the allowed ones also fix the way out of a send.
    QTest::newRow("restart during a firmware send refused")
        << A::SendingFirmware << A::Starting << false;
    QTest::newRow("measuring during a firmware send refused")
        << A::SendingFirmware << A::Measuring << false;
    QTest::newRow("fetch during a firmware send refused")
        << A::SendingFirmware << A::Fetching << false;
    QTest::newRow("start during a module wait refused") << A::ModuleWait << A::Starting << false;
    QTest::newRow("start over a running fetch refused") << A::Fetching << A::Starting << false;
    QTest::newRow("send over a measurement refused") << A::Measuring << A::SendingFirmware << false;
    QTest::newRow("send in the restart wait allowed")
        << A::RestartPending << A::SendingFirmware << true;
    // A send may begin while a restart is pending, so one that fails needs this way back;
    // otherwise the pending restart would be lost.
    QTest::newRow("failed send back to the restart wait allowed")
        << A::SendingFirmware << A::RestartPending << true;
    QTest::newRow("restart from its wait allowed") << A::RestartPending << A::Starting << true;
}

void WindowPartsTest::sessionMoves() {
    QFETCH(Activity, from);
    QFETCH(Activity, to);
    QFETCH(bool, allowed);
    // The rule is static and is asked without an account, so no state has to be built up and no
    // refusal is counted.
    QCOMPARE(SessionAccount::activityMoveAllowed(from, to), allowed);
}

void WindowPartsTest::failedSendGoesBackToTheRestartWait() {
    SessionAccount account;
    QVERIFY(account.moveActivity(Activity::RestartPending));
    QVERIFY(account.moveActivity(Activity::SendingFirmware));
    // The account remembers which activity the send displaced, so the caller need not keep it.
    QCOMPARE(account.interrupted(), Activity::RestartPending);
    // The restart that falls due during the send is refused, loudly, and changes nothing.
    QTest::ignoreMessage(QtWarningMsg,
                         "session: activity move refused: SendingFirmware -> Starting");
    QVERIFY(!account.moveActivity(Activity::Starting));
    QCOMPARE(account.activity(), Activity::SendingFirmware);
    // Going back through interrupted() restores RestartPending, and from there the start refused a
    // moment ago is allowed.
    QVERIFY(account.moveActivity(account.interrupted()));
    QVERIFY(account.moveActivity(Activity::Starting));
    // A link counted lost is told once.
    QVERIFY(account.moveLink(LinkState::Connected));
    QVERIFY(account.moveLink(LinkState::Lost, LossCause::AnswerNeverEnded));
    // Has to come before the call that warns, with the exact text; the test also fails if the
    // announced warning does not arrive.
    QTest::ignoreMessage(QtWarningMsg, "session: link move refused: Lost -> Lost");
    QVERIFY(!account.moveLink(LinkState::Lost, LossCause::NoAnswer));
    // The refused second loss must not replace the recorded cause, so AnswerNeverEnded stays and
    // NoAnswer is dropped.
    QCOMPARE(account.lossCause(), LossCause::AnswerNeverEnded);
    // Both refusals stay counted, whatever became of their warnings.
    QCOMPARE(account.refusals(), 2);
    // The later link refusal raises the count but leaves this text as it was.
    QCOMPARE(account.firstRefusal(), QString("activity SendingFirmware -> Starting"));
}

Q_DECLARE_METATYPE(LinkState)

namespace {

// A session owning a Communicator with no link, a poll and a wait dialog.
struct OwnedSession {
    // The body runs once all members are built, so the session can be handed its parts although it
    // is declared last.
    OwnedSession() { session.own({comm.get(), &poll, wait.get()}); }
    // Looks through the dialog's child timers, so it reports a running timer whichever step of the
    // wait started it.
    bool waitTimerRunning() const {
        const QList<QTimer*> timers = wait->findChildren<QTimer*>();
        return std::any_of(timers.begin(), timers.end(),
                           [](const QTimer* timer) { return timer->isActive(); });
    }
    // The order of the members matters: they are destroyed from the last up, so the session goes
    // before the parts it drives, and the dialog before the communicator it was given.
    const std::unique_ptr<Communicator> comm = std::make_unique<Communicator>();
    QTimer poll;
    const std::unique_ptr<Dialog_Wait> wait =
        std::make_unique<Dialog_Wait>(nullptr, comm.get(), waitForIPset);
    SessionAccount session;
};

} // namespace

// beats stands for the heartbeat and the poll together, since they start and stop by one rule: the
// link is connected and the activity leaves it free. closeExpected is true only in the rows for
// the firmware send and the module wait.
void WindowPartsTest::sessionRunsItsParts_data() {
    QTest::addColumn<LinkState>("link");
    QTest::addColumn<Activity>("activity");
    QTest::addColumn<bool>("beats");
    QTest::addColumn<bool>("closeExpected");
    using A = Activity;
    using L = LinkState;
    QTest::newRow("connected and idle: heartbeat and poll run") << L::Connected << A::Idle << true
                                                               << false;
    QTest::newRow("measuring: they run on") << L::Connected << A::Measuring << true << false;
    QTest::newRow("firmware send: nothing reaches the module")
        << L::Connected << A::SendingFirmware << false << true;
    QTest::newRow("module wait: the wait has the link") << L::Connected << A::ModuleWait << false
                                                        << true;
    QTest::newRow("lost: nothing asks a dead link") << L::Lost << A::Idle << false << false;
    QTest::newRow("disconnected") << L::Disconnected << A::Idle << false << false;
}

void WindowPartsTest::sessionRunsItsParts() {
    QFETCH(LinkState, link);
    QFETCH(Activity, activity);
    QFETCH(bool, beats);
    QFETCH(bool, closeExpected);
    OwnedSession owned;
    QVERIFY(owned.session.moveLink(LinkState::Connected));
    // Measuring is reached in two moves, Idle to Starting to Measuring; the other activities are
    // entered straight from Idle.
    if (activity == Activity::Measuring)
        QVERIFY(owned.session.moveActivity(Activity::Starting));
    if (activity != Activity::Idle)
        QVERIFY(owned.session.moveActivity(activity));
    // The link is moved last, so in the lost and disconnected rows the parts were already running
    // and have to be stopped by this move.
    if (link != LinkState::Connected)
        QVERIFY(owned.session.moveLink(link));
    QCOMPARE(owned.comm->heartbeatOn(), beats);
    QCOMPARE(owned.poll.isActive(), beats);
    QCOMPARE(owned.comm->isCloseExpected(), closeExpected);
    // Back to a connected, idle session: both run again by the same rule.
    if (link == LinkState::Connected && activity != Activity::Measuring) {
        // The link does not move here, so the change of activity alone has to start both again. In
        // the idle row this asks for Idle to Idle, which must be accepted, unlike Lost to Lost.
        QVERIFY(owned.session.moveActivity(Activity::Idle));
        QVERIFY(owned.comm->heartbeatOn());
        QVERIFY(owned.poll.isActive());
        QVERIFY(!owned.comm->isCloseExpected());
    }
}

void WindowPartsTest::leavingTheWaitStopsEveryTimer_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<LinkState>("linkTo");
    QTest::addColumn<bool>("newWait");
    QTest::newRow("version wait, link lost") << int(waitForModuleUpdata) << LinkState::Lost
                                             << false;
    QTest::newRow("version wait, disconnected")
        << int(waitForModuleUpdata) << LinkState::Disconnected << false;
    QTest::newRow("address wait, disconnected")
        << int(waitForIPset) << LinkState::Disconnected << false;
    // linkTo is not used in this row: the link stays connected and only the activity is entered
    // anew.
    QTest::newRow("version wait replaced by a new wait")
        << int(waitForModuleUpdata) << LinkState::Connected << true;
}

// The wait's first timer is pending when the session leaves it; a timer left running would
// query, reconnect or report later.
void WindowPartsTest::leavingTheWaitStopsEveryTimer() {
    QFETCH(int, mode);
    QFETCH(LinkState, linkTo);
    QFETCH(bool, newWait);
    OwnedSession owned;
    // Connected before the wait starts, so that an early report would be counted too.
    QSignalSpy reports(owned.wait.get(), &Dialog_Wait::updateResult);
    QVERIFY(owned.session.moveLink(LinkState::Connected));
    QVERIFY(owned.session.moveActivity(Activity::ModuleWait));
    owned.wait->startWait(waitModetyp(mode));
    // Without a timer running at this point, the check at the end would pass without proving
    // anything.
    QVERIFY(owned.waitTimerRunning());
    if (newWait) {
        // Entering ModuleWait from itself is allowed and still has to stop the old wait's timers,
        // though the activity does not change. No new wait is started here, so none may be running
        // afterwards.
        QVERIFY(owned.session.moveActivity(Activity::ModuleWait));
        QCOMPARE(owned.session.activity(), Activity::ModuleWait);
    } else {
        // Only the link is moved: the session has to end the module wait and return to Idle by
        // itself.
        QVERIFY(owned.session.moveLink(linkTo));
        QCOMPARE(owned.session.activity(), Activity::Idle);
    }
    QVERIFY(!owned.waitTimerRunning());
    // Holds on both ways: either the link is gone, or the module wait still keeps the heartbeat
    // off.
    QVERIFY(!owned.comm->heartbeatOn());
    // Leaving a wait is silent; a result signalled here would report on a wait that was abandoned.
    QCOMPARE(reports.count(), 0);
}

// QTEST_MAIN creates a QApplication, which the message box, table and dialog need; the guiless
// main would not do.
QTEST_MAIN(WindowPartsTest)
#include "tst_windowparts.moc"
