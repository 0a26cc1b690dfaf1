/*
 * Checks the exact bytes that the text builders of TAMREK_Protocol give for each query flag, and
 * that the command word is taken from the protocol's word table. The table rows hold callables, so
 * one test function can drive builders with different argument types. They share one protocol
 * object made before the first test, while the test that changes the word table works on its own.
 */
#include "protocols/tamrek/tamrek_protocol.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Builder = std::function<QByteArray(const TAMREK_Protocol&, quint32 flag)>;

// The VLAN id is filled although the setting text leaves it out: were it to slip in, the expected
// bytes would no longer match. Its letter shows that the id is treated as text.
param::IfconfigTyp network() {
    param::IfconfigTyp record;
    record.ip = "192.168.1.20";
    record.netmask = "255.255.255.0";
    record.gateway = "192.168.1.1";
    record.vlanid = "37a";
    return record;
}

// Each fixed-word builder, called with a record that holds something.
struct FixedWord {
    const char* word;
    Builder build;
};

// The arguments are deliberately not empty. A builder that added its argument to the word would
// fail, which an empty record could not show.
const FixedWord fixedWords[] = {
    {"ipreset", [](const TAMREK_Protocol& p, quint32 f) { return p.buildIpreset(f, "x y"); }},
    {"reboot", [](const TAMREK_Protocol& p, quint32 f) { return p.buildReboot(f, "now"); }},
    {"version",
     [](const TAMREK_Protocol& p, quint32 f) {
         return p.buildVersion(f, TK_param::VersionTyp{"V1.2", "2021-01-01"});
     }},
    {"apdtemp", [](const TAMREK_Protocol& p, quint32 f) { return p.buildApdtemp(f, 41.5f); }},
    {"cputemp", [](const TAMREK_Protocol& p, quint32 f) { return p.buildCputemp(f, 52.0f); }},
    {"wavelength",
     [](const TAMREK_Protocol& p, quint32 f) {
         return p.buildWavelength(f, TK_param::WavelengthTyp{{1310, 1550}});
     }},
    {"modulesn", [](const TAMREK_Protocol& p, quint32 f) { return p.buildModulesn(f, "SN01"); }},
    {"ldapdcfg", [](const TAMREK_Protocol& p, quint32 f) { return p.buildLdapdcfg(f, 9); }},
    {"savemerge", [](const TAMREK_Protocol& p, quint32 f) { return p.buildSavemerge(f, 1); }},
    {"rs232cali", [](const TAMREK_Protocol& p, quint32 f) { return p.buildRs232cali(f, 7); }},
};

} // namespace

// Needed to store a Builder in a test column, which goes through QVariant. It must stand at global
// scope, after the alias and before the first use as a column type.
Q_DECLARE_METATYPE(Builder)

class TestSerial : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void builderGivesItsText_data();
    void builderGivesItsText();
    void wordsComeFromTheWordMap();

private:
    // Made once in initTestCase and used by the rows through a const reference, so no row can
    // depend on what an earlier one did.
    std::unique_ptr<TAMREK_Protocol> protocol;
};

void TestSerial::initTestCase() { protocol = std::make_unique<TAMREK_Protocol>(); }

void TestSerial::builderGivesItsText_data() {
    QTest::addColumn<Builder>("build");
    QTest::addColumn<quint32>("flag");
    QTest::addColumn<QByteArray>("expected");

    // Flag 0 gives the setting with its values, 1 the bare word that asks for them, and 2 an empty
    // text. The same record is passed for each flag, so the flag alone decides.
    const Builder ifconfig = [](const TAMREK_Protocol& p, quint32 f) {
        return p.buildIfconfig(f, network());
    };
    // The gateway rides on "broadcast" and the VLAN id is left out: the firmware expects so.
    QTest::newRow("ifconfig setting")
        << ifconfig << 0u
        << QByteArray("ifconfig eth0 192.168.1.20 netmask 255.255.255.0 broadcast 192.168.1.1");
    QTest::newRow("ifconfig query") << ifconfig << 1u << QByteArray("ifconfig");
    QTest::newRow("ifconfig flag 2 is empty") << ifconfig << 2u << QByteArray();

    const Builder vlanid = [](const TAMREK_Protocol& p, quint32 f) {
        return p.buildVlanid(f, "37a");
    };
    // A null string still goes through the setting form: the word and its blank stay, giving
    // "vlanid " with nothing after it.
    const Builder emptyVlanid = [](const TAMREK_Protocol& p, quint32 f) {
        return p.buildVlanid(f, QString());
    };
    QTest::newRow("vlanid setting") << vlanid << 0u << QByteArray("vlanid 37a");
    QTest::newRow("vlanid setting keeps its blank without text")
        << emptyVlanid << 0u << QByteArray("vlanid ");
    QTest::newRow("vlanid query") << vlanid << 1u << QByteArray("vlanid");
    QTest::newRow("vlanid flag 2 is empty") << vlanid << 2u << QByteArray();

    for (const FixedWord& fixed : fixedWords) {
        // Unlike ifconfig and vlanid, these builders do not answer an unknown flag with an empty
        // text: 7 gives the same word as 0 and 1.
        for (quint32 flag : {0u, 1u, 7u})
            QTest::addRow("%s flag %u", fixed.word, flag)
                << fixed.build << flag << QByteArray(fixed.word);
    }
}

void TestSerial::builderGivesItsText() {
    QFETCH(Builder, build);
    QFETCH(quint32, flag);
    QFETCH(QByteArray, expected);

    const QByteArray text = build(*protocol, flag);
    QCOMPARE(text, expected);
    // The serial link sends the bytes as they are; a line end would end the command early.
    QVERIFY(!text.contains('\r'));
    QVERIFY(!text.contains('\n'));
}

void TestSerial::wordsComeFromTheWordMap() {
    // Builders must read their word from the map, so one table decides every text.
    const auto own = std::make_unique<TAMREK_Protocol>();
    // Indices 0, 1 and 11 are the places of ifconfig, vlanid and rs232cali. The replacements
    // differ from the usual words, so a word written directly into a builder would show.
    own->words[0] = "IFC";
    own->words[1] = "VL";
    own->words[11] = "CALI";
    QCOMPARE(own->buildIfconfig(1, network()), QByteArray("IFC"));
    // Nine characters cover "IFC eth0 ", the word and what directly follows it; the addresses are
    // checked in the table above.
    QCOMPARE(own->buildIfconfig(0, network()).left(9), QByteArray("IFC eth0 "));
    QCOMPARE(own->buildVlanid(0, "1"), QByteArray("VL 1"));
    QCOMPARE(own->buildRs232cali(0, 0), QByteArray("CALI"));
}

QTEST_GUILESS_MAIN(TestSerial)
#include "tst_serial.moc"
