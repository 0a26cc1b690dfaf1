#ifndef KESTRANE_MAINWINDOW_BORVCOMMANDPANEL_H
#define KESTRANE_MAINWINDOW_BORVCOMMANDPANEL_H

#include "mainwindow/commandrow.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QTime>
#include <QVector>

class Communicator;
class Ui_QTmodule;
class param;

// The BORV command panel: one row per command word, in command-index order. A row's text is
// recomposed with the family's builder whenever one of its widgets changes, and its send button
// queues the text as it stands, typed edits included.
//
// QTmodule makes one instance in setupCommandRows, after the trace buffers and the event-type
// names, and keeps it as long as the form. The row widgets and send buttons are connected to
// this object, so the window forwards nothing for the row slots or Enqueue_BORV.
class BorvCommandPanel : public QObject {
    Q_OBJECT
public:
    // ui, comm and options (the window's own params, read for its option tables) must outlive
    // the panel. Writes every row's start text and makes the connections.
    BorvCommandPanel(Ui_QTmodule* ui, Communicator* comm, const param* options,
                     QObject* parent = nullptr);

    // Position = BORV command index, 0 LD to 38 DWNLD.
    const QVector<CommandRow>& commandRows() const { return rows; }

public slots:
    void StartEnd_Measure(int);
    void SetCheck_Wave(int);
    void SetCheck_AveMode(int);
    void SetCheck_MeasureParam(int);
    void SetCheck_LA(int);
    void SetCheck_LT(const QString&);
    void SetCheck_RT(const QString&);
    void SetCheck_ET(int);
    void SetCheck_IOR(const QString&);
    void SetCheck_SC(const QString&);
    void SetCheck_SorFile(int);
    void Get_SorFile(int);
    void SetCheck_Flag(int);
    void SetCheck_DateAndTime(const QDate&);
    void SetCheck_DateAndTime(const QTime&);
    void SetCheck_DateAndTime(const QString&);
    void SetCheck_Network(const QString&);
    void SetCheck_TCP_Timeout(int);
    void Read_CurveData(const QString&);
    void Read_Event(int);
    void Cal_FivePointMethodLoss(const QString&);
    void Cal_Reflectance(const QString&);
    void Cal_TowPointMethodLoss(const QString&);
    void Cal_x1x2Loss(const QString&);
    void Set_UOD_Length(const QString&);
    void SetCheck_SamplingParam(int);
    void SetCheck_APD_LD(const QString&);
    void SetCheck_SignalLink(int);
    void SwitchModuleMode(int);
    // The DWNLD row has nothing to compose: its text stays "DWNLD?".
    void UpdataModule(int);

    void Enqueue_BORV();

private:
    // Shows the row's text for its current widget values.
    void compose(quint32 index);

    Ui_QTmodule* const ui;
    Communicator* const comm;
    const param* const options;
    QVector<CommandRow> rows;
};

#endif
