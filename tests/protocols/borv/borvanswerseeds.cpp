/*
 * Builds named fuzz inputs, each a three-byte harness header in front of a well-formed answer. The
 * small set walks a table of plain query answers and then adds the cases that do not fit it:
 * acknowledgements, MINF in three sizes, binary files and traces, and USBMODE. The large set fills
 * the file and trace buffers as far as their counts allow. Header and answer must agree, since the
 * MINF bit decides how wide the count of a DAT answer is.
 */
#include "borvanswerseeds.h"

#include "bigendianbytes.h"
#include "borvanswerharness.h"
#include "protocols/borv/commandwords.h"
#include "protocols/borv/param.h"

namespace {

using W = CommandWords::Index;
constexpr quint8 setting = 0;
constexpr quint8 query = 1;

// The answer is kept without its line end, which line() adds when the seed is made.
struct QueryAnswer {
    W code;
    const char* answer;
};

// One well-formed query answer for every word whose answer is a run of fields.
constexpr QueryAnswer queryAnswers[] = {
    {W::LD, "LD 1"},
    {W::WLS, "WLS 1.550"},
    {W::ALA, "ALA 0,100,30"},
    {W::STP, "STP 0,5000,0,100,1"},
    {W::APR, "APR 1"},
    {W::THS, "THS 0.05"},
    {W::THR2, "THR2 -65.00"},
    {W::THF, "THF 5"},
    {W::IOR, "IOR 1.467700"},
    {W::BSL2, "BSL2 -79.44"},
    {W::SMPINF, "SMPINF 1,2.5"},
    {W::SRLV, "SRLV 2"},
    {W::HDFG, "HDFG 0"},
    {W::DATE2, "DATE2 2024,3,9,14,5,0,-8"},
    {W::NET, "NET 192.168.1.20,5000,255.255.255.0,192.168.1.1"},
    {W::CONNTM, "CONNTM 60"},
    {W::AUT, "AUT 3,12.5,0.8,45.2"},
    {W::AVE, "AVE 0,100,30"},
    {W::EVN2, "EVN2 1,1000.5,0.2,-50.1,0.3,1"},
    {W::SPLICE, "SPLICE 1000.5,900,950,1050,1100,0.2"},
    {W::REFLCT, "REFLCT 1,1000.5,-45.2"},
    {W::LOS2, "LOS2 100,2000,0.8"},
    {W::TLOS, "TLOS 100,2000,1.2"},
    {W::OFS, "OFS 12.5"},
    {W::STATUS, "STATUS 0"},
    {W::ERR, "ERR 0"},
    {W::WAV, "WAV 1"},
    {W::SMPPRM, "SMPPRM 16000,1,2,3,4,100"},
    {W::APDLD, "APDLD 12.5,3"},
    {W::SGLNK, "SGLNK 1,100,2"},
    {W::SLFTST, "SLFTST 0"},
    {W::DLMODE, "DLMODE 0"},
    {W::DWNLD, "DWNLD 0"},
};

// For text answers only. A binary answer must match its announced length exactly, so two more
// bytes would spoil it.
QByteArray line(const QByteArray& text) { return text + "\r\n"; }

} // namespace

QVector<BorvAnswerSeed> borvAnswerSeeds() {
    QVector<BorvAnswerSeed> seeds;
    auto add = [&](const QString& name, quint8 code, quint8 flag, bool sixFieldMinf,
                   const QByteArray& answer) {
        seeds.append({name, borvAnswerInput(code, flag, sixFieldMinf, answer)});
    };

    add("ack_wls", W::WLS, setting, false, line("ANS0"));
    // INI is answered by an acknowledgement even when it is sent as a query.
    add("ack_ini", W::INI, query, false, line("ANS0"));
    for (const QueryAnswer& seed : queryAnswers)
        add("query_" + QString::fromLatin1(CommandWords::listed[seed.code]).toLower(), seed.code,
            query, false, line(seed.answer));

    add("minf_6", W::MINF, query, false, line("MINF Maker,M1,none,SN001,00:11:22:33:44:55,1.0"));
    add("minf_8", W::MINF, query, false,
        line("MINF Maker,OTDR,H1,F2,S3,2024-01-02,2024-02-03,SN001"));
    add("minf_10", W::MINF, query, false,
        line("MINF Maker,OTDR,H1,F2,S3,2024-01-02,2024-02-03,SN001,U4,M5"));

    // The size 8 is given because the content has a zero byte after "Map"; without it the array
    // would end there.
    add("getfile_small", W::GETFILE, query, false,
        BigEndianBytes().u32(8).raw(QByteArray("Map\0abcd", 8)).bytes());
    // The flag true stands for a six-field MINF and so for a 16-bit count; the samples have 16
    // bits in both layouts.
    add("dat_16bit", W::DAT, query, true, BigEndianBytes().u16(4).samples(4, 1000).bytes());
    add("dat_32bit", W::DAT, query, false, BigEndianBytes().u32(4).samples(4, 1000).bytes());

    add("usbmode_tmc", W::USBMODE, query, false, line("usbmode TMC"));
    add("usbmode_com", W::USBMODE, query, false, line("usbmode COM"));
    add("usbmode_setting", W::USBMODE, setting, false, line("ANS0"));
    return seeds;
}

QVector<BorvAnswerSeed> borvLargeAnswerSeeds() {
    QByteArray file(int(param::GETFILE_Typ::capacity), '\0');
    file.replace(0, 4, QByteArray("Map\0", 4));
    for (int i = 4; i < file.size(); ++i)
        file[i] = char(i * 31 >> 4);
    // A 16-bit count ends at 65535, so the 16-bit seed is held to that below. Samples count up
    // from 1000 and wrap: number 64536, counted from 0, is 0 again.
    const auto samples16 = int(param::DAT_Typ::Trace16Typ::capacity);
    const auto samples32 = int(param::DAT_Typ::Trace32Typ::capacity);
    return {
        {"getfile_full", borvAnswerInput(W::GETFILE, query, false,
                                         BigEndianBytes().u32(quint32(file.size())).raw(file).bytes())},
        {"dat_16bit_full",
         borvAnswerInput(W::DAT, query, true,
                         BigEndianBytes().u16(quint16(qMin(samples16, 0xffff)))
                             .samples(qMin(samples16, 0xffff), 1000)
                             .bytes())},
        {"dat_32bit_full", borvAnswerInput(W::DAT, query, false,
                                           BigEndianBytes().u32(quint32(samples32))
                                               .samples(samples32, 1000)
                                               .bytes())},
    };
}
