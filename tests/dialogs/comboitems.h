#ifndef KESTRANE_TESTS_DIALOGS_COMBOITEMS_H
#define KESTRANE_TESTS_DIALOGS_COMBOITEMS_H

#include <QComboBox>
#include <QStringList>
#include <QtTest>

// Moves a combo box to an item the way the keyboard does, so that it reports activation.
inline void chooseByKeys(QComboBox* box, int index) {
    while (box->currentIndex() < index)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > index)
        QTest::keyClick(box, Qt::Key_Up);
}

inline QStringList items(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

#endif
