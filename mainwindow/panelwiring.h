#ifndef KESTRANE_MAINWINDOW_PANELWIRING_H
#define KESTRANE_MAINWINDOW_PANELWIRING_H

#include <QString>

#include <cstddef>

class QObject;
class QWidget;

// A panel widget's signal and the slot it drives, both as signatures: the panels are wired
// from tables, the way the window wires them by signature strings.
struct PanelTrigger {
    const char* widget;
    const char* signal;
    const char* slot;
};

// The named widget inside a command dock; warns and gives null when the form lacks it.
QWidget* panelWidget(const QWidget* dock, const QString& name);

void connectTriggers(const QWidget* dock, const PanelTrigger* triggers, std::size_t count,
                     QObject* receiver);

template <std::size_t N>
void connectTriggers(const QWidget* dock, const PanelTrigger (&triggers)[N], QObject* receiver) {
    connectTriggers(dock, triggers, N, receiver);
}

#endif
