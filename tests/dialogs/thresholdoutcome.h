#ifndef KESTRANE_TESTS_DIALOGS_THRESHOLDOUTCOME_H
#define KESTRANE_TESTS_DIALOGS_THRESHOLDOUTCOME_H

#include "protocols/borv/param.h"
#include "tests/dialogs/warningboxcatcher.h"

#include <QDialog>
#include <QDoubleSpinBox>
#include <QtTest>

// What OK leaves after the two threshold boxes of a measuring dialog were set: with no `message`,
// one record carrying both values and the dialog closed; otherwise exactly that warning, no
// record, and the dialog still open with the values as entered.
inline void checkThresholdOutcome(const WarningBoxCatcher& catcher,
                                  const QVector<param::MeasureSettingTyp>& records,
                                  const QDialog& dialog, double reflectance, double backscatter,
                                  const QString& message) {
    if (message.isEmpty()) {
        QVERIFY(catcher.boxes().isEmpty());
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().reflectThreshold, float(reflectance));
        QCOMPARE(records.first().backscatter, float(backscatter));
        QVERIFY(!dialog.isVisible());
        return;
    }
    QCOMPARE(catcher.boxes().size(), 1);
    QCOMPARE(catcher.boxes().first().title, QStringLiteral("ERROR!"));
    QCOMPARE(catcher.boxes().first().text, message);
    QCOMPARE(catcher.boxes().first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(records.isEmpty());
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.findChild<QDoubleSpinBox*>("doubleSpinBox_RT")->value(), reflectance);
    QCOMPARE(dialog.findChild<QDoubleSpinBox*>("doubleSpinBox_BC")->value(), backscatter);
}

#endif
