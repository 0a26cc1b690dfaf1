// Renders the main window form in each language to PNG files for review by eye.
#include "tests/mainwindow/form/formhost.h"
#include "ui_qtmodule.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTest>
#include <QTranslator>

#include <cstdio>
#include <memory>

namespace {

bool save(QWidget* widget, const QDir& dir, const QString& file) {
    const QString path = dir.filePath(file);
    if (!widget->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// A page of tabWidget_2 made current and shown whole, not clipped by the narrow side panel.
bool savePage(Ui_QTmodule& ui, QWidget* page, const QDir& dir, const QString& file) {
    ui.tabWidget_2->setCurrentWidget(page);
    page->resize(page->sizeHint());
    return save(page, dir, file);
}

// What the main window's set-up does to the form's visibility before the user sees it.
void applyRuntimeVisibility(Ui_QTmodule& ui) {
    ui.widget_debug->hide();
    ui.scrollArea_MeaList->hide();
    ui.dockWidget_BORV_Ctrl->hide();
    ui.dockWidget_TAMREK_Ctrl->hide();
    ui.actionTools_ComCtrl->setEnabled(false);
}

bool shoot(const QDir& dir) {
    const auto host = std::make_unique<FormHost>();
    Ui_QTmodule ui;
    ui.setupUi(host.get());
    host->resize(1533, 850);
    host->show();
    if (!QTest::qWaitForWindowExposed(host.get())) {
        std::fprintf(stderr, "the window was never exposed\n");
        return false;
    }
    QCoreApplication::processEvents();
    bool ok = save(host.get(), dir, QStringLiteral("window.png"));
    ok = save(ui.OTDRdockWidget, dir, QStringLiteral("dock-otdr.png")) && ok;
    ok = save(ui.dockWidget_Mea, dir, QStringLiteral("dock-mea.png")) && ok;
    ok = savePage(ui, ui.tab_3, dir, QStringLiteral("console.png")) && ok;
    ok = savePage(ui, ui.tab_2, dir, QStringLiteral("sor.png")) && ok;
    ui.tabWidget_2->setCurrentIndex(0);
    applyRuntimeVisibility(ui);
    QCoreApplication::processEvents();
    return save(host.get(), dir, QStringLiteral("window-runtime.png")) && ok;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Start-up sets this font before the window exists.
    QApplication::setFont(QFont(QStringLiteral("Arial"), 9));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders the main window form to PNG files."));
    parser.addHelpOption();
    const QCommandLineOption langOption(QStringLiteral("lang"), QStringLiteral("zh, en or both."),
                                        QStringLiteral("lang"), QStringLiteral("both"));
    const QCommandLineOption qmOption(QStringLiteral("qm-dir"),
                                      QStringLiteral("Folder of the .qm files."),
                                      QStringLiteral("dir"), QStringLiteral(KESTRANE_QM_DIR));
    const QCommandLineOption outOption(QStringLiteral("out"),
                                       QStringLiteral("Folder for the images (required)."),
                                       QStringLiteral("dir"));
    parser.addOptions({langOption, qmOption, outOption});
    parser.process(app);

    const QString lang = parser.value(langOption);
    QStringList languages;
    if (lang == QLatin1String("both"))
        languages = QStringList{QStringLiteral("zh"), QStringLiteral("en")};
    else if (lang == QLatin1String("zh") || lang == QLatin1String("en"))
        languages = QStringList{lang};
    if (languages.isEmpty() || !parser.isSet(outOption)) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }

    for (const QString& language : languages) {
        QTranslator translator;
        const QString qm = QStringLiteral("language_%1.qm").arg(language);
        if (!translator.load(qm, parser.value(qmOption))) {
            std::fprintf(stderr, "cannot load %s from %s\n", qPrintable(qm),
                         qPrintable(parser.value(qmOption)));
            return 1;
        }
        QCoreApplication::installTranslator(&translator);
        const QDir dir(QDir(parser.value(outOption)).filePath(language));
        const bool ok = QDir().mkpath(dir.path()) && shoot(dir);
        QCoreApplication::removeTranslator(&translator);
        if (!ok)
            return 1;
    }
    return 0;
}
