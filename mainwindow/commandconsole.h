#ifndef KESTRANE_MAINWINDOW_COMMANDCONSOLE_H
#define KESTRANE_MAINWINDOW_COMMANDCONSOLE_H

#include <QByteArray>
#include <QObject>

class Communicator;
class QString;
class QTextCharFormat;
class QWidget;
class Ui_QTmodule;

// The console tab: the log of every command written ("Tx:") and every answer ("Rx:"), and the
// free command line, checked by the active family before it is queued.
//
// QTmodule owns one instance and forwards to it: its on_pushButtonClear_clicked,
// on_pushButton_userCMD_clicked and on_pushButton_userClear_clicked (connected by name when
// the form is built); it connects "2Com_Send(QByteArray)" of comm to "1SendCMD(QByteArray)" of
// this object; its answer handlers write their "Rx:" lines through appendAnswer.
class CommandConsole : public QObject {
    Q_OBJECT
public:
    // ui and comm must outlive the console; window parents the warning box.
    CommandConsole(Ui_QTmodule* ui, Communicator* comm, QWidget* window, QObject* parent = nullptr);

    // "Rx:" and the answer read as UTF-8, ended by a line feed.
    void appendAnswer(const QByteArray& payload);

public slots:
    // "Tx:" and the display text of the command just written, in the console's send colour.
    void SendCMD(const QByteArray& text);
    void on_pushButtonClear_clicked();
    void on_pushButton_userCMD_clicked();
    void on_pushButton_userClear_clicked();

private:
    void appendLine(const QString& line, const QTextCharFormat& format);

    Ui_QTmodule* const ui;
    Communicator* const comm;
    QWidget* const window;
};

#endif
