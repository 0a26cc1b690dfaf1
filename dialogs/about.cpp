/*
 * Builds the form first, since that creates the label the version text goes into.
 */
#include "dialogs/about.h"

#include "ui_about.h"

About::About(QWidget* parent) : QDialog(parent), ui(new Ui_About) {
    ui->setupUi(this);
    ui->label->setText(tr("Kestrane v0.0.1.2"));
}

About::~About() { delete ui; }
