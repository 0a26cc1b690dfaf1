#ifndef KESTRANE_TESTS_MAINWINDOW_SIMBENCH_H
#define KESTRANE_TESTS_MAINWINDOW_SIMBENCH_H

// The real window against the module simulator on 127.0.0.1, with the waits shortened, and the
// steps a user takes in its dialogs. Header-only: each window test that needs a module uses it.
#include "dialogs/customipedit.h"
#include "dialogs/dialog_borv_measureparamset.h"
#include "dialogs/dialog_connect.h"
#include "dialogs/dialog_selectmodule.h"
#include "dialogs/dialog_testmode.h"
#include "dialogs/dialog_wait.h"
#include "dialogs/ip_config.h"
#include "dialogs/measureparamsset.h"
#include "link/communicator.h"
#include "mainwindow/traceview.h"
#include "sim/simmodule.h"
#include "sor/tracestore.h"
#include "tests/mainwindow/windowfixture.h"
#include "tests/support/filebytes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <qcustomplot.h>

#include <functional>
#include <memory>

namespace {

constexpr int MeasureMs = 1500;
constexpr int LongWaitMs = 30000;

// Runs `step` on the first visible modal dialog of type T once it is open.
template <typename T> void whenOpen(QTmodule* window, std::function<void(T*)> step) {
    auto* poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, window, [window, poll, step] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        step(dialog);
    });
    poll->start(10);
}

template <typename T> T* in(QWidget* parent, const char* name) {
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// Closes `dialog` once `done` holds, or after `limitMs` whatever it shows.
inline void closeWhen(QDialog* dialog, std::function<bool()> done, int limitMs) {
    auto* poll = new QTimer(dialog);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(poll, &QTimer::timeout, dialog, [dialog, done, waited, limitMs] {
        if (done() || waited.elapsed() > limitMs)
            dialog->reject();
    });
    poll->start(10);
}

// Connects over TCP to the simulator in the connection dialog once it opens.
inline void answerConnectDialog(QTmodule* window, quint16 tcpPort,
                                const QString& address = "127.0.0.1") {
    const QString port = QString::number(tcpPort);
    whenOpen<Dialog_Connect>(window, [port, address](Dialog_Connect* dialog) {
        in<QComboBox>(dialog, "comboBox_ConnectWay")->setCurrentIndex(1);
        in<QComboBox>(dialog, "comboBox_ip")->setEditText(address);
        in<QComboBox>(dialog, "comboBox_port")->setEditText(port);
        in<QPushButton>(dialog, "pushButton_connect")->click();
    });
}

// The simulator and the window with shortened waits, connected through the connection dialog.
struct Bench {
    explicit Bench(int family, const std::function<void(sim::Scenario&)>& adjust = {})
        : window(family) {
        scenario.family = family;
        scenario.measureMs = MeasureMs;
        if (adjust)
            adjust(scenario);
        window->borvSequencer()->setTimerIntervals(200, 300);
        // The TAMREK fetch runs the program's TFTP client against the simulator's server.
        QDir(window.path()).mkpath("tools");
        QFile::copy(MYCLIENT_PROGRAM, window.path() + "/tools/MyClient");
        AppSeams::setTftpWaits(5000, 10000);
        ok = startModule();
    }

    // A new module with the same scenario on new ports, as after the old one was killed.
    bool startModule() {
        module = std::make_unique<sim::SimModule>(scenario);
        QString error;
        if (!module->start(&error)) {
            qWarning() << error;
            return false;
        }
        Dialog_Wait::Timing timing;
        timing.ipSetMs = 200;
        timing.updateMs = 200;
        timing.disconnectMs = 200;
        timing.resultMs = 200;
        timing.deadlineMs = 10000;
        timing.retryMs = 200;
        window->findChild<Dialog_Wait*>()->setTiming(timing);
        AppSeams::setTftpPort(QString::number(module->tftpPort()));
        return true;
    }

    void connectModule() {
        answerConnectDialog(window.get(), module->tcpPort());
        window.child<QPushButton>("pushButton_connectModule")->click();
    }

    // Over the simulator's pty, typed into the port box as a user does; the address and port
    // boxes hold the module's TCP endpoint (way 3 opens it beside the pty, way 0 keeps it for a
    // reconnection after an address change).
    void connectSerial(int way = 0, const QString& address = "127.0.0.1", quint16 port = 0) {
        const QString path = module->serialPath();
        const QString portText = QString::number(port ? port : module->tcpPort());
        whenOpen<Dialog_Connect>(window.get(), [=](Dialog_Connect* dialog) {
            in<QComboBox>(dialog, "comboBox_uart")->setEditText(path);
            in<QComboBox>(dialog, "comboBox_ConnectWay")->setCurrentIndex(way);
            in<QComboBox>(dialog, "comboBox_ip")->setEditText(address);
            in<QComboBox>(dialog, "comboBox_port")->setEditText(portText);
            in<QPushButton>(dialog, "pushButton_connect")->click();
        });
        window.child<QPushButton>("pushButton_connectModule")->click();
    }

    // Connected over TCP with the family's default measuring parameters set. A step that fails
    // is named in a warning, which the failing check's output shows just before it.
    bool connectReady() {
        connectModule();
        if (!QTest::qWaitFor([this] { return window->isConnected(); }, 5000))
            return failedStep("connectReady: not connected within 5 s");
        setDefaultParameters();
        return true;
    }

    // Connected, then one measurement run until its trace is shown.
    bool measuredOnce() {
        if (!connectReady())
            return false;
        startButton()->click();
        return QTest::qWaitFor([this] { return finishedShown(); }, LongWaitMs) ||
               failedStep("measuredOnce: no finished trace shown in time");
    }

    // Over the pty, once the connection's own queries have been answered.
    bool connectSerialSettled() {
        connectSerial();
        Communicator* comm = window->communicator();
        if (!QTest::qWaitFor([this] { return window->isConnected(); }, 5000))
            return failedStep("connectSerialSettled: not connected within 5 s");
        return QTest::qWaitFor([comm] { return comm->proto().queuedCount() == 0; }, 10000) ||
               failedStep("connectSerialSettled: the connection's queries still queued after 10 s");
    }

    static bool failedStep(const char* step) {
        qWarning("%s", step);
        return false;
    }

    // The parameter dialog of the family confirmed: BORV with its defaults, TAMREK with a
    // wavelength the module has (the link carries no serial "wavelength" query to learn them).
    void setDefaultParameters() {
        if (window->communicator()->proto().activeFamily() != Family::Borv) {
            setTamrekParameters(QStringLiteral("1550"));
            return;
        }
        whenOpen<Dialog_BORV_MeasureParamSet>(window.get(), [](QDialog* dialog) {
            in<QPushButton>(dialog, "pushButton_default")->click();
        });
        window.child<QPushButton>("pushButton_MeaSettings")->click();
    }

    // The TAMREK parameter dialog's own values at the wavelength `nm`.
    void setTamrekParameters(const QString& nm) {
        whenOpen<MeasureParamsSet>(window.get(), [nm](QDialog* dialog) {
            auto* wave = in<QComboBox>(dialog, "comboBox_Wave");
            wave->setCurrentIndex(wave->findText(nm));
            in<QPushButton>(dialog, "pushButton_ok")->click();
        });
        window.child<QPushButton>("pushButton_MeaSettings")->click();
    }

    QPushButton* startButton() const { return window.child<QPushButton>("pushButton_MeaStartEnd"); }
    QCPGraph* graph() const { return window->traceDisplay()->plot()->graph(0); }
    int shownPoints() const { return graph()->data()->size(); }
    QString resultCell(int row) const {
        const QTableWidgetItem* item =
            window.child<QTableWidget>("tableWidget_MeaResult")->item(row, 0);
        return item ? item->text() : QString();
    }
    bool finishedShown() const {
        return !window->isMeasuring() && startButton()->isEnabled() &&
               window.action("actionSaveSor")->isEnabled();
    }
    // A circulation run between measurements, its last result shown.
    bool circulationWaitShown() const {
        return window->isCirculating() && window.action("actionSaveSor")->isEnabled() &&
               !startButton()->isEnabled();
    }

    sim::Scenario scenario;
    WindowFixture window;
    std::unique_ptr<sim::SimModule> module;
    bool ok = false;
};

// The module answers the `nth` request for `word` (0: every one) with the error `code`.
inline sim::FaultRule refusal(const QString& word, int code, int nth) {
    sim::FaultRule rule;
    rule.word = word;
    rule.action = sim::FaultRule::Action::ErrorCode;
    rule.code = code;
    rule.nth = nth;
    return rule;
}

// The module stops answering `atMs` into every measurement, until a new connection.
inline sim::FaultRule silenceAt(qint64 atMs) {
    sim::FaultRule rule;
    rule.action = sim::FaultRule::Action::Silence;
    rule.atMs = atMs;
    return rule;
}

inline void setTestMode(QTmodule* window, int mode, bool autoSave, int interval) {
    whenOpen<Dialog_Testmode>(window, [=](Dialog_Testmode* dialog) {
        in<QComboBox>(dialog, "comboBox_mode")->setCurrentIndex(mode);
        in<QCheckBox>(dialog, "checkBox_Autosave")->setChecked(autoSave);
        in<QSpinBox>(dialog, "spinBox_interval")->setValue(interval);
        dialog->reject();
    });
    window->findChild<QAction*>("actionTestMode")->trigger();
}

// Sends a new address, mask and gateway through the network dialog.
inline void changeAddress(QTmodule* window, const QStringList& texts) {
    whenOpen<IP_Config>(window, [texts](IP_Config* dialog) {
        const QList<CustomIpEdit*> editors = dialog->findChildren<CustomIpEdit*>();
        for (int i = 0; i < editors.size() && i < texts.size(); ++i) {
            const QList<QLineEdit*> fields =
                editors[i]->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
            const QStringList octets = texts[i].split('.');
            for (int j = 0; j < fields.size() && j < octets.size(); ++j)
                fields[j]->setText(octets[j]);
        }
        in<QPushButton>(dialog, "pushButton_ok")->click();
    });
    window->findChild<QAction*>("actionIP")->trigger();
}

// The file `firmware`, written to the window's folder, is the one the update's file chooser
// gives.
inline bool chooseFirmware(Bench& bench, const QByteArray& firmware) {
    const QString path = bench.window.path() + "/firmware.bin";
    if (!writeFile(path, firmware))
        return false;
    AppSeams::setFileChooser([path](const QString&, const QString&, const QString&) { return path; });
    return true;
}

// The module's TFTP port moved to one on 127.0.0.1 where nothing answers: a fetch or a firmware
// send runs until the program's TFTP client gives up. The port is held while this lives; what
// it received shows that a request reached it.
class SilentTftpPort {
public:
    SilentTftpPort() : bound(socket.bind(QHostAddress(QHostAddress::LocalHost), 0)) {}

    // The program's TFTP client goes to this port from now on and gives up after `finishMs`.
    // False, with the reason in failure(), when no port could be bound.
    bool silence(int finishMs) const {
        if (!bound)
            return false;
        AppSeams::setTftpPort(QString::number(socket.localPort()));
        AppSeams::setTftpWaits(5000, finishMs);
        return true;
    }
    QString failure() const { return "binding a UDP port on 127.0.0.1: " + socket.errorString(); }
    bool requestReached() const { return socket.hasPendingDatagrams(); }

private:
    QUdpSocket socket;
    const bool bound;
};

// Protocol > Select protocol, `to` chosen and confirmed.
inline void chooseProtocol(Bench& bench, int to) {
    whenOpen<Dialog_SelectModule>(bench.window.get(), [to](Dialog_SelectModule* dialog) {
        auto* families = in<QComboBox>(dialog, "comboBox_SM");
        families->setCurrentIndex(to);
        emit families->activated(to);
        in<QPushButton>(dialog, "pushButtonOK")->click();
    });
    bench.window.action("actionSelectModule")->trigger();
}

inline QString statusTexts(QTmodule* window) {
    QStringList texts;
    for (const QLabel* label : window->statusBar()->findChildren<QLabel*>())
        texts << label->text();
    return texts.join('|');
}

inline QStringList sorFilesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, {"*.sor"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

} // namespace

#endif
