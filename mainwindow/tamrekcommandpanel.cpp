/*
 * Keeps one ready-built command per row for the TCP and UART pages of the control dock. The tables
 * below tie widget names to slots and send buttons to keys, and a key is also the row's index in
 * its array. A change in a widget runs the slot of its row, which reads all the widgets of that
 * row again and replaces the stored command. A click on a send button only looks up its row and
 * queues what is stored there. Where the input cannot be used, the row gets a command without a
 * frame instead of keeping the earlier one.
 */
#include "mainwindow/tamrekcommandpanel.h"

#include "link/communicator.h"
#include "mainwindow/panelwiring.h"
#include "protocols/tamrek/commandids.h"
#include "protocols/tamrek/serialwords.h"
#include "ui_qtmodule.h"

#include <iterator>
#include <optional>

namespace {

// Keys of the TCP page; 3 and 4 are kept free and carry nothing.
enum TcpKey : int {
    // The values index tcpRows directly, so a new key must stay below tcpRowCount, which is 8.
    StartKey = 0,
    CancelKey = 1,
    SetIpKey = 2,
    StatusKey = 5,
    MeasureParamsKey = 6,
    ResetPeriodKey = 7,
};

// Values for Command::interval: the rows of the TCP page carry 1, those of the UART page 0.
constexpr quint32 serialText = 0;
constexpr quint32 tcpFrame = 1;

// The name is looked up in the dock at run time, so renaming a button in the form without changing
// it here still compiles but leaves the row without its button.
struct SendButton {
    int key;
    const char* name;
};

// The order of the entries is free, because the key and not the position picks the row.
constexpr SendButton tcpButtons[] = {
    {StartKey, "pushButtonTcpMeaSend"},
    {CancelKey, "pushButtonTcpCancelSend"},
    {SetIpKey, "pushButtonTcpSend"},
    {ResetPeriodKey, "pushButtonTcpResetSend"},
    {StatusKey, "pushButtonTcpCheckmeaStatusSend"},
    {MeasureParamsKey, "pushButtonSetMeaParamSend"},
};

// The serial word's id serves as row index and as command code at once, so each id used here must
// be below uartRowCount, which is 12.
constexpr SendButton uartButtons[] = {
    {SerialWords::Ifconfig, "pushButtonUartIpSend"},
    {SerialWords::Vlanid, "pushButtonUartVlanSend"},
    {SerialWords::Ipreset, "pushButtonUartIPResetSend"},
    {SerialWords::Reboot, "pushButtonUartSystemResetSend"},
    {SerialWords::Version, "pushButtonUartModuleVerSend"},
    {SerialWords::Apdtemp, "pushButtonUartApdSend"},
    {SerialWords::Cputemp, "pushButtonUartCpuSend"},
    {SerialWords::Wavelength, "pushButtonGetWaveSend"},
    {SerialWords::Modulesn, "pushButtonUartSNSend"},
    {SerialWords::Ldapdcfg, "pushButtonUartldapdcfgSend"},
    {SerialWords::Savemerge, "pushButtonSavemergeSend"},
    {SerialWords::Rs232cali, "pushButtonRs232caliSend"},
};

// Signals and slots are given as text, so a wrong signature shows up only at run time. The
// argument types must match: textChanged(QString) needs the QString overload of a slot. A combo
// box emits activated(int) only when the user picks an item, so code that sets such a box must
// call the slot itself; currentTextChanged also follows changes made by code.
constexpr PanelTrigger triggers[] = {
    {"comboBoxTcpOtdrMode", "activated(int)", "TAMREK_Tcp_SetStartMeasure(int)"},
    {"comboBoxTcpEnableRef", "activated(int)", "TAMREK_Tcp_SetStartMeasure(int)"},
    {"comboBoxTcpWave", "activated(int)", "TAMREK_Tcp_SetStartMeasure(int)"},
    {"comboBoxTcpDisRange", "activated(int)", "TAMREK_Tcp_SetStartMeasure(int)"},
    {"comboBoxTcpPulse", "activated(int)", "TAMREK_Tcp_SetStartMeasure(int)"},
    {"comboBoxTcpMeaTime", "activated(int)", "TAMREK_Tcp_SetStartMeasure(int)"},
    {"spinBoxTcpRefTime", "textChanged(QString)", "TAMREK_Tcp_SetStartMeasure(QString)"},
    {"doubleSpinTcpRefractive", "textChanged(QString)", "TAMREK_Tcp_SetStartMeasure(QString)"},
    {"spinBoxTcpET", "textChanged(QString)", "TAMREK_Tcp_SetStartMeasure(QString)"},
    {"spinBoxTcpNRT", "textChanged(QString)", "TAMREK_Tcp_SetStartMeasure(QString)"},
    {"comboBoxTcpCancel", "activated(int)", "TAMREK_Tcp_SetCancelMeasure(int)"},
    {"comboBoxTcpIP", "currentTextChanged(QString)", "TAMREK_Tcp_SetIP(QString)"},
    {"comboBoxTcpMask", "currentTextChanged(QString)", "TAMREK_Tcp_SetIP(QString)"},
    {"comboBoxTcpGateway", "currentTextChanged(QString)", "TAMREK_Tcp_SetIP(QString)"},
    {"doubleSpinBoxTcpRT", "textChanged(QString)", "TAMREK_Tcp_SetMeasureParams(QString)"},
    {"comboBoxTcpSample", "activated(int)", "TAMREK_Tcp_SetMeasureParams(int)"},
    {"comboBoxTcpGhost", "activated(int)", "TAMREK_Tcp_SetMeasureParams(int)"},
    {"spinBoxTcpResetTime", "textChanged(QString)", "TAMREK_Tcp_SetModuleResetPeriod(QString)"},
    {"comboBoxUartIP", "currentTextChanged(QString)", "TAMREK_Uart_IP(QString)"},
    {"comboBoxUartMask", "currentTextChanged(QString)", "TAMREK_Uart_IP(QString)"},
    {"comboBoxUartGateway", "currentTextChanged(QString)", "TAMREK_Uart_IP(QString)"},
    {"comboBoxUartIPBox", "currentTextChanged(QString)", "TAMREK_Uart_IP(QString)"},
    {"textEditUartVlanParam", "textChanged()", "TAMREK_Uart_Vlan()"},
    {"comboBoxUartVlanBox", "currentTextChanged(QString)", "TAMREK_Uart_Vlan(QString)"},
};

// Rows whose command never changes: built once, from the builder alone.
struct FixedRow {
    int key;
    quint32 code;
    quint32 interval;
    // A plain function pointer keeps the tables constexpr; a lambda fits here only as long as it
    // captures nothing.
    QByteArray (*build)(const TAMREK_Protocol&);
};

constexpr FixedRow fixedTcpRows[] = {
    {StatusKey, TamrekIds::CheckMeaStatus, tcpFrame,
     [](const TAMREK_Protocol& p) { return p.buildCheckMeaStatus(); }},
};

// The serial words take no argument; the builders ignore flag and record.
constexpr FixedRow fixedUartRows[] = {
    {SerialWords::Ipreset, SerialWords::Ipreset, serialText,
     [](const TAMREK_Protocol& p) { return p.buildIpreset(0, {}); }},
    {SerialWords::Reboot, SerialWords::Reboot, serialText,
     [](const TAMREK_Protocol& p) { return p.buildReboot(0, {}); }},
    {SerialWords::Version, SerialWords::Version, serialText,
     [](const TAMREK_Protocol& p) { return p.buildVersion(0, {}); }},
    {SerialWords::Apdtemp, SerialWords::Apdtemp, serialText,
     [](const TAMREK_Protocol& p) { return p.buildApdtemp(0, 0); }},
    {SerialWords::Cputemp, SerialWords::Cputemp, serialText,
     [](const TAMREK_Protocol& p) { return p.buildCputemp(0, 0); }},
    {SerialWords::Wavelength, SerialWords::Wavelength, serialText,
     [](const TAMREK_Protocol& p) { return p.buildWavelength(0, {}); }},
    {SerialWords::Modulesn, SerialWords::Modulesn, serialText,
     [](const TAMREK_Protocol& p) { return p.buildModulesn(0, {}); }},
    {SerialWords::Ldapdcfg, SerialWords::Ldapdcfg, serialText,
     [](const TAMREK_Protocol& p) { return p.buildLdapdcfg(0, 0); }},
    {SerialWords::Savemerge, SerialWords::Savemerge, serialText,
     [](const TAMREK_Protocol& p) { return p.buildSavemerge(0, 0); }},
    {SerialWords::Rs232cali, SerialWords::Rs232cali, serialText,
     [](const TAMREK_Protocol& p) { return p.buildRs232cali(0, 0); }},
};

// Leaves the frame unset, so a caller that finds its input unusable can store the result as it is.
// The query value is the set/query flag of the two UART rows that have such a box and 0 elsewhere;
// mode is 0 for starting and cancelling a measurement and 1 for the other rows.
Command rowCommand(quint32 code, quint32 interval, quint32 query, quint32 mode) {
    Command command;
    command.code = code;
    command.interval = interval;
    command.query = query;
    command.mode = mode;
    return command;
}

// Entry of an option table at the box's current index; none when the box points past it.
template <std::size_t N>
std::optional<quint32> entryAt(const std::array<quint32, N>& table, const QComboBox* box) {
    // The index is -1 when nothing is selected. With a table of 3 entries, index 2 gives the last
    // one, while 3 and -1 give none. Box and table must list their options in the same order, as
    // nothing but the position links them.
    const int index = box->currentIndex();
    if (index < 0 || std::size_t(index) >= N)
        return std::nullopt;
    return table[std::size_t(index)];
}

// For boxes without an option table: the position itself is the value put into the command, so
// reordering the items in the form changes what is sent.
std::optional<quint32> indexOf(const QComboBox* box) {
    const int index = box->currentIndex();
    if (index < 0)
        return std::nullopt;
    return quint32(index);
}

// Query flag from a set/query box; no current item gives a flag the builders refuse.
quint32 queryFlag(const QComboBox* box) { return quint32(box->currentIndex()); }

// The pointer leads into the panel's own array: it is valid as long as the panel lives, and a
// later rebuild of the row shows through it.
template <std::size_t N> const FrameRow* rowAt(const std::array<FrameRow, N>& rows, int key) {
    return key >= 0 && std::size_t(key) < N ? &rows[std::size_t(key)] : nullptr;
}

template <std::size_t N, std::size_t M>
void attachButtons(std::array<FrameRow, N>& rows, const SendButton (&buttons)[M],
                   const QWidget* dock, QObject* receiver, const char* slot) {
    for (const SendButton& button : buttons) {
        // The cast gives null when the widget found is not a push button; the row then keeps a
        // null button, which enqueueClicked passes over.
        auto* const widget =
            qobject_cast<QPushButton*>(panelWidget(dock, QString::fromLatin1(button.name)));
        rows[std::size_t(button.key)].sendButton = widget;
        if (widget)
            QObject::connect(widget, SIGNAL(clicked()), receiver, slot);
    }
}

template <std::size_t N, std::size_t M>
void buildFixed(std::array<FrameRow, N>& rows, const FixedRow (&fixed)[M],
                const TAMREK_Protocol& family) {
    for (const FixedRow& row : fixed) {
        Command command = rowCommand(row.code, row.interval, 0, 1);
        command.frame = row.build(family);
        // Only the command is replaced. Assigning a whole new row would drop the send button that
        // attachButtons has already stored.
        rows[std::size_t(row.key)].command = command;
    }
}

} // namespace

TamrekCommandPanel::TamrekCommandPanel(Ui_QTmodule* form, Communicator* communicator,
                                       QObject* parent)
    : QObject(parent), ui(form), comm(communicator) {
    // The protocol object of comm is used from here on to build the first commands, so it must
    // exist before the panel is made.
    const QWidget* const dock = ui->dockWidget_TAMREK_Ctrl;
    connectTriggers(dock, triggers, this);
    attachButtons(tcpRows, tcpButtons, dock, this, SLOT(Enqueue_TcpTAMREK()));
    attachButtons(uartRows, uartButtons, dock, this, SLOT(Enqueue_UartTAMREK()));
    // These are the two rows whose command can either set a value or ask for it.
    uartRows[SerialWords::Ifconfig].setQueryBox = ui->comboBoxUartIPBox;
    uartRows[SerialWords::Vlanid].setQueryBox = ui->comboBoxUartVlanBox;

    // The slots ignore their arguments and read the widgets, so 0 and an empty string merely start
    // the first build. Each call writes only its own row.
    TAMREK_Tcp_SetStartMeasure(0);
    TAMREK_Tcp_SetCancelMeasure(0);
    TAMREK_Tcp_SetIP(QString());
    TAMREK_Tcp_SetModuleResetPeriod(QString());
    buildFixed(tcpRows, fixedTcpRows, comm->proto().tamrek());
    TAMREK_Tcp_SetMeasureParams(0);
    TAMREK_Uart_IP(QString());
    TAMREK_Uart_Vlan();
    buildFixed(uartRows, fixedUartRows, comm->proto().tamrek());
}

const FrameRow* TamrekCommandPanel::tcpFrameRow(int key) const { return rowAt(tcpRows, key); }

const FrameRow* TamrekCommandPanel::uartFrameRow(int key) const { return rowAt(uartRows, key); }

void TamrekCommandPanel::TAMREK_Tcp_SetStartMeasure(int) {
    Command command = rowCommand(TamrekIds::StartMeasure, tcpFrame, 0, 0);
    // The family is read at each rebuild. After a change of family the stored frame stays as it
    // was until this slot runs again.
    const Family family = comm->proto().activeFamily();
    const TAMREK_Protocol& builder = comm->proto().tamrek();
    // These four boxes select an entry from the builder's tables, whereas mode and refresh below
    // are sent as box positions.
    const auto wave = entryAt(builder.wavelengths, ui->comboBoxTcpWave);
    const auto range = entryAt(builder.ranges, ui->comboBoxTcpDisRange);
    const auto pulse = entryAt(builder.pulseWidths, ui->comboBoxTcpPulse);
    const auto time = entryAt(builder.averagingTimes, ui->comboBoxTcpMeaTime);
    const auto mode = indexOf(ui->comboBoxTcpOtdrMode);
    const auto refresh = indexOf(ui->comboBoxTcpEnableRef);
    // One missing choice is enough to withhold the frame: a 0 in its place would look like a real
    // setting.
    const bool complete = wave && range && pulse && time && mode && refresh;
    if (complete && which::isTamrek(family)) {
        // Words 12 to 15 have no widget on the row and stay 0.
        TK_param::StartMeasureLongTyp record;
        record.otdrMode = *mode;
        record.dataRefresh = *refresh;
        record.refreshPeriod = quint32(ui->spinBoxTcpRefTime->value());
        record.wavelength = *wave;
        record.range = *range;
        record.pulseWidth = *pulse;
        record.measureTime = *time;
        record.ior = float(ui->doubleSpinTcpRefractive->value());
        record.endThreshold = float(ui->spinBoxTcpET->value());
        record.lossThreshold = float(ui->spinBoxTcpNRT->value());
        // The same record serves both layouts: Family::Tamrek takes buildStartMeasure, the other
        // families that which::isTamrek accepts take buildStartMeasureLong.
        command.frame = family == Family::Tamrek ? builder.buildStartMeasure(record)
                                                 : builder.buildStartMeasureLong(record);
    }
    // Stored even when no frame was built, so that a click cannot send settings the widgets no
    // longer show.
    tcpRows[StartKey].command = command;
}

// Takes the spin boxes' text signal; the text is not needed, since the int overload reads the
// values.
void TamrekCommandPanel::TAMREK_Tcp_SetStartMeasure(const QString&) {
    TAMREK_Tcp_SetStartMeasure(0);
}

void TamrekCommandPanel::TAMREK_Tcp_SetCancelMeasure(int) {
    Command command = rowCommand(TamrekIds::CancelMeasure, tcpFrame, 0, 0);
    // The body runs only with an item selected; the item's position is the kind of cancel.
    if (const auto kind = indexOf(ui->comboBoxTcpCancel))
        command.frame = comm->proto().tamrek().buildCancelMeasure(*kind);
    tcpRows[CancelKey].command = command;
}

void TamrekCommandPanel::TAMREK_Tcp_SetIP(const QString&) {
    Command command = rowCommand(TamrekIds::SetIP, tcpFrame, 0, 1);
    // An address longer than its field is refused whole: a cut one would move the module
    // somewhere else.
    TK_param::SetIpTyp record;
    // The three texts are taken together, so a change in one box rebuilds the whole address
    // record, and one text that is refused withholds the frame.
    if (record.setTexts(ui->comboBoxTcpIP->currentText(), ui->comboBoxTcpMask->currentText(),
                        ui->comboBoxTcpGateway->currentText()))
        command.frame = comm->proto().tamrek().buildSetIP(record);
    tcpRows[SetIpKey].command = command;
}

void TamrekCommandPanel::TAMREK_Tcp_SetMeasureParams(int) {
    Command command = rowCommand(TamrekIds::SetMeasureParams, tcpFrame, 0, 1);
    const auto accuracy = indexOf(ui->comboBoxTcpSample);
    const auto ghost = indexOf(ui->comboBoxTcpGhost);
    // A spin box has a value at any time, so only the two combo boxes can keep the frame from
    // being built.
    if (accuracy && ghost) {
        // The backscatter coefficient has no widget on the row and stays 0.
        TK_param::MeasureParamsTyp record;
        record.reflectThreshold = float(ui->doubleSpinBoxTcpRT->value());
        record.samplingAccuracy = *accuracy;
        record.ghost = *ghost;
        command.frame = comm->proto().tamrek().buildSetMeasureParams(record);
    }
    tcpRows[MeasureParamsKey].command = command;
}

void TamrekCommandPanel::TAMREK_Tcp_SetMeasureParams(const QString&) {
    TAMREK_Tcp_SetMeasureParams(0);
}

void TamrekCommandPanel::TAMREK_Tcp_SetModuleResetPeriod(const QString&) {
    Command command = rowCommand(TamrekIds::SetResetPeriod, tcpFrame, 0, 1);
    // Built without a condition, since the spin box cannot be without a value.
    command.frame =
        comm->proto().tamrek().buildSetResetPeriod(quint32(ui->spinBoxTcpResetTime->value()));
    tcpRows[ResetPeriodKey].command = command;
}

void TamrekCommandPanel::TAMREK_Uart_IP(const QString&) {
    // The flag goes into the command and into the builder, so both agree on whether this sets or
    // asks. Without a current item, -1 wraps to 4294967295.
    const quint32 flag = queryFlag(ui->comboBoxUartIPBox);
    Command command = rowCommand(SerialWords::Ifconfig, serialText, flag, 1);
    param::IfconfigTyp record;
    record.ip = ui->comboBoxUartIP->currentText();
    record.netmask = ui->comboBoxUartMask->currentText();
    record.gateway = ui->comboBoxUartGateway->currentText();
    command.frame = comm->proto().tamrek().buildIfconfig(flag, record);
    uartRows[SerialWords::Ifconfig].command = command;
}

// The version without an argument does the work because a text edit's textChanged() carries no
// text.
void TamrekCommandPanel::TAMREK_Uart_Vlan() {
    const quint32 flag = queryFlag(ui->comboBoxUartVlanBox);
    Command command = rowCommand(SerialWords::Vlanid, serialText, flag, 1);
    // The whole text is checked, so even a single line such as 100 with a line break after it
    // leaves the row without a frame.
    const QString vlan = ui->textEditUartVlanParam->toPlainText();
    // The serial link reads one command per line; a line break would smuggle in a second one.
    if (!vlan.contains(QLatin1Char('\n')) && !vlan.contains(QLatin1Char('\r')))
        command.frame = comm->proto().tamrek().buildVlanid(flag, vlan);
    uartRows[SerialWords::Vlanid].command = command;
}

void TamrekCommandPanel::TAMREK_Uart_Vlan(const QString&) { TAMREK_Uart_Vlan(); }

template <std::size_t N>
void TamrekCommandPanel::enqueueClicked(const std::array<FrameRow, N>& rows) {
    // Known only while a slot runs on a signal; in a direct call it is null.
    const QObject* const button = sender();
    for (const FrameRow& row : rows) {
        // The null test matters: rows 3 and 4 of the TCP page have no button, and without it a
        // null sender would match row 3 and queue its empty command.
        if (row.sendButton && row.sendButton == button) {
            comm->proto().enqueueTamrek(row.command);
            return;
        }
    }
}

// Each page searches only its own rows, so a button must be attached with the slot of the array
// that holds it.
void TamrekCommandPanel::Enqueue_TcpTAMREK() { enqueueClicked(tcpRows); }

void TamrekCommandPanel::Enqueue_UartTAMREK() { enqueueClicked(uartRows); }
