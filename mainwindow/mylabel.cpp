/*
 * Turns a mouse press, whatever the button, into SingleClick with a fixed 1.
 */
#include "mainwindow/mylabel.h"

MyLabel::MyLabel(QWidget* parent) : QLabel(parent) {}

MyLabel::~MyLabel() = default;

void MyLabel::mousePressEvent(QMouseEvent*) { emit SingleClick(1); }
