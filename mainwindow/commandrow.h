#ifndef KESTRANE_MAINWINDOW_COMMANDROW_H
#define KESTRANE_MAINWINDOW_COMMANDROW_H

#include "link/command.h"

class QComboBox;
class QPushButton;
class QTextEdit;

// One row of the BORV command panel. The widgets belong to the form.
struct CommandRow {
    QTextEdit* textEdit = nullptr;     // textEditN_M_0, the text the send button takes
    QComboBox* setQueryBox = nullptr;  // comboBoxN_M_1: 0 setting, 1 query
    QPushButton* sendButton = nullptr; // pushButtonN_M_10
};

// One row of the TAMREK command panel: the command its send button queues as it stands.
struct FrameRow {
    Command command;
    QComboBox* setQueryBox = nullptr;  // only the serial address and VLAN rows keep theirs
    QPushButton* sendButton = nullptr; // none for the two unused TCP keys
};

#endif
