/*
 * Checks the request bytes made by the BORV builders, using QtTest data tables. Each row carries a
 * function that calls one builder on a record set, and the row either gives the exact bytes
 * expected or comes from the shared builder list, over which one rule is run word by word. In
 * these calls flag 0 asks for the setting form and flag 1 for the query form; the other flags
 * tried must give empty bytes. One protocol object lasts the whole run, while the records are
 * remade before a row and the default locale is put back after it.
 */
#include "protocols/borv/borv_protocol.h"
#include "protocols/borv/commandwords.h"

#include <QLocale>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

// A request made from a heap record set; rows fill the fields they need first.
using Build = std::function<QByteArray(const BORV_Protocol&, param::CmdRecordsTyp&)>;
// One builder called with a chosen flag.
using BuildWithFlag =
    std::function<QByteArray(const BORV_Protocol&, quint32, const param::CmdRecordsTyp&)>;
// addColumn() and QFETCH store and check cells by meta-type, so both function types have to be
// declared here, at global scope and before their first use.
Q_DECLARE_METATYPE(Build)
Q_DECLARE_METATYPE(BuildWithFlag)

namespace {

// Decides which words must refuse flag 0: only the QueryOnly ones go into
// queryOnlyWordHasNoSettingForm().
enum class Forms { QueryAndSetting, QueryOnly };

// One entry of the builder list. The name becomes the row's tag and the index finds the word that
// a query must start with.
struct Builder {
    const char* name;
    quint32 index;
    Forms forms;
    // Takes the whole record set, so builders with different record types fit one signature; the
    // lambda picks the member.
    BuildWithFlag build;
};

// The word is used twice, as text for the row name and as the CommandWords constant, so the two
// cannot drift apart. BORV_BUILDER(LD, buildLd, ld, QueryAndSetting) gives "LD", CommandWords::LD,
// Forms::QueryAndSetting and a lambda calling p.buildLd(flag, r.ld).
#define BORV_BUILDER(word, method, member, forms)                                                  \
    Builder {                                                                                      \
#word, CommandWords::word, Forms::forms,                                                   \
            [](const BORV_Protocol& p, quint32 flag,                                               \
               const param::CmdRecordsTyp& r) { return p.method(flag, r.member); }                 \
    }

// Source of the rows for the three flag and word tests. A builder left out of this list is not
// covered by them, so a new one needs an entry with the right Forms value.
const std::vector<Builder>& everyBuilder() {
    static const std::vector<Builder> builders = {
        BORV_BUILDER(LD, buildLd, ld, QueryAndSetting),
        BORV_BUILDER(WLS, buildWls, wls, QueryAndSetting),
        BORV_BUILDER(ALA, buildAla, ala, QueryAndSetting),
        BORV_BUILDER(STP, buildStp, stp, QueryAndSetting),
        BORV_BUILDER(APR, buildApr, apr, QueryAndSetting),
        BORV_BUILDER(THS, buildThs, ths, QueryAndSetting),
        BORV_BUILDER(THR2, buildThr2, thr2, QueryAndSetting),
        BORV_BUILDER(THF, buildThf, thf, QueryAndSetting),
        BORV_BUILDER(IOR, buildIor, ior, QueryAndSetting),
        BORV_BUILDER(BSL2, buildBsl2, bsl2, QueryAndSetting),
        BORV_BUILDER(SMPINF, buildSmpinf, smpinf, QueryOnly),
        BORV_BUILDER(SRLV, buildSrlv, srlv, QueryAndSetting),
        BORV_BUILDER(GETFILE, buildGetfile, getfile, QueryOnly),
        BORV_BUILDER(HDFG, buildHdfg, hdfg, QueryAndSetting),
        BORV_BUILDER(DATE2, buildDate2, date2, QueryAndSetting),
        BORV_BUILDER(NET, buildNet, net, QueryAndSetting),
        BORV_BUILDER(MINF, buildMinf, minf, QueryOnly),
        BORV_BUILDER(CONNTM, buildConntm, conntm, QueryAndSetting),
        BORV_BUILDER(AUT, buildAut, aut, QueryOnly),
        BORV_BUILDER(DAT, buildDat, dat, QueryOnly),
        BORV_BUILDER(AVE, buildAve, ave, QueryOnly),
        BORV_BUILDER(EVN2, buildEvn2, evn2, QueryOnly),
        BORV_BUILDER(SPLICE, buildSplice, splice, QueryOnly),
        BORV_BUILDER(REFLCT, buildReflct, reflct, QueryOnly),
        BORV_BUILDER(LOS2, buildLos2, los2, QueryOnly),
        BORV_BUILDER(TLOS, buildTlos, tlos, QueryOnly),
        BORV_BUILDER(OFS, buildOfs, ofs, QueryAndSetting),
        BORV_BUILDER(STATUS, buildStatus, status, QueryOnly),
        BORV_BUILDER(ERR, buildErr, err, QueryOnly),
        BORV_BUILDER(WAV, buildWav, wav, QueryOnly),
        BORV_BUILDER(SMPPRM, buildSmpprm, smpprm, QueryAndSetting),
        BORV_BUILDER(APDLD, buildApdld, apdld, QueryAndSetting),
        BORV_BUILDER(SGLNK, buildSglnk, sglnk, QueryAndSetting),
        BORV_BUILDER(RDMV, buildRdmv, rdmv, QueryOnly),
        BORV_BUILDER(SLFTST, buildSlftst, slftst, QueryOnly),
        BORV_BUILDER(DLMODE, buildDlmode, dlmode, QueryAndSetting),
        BORV_BUILDER(USBMODE, buildUsbmode, usbmode, QueryAndSetting),
    };
    return builders;
}

#undef BORV_BUILDER

// Fills the current test's table from the list: with false each entry becomes a row, with true the
// entries that also have a setting form are skipped.
void addBuilderRows(bool queryOnlyWords) {
    QTest::addColumn<BuildWithFlag>("build");
    // Only queryNamesItsOwnWord() fetches this column, but each row still has to fill it.
    QTest::addColumn<quint32>("index");
    for (const Builder& builder : everyBuilder()) {
        if (queryOnlyWords && builder.forms != Forms::QueryOnly)
            continue;
        // Cells are streamed in the order the columns were added, build first and then index.
        QTest::newRow(builder.name) << builder.build << builder.index;
    }
}

// Rows whose arguments are floats; they run again under a comma-decimal locale.
void addFloatRows() {
    // The float nearest 1.55 lies just below it, at about 1.54999995, so the third decimal has to
    // come from rounding.
    QTest::newRow("wls micrometres with three decimals")
        << Build([](const BORV_Protocol& p, param::CmdRecordsTyp& r) {
               r.wls.wave.value = 1.55f;
               return p.buildWls(0, r.wls);
           })
        << QByteArray("WLS 1.550");
    // The float divisor matters: 1550 / 1000 in integers would be 1 and the text would read 1.000.
    QTest::newRow("wls 1550 nm divided down to micrometres")
        << Build([](const BORV_Protocol& p, param::CmdRecordsTyp& r) {
               r.wls.wave.value = 1550 / 1000.0f;
               return p.buildWls(0, r.wls);
           })
        << QByteArray("WLS 1.550");
    QTest::newRow("thr2 negative keeps sign and two decimals")
        << Build([](const BORV_Protocol& p, param::CmdRecordsTyp& r) {
               r.thr2.threshold.value = -65;
               return p.buildThr2(0, r.thr2);
           })
        << QByteArray("THR2 -65.00");
    // Six decimals are close to what a float can hold: the stored 1.4677 is off by less than
    // 0.0000001, which still prints as 1.467700.
    QTest::newRow("ior six decimals") << Build([](const BORV_Protocol& p, param::CmdRecordsTyp& r) {
        r.ior.threshold.value = 1.4677f;
        return p.buildIor(0, r.ior);
    }) << QByteArray("IOR 1.467700");
    // The float nearest -82.1 is about -82.0999985. Cutting after two decimals would give -82.09;
    // rounding gives -82.10.
    QTest::newRow("bsl2 float rounding gives -82.10")
        << Build([](const BORV_Protocol& p, param::CmdRecordsTyp& r) {
               r.bsl2.threshold.value = -82.1f;
               return p.buildBsl2(0, r.bsl2);
           })
        << QByteArray("BSL2 -82.10");
    // The five arguments all differ, so a swapped or missing field changes the text. Whole numbers
    // also get two decimals, as 2 becomes 2.00.
    QTest::newRow("splice query five arguments")
        << Build([](const BORV_Protocol& p, param::CmdRecordsTyp& r) {
               r.splice.eventLocation.value = 1.5f;
               r.splice.x1.value = 2;
               r.splice.x2.value = 3;
               r.splice.x3.value = 4;
               r.splice.x4.value = 5;
               r.splice.spliceLoss.value = 9; // an answer field, never sent
               return p.buildSplice(1, r.splice);
           })
        << QByteArray("SPLICE? 1.50,2.00,3.00,4.00,5.00");
    // LOS2 is a separate word with its own builder, so this text has to begin with TLOS and not
    // with the other word.
    QTest::newRow("tlos query uses its own word")
        << Build([](const BORV_Protocol& p, param::CmdRecordsTyp& r) {
               r.tlos.x1.value = 0.25f;
               r.tlos.x2.value = 12.5f;
               return p.buildTlos(1, r.tlos);
           })
        << QByteArray("TLOS? 0.25,12.50");
    // The order is apdVolt, then ldVolt; the values differ, so an exchange would show.
    QTest::newRow("apdld two voltages")
        << Build([](const BORV_Protocol& p, param::CmdRecordsTyp& r) {
               r.apdld.apdVolt.value = 45.5f;
               r.apdld.ldVolt.value = 3;
               return p.buildApdld(0, r.apdld);
           })
        << QByteArray("APDLD 45.50,3.00");
}

} // namespace

// QtTest runs initTestCase() once, then a _data slot ahead of the rows of its test, and init() and
// cleanup() around each row. Since a table is filled before init() has made the records for its
// rows, the row functions take protocol and records as arguments instead of holding on to them.
class TestRequests : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void buildsRequestText_data();
    void buildsRequestText();
    void decimalPointSurvivesCommaLocale_data();
    void decimalPointSurvivesCommaLocale();
    void unknownFlagGivesEmptyBytes_data();
    void unknownFlagGivesEmptyBytes();
    void queryOnlyWordHasNoSettingForm_data();
    void queryOnlyWordHasNoSettingForm();
    void queryNamesItsOwnWord_data();
    void queryNamesItsOwnWord();

private:
    // Kept out of the slots so that QtTest does not run it as a test of its own.
    void runRow();

    // The default locale as it was before any row changed it; cleanup() goes back to it.
    QLocale startLocale;
    // Shared by the rows, which see it as const and so call only const builders on it.
    std::unique_ptr<BORV_Protocol> protocol;
    // Replaced before each row, so a field set by one row cannot reach the next.
    std::unique_ptr<param::CmdRecordsTyp> records;
};

void TestRequests::initTestCase() {
    // Has to be read here, before the German locale is set by a later test.
    startLocale = QLocale();
    protocol = std::make_unique<BORV_Protocol>();
}

// Assigning the new set frees the one left from the row before.
void TestRequests::init() { records = std::make_unique<param::CmdRecordsTyp>(); }

// QtTest calls this after a failed row too, so a comma locale cannot leak into the rows that
// follow.
void TestRequests::cleanup() { QLocale::setDefault(startLocale); }

// Shared body of the two text tests. A failing QCOMPARE leaves only this function and not its
// caller, so callers should have nothing after it that relies on success.
void TestRequests::runRow() {
    QFETCH(Build, build);
    QFETCH(QByteArray, expected);
    const QByteArray text = build(*protocol, *records);
    QCOMPARE(text, expected);
}

// The columns must exist before the first row is added, and addFloatRows() adds rows only, so they
// are declared ahead of it.
void TestRequests::buildsRequestText_data() {
    QTest::addColumn<Build>("build");
    QTest::addColumn<QByteArray>("expected");
    addFloatRows();

    // No field is filled: this query is the word and a question mark, without arguments.
    QTest::newRow("wls query") << Build([](const BORV_Protocol& p, param::CmdRecordsTyp& r) {
        return p.buildWls(1, r.wls);
    }) << QByteArray("WLS?");
    // Appending the value as a char would send the byte 0x01; the request needs the digit 1, which
    // is 0x31.
    QTest::newRow("ld start is a digit not a raw byte")
        << Build([](const BORV_Protocol& p, param::CmdRecordsTyp& r) {
               r.ld.startEnd.value = 1;
               return p.buildLd(0, r.ld);
           })
        << QByteArray("LD 1");
    QTest::newRow("thf 5") << Build([](const BORV_Protocol& p, param::CmdRecordsTyp& r) {
        r.thf.threshold.value = 5;
        return p.buildThf(0, r.thf);
    }) << QByteArray("THF 5");
    // Read as a signed 8-bit number, 255 would come out as -1.
    QTest::newRow("thf 255 stays unsigned")
        << Build([](const BORV_Protocol& p, param::CmdRecordsTyp& r) {
               r.thf.threshold.value = 255;
               return p.buildThf(0, r.thf);
           })
        << QByteArray("THF 255");
    // ALA sends the mode and just one of its two other fields. Count and seconds are 100 and 30 in
    // these three rows, so the text shows which was picked: mode 0 takes the count.
    QTest::newRow("ala mode 0 sends the count")
        << Build([](const BORV_Protocol& p, param::CmdRecordsTyp& r) {
               r.ala.mode.value = 0;
               r.ala.count.value = 100;
               r.ala.sec.value = 30;
               return p.buildAla(0, r.ala);
           })
        << QByteArray("ALA 0,100");
    QTest::newRow("ala mode 1 sends the seconds")
        << Build([](const BORV_Protocol& p, param::CmdRecordsTyp& r) {
               r.ala.mode.value = 1;
               r.ala.count.value = 100;
               r.ala.sec.value = 30;
               return p.buildAla(0, r.ala);
           })
        << QByteArray("ALA 1,30");
    // Mode 2 follows mode 1, so the choice is between mode 0 and the rest tried here, not between
    // 0 and 1 alone.
    QTest::newRow("ala automatic mode sends the seconds")
        << Build([](const BORV_Protocol& p, param::CmdRecordsTyp& r) {
               r.ala.mode.value = 2;
               r.ala.count.value = 100;
               r.ala.sec.value = 30;
               return p.buildAla(0, r.ala);
           })
        << QByteArray("ALA 2,30");
    // Each mode goes before its own value, disRangeMode before disRange and pulseWidthMode before
    // pulseWidth, with samplingMode last. The numbers are sent without decimals.
    QTest::newRow("stp five arguments in order")
        << Build([](const BORV_Protocol& p, param::CmdRecordsTyp& r) {
               r.stp.disRangeMode.value = 0;
               r.stp.disRange.value = 5000;
               r.stp.pulseWidthMode.value = 0;
               r.stp.pulseWidth.value = 100;
               r.stp.samplingMode.value = 1;
               return p.buildStp(0, r.stp);
           })
        << QByteArray("STP 0,5000,0,100,1");
    // Month 3, day 9 and minute 5 go out without leading zeros, and the time difference comes last
    // with its minus sign.
    QTest::newRow("date2 negative time difference")
        << Build([](const BORV_Protocol& p, param::CmdRecordsTyp& r) {
               r.date2.year.value = 2024;
               r.date2.month.value = 3;
               r.date2.day.value = 9;
               r.date2.hour.value = 14;
               r.date2.minute.value = 5;
               r.date2.second.value = 0;
               r.date2.timeDifference.value = -8;
               return p.buildDate2(0, r.date2);
           })
        << QByteArray("DATE2 2024,3,9,14,5,0,-8");
    QTest::newRow("date2 positive time difference has no sign")
        << Build([](const BORV_Protocol& p, param::CmdRecordsTyp& r) {
               r.date2.year.value = 2025;
               r.date2.month.value = 12;
               r.date2.day.value = 31;
               r.date2.hour.value = 23;
               r.date2.minute.value = 59;
               r.date2.second.value = 58;
               r.date2.timeDifference.value = 8;
               return p.buildDate2(0, r.date2);
           })
        << QByteArray("DATE2 2025,12,31,23,59,58,8");
    // The record holds the port as text and as a number. They differ here, 5000 against 6000, so
    // the result proves that portValue is the one sent.
    QTest::newRow("net sends port value not port text")
        << Build([](const BORV_Protocol& p, param::CmdRecordsTyp& r) {
               r.net.ip = "192.168.1.10";
               r.net.port = "5000";
               r.net.portValue = 6000;
               r.net.netmask = "255.255.255.0";
               r.net.gateway = "192.168.1.1";
               return p.buildNet(0, r.net);
           })
        << QByteArray("NET 192.168.1.10,6000,255.255.255.0,192.168.1.1");
    // A query can carry an argument: it follows the question mark after one blank.
    QTest::newRow("evn2 query with event index")
        << Build([](const BORV_Protocol& p, param::CmdRecordsTyp& r) {
               r.evn2.eventNum.value = 3;
               return p.buildEvn2(1, r.evn2);
           })
        << QByteArray("EVN2? 3");
    // The index is filled in as for the query above, so a missing argument cannot be why the
    // result is empty. QCOMPARE treats null and empty byte arrays as equal.
    QTest::newRow("evn2 has no setting")
        << Build([](const BORV_Protocol& p, param::CmdRecordsTyp& r) {
               r.evn2.eventNum.value = 3;
               return p.buildEvn2(0, r.evn2);
           })
        << QByteArray();
    // The values 1 to 6 follow the order of the text, so any exchange of two fields breaks the
    // sequence.
    QTest::newRow("smpprm six values in order")
        << Build([](const BORV_Protocol& p, param::CmdRecordsTyp& r) {
               r.smpprm.samplingPoint.value = 1;
               r.smpprm.samplingGap.value = 2;
               r.smpprm.samplingAdd.value = 3;
               r.smpprm.samplingMul.value = 4;
               r.smpprm.intervalPoint.value = 5;
               r.smpprm.pulse.value = 6;
               return p.buildSmpprm(0, r.smpprm);
           })
        << QByteArray("SMPPRM 1,2,3,4,5,6");
    QTest::newRow("sglnk mixed widths")
        << Build([](const BORV_Protocol& p, param::CmdRecordsTyp& r) {
               r.sglnk.selAmp.value = 1;
               r.sglnk.firstRef.value = 100;
               r.sglnk.secondGain.value = 2;
               return p.buildSglnk(0, r.sglnk);
           })
        << QByteArray("SGLNK 1,100,2");
    // This word is sent in lower case and its argument is a name instead of a number: 0 gives TMC
    // and 1 gives COM.
    QTest::newRow("usbmode 0 is TMC") << Build([](const BORV_Protocol& p, param::CmdRecordsTyp& r) {
        r.usbmode.status.value = 0;
        return p.buildUsbmode(0, r.usbmode);
    }) << QByteArray("usbmode TMC");
    QTest::newRow("usbmode 1 is COM") << Build([](const BORV_Protocol& p, param::CmdRecordsTyp& r) {
        r.usbmode.status.value = 1;
        return p.buildUsbmode(0, r.usbmode);
    }) << QByteArray("usbmode COM");
    // The first value after the two named ones. No request may be made at all, not even the word
    // with its argument left out.
    QTest::newRow("usbmode 2 has no name")
        << Build([](const BORV_Protocol& p, param::CmdRecordsTyp& r) {
               r.usbmode.status.value = 2;
               return p.buildUsbmode(0, r.usbmode);
           })
        << QByteArray();
    QTest::newRow("usbmode 255 has no name")
        << Build([](const BORV_Protocol& p, param::CmdRecordsTyp& r) {
               r.usbmode.status.value = 255;
               return p.buildUsbmode(0, r.usbmode);
           })
        << QByteArray();
    // Unlike the other queries here, this one has no question mark, which is why
    // queryNamesItsOwnWord() handles it apart.
    QTest::newRow("usbmode query is the bare word")
        << Build([](const BORV_Protocol& p, param::CmdRecordsTyp& r) {
               return p.buildUsbmode(1, r.usbmode);
           })
        << QByteArray("usbmode");
}

void TestRequests::buildsRequestText() { runRow(); }

// Each test has its own table, so the columns are declared again before the shared rows are added.
void TestRequests::decimalPointSurvivesCommaLocale_data() {
    QTest::addColumn<Build>("build");
    QTest::addColumn<QByteArray>("expected");
    addFloatRows();
}

void TestRequests::decimalPointSurvivesCommaLocale() {
    QLocale::setDefault(QLocale(QLocale::German));
    // Proves that the comma locale is really in force; without this the row could pass under a
    // locale that prints a point anyway.
    QCOMPARE(QLocale().toString(1.5, 'f', 1), QString("1,5"));
    runRow();
}

void TestRequests::unknownFlagGivesEmptyBytes_data() { addBuilderRows(false); }

// Covers each listed builder, with or without a setting form.
void TestRequests::unknownFlagGivesEmptyBytes() {
    QFETCH(BuildWithFlag, build);
    // Values a setting would send, so only the flag can make the result empty.
    records->ld.startEnd.value = 1;
    records->usbmode.status.value = 1;
    // 2 is the first value after the two known flags and 0xFFFFFFFF the largest a quint32 holds,
    // so both ends of the unknown range are tried.
    QVERIFY(build(*protocol, 2, *records).isEmpty());
    QVERIFY(build(*protocol, 0xFFFFFFFFu, *records).isEmpty());
}

void TestRequests::queryOnlyWordHasNoSettingForm_data() { addBuilderRows(true); }

// The records stay as init() made them. Words that do have a setting form are kept out by the
// table, since flag 0 should give them text.
void TestRequests::queryOnlyWordHasNoSettingForm() {
    QFETCH(BuildWithFlag, build);
    QVERIFY(build(*protocol, 0, *records).isEmpty());
}

void TestRequests::queryNamesItsOwnWord_data() { addBuilderRows(false); }

// Compares the start of each query with the protocol's own word list, which catches a builder that
// uses its neighbour's word.
void TestRequests::queryNamesItsOwnWord() {
    QFETCH(BuildWithFlag, build);
    QFETCH(quint32, index);
    const QByteArray query = build(*protocol, 1, *records);
    // The general rule below expects a question mark, so this word is compared whole and the row
    // ends here.
    if (index == CommandWords::USBMODE) {
        QCOMPARE(query, QByteArray("usbmode"));
        return;
    }
    // Must come before at(), which requires an index inside the list.
    QVERIFY(index < quint32(protocol->commandWords.size()));
    // For WLS the head is "WLS?". Including the question mark keeps a longer word with the same
    // beginning from passing.
    const QByteArray head = protocol->commandWords.at(int(index)).toLatin1() + '?';
    // Either the bare query or a query followed by a blank and its arguments.
    QVERIFY2(query == head || query.startsWith(head + ' '), query.constData());
}

QTEST_GUILESS_MAIN(TestRequests)
#include "tst_requests.moc"
