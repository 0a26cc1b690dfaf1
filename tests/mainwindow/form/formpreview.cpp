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

// Paints the widget into a pixmap and writes it to dir; the .png suffix of the file name selects
// the format. Prints the path on success, so that standard output lists the images written, and
// reports a failure on stderr.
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
    // The page is made current before it is resized and grabbed, so that it is the visible page
    // when it is painted.
    ui.tabWidget_2->setCurrentWidget(page);
    page->resize(page->sizeHint());
    return save(page, dir, file);
}

// One command-panel page made current and its scroll content drawn whole, at its size hint, so
// that no row hides below the dock's fold.
bool savePanelPage(QTabWidget* tabs, int index, QWidget* content, const QDir& dir,
                   const QString& file) {
    tabs->setCurrentIndex(index);
    content->resize(content->sizeHint());
    return save(content, dir, file);
}

// Saves each page of the two command panels and returns true only if all nine images were written.
bool savePanels(Ui_QTmodule& ui, const QDir& dir) {
    const struct {
        QTabWidget* tabs;
        int index;
        QWidget* content;
        const char* file;
    } pages[] = {{ui.tabWidget, 0, ui.scrollAreaWidgetContents, "borv-1.png"},
                 {ui.tabWidget, 1, ui.scrollAreaWidgetContents_2, "borv-2.png"},
                 {ui.tabWidget, 2, ui.scrollAreaWidgetContents_3, "borv-3.png"},
                 {ui.tabWidget, 3, ui.scrollAreaWidgetContents_4, "borv-4.png"},
                 {ui.tabWidget, 4, ui.scrollAreaWidgetContents_7, "borv-5.png"},
                 {ui.tabWidget, 5, ui.scrollAreaWidgetContents_5, "borv-6.png"},
                 {ui.tabWidget, 6, ui.scrollAreaWidgetContents_6, "borv-7.png"},
                 {ui.tabWidget_TK_Ctrl, 0, ui.scrollAreaWidgetContents_10, "tamrek-tcp.png"},
                 {ui.tabWidget_TK_Ctrl, 1, ui.scrollAreaWidgetContents_9, "tamrek-uart.png"}};
    bool ok = true;
    // The call stands to the left of && so that the remaining pages are still rendered after one
    // has failed.
    for (const auto& p : pages)
        ok = savePanelPage(p.tabs, p.index, p.content, dir, QString::fromLatin1(p.file)) && ok;
    // Both panels go back to their first page, because the window is grabbed once more after this.
    ui.tabWidget->setCurrentIndex(0);
    ui.tabWidget_TK_Ctrl->setCurrentIndex(0);
    return ok;
}

// What the main window's set-up does to the form's visibility before the user sees it.
void applyRuntimeVisibility(Ui_QTmodule& ui) {
    ui.widget_debug->hide();
    ui.scrollArea_MeaList->hide();
    ui.dockWidget_BORV_Ctrl->hide();
    ui.dockWidget_TAMREK_Ctrl->hide();
    ui.actionTools_ComCtrl->setEnabled(false);
}

// Builds a fresh form and saves its images in two stages: first the window as setupUi leaves it,
// with its docks and pages, then the window with the runtime visibility applied. The widgets
// belong to host, so ui's pointers are valid only until this function returns.
bool shoot(const QDir& dir) {
    const auto host = std::make_unique<FormHost>();
    Ui_QTmodule ui;
    // The texts are looked up while setupUi runs, so the translator must already be installed at
    // this point.
    ui.setupUi(host.get());
    host->resize(1533, 850);
    host->show();
    // Nothing is grabbed until the window system has exposed the window; if the wait times out, no
    // image is written for this language.
    if (!QTest::qWaitForWindowExposed(host.get())) {
        std::fprintf(stderr, "the window was never exposed\n");
        return false;
    }
    // Lets pending layout and paint events finish before the first grab.
    QCoreApplication::processEvents();
    bool ok = save(host.get(), dir, QStringLiteral("window.png"));
    ok = save(ui.OTDRdockWidget, dir, QStringLiteral("dock-otdr.png")) && ok;
    ok = save(ui.dockWidget_Mea, dir, QStringLiteral("dock-mea.png")) && ok;
    ok = savePage(ui, ui.tab_3, dir, QStringLiteral("console.png")) && ok;
    ok = savePage(ui, ui.tab_2, dir, QStringLiteral("sor.png")) && ok;
    ok = savePanels(ui, dir) && ok;
    // Undoes the page changes made by savePage, so that the last image shows the first tab.
    ui.tabWidget_2->setCurrentIndex(0);
    // Comes after the dock and panel images, since it hides both command docks and other parts
    // that were to be seen there.
    applyRuntimeVisibility(ui);
    QCoreApplication::processEvents();
    // save runs first here too, so an earlier failure does not suppress this image but still makes
    // the result false.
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
    // Stays empty for a value other than zh, en or both, such as --lang fr, which leads to the
    // help text and exit code 2 below.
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
        // A missing translation ends the whole run with exit code 1: with both, a failure for zh
        // means that en is not tried.
        if (!translator.load(qm, parser.value(qmOption))) {
            std::fprintf(stderr, "cannot load %s from %s\n", qPrintable(qm),
                         qPrintable(parser.value(qmOption)));
            return 1;
        }
        QCoreApplication::installTranslator(&translator);
        // Each language gets its own subfolder because the file names are the same: --out shots
        // gives shots/zh/window.png and shots/en/window.png.
        const QDir dir(QDir(parser.value(outOption)).filePath(language));
        // mkpath also succeeds when the folder exists already, so a repeated run writes over the
        // earlier images.
        const bool ok = QDir().mkpath(dir.path()) && shoot(dir);
        // shoot has destroyed its form by now, so no widget changes language here. This runs
        // before the failure return as well.
        QCoreApplication::removeTranslator(&translator);
        if (!ok)
            return 1;
    }
    return 0;
}
