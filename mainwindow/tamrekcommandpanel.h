#ifndef KESTRANE_MAINWINDOW_TAMREKCOMMANDPANEL_H
#define KESTRANE_MAINWINDOW_TAMREKCOMMANDPANEL_H

#include "mainwindow/commandrow.h"

#include <QObject>
#include <QString>

#include <array>

class Communicator;
class Ui_QTmodule;

// The TAMREK command panel: frames on the "TCP" page, serial texts on the "UART" page. Each row
// keeps its complete command, rebuilt with the family's builders whenever one of its widgets
// changes; its send button queues the command as it stands, and the protocol object drops it
// when the open links cannot carry it.
//
// QTmodule makes one instance in setupCommandRows, after the BORV panel; the row widgets and
// send buttons are connected to this object, so the window forwards nothing for them.
class TamrekCommandPanel : public QObject {
    Q_OBJECT
public:
    static constexpr int tcpRowCount = 8;
    static constexpr int uartRowCount = 12;

    // ui and comm must outlive the panel. Makes the connections and every row's first command;
    // the start row's frame follows the family active now.
    TamrekCommandPanel(Ui_QTmodule* ui, Communicator* comm, QObject* parent = nullptr);

    // By key; null for a key the page does not have.
    const FrameRow* tcpFrameRow(int key) const;
    const FrameRow* uartFrameRow(int key) const;

public slots:
    void TAMREK_Tcp_SetStartMeasure(int);
    void TAMREK_Tcp_SetStartMeasure(const QString&);
    void TAMREK_Tcp_SetCancelMeasure(int);
    void TAMREK_Tcp_SetIP(const QString&);
    void TAMREK_Tcp_SetMeasureParams(int);
    void TAMREK_Tcp_SetMeasureParams(const QString&);
    void TAMREK_Tcp_SetModuleResetPeriod(const QString&);
    void TAMREK_Uart_IP(const QString&);
    void TAMREK_Uart_Vlan();
    void TAMREK_Uart_Vlan(const QString&);

    void Enqueue_TcpTAMREK();
    void Enqueue_UartTAMREK();

private:
    template <std::size_t N> void enqueueClicked(const std::array<FrameRow, N>& rows);

    Ui_QTmodule* const ui;
    Communicator* const comm;
    std::array<FrameRow, tcpRowCount> tcpRows;
    std::array<FrameRow, uartRowCount> uartRows;
};

#endif
