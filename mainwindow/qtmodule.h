#ifndef KESTRANE_MAINWINDOW_QTMODULE_H
#define KESTRANE_MAINWINDOW_QTMODULE_H

#include "app/tftpclientprocess.h"
#include "dialogs/dialog_wait.h"
#include "link/protocol.h"
#include "mainwindow/curvedata.h"
#include "mainwindow/failurenote.h"
#include "mainwindow/savenames.h"
#include "mainwindow/sessionaccount.h"
#include "mainwindow/statusline.h"
#include "operations/borv_modulemeasure.h"
#include "protocols/borv/param.h"
#include "sor/tracestore.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class AppSettings;
class BorvCommandPanel;
class CommandConsole;
class Communicator;
class Dialog_BORV_MeasureParamSet;
class Dialog_Connect;
class Dialog_SelectModule;
class Dialog_Testmode;
class dialog_check;
class EndTeller;
class EventTable;
class FileStore;
class MeasureParamsSet;
class ModuleControl;
class ParamTable;
class QCloseEvent;
class QKeyEvent;
class QLabel;
class QProgressBar;
class QTableWidget;
class QTimer;
class ResultTable;
class SilenceWatch;
class TamrekCommandPanel;
class TraceView;
class Ui_QTmodule;
enum class ConnectReport;

// The program's one main window. It owns the module link (through the connection dialog), the
// module operations, the BORV sequencer, the dialogs made once, the file clerk and the display
// facets, routes the module's answers to exactly one receiver and turns them into what the user
// sees. Holds the BORV model with its megabyte records, so it is only ever made on the heap.
class QTmodule : public QMainWindow {
    Q_OBJECT
public:
    explicit QTmodule(QWidget* parent = nullptr);
    ~QTmodule() override;

    // Why a circulation cycle kept no file.
    using NoFile = ::NoFile;

    // Timer handlers and the disconnect button that the form lacks. Not slots: the form's
    // connection by name would warn about every slot starting with "on_" that no widget has.
    void on_Timer();
    void on_showResTimer();
    void on_pushButton_disconnectModule_clicked();

    // For tests: the objects the window made, so a test can drive the link and the sequencer.
    Communicator* communicator() const { return comm; }
    BORV_ModuleMeasure* borvSequencer() const { return borvMeasure; }
    Dialog_Connect* connectDialog() const { return dialogConnect; }
    TraceView* traceDisplay() const { return traceView.get(); }
    const TraceResult& trace() const { return *traceStore.trace(); }
    const param::MeasureSettingTyp& currentSettings() const { return params->settings; }
    bool isMeasuring() const {
        return session.activity() == Activity::Measuring ||
               session.activity() == Activity::Stopping;
    }
    // A module link is counted up, by the rule the connection dialog follows too.
    bool isConnected() const;
    bool isCirculating() const { return circulationOn; }
    bool isFetching() const;
    // The firmware file is on its way to the module.
    bool isSendingFirmware() const;
    // The window's account of the session.
    const SessionAccount& sessionAccount() const { return session; }
    // The moves the window asked for and its session refused.
    int refusedMoves() const { return movesRefused; }

    // For tests: the wait between START's acknowledgement and the TAMREK status query, the
    // temperature poll's period, and the pending circulation restart, seen and made due at once.
    void setFollowUpDelay(int ms);
    void setPollInterval(int ms);
    bool restartPending() const;
    void fireRestart();

    // Ends a running fetch of the result file and discards what it wrote; the window's state
    // is the caller's to set.
    void abortFetch();
    // A timer of the measurement (countdown, follow-up, fetch, circulation) is running.
    bool measurementTimersRunning() const;

public slots:
    // Answer routing, title and action guard.
    void detachResultReceiver();
    void attachResultReceiver();
    void updateWindowTitle();
    void disableActions();
    void enableActions();

    // Display forwarding.
    void showMeasureParams(param::MeasureSettingTyp settings);
    void fillParamTable(param::MeasureSettingTyp settings);
    void fillResultTable();
    void fillEventTable(QTableWidget* table, const TraceResult* trace);
    void fillEventTableFromLine(quint8 index);
    void clearEventMarkers();
    void addEventMarkers(const TraceResult* trace);
    void selectTestLine(quint8 index);
    void setCurveData(CurveData curve);
    void setLineRange(quint32 xRange, quint32 yRange);
    void setLineSettings(param::MeasureSettingTyp settings);
    void placeCursors(quint8 lineIndex);
    void setCursorsVisible(bool visible);
    void on_tableWidget_event_cellClicked(int row, int column);

    // SOR files.
    void openSorFile(bool);
    void saveSorFile(bool);
    void resaveSorFile(bool);
    void on_pushButton_SaveSor_clicked();

    // Measurement control.
    void on_pushButton_MeaStartEnd_clicked();
    void progressReset(bool busy);
    void progressFinished();
    void updataProgressBar(protocol::ParseResult, QByteArray);
    void ModuleResponse(BORV_ModuleMeasure::MeasurePhase phase, protocol::ParseResult result,
                        QByteArray payload);

    // Errors and TAMREK answers.
    void Show_Com_Result(protocol::ParseResult result, QByteArray payload);
    void showTemperatures(float apd, float cpu);

    // Connection.
    void on_pushButton_connectModule_clicked();
    void beginDisconnect(bool);
    void ModuleConnecting();
    void ModuleConnectFailed();
    void ModuleConnectOK();
    void ModuleDisconnectOK();
    void updateResult(waitModetyp mode, waitResultTyp result);
    void selectProtocol(bool);
    void updateModuleFirmware(bool);
    void applyIpConfig(param::IP_SettingTyp settings);

    // Circulation and menus.
    void openTestModeDialog(bool);
    void openConnectDialog(bool);
    void openIpConfig(bool);
    void openHelpDialog(bool);
    void openAboutDialog(bool);
    void showModuleInfo(bool);
    void openUsbModeDialog(bool);
    void toggleCommandPanel(bool);
    void setLanguageChinese(bool checked);
    void setLanguageEnglish(bool checked);
    void on_pushButton_MeaSettings_clicked();

    // Console.
    void SendCMD(QByteArray text);
    void on_pushButtonClear_clicked();
    void on_pushButton_userCMD_clicked();
    void on_pushButton_userClear_clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void initObjects();
    void setupCommandRows();
    void initWidgets();
    void initStatusBar();
    void prepareTables();
    // The parameter table's rows of the family: header of row 4 and the hidden rows.
    void showFamilyRows(int family, bool atStart);

    Family family() const;
    // The one way the account changes: the move, if the table allows it, then every control set
    // from the new state. The window's roads ask only for listed moves; a refusal changes
    // nothing and is counted here, where the window made it (refusedMoves()).
    void moveLink(LinkState to, LossCause why = LossCause::NoAnswer);
    void moveActivity(Activity to);
    void countRefusal(bool moved);
    // The link moved as the connection dialog's report moves it.
    void moveLinkAfter(ConnectReport report);
    // Sets START/STOP, the actions, SAVE, the connect button and the connection label from the
    // account.
    void showSession();
    // The session moved: the answers go where the state says, what the link took along ends,
    // and the controls follow.
    void sessionChanged(LinkState fromLink, Activity fromActivity);
    // Com_Result goes to exactly one receiver: the wait dialog during a module wait, else the
    // family's receiver; attached once however often this runs.
    void routeAnswers();
    // A running poll starts its period afresh; a stopped one stays stopped (the session runs it).
    void retimePoll();
    // True, told in a box titled `title`, when the link cannot carry a module command now: a
    // trigger that came past the disabled control (a dialog left open while the link ended).
    bool linkRefuses(const QString& title);
    // The link layer says why the link ended; a Com_Result reporting it may follow.
    void onLinkEnded(LinkEnd end);
    // How loseLink tells the loss: in a box now, in a box and a Log.txt line now, or not yet
    // (the caller's box follows).
    enum class LossTold { Box, BoxAndLog, Later };
    // A link loss reported by Com_Result: the box after the short delay of the error display.
    void tellLoss(LossCause cause);
    // The link is lost: the measurement ends, every link is closed, the cause is told in the box
    // (`what` on its first line) and Log.txt, once: a circulation run's end is the Log.txt line
    // when one ran. False when nothing was told: the link already counted lost, or a firmware
    // send that keeps the loss for its own end.
    bool loseLink(LossCause cause, const Wording& what, LossTold told = LossTold::Box);
    // A link ended during a module wait that is no restart of the module's: the PC's serial
    // port or USB device failed, or the module answered and then went. A wait that asks over
    // the failed port ends at once in the loss; any other goes on, and its end tells the loss
    // with its outcome.
    void lostInWait(LossCause cause);
    // A version or address wait that ended after such a loss: its outcome and the loss in one
    // box and one Log.txt line, the link lost.
    void waitEndedWithLoss(waitModetyp mode, waitResultTyp result, LossCause cause);
    // One box and one Log.txt line for `note`, the link lost for `cause`; false as loseLink.
    bool loseLinkTelling(LossCause cause, const FailureNote& note);
    // Measuring: the module reports the run, STOP can be taken.
    void offerStop();
    // The cause the link layer gave for the time-out now reported; the window's guess when none.
    LossCause takeLinkEnd();
    // Why the failure now reported failed, when the link saw its answer cut short: its words.
    std::optional<Wording> takeAnswerCut();
    // The receiver that takes Com_Result outside waits: the sequencer for BORV, this window
    // for the TAMREK families, none for any other number.
    QObject* normalReceiver() const;
    TraceResult* traceResult() { return traceStore.trace(); }
    int newestLineIndex() const;
    QString paramCell(int row) const;
    void appendConsoleAnswer(const QByteArray& payload);

    // How a measurement ended: the status label's text and how much going back to Idle undoes.
    enum class MeasureEnd { Finished, Stopped, Failed, LinkLost, Disconnected, NoFile };
    // The one way back to Idle, for every end of a measurement: START enabled, nothing of the
    // measurement running. Failed, LinkLost and Disconnected also drop the queued commands and
    // the pending circulation restart; `why` then goes to Log.txt when circulation was running.
    void enterIdle(MeasureEnd end, const FailureNote& why = {Wording()});
    // A measurement is starting, running, stopping, being fetched or waiting for its restart.
    bool measurementActive() const;
    // The circulation run ends without a restart; `why` goes to Log.txt.
    void endCirculationRun(const FailureNote& why);
    // The session ends: the module errors it left for the box go unshown; a loss stays.
    void dropUnboxedErrors();
    // The module's texts cached from its answers are emptied.
    void clearModuleTexts();
    // The link is gone: what the window shows of the module is no longer current.
    void forgetLostModule();
    // Builds the display from the file just received; false when the SOR reader refused it.
    bool showReceivedTrace(bool loaded);

    // Measurement ends shared by the families.
    void clearDisplayForMeasurement();
    void showFetchedTrace();
    // The measurement is over: frees the start button and the menus, fetches the SOR file and
    // shows it.
    void fetchFinishedTrace();
    // A circulation cycle ended with its trace shown: the result is saved now, while it is on
    // screen, so no fault in the wait before the restart can lose it. `noFile` says why the
    // cycle has no file; None when it has one. Then the restart is armed.
    void endCirculationCycle(NoFile noFile);
    void armCirculation();
    // The TAMREK result file is fetched without blocking; fetchEnded takes the outcome.
    void startResultFetch(bool afterStart);
    void fetchEnded(int result, NoFile failure);
    // Reads the measurement's result file; a refused one is logged and removed.
    bool loadResultFile();
    // The result file just shown matched none of the checksums the reader accepts: a box, and
    // a Log.txt line under the module's address.
    void warnDamagedResult();
    // Saves the result file shown in circulation under its timestamped name.
    void autoSaveShownResult();
    // The status-bar note of the last cycle that kept no file; empty: the note goes.
    void showCycleNote(const QString& text);
    static NoFile fetchFailure(TftpClientProcess::Result result, const QString& output);
    void onProgressTick();
    void onFetchTick();
    void onCirculationTick();

    // BORV phases.
    void borvFailed(protocol::ParseResult result, const QByteArray& payload);
    void borvStarted();
    void borvFileReady();
    void borvSampling();
    void borvLiveCurve();
    void borvErrorReported(const QByteArray& payload);
    void borvNetworkSet();

    // TAMREK dispatch rows.
    struct TamrekRow;
    static const TamrekRow* tamrekRowFor(quint32 lastId, quint32 receivedId,
                                         protocol::ParseResult result, bool ackOk, quint32 query);
    void dispatchTamrek(protocol::ParseResult result);
    // The TAMREK answer just read is one of the measurement's own exchanges; only those end
    // it. Any family but TAMREK's has no other receiver here.
    bool answersMeasurement() const;
    // An answer in the module's own form, good or its error, ends the wait for the
    // connection's first answer.
    void checkInitialAnswers(protocol::ParseResult result, const QByteArray& payload);
    // Bytes came on the serial link, yet none of them made one of the connection's answers:
    // they were not the module's words at this baud rate.
    bool answersUnreadable() const { return awaitingFirstAnswer && serialBytesSeen; }
    void tkStartAcknowledged(protocol::ParseResult result);
    void tkStartAckFailed(protocol::ParseResult result);
    void tkStartRefused(protocol::ParseResult result);
    void tkWorkStatus(protocol::ParseResult result);
    void tkLiveTrace(protocol::ParseResult result);
    // The newest live curve, spread over `liveRange`; held back while that is not known yet.
    void drawLiveCurve();
    void tkFinishedAfterStart(protocol::ParseResult result);
    void tkStoredTemperatures(protocol::ParseResult result);
    void tkStopAcknowledged(protocol::ParseResult result);
    void tkResultAfterStop(protocol::ParseResult result);
    void tkTraceAfterStop(protocol::ParseResult result);
    void tkNetworkFrameSet(protocol::ParseResult result);
    void tkNetworkSerialSet(protocol::ParseResult result);
    void tkNetworkSetFailed(protocol::ParseResult result);
    // The module took a network setting, effective after its restart: told in a box.
    void networkSettingTaken();
    // What closing now would lose, in words; empty when nothing.
    QString closeLossText() const;
    void runningSettingsShown();

    // Connection.
    // Com_Result goes to the wait dialog for the time of the wait.
    void handOverToWait(int mode);
    void showDisconnected();
    // A version or address wait that failed: the link counts lost, with its cause.
    void waitFailed(waitModetyp mode);
    // The link is known closed: the disconnection ends here, with nothing sent.
    void endClosedLink();
    // The firmware send runs without blocking; firmwareSent takes its end, with the cause
    // of a failure as the client told it.
    void startFirmwareSend(const QString& address, const QStringList& arguments,
                           const QString& successText);
    void firmwareSent(bool sent, const Wording& cause);
    // Ends a running send and goes back to what it interrupted; nothing of its end is reported.
    void abortFirmwareSend();
    void protocolSwitched();
    // The tables and the plot emptied of the old family's result; its file stays for SAVE.
    void clearFamilyDisplay();

    // Form and objects made at start-up.
    std::unique_ptr<Ui_QTmodule> ui;
    std::unique_ptr<AppSettings> appSettings;
    Dialog_Connect* dialogConnect = nullptr;
    Communicator* comm = nullptr;
    std::unique_ptr<ModuleControl> moduleControl;
    Dialog_BORV_MeasureParamSet* dialogBorvParams = nullptr;
    MeasureParamsSet* measureParamsSet = nullptr;
    Dialog_Wait* dialogWait = nullptr;
    Dialog_Testmode* dialogTestmode = nullptr;
    std::unique_ptr<FileStore> fileStore;
    // Tells every end, failure and outcome: its box and its Log.txt line.
    std::unique_ptr<EndTeller> teller;
    BORV_ModuleMeasure* borvMeasure = nullptr;
    Dialog_SelectModule* dialogSelectModule = nullptr;
    dialog_check* dialogCheck = nullptr;

    // The display facets.
    std::unique_ptr<TraceView> traceView;
    std::unique_ptr<ParamTable> paramTable;
    std::unique_ptr<ResultTable> resultTable;
    std::unique_ptr<EventTable> eventTable;
    std::unique_ptr<BorvCommandPanel> borvPanel;
    std::unique_ptr<TamrekCommandPanel> tamrekPanel;
    std::unique_ptr<CommandConsole> console;

    // Data.
    const std::unique_ptr<param> params;
    TraceStore traceStore;
    param::IP_SettingTyp lastIpSettings;
    CurveData sorCurve;
    QString sorFilePath;
    TftpClientProcess* resultFetch = nullptr;
    // The fetch running now was begun by the result after START (circulation arms on it), not
    // by a stop: a parameter of that one fetch, read at its end.
    bool fetchAfterStart = false;
    TftpClientProcess* firmwareSend = nullptr;
    QString firmwareAddress;
    QLabel* cycleNote = nullptr;

    QTimer* showResTimer = nullptr;
    QTimer* progressTimer = nullptr;
    QTimer* followUpTimer = nullptr;
    QTimer* pollTimer = nullptr;
    QTimer* circulationTimer = nullptr;
    QTimer* fetchTimer = nullptr;

    QLabel* statusLabel = nullptr;
    QProgressBar* progressBar = nullptr;
    // Sets statusLabel and progressBar together.
    StatusLine statusLine;
    // A BORV module silent mid-measurement is told in the status text before its deadline.
    SilenceWatch* silence = nullptr;
    QLabel* connectionLabel = nullptr;
    QLabel* apdTempLabel = nullptr;
    QLabel* cpuTempLabel = nullptr;

    SessionAccount session;
    int movesRefused = 0;
    // Why the link layer ended the link, for the Com_Result that reports it.
    std::optional<LossCause> pendingEnd;
    // The bytes that came and the bytes the head declared of an answer cut short, for the
    // Com_Result that reports its command's failure.
    std::optional<std::pair<qint64, qint64>> pendingCut;
    // From the connection until its first answer is read. Bytes on the serial link in that
    // time that make no answer point at a wrong baud rate.
    bool awaitingFirstAnswer = false;
    bool serialBytesSeen = false;
    quint32 progressElapsed = 0;
    quint32 progressTotal = 0;
    quint32 liveCurveSeen = 0;
    // The range the live curves of the running measurement span: the one it was started with,
    // then the module's report. 0 (range Auto) until the module says; a curve that came before
    // waits for the status frame.
    quint32 liveRange = 0;
    bool liveCurveHeld = false;
    bool circulationOn = false;
    bool circulationAutoSave = false;
    int circulationInterval = 5;
    // A received measurement was shown from the temporary SOR file, which SAVE copies; a file
    // opened since does not replace it.
    bool tempSorShown = false;
    // The settings a circulation run restarts with, kept when File > Open replaced the current
    // ones during its wait; empty otherwise.
    std::optional<param::MeasureSettingTyp> restartSettings;
    // The names that measurement's copy is saved under, from the parameter table that showed it.
    SaveNames receivedNames;
    // The trace record is the one on display: only then may the result table's summary rows
    // be filled from it. From a measurement's start until its file is read they would show
    // the last file's length, loss and date as this run's.
    bool traceRecordShown = false;
    // The last measurement shown was saved (SAVE, or circulation's own save) since.
    bool shownResultSaved = false;
    // The close question is open; a second close request waits for its answer.
    bool closeQuestionOpen = false;
};

#endif
