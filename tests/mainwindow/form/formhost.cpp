/*
 * Counts slot runs by name: __func__ gives the bare function name, without class or arguments, so
 * calls() must be asked with exactly that text.
 */
#include "tests/mainwindow/form/formhost.h"

int FormHost::totalCalls() const {
    int total = 0;
    for (const int n : m_calls)
        total += n;
    return total;
}

void FormHost::on_pushButton_MeaSettings_clicked() { record(__func__); }
void FormHost::on_pushButton_MeaStartEnd_clicked() { record(__func__); }
void FormHost::on_pushButton_SaveSor_clicked() { record(__func__); }
void FormHost::on_pushButton_connectModule_clicked() { record(__func__); }
void FormHost::on_pushButtonClear_clicked() { record(__func__); }
void FormHost::on_pushButton_userCMD_clicked() { record(__func__); }
void FormHost::on_pushButton_userClear_clicked() { record(__func__); }

// Keeps only the latest click's position; both values are -1 until the first one.
void FormHost::on_tableWidget_event_cellClicked(int row, int column) {
    record(__func__);
    m_lastRow = row;
    m_lastColumn = column;
}
