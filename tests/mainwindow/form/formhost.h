#pragma once

#include <QByteArray>
#include <QHash>
#include <QMainWindow>

// Stands in for the main window: it carries exactly the slots the form reaches by name, so that
// connectSlotsByName finds each of them, and counts how often each one ran.
class FormHost : public QMainWindow {
    Q_OBJECT
public:
    using QMainWindow::QMainWindow;

    int calls(const QByteArray& slot) const { return m_calls.value(slot); }
    int totalCalls() const;
    int lastRow() const { return m_lastRow; }
    int lastColumn() const { return m_lastColumn; }

private slots:
    void on_pushButton_MeaSettings_clicked();
    void on_pushButton_MeaStartEnd_clicked();
    void on_pushButton_SaveSor_clicked();
    void on_pushButton_connectModule_clicked();
    void on_pushButtonClear_clicked();
    void on_pushButton_userCMD_clicked();
    void on_pushButton_userClear_clicked();
    void on_tableWidget_event_cellClicked(int row, int column);

private:
    void record(const char* slot) { ++m_calls[QByteArray(slot)]; }

    QHash<QByteArray, int> m_calls;
    int m_lastRow = -1;
    int m_lastColumn = -1;
};
