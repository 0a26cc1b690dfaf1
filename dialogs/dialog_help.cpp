/*
 * Builds the generated form on construction and deletes its object on destruction.
 */
#include "dialogs/dialog_help.h"

#include "ui_dialog_help.h"

Dialog_Help::Dialog_Help(QWidget* parent) : QDialog(parent), ui(new Ui_Dialog_Help) {
    ui->setupUi(this);
}

Dialog_Help::~Dialog_Help() { delete ui; }
