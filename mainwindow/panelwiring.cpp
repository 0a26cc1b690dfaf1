/*
 * Finds form widgets by object name and connects their signals to one receiver through Qt's
 * string-based connect. A row whose widget is missing is warned about and skipped, so the rows
 * after it are still wired.
 */
#include "mainwindow/panelwiring.h"

#include <QByteArray>
#include <QDebug>
#include <QWidget>

QWidget* panelWidget(const QWidget* dock, const QString& name) {
    QWidget* const widget = dock->findChild<QWidget*>(name);
    if (!widget)
        qWarning() << "command panel: no widget" << name;
    return widget;
}

void connectTriggers(const QWidget* dock, const PanelTrigger* triggers, std::size_t count,
                     QObject* receiver) {
    for (std::size_t i = 0; i < count; ++i) {
        const PanelTrigger& trigger = triggers[i];
        QWidget* const widget = panelWidget(dock, QString::fromLatin1(trigger.widget));
        if (!widget)
            continue;
        // The string forms SIGNAL() and SLOT() produce.
        const QByteArray signal = QByteArray("2") + trigger.signal;
        const QByteArray slot = QByteArray("1") + trigger.slot;
        // A signature that matches nothing shows up only here at run time, where Qt warns and
        // makes no connection.
        QObject::connect(widget, signal.constData(), receiver, slot.constData());
    }
}
