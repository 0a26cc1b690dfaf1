/*
 * A dialog that owns its form through a pointer, so includers need only the forward declaration.
 */
#ifndef KESTRANE_DIALOGS_ABOUT_H
#define KESTRANE_DIALOGS_ABOUT_H

#include <QDialog>

class Ui_About;

// The program's name and version.
class About : public QDialog {
    Q_OBJECT

public:
    explicit About(QWidget* parent = nullptr);
    ~About() override;

private:
    Ui_About* ui;
};

#endif
