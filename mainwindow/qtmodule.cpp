// Construction, teardown, keys, answer routing, the title and the action guard.
#include "mainwindow/qtmodule.h"

#include "app/appsettings.h"
#include "app/filestore.h"
#include "dialogs/dialog_borv_measureparamset.h"
#include "dialogs/dialog_check.h"
#include "dialogs/dialog_connect.h"
#include "dialogs/dialog_selectmodule.h"
#include "dialogs/dialog_testmode.h"
#include "dialogs/measureparamsset.h"
#include "link/answerframer.h"
#include "link/communicator.h"
#include "mainwindow/borvcommandpanel.h"
#include "mainwindow/commandconsole.h"
#include "mainwindow/endteller.h"
#include "mainwindow/eventtable.h"
#include "mainwindow/eventtypenames.h"
#include "mainwindow/paramtable.h"
#include "mainwindow/resulttable.h"
#include "mainwindow/sessionwiring.h"
#include "mainwindow/silencewatch.h"
#include "mainwindow/tamrekcommandpanel.h"
#include "mainwindow/traceview.h"
#include "operations/modulecontrol.h"
#include "ui_qtmodule.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <qcustomplot.h>

#include <array>

namespace {

constexpr int FamilyCount = 3;

// Title per family, without and with circulation mode.
constexpr std::array<std::array<const char*, 2>, FamilyCount> titleTexts{{
    {{QT_TRANSLATE_NOOP("QTmodule", "Kestrane - Protocol A"),
      QT_TRANSLATE_NOOP("QTmodule", "Kestrane - Protocol A(Circulation mode)")}},
    {{QT_TRANSLATE_NOOP("QTmodule", "Kestrane - Protocol B"),
      QT_TRANSLATE_NOOP("QTmodule", "Kestrane - Protocol B(Circulation mode)")}},
    {{QT_TRANSLATE_NOOP("QTmodule", "Kestrane - Protocol C"),
      QT_TRANSLATE_NOOP("QTmodule", "Kestrane - Protocol C(Circulation mode)")}},
}};

// What the parameter table shows of each family: the caption of row 4 and the rows that are
// shown, hidden or left as they are.
enum class RowShow { Keep, Show, Hide };
struct FamilyRows {
    const char* modeCaption;
    std::array<std::pair<int, RowShow>, 5> rows;
};
constexpr std::array<FamilyRows, FamilyCount> familyRows{{
    {QT_TRANSLATE_NOOP("QTmodule", "Ave. mode"),
     {{{2, RowShow::Hide},
       {7, RowShow::Show},
       {8, RowShow::Show},
       {10, RowShow::Keep},
       {11, RowShow::Hide}}}},
    {QT_TRANSLATE_NOOP("QTmodule", "Measuring mode"),
     {{{2, RowShow::Show},
       {7, RowShow::Show},
       {8, RowShow::Show},
       {10, RowShow::Show},
       {11, RowShow::Show}}}},
    {QT_TRANSLATE_NOOP("QTmodule", "Measuring mode"),
     {{{2, RowShow::Show},
       {7, RowShow::Show},
       {8, RowShow::Show},
       {10, RowShow::Hide},
       {11, RowShow::Hide}}}},
}};

constexpr std::array<int, 7> eventColumnWidths{{60, 110, 110, 110, 110, 120, 100}};

bool validFamily(int family) { return family >= 0 && family < FamilyCount; }

} // namespace

QTmodule::QTmodule(QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui_QTmodule>()), params(std::make_unique<param>()) {
    ui->setupUi(this);
    initObjects();
    setupCommandRows();
    initWidgets();
    // The session runs the heartbeat, the poll, the expected close and the wait's end; the
    // connection dialog asks it whether a link is up, and its reports move the link.
    SessionWiring::followSession(*dialogConnect, session, this);
    connect(&session, &SessionAccount::changed, this, &QTmodule::sessionChanged);
    session.own({comm, pollTimer, dialogWait});
    showSession();
    setAttribute(Qt::WA_DeleteOnClose);
}

QTmodule::~QTmodule() {
    // The parts go below; nothing of the session may run them any more.
    session.own({});
    disconnect(&session, nullptr, this, nullptr);
    clearEventMarkers();
    abortFetch();
    abortFirmwareSend();
    fileStore->removeTempSor();
    comm->tcp().disconnectFromServer();
    // The link goes before the objects that keep pointers to it.
    delete dialogWait;
    dialogWait = nullptr;
    delete dialogConnect;
    dialogConnect = nullptr;
    comm = nullptr;
    moduleControl.reset();
    teller.reset();
    fileStore.reset();
    appSettings.reset();
    // The display facets before the form whose widgets they point into.
    traceView.reset();
    paramTable.reset();
    resultTable.reset();
    eventTable.reset();
    borvPanel.reset();
    tamrekPanel.reset();
    console.reset();
}

void QTmodule::initObjects() {
    appSettings = std::make_unique<AppSettings>(this);

    const QString language = appSettings->language();
    if (language == "zh" || language == "en") {
        const bool chinese = language == "zh";
        ui->actionChinese->setChecked(chinese);
        ui->actionChinese->setEnabled(!chinese);
        ui->actionEnglish->setChecked(!chinese);
        ui->actionEnglish->setEnabled(chinese);
    }

    dialogConnect = new Dialog_Connect(this);

    comm = dialogConnect->communicator();
    connect(comm, &Communicator::linkEnded, this, &QTmodule::onLinkEnded);
    connect(comm, &Communicator::answerCutShort, this,
            [this](qint64 received, qint64 declared) { pendingCut.emplace(received, declared); });
    // Connected before any receiver, so each receiver sees the wait as this answer left it.
    connect(comm, &Communicator::Com_Result, this, &QTmodule::checkInitialAnswers);
    // Bytes on the serial link, whether or not they make an answer: with none of the
    // connection's answers read they point at the baud rate.
    if (auto* framer = comm->uart().findChild<AnswerFramer*>())
        connect(framer, &AnswerFramer::firstBytes, this, [this] { serialBytesSeen = true; });
    silence = new SilenceWatch(this);
    connect(comm, &Communicator::Com_Result, silence, [this](protocol::ParseResult result) {
        if (result != protocol::Timeout)
            silence->heard();
    });
    // Every piece of an answer counts, also of one that takes long to come whole.
    connect(&comm->tcp(), &tcpClient::ackRight, silence, &SilenceWatch::heard);
    connect(&comm->uart(), &uartPort::ackRight, silence, &SilenceWatch::heard);
    connect(silence, &SilenceWatch::silentFor, this,
            [this](int seconds) { statusLine.showSilence(seconds); });
    console = std::make_unique<CommandConsole>(ui.get(), comm, this);
    connect(comm, SIGNAL(Com_Send(QByteArray)), this, SLOT(SendCMD(QByteArray)));

    comm->proto().setFamily(appSettings->activeModuleIndex());

    moduleControl = std::make_unique<ModuleControl>(comm);

    dialogBorvParams = new Dialog_BORV_MeasureParamSet(comm, this);
    connect(dialogBorvParams, &Dialog_BORV_MeasureParamSet::sendParams, this,
            &QTmodule::showMeasureParams);
    measureParamsSet = new MeasureParamsSet(comm, this);
    connect(measureParamsSet, &MeasureParamsSet::sendParams, this, &QTmodule::showMeasureParams);
    if (family() == Family::Tamrek)
        measureParamsSet->setRowsMode(0);
    else if (family() == Family::TamrekC)
        measureParamsSet->setRowsMode(1);

    dialogWait = new Dialog_Wait(this, comm, waitForIPset);
    connect(dialogWait, SIGNAL(updateResult(waitModetyp, waitResultTyp)), this,
            SLOT(updateResult(waitModetyp, waitResultTyp)));

    dialogTestmode = new Dialog_Testmode(this);
    fileStore = std::make_unique<FileStore>(this);
    teller = std::make_unique<EndTeller>(this, *fileStore,
                                         [this] { return dialogConnect->moduleAddress(); });

    borvMeasure = new BORV_ModuleMeasure(this, comm);
    connect(
        borvMeasure,
        SIGNAL(ModuleResponse(BORV_ModuleMeasure::MeasurePhase, protocol::ParseResult, QByteArray)),
        this,
        SLOT(ModuleResponse(BORV_ModuleMeasure::MeasurePhase, protocol::ParseResult, QByteArray)));

    dialogSelectModule = new Dialog_SelectModule(this, comm);
    dialogCheck = new dialog_check(this, moduleControl.get(), comm);
    // A usbmode query on a link that carries nothing would time out as a lost link, also after
    // the user's own disconnection.
    dialogCheck->refuseSendsWhen([this] { return linkRefuses(ui->actionCheck_tool->text()); });

    // The other normal receiver has nothing connected yet; detaching it first keeps the rule of
    // one receiver visible here as everywhere else.
    if (family() == Family::Borv) {
        disconnect(comm, SIGNAL(Com_Result(protocol::ParseResult, QByteArray)), this,
                   SLOT(Show_Com_Result(protocol::ParseResult, QByteArray)));
    } else if (family() != Family::Unknown) {
        disconnect(comm, SIGNAL(Com_Result(protocol::ParseResult, QByteArray)), borvMeasure,
                   SLOT(Show_Com_Result(protocol::ParseResult, QByteArray)));
    }
    attachResultReceiver();

    updateWindowTitle();
}

void QTmodule::setupCommandRows() {
    // The trace record's arrays belong to traceStore and are pointed at from its start.
    eventTable = std::make_unique<EventTable>(eventTypeNames());
    paramTable = std::make_unique<ParamTable>(ui->tableWidget_MeaParam, params.get());
    resultTable = std::make_unique<ResultTable>(ui->tableWidget_MeaResult);
    borvPanel = std::make_unique<BorvCommandPanel>(ui.get(), comm, params.get());
    tamrekPanel = std::make_unique<TamrekCommandPanel>(ui.get(), comm);
}

void QTmodule::initWidgets() {
    ui->widget_debug->hide();
    ui->actionTools_ComCtrl->setEnabled(false);

    const auto makeTimer = [this](int ms) {
        auto* timer = new QTimer(this);
        timer->setInterval(ms);
        return timer;
    };
    showResTimer = makeTimer(888);
    connect(showResTimer, &QTimer::timeout, this, &QTmodule::on_showResTimer);
    progressTimer = makeTimer(1000);
    followUpTimer = makeTimer(1500);
    pollTimer = makeTimer(10000);
    circulationTimer = makeTimer(5000);
    fetchTimer = makeTimer(5000);
    for (QTimer* timer : {progressTimer, followUpTimer, pollTimer, circulationTimer, fetchTimer})
        connect(timer, &QTimer::timeout, this, &QTmodule::on_Timer);

    const std::pair<QAction*, void (QTmodule::*)(bool)> handlers[] = {
        {ui->actionOpenSor, &QTmodule::openSorFile},
        {ui->actionSaveSor, &QTmodule::saveSorFile},
        {ui->actionResaveSor, &QTmodule::resaveSorFile},
        {ui->actionConnect, &QTmodule::openConnectDialog},
        {ui->actionIP, &QTmodule::openIpConfig},
        {ui->actionUpdate, &QTmodule::updateModuleFirmware},
        {ui->actionTools_ComCtrl, &QTmodule::toggleCommandPanel},
        {ui->actionManual, &QTmodule::openHelpDialog},
        {ui->actionAboutModule, &QTmodule::showModuleInfo},
        {ui->actionAbout, &QTmodule::openAboutDialog},
        {ui->actionSelectModule, &QTmodule::selectProtocol},
        {ui->actionTestMode, &QTmodule::openTestModeDialog},
        {ui->actionCheck_tool, &QTmodule::openUsbModeDialog},
        {ui->actionChinese, &QTmodule::setLanguageChinese},
        {ui->actionEnglish, &QTmodule::setLanguageEnglish},
    };
    for (const auto& [action, handler] : handlers)
        connect(action, &QAction::triggered, this, handler);

    ui->actionSaveSor->setEnabled(false);
    ui->pushButton_SaveSor->setEnabled(false);

    initStatusBar();

    ui->OTDRdockWidget->show();
    ui->scrollArea_MeaList->hide();

    prepareTables();

    ui->splitter->setStretchFactor(0, 68);
    ui->splitter->setStretchFactor(1, 32);

    traceView = std::make_unique<TraceView>(TraceViewWidgets::fromForm(*ui), traceResult());
    connect(traceView.get(), &TraceView::testLineSelected, this, [this](quint8 index) {
        fillResultTable();
        fillEventTableFromLine(index);
    });
    traceView->addTestLine(params->settings);

    ui->dockWidget_BORV_Ctrl->hide();
    ui->dockWidget_TAMREK_Ctrl->hide();

    showFamilyRows(which::number(family()), true);
}

void QTmodule::initStatusBar() {
    const auto container = [this] {
        auto* widget = new QWidget(this);
        auto* layout = new QHBoxLayout(widget);
        layout->setContentsMargins(0, 0, 0, 0);
        return widget;
    };
    const auto bold = [](QLabel* label) {
        QFont font = label->font();
        font.setWeight(75);
        label->setFont(font);
        return label;
    };

    QWidget* left = container();
    statusLabel = new QLabel(tr("Ready"), left);
    progressBar = new QProgressBar(left);
    progressBar->hide();
    left->layout()->addWidget(statusLabel);
    left->layout()->addWidget(progressBar);
    statusLine = StatusLine(statusLabel, progressBar);

    QWidget* right = container();
    auto* rightLayout = static_cast<QHBoxLayout*>(right->layout());
    connectionLabel = bold(new QLabel(tr("Please connect the OTDR module first!"), right));
    auto* apdCaption = bold(new QLabel("  APD：", right));
    apdTempLabel = bold(new QLabel("----", right));
    auto* cpuCaption = bold(new QLabel("  CPU：", right));
    cpuTempLabel = bold(new QLabel("----", right));
    // Named as the window's members are, for whoever reads the status bar from outside.
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    connectionLabel->setObjectName(QStringLiteral("connectionLabel"));
    rightLayout->addWidget(connectionLabel);
    rightLayout->addStretch();
    // The temperature read-out is kept current but never shown.
    for (QLabel* label : {apdCaption, apdTempLabel, cpuCaption, cpuTempLabel}) {
        rightLayout->addWidget(label);
        label->hide();
    }

    ui->statusBar->addWidget(left, 1);
    ui->statusBar->addWidget(right, 1);
}

void QTmodule::prepareTables() {
    QTableWidget* events = ui->tableWidget_event;
    events->verticalHeader()->hide();
    events->setEditTriggers(QAbstractItemView::NoEditTriggers);
    events->setSelectionBehavior(QAbstractItemView::SelectRows);
    events->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int column = 0; column < int(eventColumnWidths.size()); ++column)
        events->setColumnWidth(column, eventColumnWidths[column]);
    events->setStyleSheet("QTableWidget::item:selected{background-color: rgb(110, 180, 240)}");

    const auto rowsHigh = [](QTableWidget* table, int height) {
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        for (int row = 0; row < table->rowCount(); ++row)
            table->setRowHeight(row, height);
    };
    rowsHigh(ui->tableWidget_MeaParam, 16);
    rowsHigh(ui->tableWidget_MeaResult, 20);

    // By the system's language, not the stored one: the column must fit the form's captions.
    const bool chinese = QLocale().language() == QLocale::Chinese;
    ui->tableWidget_MeaParam->setColumnWidth(0, chinese ? 128 : 92);
    ui->tableWidget_MeaResult->setColumnWidth(0, chinese ? 140 : 142);
}

void QTmodule::showFamilyRows(int family, bool atStart) {
    if (!validFamily(family))
        return;
    QTableWidget* table = ui->tableWidget_MeaParam;
    const FamilyRows& shown = familyRows[family];
    // The form's own caption of row 4 is the TAMREK one.
    if (!atStart || family == 0) {
        auto* header = new QTableWidgetItem(tr(shown.modeCaption));
        header->setTextAlignment(Qt::AlignCenter);
        table->setVerticalHeaderItem(4, header);
    }
    for (const auto& [row, show] : shown.rows) {
        if (show != RowShow::Keep)
            table->setRowHidden(row, show == RowShow::Hide);
    }
}

void QTmodule::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
    } else if (event->key() == Qt::Key_Control && !event->isAutoRepeat()) {
        traceView->plot()->axisRect()->setRangeZoom(Qt::Horizontal);
    }
}

void QTmodule::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Control && !event->isAutoRepeat())
        traceView->plot()->axisRect()->setRangeZoom(Qt::Vertical);
}

namespace {

// What a close would throw away while the window is busy, by activity.
struct CloseLoss {
    Activity activity;
    const char* text;
};
constexpr std::array<CloseLoss, 6> closeLosses{{
    {Activity::Starting, QT_TRANSLATE_NOOP("QTmodule", "A measurement is running.")},
    {Activity::Measuring, QT_TRANSLATE_NOOP("QTmodule", "A measurement is running.")},
    {Activity::Stopping, QT_TRANSLATE_NOOP("QTmodule", "A measurement is running.")},
    {Activity::Fetching, QT_TRANSLATE_NOOP("QTmodule", "The result file is on its way.")},
    {Activity::SendingFirmware,
     QT_TRANSLATE_NOOP("QTmodule", "The firmware is being sent to the module.")},
    // An unattended run would end without a trace of why.
    {Activity::RestartPending,
     QT_TRANSLATE_NOOP("QTmodule", "A circulation run waits for its next measurement.")},
}};

} // namespace

QString QTmodule::closeLossText() const {
    for (const CloseLoss& loss : closeLosses) {
        if (loss.activity == session.activity())
            return tr(loss.text);
    }
    if (tempSorShown && !shownResultSaved)
        return tr("The last measurement has not been saved.");
    return QString();
}

void QTmodule::closeEvent(QCloseEvent* event) {
    // A stray Escape or a click on the frame's close button must not cost a measurement: with
    // something to lose the user is asked first, and nothing ends until the answer is yes.
    const QString loss = closeLossText();
    if (loss.isEmpty())
        return;
    if (closeQuestionOpen) {
        event->ignore();
        return;
    }
    closeQuestionOpen = true;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, tr("Close Kestrane"), loss + "\n" + tr("Close the program all the same?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    closeQuestionOpen = false;
    if (answer != QMessageBox::Yes)
        event->ignore();
}

Family QTmodule::family() const { return comm->proto().activeFamily(); }

QObject* QTmodule::normalReceiver() const {
    switch (family()) {
    case Family::Borv:
        return borvMeasure;
    case Family::Tamrek:
    case Family::TamrekC:
        return const_cast<QTmodule*>(this);
    default:
        return nullptr;
    }
}

void QTmodule::detachResultReceiver() {
    if (QObject* receiver = normalReceiver())
        disconnect(comm, SIGNAL(Com_Result(protocol::ParseResult, QByteArray)), receiver,
                   SLOT(Show_Com_Result(protocol::ParseResult, QByteArray)));
}

void QTmodule::attachResultReceiver() {
    if (QObject* receiver = normalReceiver())
        connect(comm, SIGNAL(Com_Result(protocol::ParseResult, QByteArray)), receiver,
                SLOT(Show_Com_Result(protocol::ParseResult, QByteArray)), Qt::UniqueConnection);
}

// A protocol switch changes the family only inside its wait: the old family's receiver was
// detached when the wait began, and the new one's is attached when it ends.
void QTmodule::routeAnswers() {
    if (session.activity() == Activity::ModuleWait) {
        detachResultReceiver();
        connect(comm, SIGNAL(Com_Result(protocol::ParseResult, QByteArray)), dialogWait,
                SLOT(Show_Com_Result(protocol::ParseResult, QByteArray)), Qt::UniqueConnection);
        return;
    }
    disconnect(comm, SIGNAL(Com_Result(protocol::ParseResult, QByteArray)), dialogWait,
               SLOT(Show_Com_Result(protocol::ParseResult, QByteArray)));
    attachResultReceiver();
}

void QTmodule::updateWindowTitle() {
    if (family() != Family::Unknown)
        setWindowTitle(tr(titleTexts[which::number(family())][circulationOn ? 1 : 0]));
}

void QTmodule::disableActions() {
    for (QAction* action : {ui->actionOpenSor, ui->actionConnect, ui->actionIP, ui->actionUpdate,
                            ui->actionSelectModule, ui->actionTestMode})
        action->setEnabled(false);
}

void QTmodule::enableActions() {
    for (QAction* action : {ui->actionOpenSor, ui->actionConnect, ui->actionIP, ui->actionUpdate,
                            ui->actionSelectModule, ui->actionTestMode})
        action->setEnabled(true);
}

namespace {

// What the connect button and the connection label show of each link state.
struct LinkShow {
    LinkState state;
    const char* button;
    const char* label;
};
constexpr std::array<LinkShow, 5> linkShows{{
    {LinkState::NotYetConnected, QT_TRANSLATE_NOOP("QTmodule", "Connect\nmodule"),
     QT_TRANSLATE_NOOP("QTmodule", "Please connect the OTDR module first!")},
    {LinkState::Connecting, QT_TRANSLATE_NOOP("QTmodule", "Connect\nModule"),
     QT_TRANSLATE_NOOP("QTmodule", "Connecting...")},
    {LinkState::Connected, QT_TRANSLATE_NOOP("QTmodule", "Connect\nOFF"),
     QT_TRANSLATE_NOOP("QTmodule", "Connected")},
    {LinkState::Lost, QT_TRANSLATE_NOOP("QTmodule", "Connect\nOFF"),
     QT_TRANSLATE_NOOP("QTmodule", "Connection abnormal")},
    {LinkState::Disconnected, QT_TRANSLATE_NOOP("QTmodule", "Connect\nModule"),
     QT_TRANSLATE_NOOP("QTmodule", "Disconnected")},
}};

} // namespace

bool QTmodule::isConnected() const { return SessionWiring::linkUp(session); }

void QTmodule::moveLink(LinkState to, LossCause why) { countRefusal(session.moveLink(to, why)); }

void QTmodule::moveActivity(Activity to) { countRefusal(session.moveActivity(to)); }

void QTmodule::countRefusal(bool moved) {
    // The account has warned; a refused move is a road of the window its tables do not list.
    if (!moved)
        ++movesRefused;
}

void QTmodule::sessionChanged(LinkState fromLink, Activity) {
    routeAnswers();
    const LinkState link = session.link();
    if (link != fromLink && (link == LinkState::Lost || link == LinkState::Disconnected)) {
        // Whatever road ended the link, nothing of the session runs on behind it. The roads
        // that know why end these first and say it; this catches the rest.
        if (link == LinkState::Disconnected)
            abortFirmwareSend();
        if (measurementActive())
            enterIdle(link == LinkState::Lost ? MeasureEnd::LinkLost : MeasureEnd::Disconnected,
                      {Wording::verbatim(link == LinkState::Lost ? "link lost" : "disconnected")});
        // What the ended session showed goes with it: module errors not yet boxed, the
        // temperatures, and an outcome that the link's end makes stale.
        dropUnboxedErrors();
        showTemperatures(1000, 1000);
        statusLine.show(link == LinkState::Lost ? StatusLine::State::LinkLost
                                                : StatusLine::State::Disconnected);
    }
    // BORV polls all through a measurement: a silence there is the module's.
    silence->watch(family() == Family::Borv && isMeasuring());
    showSession();
}

void QTmodule::retimePoll() {
    if (pollTimer->isActive())
        pollTimer->start();
}

void QTmodule::showSession() {
    const Activity now = session.activity();
    const LinkState link = session.link();
    const bool connecting = link == LinkState::Connecting;

    // What reaches the module is offered only where the link can carry it: START, the network
    // settings, the USB mode and Update need a connected module. Connect and the protocol
    // switch never do.
    const bool carries = link == LinkState::Connected;
    QPushButton* start = ui->pushButton_MeaStartEnd;
    start->setText(isMeasuring() ? tr("STOP") : tr("START"));
    start->setEnabled((now == Activity::Idle && carries) ||
                      (now == Activity::Measuring && session.stopReady()));

    // Nothing of a measurement runs: the menus are free. While the firmware goes out or the
    // module restarts, only what does not reach the module; in a wait, Connect only to end it.
    const bool free = now == Activity::Idle || now == Activity::RestartPending;
    const bool quiet = free || now == Activity::SendingFirmware || now == Activity::ModuleWait;
    const bool connectOffered =
        quiet && !connecting && (now != Activity::ModuleWait || isConnected());
    ui->actionConnect->setEnabled(connectOffered);
    for (QAction* action : {ui->actionOpenSor, ui->actionTestMode})
        action->setEnabled(quiet && !connecting);
    for (QAction* action : {ui->actionIP, ui->actionUpdate, ui->actionCheck_tool})
        action->setEnabled(free && carries);
    ui->actionSelectModule->setEnabled(free && !connecting);
    ui->actionSaveSor->setEnabled(tempSorShown);
    ui->pushButton_SaveSor->setEnabled(tempSorShown);

    for (const LinkShow& show : linkShows) {
        if (show.state != link)
            continue;
        ui->pushButton_connectModule->setText(tr(show.button));
        connectionLabel->setText(tr(show.label));
    }
    ui->pushButton_connectModule->setEnabled(!connecting &&
                                             (now != Activity::ModuleWait || isConnected()));
}

void QTmodule::setFollowUpDelay(int ms) { followUpTimer->setInterval(ms); }

void QTmodule::setPollInterval(int ms) { pollTimer->setInterval(ms); }

bool QTmodule::restartPending() const {
    return session.activity() == Activity::RestartPending ||
           (session.activity() == Activity::SendingFirmware &&
            session.interrupted() == Activity::RestartPending);
}

void QTmodule::fireRestart() {
    if (circulationTimer->isActive())
        circulationTimer->start(0);
}
