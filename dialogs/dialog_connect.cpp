#include "dialogs/dialog_connect.h"

#include "app/appsettings.h"
#include "dialogs/captionwidths.h"
#include "dialogs/ipv4text.h"
#include "ui_dialog_connect.h"

#include <QMessageBox>
#include <QShowEvent>

#include <algorithm>
#include <iterator>

namespace {

// In link-kind order, each with the leading blanks that centre it in the combo box.
struct ConnectWay {
    int blanks;
    const char* text;
};
constexpr ConnectWay ConnectWayTexts[] = {
    {35, "UART"},
    {34, "TCP/IP"},
    {33, "USB TMC"},
    {32, "UART & TCP/IP"},
};

constexpr int BaudRates[] = {9600, 115200};

// Characters of a device path the port box shows whole.
constexpr int PortPathLength = 40;

// 0 when the text is no port: not a number, or outside 1-65535.
quint16 portNumber(const QString& text) {
    bool ok = false;
    const uint number = text.trimmed().toUInt(&ok, 10);
    return ok && number >= 1 && number <= 0xFFFFu ? quint16(number) : 0;
}

// Why a TCP connect failed, in the words the box gives after the address and port it tried.
struct ConnectCause {
    QAbstractSocket::SocketError error;
    const char* text;
};
constexpr ConnectCause connectCauses[] = {
    {QAbstractSocket::ConnectionRefusedError,
     QT_TRANSLATE_NOOP("Dialog_Connect", "the connection was refused: nothing listens on that "
                                         "port, or it is not the module's.")},
    {QAbstractSocket::SocketTimeoutError,
     QT_TRANSLATE_NOOP("Dialog_Connect", "no answer in time: check the address, the cable and "
                                         "any firewall between.")},
    {QAbstractSocket::HostNotFoundError,
     QT_TRANSLATE_NOOP("Dialog_Connect", "the address was not found.")},
    {QAbstractSocket::NetworkError,
     QT_TRANSLATE_NOOP("Dialog_Connect", "this PC has no network path to that address.")},
    {QAbstractSocket::RemoteHostClosedError,
     QT_TRANSLATE_NOOP("Dialog_Connect", "the module closed the connection at once.")},
};

QString connectCauseText(QAbstractSocket::SocketError error) {
    for (const ConnectCause& cause : connectCauses) {
        if (cause.error == error)
            return Dialog_Connect::tr(cause.text);
    }
    return Dialog_Connect::tr("the connection could not be made.");
}

} // namespace

Dialog_Connect::Dialog_Connect(QWidget* parent) : QDialog(parent), ui(new Ui_Dialog_Connect) {
    ui->setupUi(this);
    fillPorts();
    for (const ConnectWay& way : ConnectWayTexts)
        connectWays.append(QString(way.blanks, QLatin1Char(' ')) + QLatin1String(way.text));
    ui->comboBox_ConnectWay->clear();
    ui->comboBox_ConnectWay->addItems(connectWays);
    // A port the system does not list (a pty, a USB adapter under another name) can be typed;
    // it joins the link's list when used, so the two lists keep agreeing.
    ui->comboBox_uart->setEditable(true);
    ui->comboBox_uart->setInsertPolicy(QComboBox::NoInsert);
    fitCaptions();
    ui->comboBox_ConnectWay->setEnabled(true);
    loadHistory();
    // The title bar's close and Esc both reject.
    connect(this, &QDialog::rejected, this, &Dialog_Connect::abandonTcp);
}

Dialog_Connect::~Dialog_Connect() { delete ui; }

void Dialog_Connect::loadHistory() {
    // A fresh instance reads soft.ini as it is now, not as it was at start-up.
    AppSettings settings;
    ui->comboBox_ip->clear();
    ui->comboBox_ip->addItems(settings.ipList());
    ui->comboBox_port->clear();
    ui->comboBox_port->addItems(settings.portList());
}

void Dialog_Connect::setConnectState(bool state) {
    if (state) {
        ui->pushButton_connect->setText(tr("disconnect"));
        return;
    }
    openWay = LinkKind::Unknown;
    ui->pushButton_connect->setText(tr("connect"));
}

bool Dialog_Connect::linkUp() const { return sessionLinkUp(); }

// The button says what a press does now, whatever ended the link while the dialog was hidden.
void Dialog_Connect::showEvent(QShowEvent* event) {
    ui->pushButton_connect->setText(linkUp() ? tr("disconnect") : tr("connect"));
    QDialog::showEvent(event);
}

// The form's 80 pixels clip the captions in the fonts of some systems. The port box holds a
// device path such as /dev/serial/by-id/...; a longer one still shows whole in its tool tip.
void Dialog_Connect::fitCaptions() {
    ::fitCaptions({ui->label_2, ui->label, ui->label_3, ui->label_4, ui->label_5, ui->label_6,
                   ui->label_7, ui->label_8, ui->label_9});
    ui->comboBox_uart->setMinimumContentsLength(PortPathLength);
    ui->comboBox_uart->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ui->comboBox_uart->setMaximumWidth(QWIDGETSIZE_MAX);
    connect(ui->comboBox_uart, &QComboBox::currentTextChanged, ui->comboBox_uart,
            &QWidget::setToolTip);
    fitDialogToLayout(this);
}

void Dialog_Connect::on_pushButton_reflash_clicked() { fillPorts(); }

// The combo's indices are the link's list indices, which openPort relies on; "NULL" keeps the
// combo from ever being empty.
void Dialog_Connect::fillPorts() {
    uartPort& uart = communicatorObject.uart();
    uart.refreshPorts();
    uart.portNames.append(QStringLiteral("NULL"));
    ui->comboBox_uart->clear();
    ui->comboBox_uart->addItems(uart.portNames);
}

LinkKind Dialog_Connect::shownWay() const {
    const LinkKind way =
        which::linkKind(connectWays.indexOf(ui->comboBox_ConnectWay->currentText()));
    return way == LinkKind::Unknown ? LinkKind::Uart : way;
}

void Dialog_Connect::refuse(const QString& text) {
    QMessageBox::warning(this, tr("ERROR!"), text, QMessageBox::Ok, QMessageBox::NoButton);
}

bool Dialog_Connect::openUart() {
    uartPort& uart = communicatorObject.uart();
    QComboBox* const ports = ui->comboBox_uart;
    const QString name = ports->currentText().trimmed();
    int index = uart.portNames.indexOf(name);
    if (index < 0 && !name.isEmpty()) {
        uart.portNames.append(name);
        ports->addItem(name);
        index = uart.portNames.size() - 1;
        ports->setCurrentIndex(index);
    }
    if (!uart.openPort(index)) {
        refuse(tr("Unable to open uart port:") + name);
        return false;
    }
    const int baudIndex = ui->comboBox_Band->currentIndex();
    if (baudIndex >= 0 && baudIndex < int(std::size(BaudRates)))
        uart.setBaudRate(BaudRates[baudIndex]);
    return true;
}

QString Dialog_Connect::addressProblem(const QString& text) {
    if (isIpv4Text(text))
        return QString();
    if (text.isEmpty())
        return tr("IP address: empty. An address is four numbers from 0 to 255, such as "
                  "192.168.1.10.");
    return tr("IP address \"%1\" is wrong: an address is four numbers from 0 to 255, such as "
              "192.168.1.10.")
        .arg(text);
}

QString Dialog_Connect::portProblem(const QString& text) {
    if (portNumber(text) != 0)
        return QString();
    if (text.isEmpty())
        return tr("Port: empty. A port is a number from 1 to 65535.");
    return tr("Port \"%1\" is wrong: a port is a number from 1 to 65535.").arg(text);
}

bool Dialog_Connect::takeTcpTarget() {
    const QString addressText = ui->comboBox_ip->currentText().trimmed();
    const QString portText = ui->comboBox_port->currentText().trimmed();
    // Every wrong field named at once, before anything is opened.
    QStringList problems{addressProblem(addressText), portProblem(portText)};
    problems.removeAll(QString());
    if (!problems.isEmpty()) {
        refuse(tr("Unable to open network port") + "\n" + problems.join('\n'));
        return false;
    }
    port = portNumber(portText);
    return true;
}

void Dialog_Connect::beginTcp(LinkKind way) {
    address = plainIpv4(ui->comboBox_ip->currentText().trimmed());
    tcpClient& tcp = communicatorObject.tcp();
    tcp.disconnectFromServer();
    connectingWay = way;
    // One attempt at a time; closing the dialog still ends it.
    ui->pushButton_connect->setEnabled(false);
    tcp.beginConnect(address, port, [this, way](bool connectedNow) {
        tcpConnectEnded(way, connectedNow);
    });
    emit ModuleConnecting();
}

void Dialog_Connect::tcpConnectEnded(LinkKind way, bool connectedNow) {
    connectingWay = LinkKind::Unknown;
    ui->pushButton_connect->setEnabled(true);
    if (connectedNow) {
        linkOpened(way, Link::Tcp);
        return;
    }
    const QString tried = tr("Tried %1, port %2: %3")
                              .arg(address)
                              .arg(port)
                              .arg(connectCauseText(communicatorObject.tcp().connectError()));
    address.clear();
    port = 0;
    emit ModuleConnectFailed();
    refuse(tr("Unable to open network port") + "\n" + tried);
    dropTcpAttempt(way);
}

void Dialog_Connect::abandonTcp() {
    if (connectingWay == LinkKind::Unknown)
        return;
    const LinkKind way = connectingWay;
    connectingWay = LinkKind::Unknown;
    communicatorObject.tcp().cancelConnect();
    ui->pushButton_connect->setEnabled(true);
    address.clear();
    port = 0;
    dropTcpAttempt(way);
    emit ModuleConnectFailed();
}

void Dialog_Connect::dropTcpAttempt(LinkKind way) {
    // The serial port of both ways was opened first.
    if (way == LinkKind::UartAndTcp)
        communicatorObject.uart().closePort();
}

bool Dialog_Connect::openUsb() {
    usbTmcPort& usb = communicatorObject.usb();
    usb.close();
    if (!usb.open()) {
        refuse(tr("Unable to open usb tmc port") + "\n" +
               tr("No USB-TMC device could be opened. On Linux the module is /dev/usbtmcN, and "
                  "your user needs the right to open it: see \"Device access\" in the README."));
        return false;
    }
    return true;
}

void Dialog_Connect::closeEveryLink() {
    communicatorObject.uart().closePort();
    communicatorObject.tcp().disconnectFromServer();
    communicatorObject.usb().close();
}

void Dialog_Connect::on_pushButton_connect_clicked() {
    if (connectingWay != LinkKind::Unknown)
        return;
    const LinkKind way = shownWay();
    protocol& proto = communicatorObject.proto();

    if (linkUp()) {
        // Every link of the session is closed, whatever the combo shows and whatever way was
        // opened here: a wait may have opened TCP beside the serial port since. Reporting a
        // disconnection with a link still open would leave the module talking to a program
        // that thinks it is alone.
        proto.setLinkKind(openWay != LinkKind::Unknown ? openWay : way);
        closeEveryLink();
        openWay = LinkKind::Unknown;
        ui->pushButton_connect->setText(tr("Connect"));
        hide();
        emit ModuleDisconnectOK();
        return;
    }

    // Nothing of an earlier session may stand for the module connected now.
    address.clear();
    port = 0;
    switch (way) {
    case LinkKind::Uart:
        if (!openUart())
            return;
        port = portNumber(ui->comboBox_port->currentText());
        linkOpened(way, Link::Serial);
        return;
    case LinkKind::Tcp:
        if (takeTcpTarget())
            beginTcp(way);
        return;
    case LinkKind::UartAndTcp:
        if (takeTcpTarget() && openUart())
            beginTcp(way);
        return;
    case LinkKind::UsbTmc:
        if (openUsb())
            linkOpened(way, Link::UsbTmc);
        return;
    default:
        return;
    }
}

void Dialog_Connect::linkOpened(LinkKind way, Link link) {
    communicatorObject.setLink(link);
    openWay = way;
    ui->pushButton_connect->setText(tr("disconnect"));
    // Hiding ends the modal run before the window hears of the new link.
    hide();
    communicatorObject.proto().setLinkKind(way);
    emit ModuleConnectOK();
}
