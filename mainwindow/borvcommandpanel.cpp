/*
 * Turns the widgets of the BORV dock into command texts and queues them. The constructor finds
 * each row's widgets by object name, writes the first texts and connects the signals. A widget
 * change then reaches a slot that calls compose() with the row's command index; the composer
 * stored there reads the widgets through a RowInput, fills a record and lets the family's builder
 * format it. Enqueue_BORV queues what the text box holds at the click. Rows, start texts and
 * composers are all found by the same command index, so their orders must stay in step.
 */
#include "mainwindow/borvcommandpanel.h"

#include "link/communicator.h"
#include "mainwindow/panelwiring.h"
#include "protocols/borv/commandwords.h"
#include "ui_qtmodule.h"

#include <array>
#include <iterator>

namespace {

using Word = CommandWords::Index;

// Rows on each page of the dock, first page first. The sum 11 + 3 + 4 + 9 + 3 + 4 + 5 = 39 has to
// equal CommandWords::USBMODE, because a row's place in the running count is its command index.
// The first row of the second page, for example, is index 11, the "SRLV?" row.
constexpr int pageRows[] = {11, 3, 4, 9, 3, 4, 5};

// What a composer reads: the row's widgets, the builders and the window's option tables.
class RowInput {
public:
    // Keeps references only, so it must not outlive the form, the family or the tables. compose()
    // makes a fresh one for each call, and that is also what sets the complete flag back to true.
    RowInput(const Ui_QTmodule& form, const BORV_Protocol& family, const param& tables,
             quint32 queryFlag)
        : ui(form), borv(family), options(tables), flag(queryFlag) {}

    // Entry of an option table at the box's current index.
    template <std::size_t N>
    quint32 pick(const std::array<quint32, N>& table, const QComboBox* box) {
        // currentIndex() is -1 when nothing is selected, and the size test covers a box with more
        // items than its table. Both cases withdraw the whole text instead of sending a
        // neighbouring entry.
        const int index = box->currentIndex();
        if (index < 0 || std::size_t(index) >= N)
            return refuse();
        return table[std::size_t(index)];
    }

    // For boxes whose position is itself the value to send. Only the missing selection, -1, is
    // refused; the upper end is set by the number of items in the box.
    quint32 index(const QComboBox* box) {
        const int current = box->currentIndex();
        return current < 0 ? refuse() : quint32(current);
    }

    // A value the record cannot hold: composing it would send another value.
    quint32 refuse() {
        // Nothing sets the flag back, so one bad value anywhere in a record is enough to empty the
        // text, whatever the later picks give. The 0 only lets the composer run on to done(),
        // which drops the result.
        complete = false;
        return 0;
    }

    // The composed text, or none when a value was missing or out of the record's reach.
    QByteArray done(const QByteArray& text) const { return complete ? text : QByteArray(); }

    const Ui_QTmodule& ui;
    const BORV_Protocol& borv;
    const param& options;
    // The position of the row's query box, handed unchanged to the builder as its first argument.
    const quint32 flag;

private:
    bool complete = true;
};

// Box texts such as "16" are the numbers themselves; anything else counts as 0.
quint32 textNumber(const QString& text) {
    // Unlike pick(), a text that is no number does not stop the composing: "80a" puts 0 in its
    // field and the other fields keep their values. A number too large for 32 bits also counts as
    // 0.
    bool ok = false;
    const uint value = text.toUInt(&ok);
    return ok ? value : 0;
}

// A float keeps about seven significant digits: 1234567.89 becomes 1234567.875.
float single(const QDoubleSpinBox* box) { return float(box->value()); }

// The wavelength, range and pulse boxes send what their items say; the model's option tables
// at the same positions hold other values (1625 nm then 0, 1 km first, 5 ns first), which
// would send a setting the user never chose.
constexpr std::array<quint32, 2> waveItems{{1310, 1550}};
// The order must follow the items of comboBox1_3_3: position 0 gives 5000 and position 7 gives
// 400000. An item added to the box but not here makes pick() refuse, and the row's text comes out
// empty.
constexpr std::array<quint32, 8> rangeItems{
    {5000, 10000, 25000, 50000, 100000, 200000, 250000, 400000}};
// Tied to the items of comboBox1_3_5 in the same way.
constexpr std::array<quint32, 8> pulseItems{{10, 30, 100, 300, 1000, 3000, 10000, 20000}};

using Composer = QByteArray (*)(RowInput&);

// One composer per command index; none for rows whose text never changes.
std::array<Composer, CommandWords::USBMODE> makeComposers() {
    // The braces set every entry to null, which compose() tests for, so a row left out below keeps
    // its start text. The lambdas must capture nothing, since only then do they convert to the
    // plain function pointer Composer; all they need comes in through RowInput.
    std::array<Composer, CommandWords::USBMODE> c{};
    // The shape shared by the composers: fill a record, build the text, pass it through done().
    // The builder runs even after a refusal and its text is dropped afterwards, so every pick()
    // has to come before done() looks at the flag.
    c[Word::LD] = [](RowInput& in) {
        param::LD_Typ r;
        // The tables hold 32-bit entries; one sent as a byte must not exceed 255, or the cast
        // would change it.
        r.startEnd.value = quint8(in.pick(in.options.startEndOptions, in.ui.comboBox1_0_2));
        return in.done(in.borv.buildLd(in.flag, r));
    };
    c[Word::WLS] = [](RowInput& in) {
        param::WLS_Typ r;
        // The items are in nanometres and the record takes thousandths of that number: 1550
        // becomes 1.55. The float divisor keeps the fraction, which an integer division would cut
        // to 1.
        r.wave.value = float(in.pick(waveItems, in.ui.comboBox1_1_2)) / 1000.0f;
        return in.done(in.borv.buildWls(in.flag, r));
    };
    c[Word::ALA] = [](RowInput& in) {
        param::ALA_Typ r;
        r.mode.value = quint8(in.pick(in.options.aveModeOptions, in.ui.comboBox1_2_2));
        r.count.value = quint32(in.ui.spinBox1_2_3->value());
        // The row has one spin box for both fields, so a builder that reads either of them finds
        // the user's number.
        r.sec.value = r.count.value;
        return in.done(in.borv.buildAla(in.flag, r));
    };
    // The three modes come from the model's option tables, the range and the pulse from the item
    // tables above. Range position 2 and pulse position 3 put 25000 and 300 in the record. All
    // five boxes need a selection, or the whole text is empty.
    c[Word::STP] = [](RowInput& in) {
        param::STP_Typ r;
        r.disRangeMode.value = quint8(in.pick(in.options.rangeModeOptions, in.ui.comboBox1_3_2));
        r.disRange.value = in.pick(rangeItems, in.ui.comboBox1_3_3);
        r.pulseWidthMode.value = quint8(in.pick(in.options.pulseModeOptions, in.ui.comboBox1_3_4));
        r.pulseWidth.value = in.pick(pulseItems, in.ui.comboBox1_3_5);
        r.samplingMode.value = quint8(in.pick(in.options.samplingModeOptions, in.ui.comboBox1_3_6));
        return in.done(in.borv.buildStp(in.flag, r));
    };
    c[Word::APR] = [](RowInput& in) {
        param::APR_Typ r;
        r.mode.value = quint8(in.pick(in.options.aprOptions, in.ui.comboBox1_4_2));
        return in.done(in.borv.buildApr(in.flag, r));
    };
    c[Word::THS] = [](RowInput& in) {
        param::THS_Typ r;
        r.threshold.value = single(in.ui.doubleSpinBox1_5_2);
        return in.done(in.borv.buildThs(in.flag, r));
    };
    c[Word::THR2] = [](RowInput& in) {
        param::THR2_Typ r;
        r.threshold.value = single(in.ui.doubleSpinBox1_6_2);
        return in.done(in.borv.buildThr2(in.flag, r));
    };
    c[Word::THF] = [](RowInput& in) {
        param::THF_Typ r;
        // Goes in as one byte without a refusal, so it relies on the spin box's range staying
        // within 0 to 255.
        r.threshold.value = quint8(in.ui.spinBox1_7_2->value());
        return in.done(in.borv.buildThf(in.flag, r));
    };
    c[Word::IOR] = [](RowInput& in) {
        param::IOR_Typ r;
        r.threshold.value = single(in.ui.doubleSpinBox1_8_2);
        return in.done(in.borv.buildIor(in.flag, r));
    };
    c[Word::BSL2] = [](RowInput& in) {
        param::BSL2_Typ r;
        r.threshold.value = single(in.ui.doubleSpinBox1_9_2);
        return in.done(in.borv.buildBsl2(in.flag, r));
    };
    c[Word::SRLV] = [](RowInput& in) {
        param::SRLV_Typ r;
        r.level.value = quint8(in.pick(in.options.srlvOptions, in.ui.comboBox2_0_2));
        return in.done(in.borv.buildSrlv(in.flag, r));
    };
    c[Word::GETFILE] = [](RowInput& in) {
        // The builder reads nothing of the record, and a fresh one would be a megabyte.
        return in.done(in.borv.buildGetfile(in.flag, in.options.setRecords.getfile));
    };
    c[Word::HDFG] = [](RowInput& in) {
        param::HDFG_Typ r;
        r.value.value = quint8(in.pick(in.options.hdfgOptions, in.ui.comboBox2_2_2));
        return in.done(in.borv.buildHdfg(in.flag, r));
    };
    c[Word::DATE2] = [](RowInput& in) {
        const QDate date = in.ui.dateEdit3_0_2->date();
        const QTime time = in.ui.timeEdit3_0_3->time();
        param::DATE2_Typ r;
        r.year.value = quint32(date.year());
        r.month.value = quint8(date.month());
        r.day.value = quint8(date.day());
        r.hour.value = quint8(time.hour());
        r.minute.value = quint8(time.minute());
        r.second.value = quint8(time.second());
        // Signed, so a negative difference survives; the field's cast holds -128 to 127.
        r.timeDifference.value = qint8(in.ui.spinBox3_0_4->value());
        return in.done(in.borv.buildDate2(in.flag, r));
    };
    // The addresses go into the record as the text stands and only the port becomes a number. The
    // triggers fire on each edit, so the row shows a half-typed address until the user has
    // finished it.
    c[Word::NET] = [](RowInput& in) {
        param::IP_SettingTyp r;
        r.ip = in.ui.comboBox3_1_2->currentText();
        r.portValue = textNumber(in.ui.comboBox3_1_3->currentText());
        r.netmask = in.ui.comboBox3_1_4->currentText();
        r.gateway = in.ui.comboBox3_1_5->currentText();
        return in.done(in.borv.buildNet(in.flag, r));
    };
    c[Word::CONNTM] = [](RowInput& in) {
        param::CONNTM_Typ r;
        r.sec.value = quint32(in.ui.spinBox3_3_2->value());
        return in.done(in.borv.buildConntm(in.flag, r));
    };
    c[Word::DAT] = [](RowInput& in) {
        // The range and interval widgets have no place in the query; the record is not read.
        return in.done(in.borv.buildDat(in.flag, in.options.setRecords.dat));
    };
    c[Word::EVN2] = [](RowInput& in) {
        param::EVN2_Typ r;
        // Kept as an int so that the limit is tested on the full number, before the narrowing to a
        // byte.
        const int event = in.ui.spinBox4_3_2->value();
        // The record holds one byte; event 300 must not go out as event 44.
        r.eventNum.value = event <= 0xff ? quint8(event) : quint8(in.refuse());
        return in.done(in.borv.buildEvn2(in.flag, r));
    };
    // A spin box always holds a number, so this row and the next four, which read spin boxes only,
    // have nothing to refuse.
    c[Word::SPLICE] = [](RowInput& in) {
        param::SPLICE_Typ r;
        r.eventLocation.value = single(in.ui.doubleSpinBox4_4_2);
        r.x1.value = single(in.ui.doubleSpinBox4_4_3);
        r.x2.value = single(in.ui.doubleSpinBox4_4_4);
        r.x3.value = single(in.ui.doubleSpinBox4_4_5);
        r.x4.value = single(in.ui.doubleSpinBox4_4_6);
        return in.done(in.borv.buildSplice(in.flag, r));
    };
    c[Word::REFLCT] = [](RowInput& in) {
        param::REFLCT_Typ r;
        r.eventNum.value = single(in.ui.doubleSpinBox4_5_2);
        r.peakLocation.value = single(in.ui.doubleSpinBox4_5_3);
        return in.done(in.borv.buildReflct(in.flag, r));
    };
    c[Word::LOS2] = [](RowInput& in) {
        param::LOS2_Typ r;
        r.x1.value = single(in.ui.doubleSpinBox4_6_2);
        r.x2.value = single(in.ui.doubleSpinBox4_6_3);
        return in.done(in.borv.buildLos2(in.flag, r));
    };
    // Takes a pair of x values as LOS2 does, but from its own row's boxes, so a change in one row
    // leaves the other's text alone.
    c[Word::TLOS] = [](RowInput& in) {
        param::TLOS_Typ r;
        r.x1.value = single(in.ui.doubleSpinBox4_7_2);
        r.x2.value = single(in.ui.doubleSpinBox4_7_3);
        return in.done(in.borv.buildTlos(in.flag, r));
    };
    c[Word::OFS] = [](RowInput& in) {
        param::OFS_Typ r;
        r.relativeDis.value = single(in.ui.doubleSpinBox4_8_2);
        return in.done(in.borv.buildOfs(in.flag, r));
    };
    // The first three values are spin box numbers, the last three are read from the item texts.
    // Reordering the items of those three boxes changes nothing, but rewording one, say from "16"
    // to "16 x", would put 0 in the record.
    c[Word::SMPPRM] = [](RowInput& in) {
        param::SMPPRM_Typ r;
        r.samplingPoint.value = quint32(in.ui.spinBox6_0_2->value());
        r.samplingGap.value = quint32(in.ui.spinBox6_0_3->value());
        r.samplingAdd.value = quint32(in.ui.spinBox6_0_4->value());
        r.samplingMul.value = textNumber(in.ui.comboBox6_0_5->currentText());
        r.intervalPoint.value = textNumber(in.ui.comboBox6_0_6->currentText());
        r.pulse.value = textNumber(in.ui.comboBox6_0_7->currentText());
        return in.done(in.borv.buildSmpprm(in.flag, r));
    };
    c[Word::APDLD] = [](RowInput& in) {
        param::APDLD_Typ r;
        r.apdVolt.value = single(in.ui.doubleSpinBox6_1_2);
        r.ldVolt.value = single(in.ui.doubleSpinBox6_1_3);
        return in.done(in.borv.buildApdld(in.flag, r));
    };
    // Here the item positions are the values sent, so the order of the items in the form is part
    // of the command: an item inserted at the top would raise every later value by one.
    c[Word::SGLNK] = [](RowInput& in) {
        param::SGLNK_Typ r;
        r.selAmp.value = quint8(in.index(in.ui.comboBox6_2_2));
        r.firstRef.value = in.index(in.ui.comboBox6_2_3);
        r.secondGain.value = quint8(in.index(in.ui.comboBox6_2_4));
        return in.done(in.borv.buildSglnk(in.flag, r));
    };
    c[Word::DLMODE] = [](RowInput& in) {
        param::DLMODE_Typ r;
        // The position is the value here too: the second item sends 1.
        r.value.value = quint8(in.index(in.ui.comboBox7_3_2));
        return in.done(in.borv.buildDlmode(in.flag, r));
    };
    return c;
}

// Filled once at program start and constant afterwards. makeComposers() only stores function
// pointers and reads no other global object, so the order of static initialisation does not matter
// to it.
const std::array<Composer, CommandWords::USBMODE> composers = makeComposers();

// Start texts by command index; none where the text is formed from the row's widgets.
constexpr const char* startTexts[] = {
    "LD?",    "WLS?",    "ALA?",    "STP?",    "APR?",     "THS?",    "THR2?",   "THF?",
    "IOR?",   "BSL2?",   "SMPINF?", "SRLV?",   "GETFILE?", "HDFG?",   "DATE2?",  "NET?",
    "MINF?",  "CONNTM?", "AUT?",    "DAT?",    "AVE?",     nullptr,   nullptr,   nullptr,
    nullptr,  nullptr,   "OFS?",    "STATUS?", "ERR?",     "WAV?",    "SMPPRM?", "APDLD?",
    "SGLNK?", "RDMV?",   "INI",     "RST",     "SLFTST?",  "DLMODE?", "DWNLD?",
};
// Catches a missing or an extra text, but not two that changed places. The null entries are
// indices 21 to 25, and each of them needs a composer, or its row would start without a text.
static_assert(std::size(startTexts) == CommandWords::USBMODE, "one start text per row");

// Text variants of the change signals stand where a slot takes a QString.
constexpr PanelTrigger triggers[] = {
    {"comboBox1_0_1", "activated(int)", "StartEnd_Measure(int)"},
    {"comboBox1_0_2", "activated(int)", "StartEnd_Measure(int)"},
    {"comboBox1_1_1", "activated(int)", "SetCheck_Wave(int)"},
    {"comboBox1_1_2", "activated(int)", "SetCheck_Wave(int)"},
    {"comboBox1_2_1", "activated(int)", "SetCheck_AveMode(int)"},
    {"comboBox1_2_2", "activated(int)", "SetCheck_AveMode(int)"},
    {"spinBox1_2_3", "valueChanged(int)", "SetCheck_AveMode(int)"},
    {"comboBox1_3_1", "activated(int)", "SetCheck_MeasureParam(int)"},
    {"comboBox1_3_2", "activated(int)", "SetCheck_MeasureParam(int)"},
    {"comboBox1_3_3", "activated(int)", "SetCheck_MeasureParam(int)"},
    {"comboBox1_3_4", "activated(int)", "SetCheck_MeasureParam(int)"},
    {"comboBox1_3_5", "activated(int)", "SetCheck_MeasureParam(int)"},
    {"comboBox1_3_6", "activated(int)", "SetCheck_MeasureParam(int)"},
    {"comboBox1_4_1", "activated(int)", "SetCheck_LA(int)"},
    {"comboBox1_4_2", "activated(int)", "SetCheck_LA(int)"},
    {"comboBox1_5_1", "textActivated(QString)", "SetCheck_LT(QString)"},
    {"doubleSpinBox1_5_2", "textChanged(QString)", "SetCheck_LT(QString)"},
    {"comboBox1_6_1", "textActivated(QString)", "SetCheck_RT(QString)"},
    {"doubleSpinBox1_6_2", "textChanged(QString)", "SetCheck_RT(QString)"},
    {"comboBox1_7_1", "activated(int)", "SetCheck_ET(int)"},
    {"spinBox1_7_2", "valueChanged(int)", "SetCheck_ET(int)"},
    {"comboBox1_8_1", "textActivated(QString)", "SetCheck_IOR(QString)"},
    {"doubleSpinBox1_8_2", "textChanged(QString)", "SetCheck_IOR(QString)"},
    {"comboBox1_9_1", "textActivated(QString)", "SetCheck_SC(QString)"},
    {"doubleSpinBox1_9_2", "textChanged(QString)", "SetCheck_SC(QString)"},
    {"comboBox2_0_1", "activated(int)", "SetCheck_SorFile(int)"},
    {"comboBox2_0_2", "activated(int)", "SetCheck_SorFile(int)"},
    {"comboBox2_1_1", "activated(int)", "Get_SorFile(int)"},
    {"comboBox2_2_1", "activated(int)", "SetCheck_Flag(int)"},
    {"comboBox2_2_2", "activated(int)", "SetCheck_Flag(int)"},
    {"comboBox3_0_1", "textActivated(QString)", "SetCheck_DateAndTime(QString)"},
    {"dateEdit3_0_2", "dateChanged(QDate)", "SetCheck_DateAndTime(QDate)"},
    {"timeEdit3_0_3", "timeChanged(QTime)", "SetCheck_DateAndTime(QTime)"},
    {"spinBox3_0_4", "textChanged(QString)", "SetCheck_DateAndTime(QString)"},
    {"comboBox3_1_1", "textActivated(QString)", "SetCheck_Network(QString)"},
    {"comboBox3_1_2", "editTextChanged(QString)", "SetCheck_Network(QString)"},
    {"comboBox3_1_3", "editTextChanged(QString)", "SetCheck_Network(QString)"},
    {"comboBox3_1_4", "editTextChanged(QString)", "SetCheck_Network(QString)"},
    {"comboBox3_1_5", "editTextChanged(QString)", "SetCheck_Network(QString)"},
    {"comboBox3_3_1", "activated(int)", "SetCheck_TCP_Timeout(int)"},
    {"spinBox3_3_2", "valueChanged(int)", "SetCheck_TCP_Timeout(int)"},
    {"doubleSpinBox4_1_2", "textChanged(QString)", "Read_CurveData(QString)"},
    {"doubleSpinBox4_1_3", "textChanged(QString)", "Read_CurveData(QString)"},
    {"spinBox4_1_4", "textChanged(QString)", "Read_CurveData(QString)"},
    {"comboBox4_1_5", "textActivated(QString)", "Read_CurveData(QString)"},
    {"comboBox4_3_1", "activated(int)", "Read_Event(int)"},
    {"spinBox4_3_2", "valueChanged(int)", "Read_Event(int)"},
    {"comboBox4_4_1", "textActivated(QString)", "Cal_FivePointMethodLoss(QString)"},
    {"doubleSpinBox4_4_2", "textChanged(QString)", "Cal_FivePointMethodLoss(QString)"},
    {"doubleSpinBox4_4_3", "textChanged(QString)", "Cal_FivePointMethodLoss(QString)"},
    {"doubleSpinBox4_4_4", "textChanged(QString)", "Cal_FivePointMethodLoss(QString)"},
    {"doubleSpinBox4_4_5", "textChanged(QString)", "Cal_FivePointMethodLoss(QString)"},
    {"doubleSpinBox4_4_6", "textChanged(QString)", "Cal_FivePointMethodLoss(QString)"},
    {"comboBox4_5_1", "textActivated(QString)", "Cal_Reflectance(QString)"},
    {"doubleSpinBox4_5_2", "textChanged(QString)", "Cal_Reflectance(QString)"},
    {"doubleSpinBox4_5_3", "textChanged(QString)", "Cal_Reflectance(QString)"},
    {"comboBox4_6_1", "textActivated(QString)", "Cal_TowPointMethodLoss(QString)"},
    {"doubleSpinBox4_6_2", "textChanged(QString)", "Cal_TowPointMethodLoss(QString)"},
    {"doubleSpinBox4_6_3", "textChanged(QString)", "Cal_TowPointMethodLoss(QString)"},
    {"comboBox4_7_1", "textActivated(QString)", "Cal_x1x2Loss(QString)"},
    {"doubleSpinBox4_7_2", "textChanged(QString)", "Cal_x1x2Loss(QString)"},
    {"doubleSpinBox4_7_3", "textChanged(QString)", "Cal_x1x2Loss(QString)"},
    {"comboBox4_8_1", "textActivated(QString)", "Set_UOD_Length(QString)"},
    {"doubleSpinBox4_8_2", "textChanged(QString)", "Set_UOD_Length(QString)"},
    {"comboBox6_0_1", "activated(int)", "SetCheck_SamplingParam(int)"},
    {"spinBox6_0_2", "valueChanged(int)", "SetCheck_SamplingParam(int)"},
    {"spinBox6_0_3", "valueChanged(int)", "SetCheck_SamplingParam(int)"},
    {"spinBox6_0_4", "valueChanged(int)", "SetCheck_SamplingParam(int)"},
    {"comboBox6_0_5", "activated(int)", "SetCheck_SamplingParam(int)"},
    {"comboBox6_0_6", "activated(int)", "SetCheck_SamplingParam(int)"},
    {"comboBox6_0_7", "activated(int)", "SetCheck_SamplingParam(int)"},
    {"comboBox6_1_1", "textActivated(QString)", "SetCheck_APD_LD(QString)"},
    {"doubleSpinBox6_1_2", "textChanged(QString)", "SetCheck_APD_LD(QString)"},
    {"doubleSpinBox6_1_3", "textChanged(QString)", "SetCheck_APD_LD(QString)"},
    {"comboBox6_2_1", "activated(int)", "SetCheck_SignalLink(int)"},
    {"comboBox6_2_2", "activated(int)", "SetCheck_SignalLink(int)"},
    {"comboBox6_2_3", "activated(int)", "SetCheck_SignalLink(int)"},
    {"comboBox6_2_4", "activated(int)", "SetCheck_SignalLink(int)"},
    {"comboBox7_3_1", "activated(int)", "SwitchModuleMode(int)"},
    {"comboBox7_3_2", "activated(int)", "SwitchModuleMode(int)"},
    {"comboBox7_4_1", "activated(int)", "UpdataModule(int)"},
};

// qobject_cast gives null when the widget is of another class than the row expects. The rows are
// used as if all their widgets were found, so the object names and classes in the form are a
// precondition of this panel.
template <typename T> T* rowWidget(const QWidget* dock, const QString& name) {
    return qobject_cast<T*>(panelWidget(dock, name));
}

} // namespace

// The order matters: the rows are collected first because compose() looks them up by index, then
// the texts are written, and the signals are connected last, so no slot can run while the list is
// incomplete. The communicator's BORV family must be ready by now, as some start texts are built
// through it.
BorvCommandPanel::BorvCommandPanel(Ui_QTmodule* form, Communicator* communicator,
                                   const param* optionTables, QObject* parent)
    : QObject(parent), ui(form), comm(communicator), options(optionTables) {
    const QWidget* const dock = ui->dockWidget_BORV_Ctrl;
    rows.reserve(CommandWords::USBMODE);
    for (int page = 0; page < int(std::size(pageRows)); ++page) {
        for (int row = 0; row < pageRows[page]; ++row) {
            // Pages count from 1 in the object names and rows from 0. Page 0 and row 3 of the
            // loops give the tag "1_3_", and with it textEdit1_3_0, comboBox1_3_1 and
            // pushButton1_3_10.
            const QString tag = QStringLiteral("%1_%2_").arg(page + 1).arg(row);
            // Appending in page and row order is what makes a position in the list the command
            // index that compose() and Enqueue_BORV rely on.
            rows.append({rowWidget<QTextEdit>(dock, QStringLiteral("textEdit") + tag + '0'),
                         rowWidget<QComboBox>(dock, QStringLiteral("comboBox") + tag + '1'),
                         rowWidget<QPushButton>(dock, QStringLiteral("pushButton") + tag + "10")});
        }
    }
    for (int index = 0; index < rows.size(); ++index) {
        // A row without a start text is composed from the values its widgets hold at this moment,
        // so the form has to be set up before the panel is made.
        if (startTexts[index])
            rows[index].textEdit->setText(QString::fromLatin1(startTexts[index]));
        else
            compose(quint32(index));
    }
    // The table names widgets, signals and slots as text, which the compiler cannot check.
    // Renaming any of them means changing the table as well.
    connectTriggers(dock, triggers, this);
    for (const CommandRow& row : rows)
        connect(row.sendButton, SIGNAL(clicked()), this, SLOT(Enqueue_BORV()));
}

// Rebuilds one row from its widgets as they are now and replaces whatever was typed in its text
// box. Choosing the second item of comboBox1_1_2, for example, runs SetCheck_Wave, the WLS
// composer picks 1550, the record gets 1.55 and the text from buildWls is shown. The index must be
// below CommandWords::USBMODE; a row without a composer is left untouched.
void BorvCommandPanel::compose(quint32 index) {
    if (!composers[index])
        return;
    const CommandRow& row = rows.at(int(index));
    RowInput input(*ui, comm->proto().borv(), *options, quint32(row.setQueryBox->currentIndex()));
    // After a refusal done() returns an empty array, which clears the text box, so no text of an
    // earlier setting stays on show.
    row.textEdit->setText(QString::fromUtf8(composers[index](input)));
}

// The slots ignore their argument, because a composer reads the row's widgets itself; the signal
// only tells that something changed. The parameter types are there to match the signals named in
// the trigger table.
void BorvCommandPanel::StartEnd_Measure(int) { compose(Word::LD); }
void BorvCommandPanel::SetCheck_Wave(int) { compose(Word::WLS); }
void BorvCommandPanel::SetCheck_AveMode(int) { compose(Word::ALA); }
void BorvCommandPanel::SetCheck_MeasureParam(int) { compose(Word::STP); }
void BorvCommandPanel::SetCheck_LA(int) { compose(Word::APR); }
void BorvCommandPanel::SetCheck_LT(const QString&) { compose(Word::THS); }
void BorvCommandPanel::SetCheck_RT(const QString&) { compose(Word::THR2); }
void BorvCommandPanel::SetCheck_ET(int) { compose(Word::THF); }
void BorvCommandPanel::SetCheck_IOR(const QString&) { compose(Word::IOR); }
void BorvCommandPanel::SetCheck_SC(const QString&) { compose(Word::BSL2); }
void BorvCommandPanel::SetCheck_SorFile(int) { compose(Word::SRLV); }
void BorvCommandPanel::Get_SorFile(int) { compose(Word::GETFILE); }
void BorvCommandPanel::SetCheck_Flag(int) { compose(Word::HDFG); }
// One overload for each argument type of the row's signals. All three rebuild the same row, so a
// new date keeps the time and the difference already set.
void BorvCommandPanel::SetCheck_DateAndTime(const QDate&) { compose(Word::DATE2); }
void BorvCommandPanel::SetCheck_DateAndTime(const QTime&) { compose(Word::DATE2); }
void BorvCommandPanel::SetCheck_DateAndTime(const QString&) { compose(Word::DATE2); }
void BorvCommandPanel::SetCheck_Network(const QString&) { compose(Word::NET); }
void BorvCommandPanel::SetCheck_TCP_Timeout(int) { compose(Word::CONNTM); }
// The range and interval boxes do not alter the text, but changing one still recomposes the row
// and so replaces a typed edit.
void BorvCommandPanel::Read_CurveData(const QString&) { compose(Word::DAT); }
void BorvCommandPanel::Read_Event(int) { compose(Word::EVN2); }
void BorvCommandPanel::Cal_FivePointMethodLoss(const QString&) { compose(Word::SPLICE); }
void BorvCommandPanel::Cal_Reflectance(const QString&) { compose(Word::REFLCT); }
void BorvCommandPanel::Cal_TowPointMethodLoss(const QString&) { compose(Word::LOS2); }
void BorvCommandPanel::Cal_x1x2Loss(const QString&) { compose(Word::TLOS); }
void BorvCommandPanel::Set_UOD_Length(const QString&) { compose(Word::OFS); }
void BorvCommandPanel::SetCheck_SamplingParam(int) { compose(Word::SMPPRM); }
void BorvCommandPanel::SetCheck_APD_LD(const QString&) { compose(Word::APDLD); }
void BorvCommandPanel::SetCheck_SignalLink(int) { compose(Word::SGLNK); }
void BorvCommandPanel::SwitchModuleMode(int) { compose(Word::DLMODE); }
void BorvCommandPanel::UpdataModule(int) {}

// One slot serves all send buttons and finds the row by comparing its button with sender(). That
// is set only while a signal is being delivered, so the slot has to be reached through a
// connection; with no matching button nothing is queued.
void BorvCommandPanel::Enqueue_BORV() {
    const QObject* const button = sender();
    for (int index = 0; index < rows.size(); ++index) {
        const CommandRow& row = rows.at(index);
        if (row.sendButton != button)
            continue;
        Command command;
        // The position of the matching row is the command code, with no further lookup.
        command.code = quint32(index);
        // The first item gives 0 and every later one 1, while the builder was given the position
        // itself. It is read from the box and not from the text, so retyping the text alone does
        // not change it.
        command.query = row.setQueryBox->currentIndex() != 0 ? 1 : 0;
        command.mode = 1;
        // The text box is the source here, not the record, which is how typed edits get out.
        // toLatin1 gives one byte for each character, and for ASCII text these are the same bytes
        // the builder made.
        command.frame = row.textEdit->toPlainText().toLatin1();
        comm->proto().enqueueBorv(command);
        return;
    }
}
