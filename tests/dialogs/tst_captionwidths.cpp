// Captions and the port box at 120 dpi (the test runs with QT_FONT_DPI=120), in both
// languages: no caption is narrower than its text, and the port box shows a device path whole.
#include "app/platform/appseams.h"
#include "dialogs/dialog_borv_measureparamset.h"
#include "dialogs/dialog_connect.h"
#include "dialogs/measureparamsset.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using MakeDialog = std::function<QDialog*()>;

// The captions whose text is cut, as "name: width < text width".
QStringList clippedCaptions(const QDialog& dialog) {
    QStringList clipped;
    for (const QLabel* caption : dialog.findChildren<QLabel*>()) {
        // A label that was hidden or holds no text has nothing to cut, so it is passed over.
        if (caption->isHidden() || caption->text().isEmpty())
            continue;
        const int needed = caption->fontMetrics().horizontalAdvance(caption->text());
        const QMargins margins = caption->contentsMargins();
        // Text gets what the left and right margins leave over: a label 100 pixels wide with
        // margins of 2 on both sides has room for 96, so a text that needs 97 is reported as "96 <
        // 97".
        const int room = caption->width() - margins.left() - margins.right();
        if (room < needed)
            clipped << QString("%1 \"%2\": %3 < %4")
                           .arg(caption->objectName(), caption->text())
                           .arg(room)
                           .arg(needed);
    }
    return clipped;
}

} // namespace

// The test's data table stores its values by metatype, so the function type must be registered
// before addColumn() and QFETCH can carry it.
Q_DECLARE_METATYPE(MakeDialog)

class CaptionWidthsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void captionsHoldTheirTexts_data();
    void captionsHoldTheirTexts();
    void portBoxShowsADevicePath_data();
    void portBoxShowsADevicePath();

private:
    QTemporaryDir appDir;
};

void CaptionWidthsTest::initTestCase() {
    // The environment sets the resolution; a platform that ignores it would test nothing.
    QCOMPARE(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()), 120);
    AppSeams::setAppDir(appDir.path());
}

void CaptionWidthsTest::cleanupTestCase() { AppSeams::reset(); }

void CaptionWidthsTest::captionsHoldTheirTexts_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<MakeDialog>("make");
    // The rows carry functions instead of finished dialogs, so that a dialog is built inside its
    // own test run, after that row's translator is installed.
    const QList<QPair<const char*, MakeDialog>> dialogs{
        {"BORV parameters", [] { return new Dialog_BORV_MeasureParamSet(nullptr, nullptr); }},
        {"TAMREK parameters", [] { return new MeasureParamsSet(nullptr, nullptr); }},
        {"TAMREKC parameters",
         [] {
             // The mode is set before the dialog is handed over and shown, so the widths are
             // measured in that mode.
             auto* dialog = new MeasureParamsSet(nullptr, nullptr);
             dialog->setRowsMode(1);
             return dialog;
         }},
        {"connection", [] { return new Dialog_Connect(nullptr); }},
    };
    for (const char* language : {"en", "zh"}) {
        for (const auto& dialog : dialogs)
            QTest::addRow("%s, %s", dialog.first, language) << language << dialog.second;
    }
}

void CaptionWidthsTest::captionsHoldTheirTexts() {
    QFETCH(QString, language);
    QFETCH(MakeDialog, make);
    QTranslator translator;
    QVERIFY(translator.load("language_" + language + ".qm", KESTRANE_QM_DIR));
    // Texts that a constructor looks up through tr() take the language in force at that moment, so
    // the translator has to be installed before make() runs. It is needed no longer than that.
    QCoreApplication::installTranslator(&translator);
    const std::unique_ptr<QDialog> dialog(make());
    QCoreApplication::removeTranslator(&translator);
    dialog->show();
    // Label widths are settled by the layout when the window is shown; measured earlier they would
    // say nothing about what the user sees.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const QStringList clipped = clippedCaptions(*dialog);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join('\n')));
}

void CaptionWidthsTest::portBoxShowsADevicePath_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("pty") << "/dev/pts/12";
    QTest::newRow("40 characters by id") << "/dev/serial/by-id/usb-FTDI_FT232R_USB_UA";
    QTest::newRow("40 characters by path") << "/dev/serial/by-path/pci-0000:00:14.0-usb";
}

void CaptionWidthsTest::portBoxShowsADevicePath() {
    QFETCH(QString, path);
    Dialog_Connect dialog(nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* port = dialog.findChild<QComboBox*>("comboBox_uart");
    QVERIFY(port && port->lineEdit());
    // The path is set as edit text, so it need not be an entry of the list.
    port->setEditText(path);
    const QLineEdit* edit = port->lineEdit();
    // The line edit must be at least 4 pixels wider than the path: a path of 280 pixels needs an
    // edit of 284 or more.
    QVERIFY2(edit->width() >= edit->fontMetrics().horizontalAdvance(path) + 4,
             qPrintable(QString("%1 < %2").arg(edit->width()).arg(
                 edit->fontMetrics().horizontalAdvance(path))));
    QCOMPARE(port->toolTip(), path);
}

QTEST_MAIN(CaptionWidthsTest)
#include "tst_captionwidths.moc"
