/*
 * Starts the preview program on a fresh temporary directory, waits for it to end, then loads each
 * expected PNG from there, one test row per language and image. The single run in initTestCase
 * feeds all the rows, and Qt Test skips them when it fails. The directory lives as long as the
 * test object and is removed with it.
 */
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the preview program once and checks every image it promises.
class FormPreviewTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void imageWritten_data();
    void imageWritten();

private:
    QTemporaryDir m_out;
};

void FormPreviewTest::initTestCase() {
    QVERIFY(m_out.isValid());
    QProcess preview;
    preview.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    preview.start(QStringLiteral(FORMPREVIEW_PATH), {QStringLiteral("--out"), m_out.path()});
    QVERIFY(preview.waitForStarted(10000));
    QVERIFY(preview.waitForFinished(240000));
    // An exit code means something only after a normal exit, so a crash is ruled out first.
    QCOMPARE(preview.exitStatus(), QProcess::NormalExit);
    QCOMPARE(preview.exitCode(), 0);
}

void FormPreviewTest::imageWritten_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size"); // invalid: any size
    // Two languages times fifteen images give 30 rows, tagged by path, such as zh/window.png.
    for (const char* language : {"zh", "en"}) {
        const QString dir = QString::fromLatin1(language) + QLatin1Char('/');
        const struct {
            const char* name;
            QSize size;
        } images[] = {{"window.png", QSize(1533, 850)}, {"window-runtime.png", QSize(1533, 850)},
                      {"console.png", QSize()},         {"sor.png", QSize()},
                      {"dock-otdr.png", QSize()},       {"dock-mea.png", QSize()},
                      {"borv-1.png", QSize()},          {"borv-2.png", QSize()},
                      {"borv-3.png", QSize()},          {"borv-4.png", QSize()},
                      {"borv-5.png", QSize()},          {"borv-6.png", QSize()},
                      {"borv-7.png", QSize()},          {"tamrek-tcp.png", QSize()},
                      {"tamrek-uart.png", QSize()}};
        for (const auto& image : images) {
            const QString file = dir + QString::fromLatin1(image.name);
            QTest::newRow(qPrintable(file)) << file << image.size;
        }
    }
}

void FormPreviewTest::imageWritten() {
    QFETCH(QString, file);
    QFETCH(QSize, size);
    const QImage image(m_out.filePath(file));
    // A missing file and one that can't be decoded both give a null image.
    QVERIFY2(!image.isNull(), qPrintable(file));
    if (size.isValid())
        QCOMPARE(image.size(), size);
}

QTEST_GUILESS_MAIN(FormPreviewTest)
#include "tst_formpreview.moc"
