#ifndef KESTRANE_MAINWINDOW_MYLABEL_H
#define KESTRANE_MAINWINDOW_MYLABEL_H

#include <QLabel>

// A label that reports a press instead of handling it; the test lines' colour swatch.
class MyLabel : public QLabel {
    Q_OBJECT
public:
    explicit MyLabel(QWidget* parent = nullptr);
    ~MyLabel() override;

signals:
    void SingleClick(int);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

#endif
